/*
 * Builds one QAction per command-table entry, stored by Command id, then the menus and seven
 * toolbars from those same actions. A command therefore has one action in both its menu and its
 * toolbar, and enabling it enables both. Every table action starts disabled; the StatusBar toggle
 * is the only one enabled and connected here. Each toolbar gets an object name, so saveState and
 * restoreState can match bars, and its toggle action goes into the View > Toolbar menu. Closing
 * asks m_closeHandler first.
 */
#include "app/MainFrame.h"

#include "app/UtilitiesToolbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Bumped when the set of toolbars changes, so an old saved layout is not applied.
constexpr int kToolBarLayoutVersion = 1;
// Side length, in pixels, of each square Easy Navigation button.
constexpr int kNavigationButton = 60;

} // namespace

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/qvrpro.png")));
    setDockOptions(dockOptions() | QMainWindow::AllowNestedDocks);
    // The order matters: createMenus and createToolBars both read m_actions. addBar also needs
    // m_toolBarMenu, which createMenus creates.
    createActions();
    createMenus();
    createToolBars();
    // A QPointer, because QMainWindow deletes the old central widget when setClientArea replaces
    // it; showProjectSummary checks for null.
    m_summary = new QLabel(this);
    m_summary->setAlignment(Qt::AlignCenter);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setAccessibleName(QStringLiteral("Project summary"));
    setCentralWidget(m_summary);
    statusBar()->showMessage(tr("Ready"));
    setProjectTitle({});
}

void MainFrame::createActions()
{
    // m_actions is indexed by entry.id; an id with no table entry stays null.
    for (const CommandSpec& entry : commandTable()) {
        auto* action = new QAction(QString::fromUtf8(entry.text), this);
        if (entry.icon != nullptr)
            action->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(entry.icon))));
        QList<QKeySequence> keys;
        if (entry.standardKey != QKeySequence::UnknownKey)
            keys += QKeySequence::keyBindings(entry.standardKey);
        // The table's shortcut is added only when it is not already one of the standard bindings,
        // so no sequence is listed twice.
        if (entry.shortcut != nullptr && !keys.contains(QKeySequence(QString::fromLatin1(entry.shortcut))))
            keys += QKeySequence(QString::fromLatin1(entry.shortcut));
        action->setShortcuts(keys);
        action->setStatusTip(QString::fromUtf8(entry.tip));
        // With no tip, the tooltip is the text without its '&' mnemonic markers; for example,
        // "&Open" becomes "Open".
        action->setToolTip(QString::fromUtf8(entry.tip).isEmpty() ? action->text().remove('&')
                                                                  : QString::fromUtf8(entry.tip));
        // Nothing handles a command until the application connects it.
        action->setEnabled(false);
        m_actions[static_cast<size_t>(entry.id)] = action;
    }
    // The status bar toggle starts checked, matching the visible status bar.
    QAction* statusBarAction = action(Command::StatusBar);
    statusBarAction->setCheckable(true);
    statusBarAction->setChecked(true);
    statusBarAction->setEnabled(true);
    connect(statusBarAction, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
}

void MainFrame::createMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    for (Command c : {Command::Open, Command::Save, Command::SaveAs, Command::SaveQ7t31})
        file->addAction(action(c));
    file->addSeparator();
    file->addAction(action(Command::TransferToMaster));
    file->addSeparator();
    QMenu* print = file->addMenu(tr("&Print..."));
    print->addAction(action(Command::PrintMessages));
    print->addAction(action(Command::PrintNetwork));
    QMenu* preview = file->addMenu(tr("Print Pre&view"));
    preview->addAction(action(Command::PreviewMessages));
    preview->addAction(action(Command::PreviewNetwork));
    file->addAction(action(Command::PrintSetup));
    file->addSeparator();
    file->addAction(action(Command::RecentFile));
    file->addSeparator();
    file->addAction(action(Command::Exit));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(action(Command::Undo));
    edit->addAction(action(Command::Redo));
    edit->addSeparator();
    for (Command c : {Command::Cut, Command::Copy, Command::Paste, Command::FindMessageString})
        edit->addAction(action(c));
    edit->addSeparator();
    edit->addAction(action(Command::ProjectSummary));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Created empty here; each addBar call adds its bar's show/hide action.
    m_toolBarMenu = view->addMenu(tr("&Toolbar"));
    view->addAction(action(Command::StatusBar));
    view->addAction(action(Command::FrameMonitor));

    QMenu* panel = menuBar()->addMenu(tr("&Panel"));
    for (Command c : {Command::WarmStart, Command::PanelInformation, Command::SetTimeMaster,
             Command::SetTimeSlave, Command::WriteDataSets, Command::DisplayMessage, Command::ClearMemory})
        panel->addAction(action(c));
    panel->addSeparator();
    panel->addAction(action(Command::CompareWithPanel));

    QMenu* setup = menuBar()->addMenu(tr("&Setup"));
    for (Command c : {Command::NetworkDesign, Command::MessageDefaults, Command::TimeOfDay,
             Command::SystemAttributes, Command::PlcAttributes, Command::CommunicationSetup})
        setup->addAction(action(c));

    QMenu* utilities = menuBar()->addMenu(tr("&Utilities"));
    QMenu* exportMessages = utilities->addMenu(tr("Export &Messages"));
    exportMessages->addAction(action(Command::ExportMessagesExcel));
    exportMessages->addAction(action(Command::ExportMessagesCsv));
    QMenu* importMessages = utilities->addMenu(tr("&Import Messages"));
    importMessages->addAction(action(Command::ImportMessagesExcel));
    importMessages->addAction(action(Command::ImportMessagesCsv));
    importMessages->addAction(action(Command::ImportMessagesProject));
    utilities->addSeparator();
    QMenu* exportNetwork = utilities->addMenu(tr("Export &Network"));
    exportNetwork->addAction(action(Command::ExportNetworkExcel));
    exportNetwork->addAction(action(Command::ExportNetworkCsv));
    QMenu* importNetwork = utilities->addMenu(tr("Import N&etwork"));
    importNetwork->addAction(action(Command::ImportNetworkExcel));
    importNetwork->addAction(action(Command::ImportNetworkCsv));

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(action(Command::HelpTopics));
    help->addAction(action(Command::ContextHelp));
    help->addSeparator();
    help->addAction(action(Command::About));
    help->addAction(action(Command::OnlineProgrammingHelp));
}

// The object name is what saveState and restoreState use to match a bar. The bar's toggle action
// goes into the Toolbar menu.
QToolBar* MainFrame::addBar(
    const char* objectName, const char* title, std::initializer_list<Command> commands)
{
    QToolBar* bar = addToolBar(QString::fromUtf8(title));
    bar->setObjectName(QString::fromLatin1(objectName));
    bar->setIconSize(QSize(22, 22));
    for (Command c : commands)
        bar->addAction(action(c));
    m_toolBarMenu->addAction(bar->toggleViewAction());
    return bar;
}

void MainFrame::createToolBars()
{
    m_toolBars[0] = addBar("General", "Standard tool bar",
        {Command::Open, Command::Save, Command::Cut, Command::Copy, Command::Paste, Command::PrintMessages,
            Command::PrintNetwork, Command::About, Command::ContextHelp, Command::MessagePreview});
    m_toolBars[1] = addBar("Remote", "Remote",
        {Command::TransferToMaster, Command::PanelInformation, Command::WarmStart, Command::SetTimeMaster,
            Command::DisplayMessage, Command::WriteDataSets, Command::ClearMemory});
    m_toolBars[2] = addBar("Setup", "Setup",
        {Command::NetworkDesign, Command::MessageDefaults, Command::TimeOfDay, Command::SystemAttributes,
            Command::PlcAttributes, Command::CommunicationSetup});
    // Bars added after a break start a new toolbar row, which gives three rows.
    addToolBarBreak();
    m_toolBars[3] = addBar("Navigation", "Easy Navigation",
        {Command::AddEditMessage, Command::NetworkDesign, Command::TimeOfDay, Command::TransferToMaster,
            Command::NavigationSpare});
    // Set after addBar has created the buttons, so widgetForAction finds a button for each action.
    m_toolBars[3]->setIconSize(QSize(40, 40));
    m_toolBars[3]->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction* a : m_toolBars[3]->actions())
        if (QWidget* button = m_toolBars[3]->widgetForAction(a))
            button->setFixedSize(kNavigationButton, kNavigationButton);
    m_toolBars[4] = addBar("Utilities", "ExportImport Utilities",
        {Command::ExportMessagesExcel, Command::ExportMessagesCsv, Command::ImportMessagesExcel,
            Command::ImportMessagesCsv, Command::ExportNetworkExcel, Command::ExportNetworkCsv,
            Command::ImportNetworkExcel, Command::ImportNetworkCsv});
    decorateUtilitiesBar(*this, *m_toolBars[4]);
    addToolBarBreak();
    // Starts the third toolbar row.
    m_toolBars[5] = addBar("ColorSize", "Color / Size / Blink / Ascii / Time",
        {Command::ColourRed, Command::ColourGreen, Command::ColourYellow, Command::Size2, Command::Size4,
            Command::Size6, Command::Size8, Command::Size8Narrow, Command::Blink, Command::InsertAscii,
            Command::InsertTime, Command::InsertDate});
    m_toolBars[6] = createDataSetBar();
}

// Each data set gets its group action, then kDatasetDigits digit actions, with a separator between
// sets but none after the last. The digit actions are not in the command table and are parented to
// the bar.
QToolBar* MainFrame::createDataSetBar()
{
    QToolBar* bar = addBar("DataSet", "Insert Data Sets < MSD ----- LSD >", {});
    const Command groups[] = {Command::Dataset1, Command::Dataset2, Command::Dataset3, Command::Dataset4};
    for (int set = 0; set < kDatasets; ++set) {
        bar->addAction(action(groups[set]));
        for (int digit = 1; digit <= kDatasetDigits; ++digit) {
            auto* digitAction = new QAction(QString::number(digit), bar);
            digitAction->setToolTip(tr("Dataset %1, Digit %2").arg(set + 1).arg(digit));
            digitAction->setStatusTip(digitAction->toolTip());
            // Names such as "dataset2digit3" let a digit action be found by name.
            digitAction->setObjectName(QStringLiteral("dataset%1digit%2").arg(set + 1).arg(digit));
            digitAction->setEnabled(false);
            bar->addAction(digitAction);
            // Row-major slot: loop set 1 (Dataset 2), digit 3 lands in slot kDatasetDigits + 2,
            // the slot datasetDigitAction(2, 3) reads. at() throws if a slot falls outside the
            // array.
            m_datasetDigits.at(static_cast<size_t>(set * kDatasetDigits + digit - 1)) = digitAction;
        }
        if (set < kDatasets - 1)
            bar->addSeparator();
    }
    return bar;
}

void MainFrame::setProjectTitle(const QString& fileName)
{
    // "[*]": the modified mark, shown while the project has unsaved changes. Before any
    // project the program's name alone.
    if (fileName.isEmpty())
        setWindowTitle(QStringLiteral("QVRPro[*]"));
    else
        setWindowTitle(QStringLiteral("QVRPro - [%1][*]").arg(fileName));
}

void MainFrame::showProjectSummary(const QString& text)
{
    // Null once the message list has replaced the summary, and then the text is dropped.
    if (m_summary)
        m_summary->setText(text);
}

QByteArray MainFrame::toolBarLayout() const
{
    // The version tag is checked again by restoreToolBarLayout.
    return saveState(kToolBarLayoutVersion);
}

bool MainFrame::restoreToolBarLayout(const QByteArray& layout)
{
    // An empty layout answers false without calling restoreState.
    return !layout.isEmpty() && restoreState(layout, kToolBarLayoutVersion);
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // Without a handler the close is always accepted.
    if (m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    event->accept();
}
