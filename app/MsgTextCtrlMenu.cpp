// The text box's context menu: the editing commands by name, as the toolbars offer them.
#include "app/MsgTextCtrl.h"

#include "message/ClockFields.h"
#include "message/TextNames.h"
#include "project/TextCodes.h"

#include <QContextMenuEvent>
#include <QMenu>

using namespace qvr;

namespace {

// The panel's datasets and their digits, as the stored text numbers them.
constexpr int kDatasets = textcode::kDatasetCount;
// Used to build the dataset submenu: one entry for each digit of each dataset.
constexpr int kDigitsPerDataset = textcode::kDigitsPerDataset;

// The menu's order of the sizes: 2-inch, 4-inch and 6-inch high, 8-inch narrow, 8-inch high.
struct SizeEntry {
    const char* caption;
    // The size number as the core's editing commands take it.
    int size;
};
// Listed in menu order, so the narrow size (5) comes before the 8-inch high size (4).
constexpr SizeEntry kSizes[]
    = {{"2\" High", 1}, {"4\" High", 2}, {"6\" High", 3}, {"8\" Narrow", 5}, {"8\" High", 4}};

// Builds the QString from the view's explicit length, so the text need not end with a terminating
// zero.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::unique_ptr<QMenu> CMsgTextCtrl::createCommandMenu()
{
    // The caller owns the returned menu; every submenu and action is created as its child and is
    // deleted with it.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Taken before anything is added, so the commands go above the standard entries. An empty
    // standard menu gives null, and the commands are then appended.
    QAction* standardFirst = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    // A holder menu only: its actions are moved into the top menu further down, and as a child of
    // the menu it lives exactly as long.
    auto* commands = new QMenu(menu.get());
    QMenu* colour = commands->addMenu(tr("Color"));
    const std::pair<const char*, TextColour> colours[]
        = {{"Red", TextColour::Red}, {"Green", TextColour::Green}, {"Yellow", TextColour::Yellow}};
    for (const auto& [caption, value] : colours)
        connect(
            colour->addAction(tr(caption)), &QAction::triggered, this, [this, value] { applyColour(value); });
    QMenu* size = commands->addMenu(tr("Font Size"));
    for (const SizeEntry& entry : kSizes)
        connect(size->addAction(QString::fromLatin1(entry.caption)), &QAction::triggered, this,
            [this, value = entry.size] { applySize(value); });
    connect(commands->addAction(tr("Blink")), &QAction::triggered, this, [this] { toggleBlink(); });
    QMenu* clock = commands->addMenu(tr("Insert Date and Time"));
    for (int i = 0; i < kClockFieldsPerKind; ++i)
        connect(clock->addAction(latin1(clockFieldInfo(*timeFieldByIndex(i)).token)), &QAction::triggered,
            this, [this, i] { insertTime(i); });
    for (int i = 0; i < kClockFieldsPerKind; ++i)
        connect(clock->addAction(latin1(clockFieldInfo(*dateFieldByIndex(i)).token)), &QAction::triggered,
            this, [this, i] { insertDate(i); });
    QMenu* dataset = commands->addMenu(tr("Insert Dataset"));
    for (int set = 1; set <= kDatasets; ++set)
        for (int digit = 1; digit <= kDigitsPerDataset; ++digit)
            connect(dataset->addAction(QString::fromStdString(datasetMenuName(set, digit))),
                &QAction::triggered, this,
                [this, index = (set - 1) * kDigitsPerDataset + digit - 1] { insertDataset(index); });
    QMenu* toolbars = commands->addMenu(tr("Show Toolbar"));
    connect(toolbars->addAction(tr("Color / Size ...")), &QAction::triggered, this,
        [this] { emit toolbarRequested(EditingToolbar::ColourSize); });
    connect(toolbars->addAction(tr("Data Set")), &QAction::triggered, this,
        [this] { emit toolbarRequested(EditingToolbar::DataSet); });
    const QList<QAction*> entries = commands->actions();
    menu->insertActions(standardFirst, entries);
    if (standardFirst != nullptr)
        menu->insertSeparator(standardFirst);
    return menu;
}

void CMsgTextCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // exec blocks until the menu closes; the temporary menu is then deleted at the end of the
    // statement.
    createCommandMenu()->exec(event->globalPos());
}
