/*
 * Wires the main frame's text-editing actions to the CMsgTextCtrl that last took the focus. The
 * constructor builds each command as a function on a text box and registers it through
 * connectCommand, which records the action and routes its trigger through run; addChoices adds a
 * drop-down menu whose entries pass their position as an index. run sends the command to target()
 * and beeps when the box refuses it. Each application focus change updates the target, and all
 * registered actions are then enabled or disabled together.
 */
#include "app/TextCommandRouter.h"

#include "app/CharacterPicker.h"
#include "app/MainFrame.h"
#include "message/ClockFields.h"
#include "message/TextNames.h"
#include "project/TextCodes.h"

#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace qvr;

namespace {

// The panel's datasets and their digits, as the stored text numbers them.
constexpr int kDatasets = textcode::kDatasetCount;
constexpr int kDigitsPerDataset = textcode::kDigitsPerDataset;

QString tokenCaption(ClockField field)
{
    const std::string_view token = clockFieldInfo(field).token;
    return QString::fromLatin1(token.data(), static_cast<qsizetype>(token.size()));
}

} // namespace

TextCommandRouter::TextCommandRouter(MainFrame& frame)
    : QObject(&frame)
    , m_frame(frame)
{
    const std::pair<Command, TextColour> colours[] = {{Command::ColourRed, TextColour::Red},
        {Command::ColourGreen, TextColour::Green}, {Command::ColourYellow, TextColour::Yellow}};
    for (const auto& [id, colour] : colours)
        connectCommand(frame.action(id), [colour](CMsgTextCtrl& box) { return box.applyColour(colour); });
    // The size commands pass the numbers 1 to 5, in order from Size2 to Size8Narrow.
    const std::pair<Command, int> sizes[] = {{Command::Size2, 1}, {Command::Size4, 2}, {Command::Size6, 3},
        {Command::Size8, 4}, {Command::Size8Narrow, 5}};
    for (const auto& [id, size] : sizes)
        connectCommand(frame.action(id), [size](CMsgTextCtrl& box) { return box.applySize(size); });
    connectCommand(frame.action(Command::Blink), [](CMsgTextCtrl& box) { return box.toggleBlink(); });
    // By default the chooser opens the character picker over the frame's window;
    // setCharacterChooser can replace it.
    m_chooseCharacter = [this] { return CharacterPicker::choose(m_frame.window()); };
    // A cancelled picker yields no index, so the command returns false and run beeps, just as it
    // does when the box refuses the insertion.
    connectCommand(frame.action(Command::InsertAscii), [this](CMsgTextCtrl& box) {
        const std::optional<int> index = m_chooseCharacter();
        return index && box.insertControl(*index);
    });

    QStringList times;
    QStringList dates;
    // Both lists have kClockFieldsPerKind entries, and menu position i is the index passed to
    // insertTime or insertDate.
    for (int i = 0; i < kClockFieldsPerKind; ++i) {
        times << tokenCaption(*timeFieldByIndex(i));
        dates << tokenCaption(*dateFieldByIndex(i));
    }
    addChoices(frame.action(Command::InsertTime), times,
        [](CMsgTextCtrl& box, int index) { return box.insertTime(index); });
    addChoices(frame.action(Command::InsertDate), dates,
        [](CMsgTextCtrl& box, int index) { return box.insertDate(index); });

    const Command groups[] = {Command::Dataset1, Command::Dataset2, Command::Dataset3, Command::Dataset4};
    for (int set = 1; set <= kDatasets; ++set) {
        QStringList digits;
        for (int digit = 1; digit <= kDigitsPerDataset; ++digit) {
            digits << QString::fromStdString(datasetInsertCaption(set, digit));
            // Datasets and digits count from 1, but the box's index counts from 0. With, say, 4
            // digits per dataset, set 2 digit 3 gives (2-1)*4+3-1 = 6.
            const int index = (set - 1) * kDigitsPerDataset + digit - 1;
            connectCommand(frame.datasetDigitAction(set, digit),
                [index](CMsgTextCtrl& box) { return box.insertDataset(index); });
        }
        // first is the index of the dataset's first digit, so menu entry d inserts first + d, the
        // same index that the single-digit action for digit d+1 uses.
        const int first = (set - 1) * kDigitsPerDataset;
        addChoices(frame.action(groups[set - 1]), digits,
            [first](CMsgTextCtrl& box, int digit) { return box.insertDataset(first + digit); });
    }
    // This hears every focus change in the application, not only those in the frame;
    // onFocusChanged makes only a CMsgTextCtrl the target.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    // The actions start disabled while no box has taken the focus yet.
    updateEnabled();
}

void TextCommandRouter::connectCommand(QAction* action, const std::function<bool(CMsgTextCtrl&)>& command)
{
    // Recording the action lets updateEnabled switch it along with all the others. The command is
    // captured by value, so the caller's function object need not outlive this call.
    m_actions.push_back(action);
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
}

void TextCommandRouter::addChoices(
    QAction* action, const QStringList& captions, const std::function<bool(CMsgTextCtrl&, int)>& command)
{
    // The button inserts the first choice; its menu offers them all.
    auto* menu = new QMenu(&m_frame);
    for (int i = 0; i < captions.size(); ++i)
        connect(menu->addAction(captions[i]), &QAction::triggered, this,
            [this, command, i] { run([&](CMsgTextCtrl& box) { return command(box, i); }); });
    action->setMenu(menu);
    // Only buttons already on the frame's toolbars at this point get split mode, where the main
    // part runs the first choice and the arrow opens the menu.
    for (QToolBar* bar : m_frame.toolBars())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    connectCommand(action, [command](CMsgTextCtrl& box) { return command(box, 0); });
}

CMsgTextCtrl* TextCommandRouter::target() const
{
    // m_target is a QPointer, so a deleted box reads as null. A hidden or disabled box also yields
    // nullptr but stays stored, and it becomes the target again once it is shown and enabled.
    if (m_target && m_target->isVisible() && m_target->isEnabled())
        return m_target;
    return nullptr;
}

void TextCommandRouter::setTarget(CMsgTextCtrl* box)
{
    m_target = box;
    updateEnabled();
}

void TextCommandRouter::onFocusChanged(QWidget* now)
{
    // When the focus moves to a widget that is not a text box, such as a toolbar button, the
    // previous target is kept; only another CMsgTextCtrl replaces it.
    if (auto* box = qobject_cast<CMsgTextCtrl*>(now)) {
        m_target = box;
        // UniqueConnection stops a box that regains the focus from being connected twice, so one
        // request shows the toolbar once.
        connect(box, &CMsgTextCtrl::toolbarRequested, this, &TextCommandRouter::showToolbar,
            Qt::UniqueConnection);
    }
    updateEnabled();
}

void TextCommandRouter::showToolbar(CMsgTextCtrl::EditingToolbar toolbar)
{
    // The frame's toolbars in creation order: the colour/size bar, then the dataset bar, last.
    constexpr size_t kColourSizeBar = 5;
    constexpr size_t kDataSetBar = 6;
    // Any toolbar value other than ColourSize shows the dataset bar.
    QToolBar* bar
        = m_frame
              .toolBars()[toolbar == CMsgTextCtrl::EditingToolbar::ColourSize ? kColourSizeBar : kDataSetBar];
    bar->show();
}

void TextCommandRouter::run(const std::function<bool(CMsgTextCtrl&)>& command)
{
    CMsgTextCtrl* box = target();
    if (box == nullptr)
        return;
    // A refused command changes nothing; the bell says so.
    if (!command(*box))
        QApplication::beep();
    // The focus goes back to the box after each command, so typing continues there; activating its
    // window first brings an editor window to the front.
    box->window()->activateWindow();
    box->setFocus();
}

void TextCommandRouter::updateEnabled()
{
    const bool on = target() != nullptr;
    for (QAction* action : m_actions)
        action->setEnabled(on);
}
