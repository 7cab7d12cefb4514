/*
 * Ties the main window to the project. DesktopApp owns the frame, the message list, the edit
 * history, the panel link's users and the dialogs, and wires each menu command to a member that
 * opens the matching dialog or flow. start() loads the settings, configures the link (optionally
 * replaced for this run by --link), places the window, and opens a project either by name or
 * through the project-information dialog. Changes are tracked two ways: MessageEdits keeps the
 * undo stack and the window's modified mark, while m_savedState holds a project fingerprint taken
 * after each load or save, which hasUnsavedChanges compares against. Closing asks about saving,
 * then writes the toolbar layout to the settings store.
 */
#include "app/DesktopApp.h"

#include "app/AboutDialog.h"
#include "app/CommunicationSetupDialog.h"
#include "app/ComparePanelDialog.h"
#include "app/FileNameText.h"
#include "app/FindDialog.h"
#include "app/FrameMonitorWindow.h"
#include "app/Latin1Text.h"
#include "app/MessageDetailsDialog.h"
#include "app/MessageEdits.h"
#include "app/MessagePasteDialog.h"
#include "app/MessagePropertiesDialog.h"
#include "app/MessageSender.h"
#include "app/NetworkDialog.h"
#include "app/OnlineProgrammingDialog.h"
#include "app/PreviewWindow.h"
#include "app/PrintCommands.h"
#include "app/ProjectInfoDialog.h"
#include "app/Q7t31ImportDialog.h"
#include "app/ReadProjectDialog.h"
#include "app/SendToPanelDialog.h"
#include "app/SystemAttributesSheet.h"
#include "app/TextCommandRouter.h"
#include "app/TodDialog.h"
#include "document/MessageDetailsStore.h"
#include "document/ProjectFileNames.h"
#include "document/ProjectFingerprint.h"
#include "document/ProjectInfoRules.h"
#include "document/ProjectPlc.h"
#include "document/ProjectSummary.h"
#include "document/SettingsNames.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "message/MessageText.h"
#include "panel/Panel.h"
#include "panelops/TransferToPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QUndoStack>
#include <QWhatsThis>

using namespace qvr;

namespace {

// The Windows placement record's own size, kept so the values read as the program wrote them.
constexpr int32_t kPlacementLength = 44;
// This is the show-state value written for a window that is not maximized. placeWindow only tests
// for kShowStateMaximized, so any other stored value shows a normal window.
constexpr int32_t kShowStateNormal = 1;
// This names the value, under the toolbar section, that holds the toolbar layout bytes. It is read
// in start() and written in closeFrame().
const QString kToolBarValue = QStringLiteral("State");
// A project loads or saves in well under this as a rule: no window flashes up for it.
constexpr std::chrono::milliseconds kProjectProgressAfter {400};

// Where projects go when no folder was saved yet: a folder of the user's documents, never the
// folder the program happened to be started from.
std::string firstRunProjectFolder()
{
    // writableLocation returns an empty string when no documents folder is known; the home folder
    // then takes its place.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    // encodeName converts the path to the local 8-bit file-name encoding that the std::string
    // folder is stored in.
    return QFile::encodeName(QDir(documents).filePath(QStringLiteral("QVRPro Projects"))).toStdString();
}

} // namespace

struct DesktopApp::PrintState {
    PrintCommands commands;
};

// m_prompt refers to the prompt passed in when there is one, and otherwise to m_boxPrompt, which
// is built on the frame. Everything below reports through m_prompt.
DesktopApp::DesktopApp(QtSettingsStore& store, DesktopOptions options, IUserPrompt* prompt)
    : m_store(store)
    , m_options(std::move(options))
    , m_edits(std::make_unique<MessageEdits>(m_project))
    , m_frame(std::make_unique<MainFrame>())
    , m_boxPrompt(m_frame.get())
    , m_prompt(prompt != nullptr ? *prompt : m_boxPrompt)
    , m_print(std::make_unique<PrintState>())
{
    // The progress window appears only for work lasting longer than kProjectProgressAfter, which
    // is 400 ms.
    m_progress = new ProgressWindow(m_frame.get());
    m_progress->showWhenLasting(kProjectProgressAfter);
    m_progress->setCancellable(false); // loading and saving a project never stop half-way
    m_messageList = new MessageListForm(m_project, *m_edits, m_prompt);
    m_frame->setClientArea(m_messageList);
    MessageListHooks listHooks;
    // The paste hook tells the list whether the paste dialog was accepted.
    listHooks.paste = [this] {
        MessagePasteDialog dialog(m_project, *m_edits, m_prompt, m_frame.get());
        return dialog.exec() == QDialog::Accepted;
    };
    listHooks.preview
        = [this](std::optional<uint16_t> number, bool simulate) { showPreview(number, simulate); };
    listHooks.find = [this](bool replace) { showFind(replace); };
    listHooks.editMessage = [this](std::optional<uint16_t> number) { showMessageDetails(number); };
    // m_details is null until the editor is first opened, so "open" means both created and
    // visible.
    listHooks.editorOpen = [this] { return m_details && m_details->isVisible(); };
    // A number with no message in the project is ignored, because PeekByNumber returns null for
    // it.
    listHooks.sendMessage = [this](uint16_t number, bool toMaster) {
        if (const CMessage* message = m_project.GetMessages().PeekByNumber(number))
            m_sender->send(*message, toMaster);
    };
    m_messageList->setHooks(std::move(listHooks));
    // An open message editor follows the one message selected in the list.
    connect(m_messageList, &MessageListForm::selectionCountChanged, this, [this](int count) {
        // The count == 1 test also guarantees that selectedNumbers() is not empty before front()
        // is called.
        if (m_details && m_details->isVisible() && count == 1)
            m_details->follow(m_messageList->selectedNumbers().front());
    });
    // Copy and Paste go straight to the list's slots. Cut is routed through DesktopApp::cut below,
    // so a focused text field gets a text cut instead.
    for (const auto& [id, command] : {std::pair {Command::Copy, &MessageListForm::copySelected},
             std::pair {Command::Paste, &MessageListForm::pasteMessages}}) {
        m_frame->action(id)->setEnabled(true);
        connect(m_frame->action(id), &QAction::triggered, m_messageList, command);
    }
    QAction* cut = m_frame->action(Command::Cut);
    cut->setEnabled(true);
    connect(cut, &QAction::triggered, this, &DesktopApp::cut);
    m_link.setPrompt(&m_prompt);
    m_sender = std::make_unique<MessageSender>(m_project, m_link, m_prompt, m_frame.get());
    m_textCommands = new TextCommandRouter(*m_frame);
    // Whenever the project asks for a link refresh, the link reloads its line settings from the
    // project's system attributes.
    m_project.SetPanelLinkRefresh(
        [this](CQVRProApp& app) { m_link.loadLineSettings(app.GetSystemAttributes()); });
    m_project.SetViewsRefresh([this] { refreshViews(); });
    ProjectFlowHooks hooks;
    hooks.askProjectFile = [this](AskProjectMode mode) { return askProjectFile(mode); };
    hooks.storeSettings = [this] { storeSettings(); };
    hooks.updateTitle = [this] { updateTitle(); };
    hooks.refreshViews = [this] { refreshViews(); };
    hooks.pasteImportBuffer = [this] {
        MessagePasteDialog dialog(m_project, *m_edits, m_prompt, m_frame.get());
        dialog.exec();
    };
    // The project counts as unsaved when no fingerprint has been taken yet, or when the current
    // fingerprint differs from the one taken at the last load or save.
    hooks.hasUnsavedChanges
        = [this] { return !m_savedState || projectFingerprint(m_project) != m_savedState; };
    m_flows = std::make_unique<ProjectFlows>(m_project, m_prompt, m_progress->operation(), std::move(hooks));
    // closeFrame's answer decides whether the window may close; it returns false on Cancel or on a
    // failed save.
    m_frame->setCloseHandler([this] { return closeFrame(); });
    connectCommands();
    connectEditHistory();
}

DesktopApp::~DesktopApp()
{
    // The handler is cleared first, so the frame cannot call closeFrame on a DesktopApp that is
    // being destroyed.
    m_frame->setCloseHandler({});
}

void DesktopApp::connectEditHistory()
{
    QUndoStack& stack = m_edits->undoStack();
    QAction* undo = m_frame->action(Command::Undo);
    QAction* redo = m_frame->action(Command::Redo);
    connect(undo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(redo, &QAction::triggered, &stack, &QUndoStack::redo);
    // Undo and Redo are enabled and disabled by the stack itself, as it gains and loses steps.
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // The action text is the verb plus the step name: the step "Edit Message #12" gives "&Undo
    // Edit Message #12", and an empty step leaves just "&Undo".
    const auto named = [](QAction* action, const QString& verb, const QString& step) {
        action->setText(step.isEmpty() ? verb : verb + QLatin1Char(' ') + step);
    };
    connect(&stack, &QUndoStack::undoTextChanged, undo,
        [=](const QString& step) { named(undo, tr("&Undo"), step); });
    connect(&stack, &QUndoStack::redoTextChanged, redo,
        [=](const QString& step) { named(redo, tr("&Redo"), step); });
    connect(m_edits.get(), &MessageEdits::modifiedChanged, m_frame.get(), &QWidget::setWindowModified);
    QAction* find = m_frame->action(Command::FindMessageString);
    find->setEnabled(true);
    connect(find, &QAction::triggered, this, [this] { showFind(false); });
    QAction* preview = m_frame->action(Command::MessagePreview);
    preview->setEnabled(true);
    connect(preview, &QAction::triggered, this, [this] {
        const std::vector<uint16_t> selected = m_messageList->selectedNumbers();
        // With nothing selected, nullopt is passed and showPreview falls back to the first message
        // in the list.
        showPreview(selected.empty() ? std::nullopt : std::optional<uint16_t>(selected.front()), true);
    });
}

// handle() enables the action and runs the member only when no modal operation is in progress.
// Commands connected directly with connect (Add/Edit Message, Exit, Copy, Paste, Cut, Undo, Redo,
// Find, Preview, the interchange and panel commands) do not pass through this check.
void DesktopApp::handle(Command id, void (DesktopApp::*slot)())
{
    QAction* action = m_frame->action(id);
    action->setEnabled(true);
    // A command that arrives while an operation runs (a queued event handled during its work)
    // would start its own work on top of it: it is dropped.
    connect(action, &QAction::triggered, this, [this, slot] {
        if (!ModalOperation::anyRunning())
            (this->*slot)();
    });
}

void DesktopApp::connectCommands()
{
    handle(Command::Open, &DesktopApp::fileOpen);
    handle(Command::Save, &DesktopApp::save);
    handle(Command::SaveAs, &DesktopApp::saveAs);
    handle(Command::SaveQ7t31, &DesktopApp::saveQ7t31);
    handle(Command::PrintMessages, &DesktopApp::printMessages);
    handle(Command::PrintNetwork, &DesktopApp::printNetwork);
    handle(Command::PreviewMessages, &DesktopApp::previewMessages);
    handle(Command::PreviewNetwork, &DesktopApp::previewNetwork);
    handle(Command::PrintSetup, &DesktopApp::printSetup);
    handle(Command::NetworkDesign, &DesktopApp::networkDesign);
    handle(Command::TimeOfDay, &DesktopApp::timeOfDay);
    handle(Command::SystemAttributes, &DesktopApp::systemAttributes);
    handle(Command::About, &DesktopApp::about);
    handle(Command::OnlineProgrammingHelp, &DesktopApp::onlineProgramming);
    handle(Command::PlcAttributes, &DesktopApp::plcAttributes);
    handle(Command::TransferToMaster, &DesktopApp::transferToMaster);
    handle(Command::CompareWithPanel, &DesktopApp::compareWithPanel);
    handle(Command::CommunicationSetup, &DesktopApp::communicationSetup);
    handle(Command::ImportMessagesProject, &DesktopApp::importMessagesFromProject);
    handle(Command::MessageDefaults, &DesktopApp::messageDefaults);
    QAction* addEdit = m_frame->action(Command::AddEditMessage);
    addEdit->setEnabled(true);
    connect(addEdit, &QAction::triggered, this, [this] {
        const std::vector<uint16_t> selected = m_messageList->selectedNumbers();
        showMessageDetails(selected.empty() ? std::nullopt : std::optional<uint16_t>(selected.front()));
    });
    connectPanelCommands();
    connectInterchangeCommands();
    handle(Command::ContextHelp, &DesktopApp::contextHelp);
    handle(Command::HelpTopics, &DesktopApp::helpTopics);
    handle(Command::FrameMonitor, &DesktopApp::frameMonitor);
    QAction* exit = m_frame->action(Command::Exit);
    exit->setEnabled(true);
    connect(exit, &QAction::triggered, m_frame.get(), &QWidget::close);
}

bool DesktopApp::start()
{
    // The first-run folder is only the fallback for when no project folder has been stored.
    loadAppSettings(m_store, firstRunProjectFolder(), m_settings, m_project.GetSystemAttributes());
    // The link takes its line settings from the project's attributes first, then the COM settings
    // read from the store.
    m_link.loadLineSettings(m_project.GetSystemAttributes());
    m_link.applyComSettings(m_settings.com);
    loadComDevices(m_store, m_link);
    if (m_options.link) {
        std::string error;
        // A --link value that cannot be parsed is reported, and start() returns false before any
        // project is opened.
        m_linkOverride = parseLinkOverride(*m_options.link, m_settings.com, error);
        if (!m_linkOverride) {
            m_prompt.Error(error);
            return false;
        }
        m_link.applyComSettings(m_linkOverride->com);
        // A serial device given with --link replaces the device of COM port 1 only.
        if (!m_linkOverride->serialDevice.empty())
            m_link.setComPortDevice(1, m_linkOverride->serialDevice);
    }
    m_project.SetFolder(m_settings.projectFolder);
    // The toolbar layout is restored before placeWindow, which is what shows the frame.
    m_frame->restoreToolBarLayout(m_store.readBytes(settings::kToolBarSection, kToolBarValue));
    placeWindow();
    // A named project that fails to load falls through to the usual project-information dialog.
    if (m_options.projectFile && openNamedProject(*m_options.projectFile)) {
        refreshViews();
        return true;
    }
    return openProject(true);
}

bool DesktopApp::openNamedProject(const std::filesystem::path& file)
{
    // The path is made absolute, then split into the folder and the file name that the project
    // keeps separately.
    const ProjectLocation location = ProjectLocation::fromPath(std::filesystem::absolute(file));
    const std::string previousFolder = m_project.GetFolder();
    m_project.SetFolder(location.folder);
    m_project.SetFileName(location.fileName);
    if (m_progress->run([&] { return LoadProject(m_project, false, m_prompt, &m_progress->operation()); })) {
        m_edits->startProject();
        rememberSavedState();
        updateTitle();
        return true;
    }
    // Not fatal: the user is told and chooses a project in the project-information dialog.
    m_prompt.Info(m_project.GetLastError() + "\n" + fileNameInPromptText(file.string()));
    // On failure the file name is cleared and the earlier folder restored, so the project does not
    // keep pointing at the file that failed to load.
    m_project.SetFileName({});
    m_project.SetFolder(previousFolder);
    return false;
}

bool DesktopApp::openProject(bool atStartUp)
{
    // The message being edited belongs to the open project: its window closes first (asking
    // about unsaved changes), so it can never store into the next one.
    if (m_details && m_details->isVisible() && !m_details->close())
        return true;
    // A flow that does not continue still returns true. Only rejecting the dialog returns false,
    // which fileOpen takes as Exit.
    if (!m_progress->run([&] { return m_flows->Open(atStartUp); }))
        return true;
    ProjectInfoHooks hooks;
    hooks.askOpenFile = [this] { return askProjectFile(AskProjectMode::Open); };
    hooks.convertQ7t31 = [this](const std::filesystem::path& mes) { return convertQ7t31(mes); };
    hooks.networkDesign = [this] { networkDesign(); };
    hooks.readFromPanel = [this] { return readFromPanel(); };
    ProjectInfoDialog dialog(
        m_project, m_prompt, m_progress->operation(), m_plcDrivers, std::move(hooks), m_frame.get());
    // The window behind follows each choice made in the dialog, not only Continue.
    connect(&dialog, &ProjectInfoDialog::projectReplaced, this, [this] {
        m_edits->startProject();
        refreshViews();
    });
    connect(&dialog, &ProjectInfoDialog::masterChanged, this, &DesktopApp::refreshViews);
    // Rejecting the project-information dialog means Exit, and the caller ends the program.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return false;
    // Once accepted, the edit history restarts and a new fingerprint is taken, so the chosen
    // project counts as saved.
    m_edits->startProject();
    rememberSavedState();
    updateTitle();
    refreshViews();
    return true;
}

void DesktopApp::cut()
{
    // A text field with the focus cuts its text; anywhere else the message list cuts messages.
    QWidget* focus = QApplication::focusWidget();
    // For an editable combo box, the cut goes to its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->isEditable())
        focus = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (!line->isReadOnly())
            line->cut();
        // A read-only field returns here without cutting anything, and the message list is not cut
        // either.
        return;
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        if (!text->isReadOnly())
            text->cut();
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if (!plain->isReadOnly())
            plain->cut();
        return;
    }
    m_messageList->cutSelected();
}

void DesktopApp::rememberSavedState()
{
    m_savedState = projectFingerprint(m_project);
}

void DesktopApp::fileOpen()
{
    if (!openProject(false)) {
        // Exit in the project-information dialog ends the program without a further question.
        m_frame->setCloseHandler({});
        m_frame->close();
        QCoreApplication::exit(0);
    }
}

bool DesktopApp::closeFrame()
{
    // The question is built from a fixed prefix, the project's file name and a fixed suffix.
    const std::string question = std::string(projectfile::texts::kSaveCurrentPrefix)
        + fileNameInPromptText(m_project.GetFileName()) + projectfile::texts::kSaveCurrentSuffix;
    const PromptAnswer answer = m_prompt.AskYesNoCancel(question);
    if (answer == PromptAnswer::Cancel)
        return false;
    // A save that failed has been reported; the program stays so nothing is lost.
    if (answer == PromptAnswer::Yes && !m_flows->Save())
        return false;
    // The toolbar layout is written only when the close actually goes ahead.
    m_store.writeBytes(settings::kToolBarSection, kToolBarValue, m_frame->toolBarLayout());
    m_store.sync();
    return true;
}

void DesktopApp::placeWindow()
{
    const WindowPlacement& p = m_settings.placement;
    // The stored right and bottom edges lie one past the window, as currentPlacement writes them,
    // hence the -1 for QRect's inclusive corners. For example, left 100 and width 800 are stored
    // as right 900 and restored as the corner at 899, giving width 800 again.
    const QRect normal(QPoint(p.normalLeft, p.normalTop), QPoint(p.normalRight - 1, p.normalBottom - 1));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The saved rectangle is used only if it is larger than 200×150 and overlaps the available
    // desktop; otherwise the window opens at 1024×720.
    if (normal.width() > 200 && normal.height() > 150 && screen != nullptr
        && screen->availableVirtualGeometry().intersects(normal))
        m_frame->setGeometry(normal);
    else
        m_frame->resize(1024, 720);
    if (p.showState == kShowStateMaximized)
        m_frame->showMaximized();
    else
        m_frame->show();
}

WindowPlacement DesktopApp::currentPlacement() const
{
    WindowPlacement p;
    p.length = kPlacementLength;
    p.showState = m_frame->isMaximized() ? kShowStateMaximized : kShowStateNormal;
    // The normal (restored) geometry is preferred, so a maximized window saves the size it returns
    // to. The current geometry is used when normalGeometry is invalid.
    const QRect normal
        = m_frame->normalGeometry().isValid() ? m_frame->normalGeometry() : m_frame->geometry();
    // The minimized and maximized positions are always written as -1.
    p.minX = p.minY = p.maxX = p.maxY = -1;
    p.normalLeft = normal.left();
    p.normalTop = normal.top();
    p.normalRight = normal.left() + normal.width();
    p.normalBottom = normal.top() + normal.height();
    return p;
}

bool DesktopApp::storeSettings()
{
    m_settings.placement = currentPlacement();
    m_settings.projectFolder = m_project.GetFolder();
    // A --link override is this run's only: the saved settings keep the user's own link.
    if (!m_linkOverride)
        m_settings.com = m_link.comSettings();
    saveAppSettings(m_store, m_settings, m_project.GetSystemAttributes(), LocalDateTime::now());
    // When the store cannot be synced, the user is told and false is returned. The settings stay
    // in use in memory until the program ends.
    if (m_store.sync() == QSettings::NoError)
        return true;
    m_prompt.Error(tr("The settings could not be written to %1.\nThey are used until QVRPro ends; check that "
                      "the file and its folder can be written.")
                       .arg(m_store.fileName())
                       .toStdString());
    return false;
}

void DesktopApp::showPreview(std::optional<uint16_t> number, bool show)
{
    const CMessageList& messages = m_project.GetMessages();
    // With no number, the first message is shown. An empty list gives null, which takes the hide
    // branch below.
    const CMessage* message = number ? messages.PeekByNumber(*number) : messages.GetAt(0);
    // Hiding the preview, or finding no message to show, also ends the list's simulation state.
    if (!show || message == nullptr) {
        if (m_preview)
            m_preview->hide();
        m_messageList->setSimulationRunning(false);
        return;
    }
    // The preview window is created on first use and then kept and reused.
    if (!m_preview) {
        m_preview = new PreviewWindow(m_project, m_frame.get());
        // Closed by its own button or key: the simulation is over.
        connect(m_preview, &QDialog::finished, this, [this] { m_messageList->setSimulationRunning(false); });
    }
    m_messageList->setSimulationRunning(true);
    m_preview->showMessage(*message);
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void DesktopApp::showFind(bool replace)
{
    // Find does nothing while the project has no messages.
    if (m_project.GetMessages().IsEmpty())
        return;
    // The find window is created once and reused, keeping its state between openings.
    if (!m_find)
        m_find = new FindDialog(m_project, *m_edits, *m_messageList, m_prompt, m_frame.get());
    m_find->showPage(replace);
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

void DesktopApp::frameMonitor()
{
    if (!m_frameMonitor)
        m_frameMonitor = new FrameMonitorWindow(m_link, m_prompt, FrameLog::kDefaultCapacity, m_frame.get());
    m_frameMonitor->show();
    m_frameMonitor->raise();
    m_frameMonitor->activateWindow();
}

void DesktopApp::showMessageDetails(std::optional<uint16_t> number)
{
    // The editor and Find and Replace both move the list's selection: while the find window is
    // open the editor stays closed, and the find window is brought forward to say why.
    if (m_find && m_find->isVisible() && !(m_details && m_details->isVisible())) {
        m_frame->statusBar()->showMessage(tr("Close Find and Replace to add or edit messages."), 5000);
        m_find->raise();
        m_find->activateWindow();
        return;
    }
    if (!m_details) {
        m_details = new MessageDetailsDialog(m_project, m_prompt, m_frame.get());
        m_details->setStoreHandler([this](const CMessage& message) { return storeMessage(message); });
        m_details->setSendHandler(
            [this](const CMessage& message, bool toMaster) { m_sender->send(message, toMaster); });
        connect(m_details, &MessageDetailsDialog::workingCopyChanged, this, [this](const CMessage& message) {
            if (m_preview && m_preview->isVisible())
                m_preview->showMessage(message);
        });
    }
    // An editor that is already open follows the requested message. A closed editor starts editing
    // the given number, or starts a new message when there is none.
    const bool opened = m_details->isVisible()
        ? m_details->follow(number)
        : (number ? m_details->startEdit(*number) : m_details->startAdd());
    // When nothing could be opened and the editor was not already showing, it stays hidden.
    if (!opened && !m_details->isVisible())
        return;
    m_details->show();
    m_details->raise();
    m_details->activateWindow();
}

void DesktopApp::messageDefaults()
{
    MessagePropertiesDialog dialog(m_project, m_prompt, m_frame.get());
    dialog.exec();
}

bool DesktopApp::storeMessage(const CMessage& message)
{
    std::string error;
    // The step name depends on whether the number already exists: storing an existing message 5
    // records "Edit Message #5", a new one "Add Message #5".
    const QString step = (m_project.GetMessages().Contains(message.GetNumber()) ? tr("Edit Message #%1")
                                                                                : tr("Add Message #%1"))
                             .arg(message.GetNumber());
    // One step of the edit history; the list hears the change from the database itself.
    if (!m_edits->record(step, [&] { return storeMessageDetails(m_project, message, error); })) {
        m_prompt.Error(error);
        return false;
    }
    // The stored message becomes the list's selection.
    m_messageList->selectNumbers({message.GetNumber()});
    return true;
}

void DesktopApp::updateTitle()
{
    m_frame->setProjectTitle(fromFileName(m_project.GetFileName()));
}

void DesktopApp::refreshViews()
{
    updateTitle();
    QString summary = tr("Project: %1\nFolder: %2")
                          .arg(fromFileName(m_project.GetFileName()), fromFileName(m_project.GetFolder()));
    for (const SummaryLine& line : summaryLines(summarizeProject(m_project)))
        summary += QStringLiteral("\n%1: %2").arg(fromLatin1(line.caption), fromLatin1(line.value));
    summary += tr("\nGroups: %1   Units: %2   Time of day messages: %3")
                   .arg(m_project.GetNetwork().CountGroups())
                   .arg(m_project.GetNetwork().CountUnits())
                   .arg(m_project.GetTodMessages().GetCount());
    m_frame->showProjectSummary(summary);
    m_messageList->reload();
    // PLC Attributes is enabled only while the project's master has a PLC interface, and is
    // re-checked on every refresh.
    m_frame->action(Command::PlcAttributes)->setEnabled(MasterHasPlcInterface(m_project));
}

std::optional<std::filesystem::path> DesktopApp::askProjectFile(AskProjectMode mode)
{
    const QString folder = fromFileName(m_project.GetFolder());
    const QString file = mode == AskProjectMode::Open
        ? QFileDialog::getOpenFileName(m_frame.get(), QStringLiteral("Open QVRPro Project"), folder,
            QStringLiteral("QVRPro Projects (*.qvr *.QVR *.mes *.MES)"))
        : QFileDialog::getSaveFileName(m_frame.get(), QStringLiteral("Save QVRPro Project"),
            folder + fromFileName(m_project.GetFileName()), QStringLiteral("QVRPro Projects (*.qvr)"));
    // An empty name means the user cancelled the file dialog.
    if (file.isEmpty())
        return std::nullopt;
    std::filesystem::path path = toFilePath(file);
    // Only a save without an extension gets ".qvr" appended, so "plant" becomes "plant.qvr" while
    // "plant.bak" is kept as typed.
    if (mode == AskProjectMode::Save && path.extension().empty())
        path += ".qvr";
    return path;
}

std::optional<std::string> DesktopApp::convertQ7t31(const std::filesystem::path& mesFile)
{
    Q7t31ImportDialog dialog(
        m_project, m_prompt, mesFile, fromFileName(m_project.GetFolder()), m_frame.get());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // After the conversion is accepted, the project's new file name is handed back to the caller.
    return m_project.GetFileName();
}

void DesktopApp::save()
{
    // A project without a file name is not written (nothing to mark saved).
    const bool named = !m_project.GetFileName().empty();
    // projectSaved gets false here and true in saveAs, where the project starts a history of its
    // own.
    if (m_progress->run([this] { return m_flows->Save(); }) && named) {
        m_edits->projectSaved(false);
        rememberSavedState();
    }
}

void DesktopApp::saveAs()
{
    // Under its new name the project starts a history of its own.
    if (m_progress->run([this] { return m_flows->SaveAs(); })) {
        m_edits->projectSaved(true);
        rememberSavedState();
    }
}

void DesktopApp::saveQ7t31()
{
    m_interchange->exportQ7t31();
}

void DesktopApp::connectInterchangeCommands()
{
    // This runs after each import or export: the views are refreshed, and pending imported
    // messages are announced in the status bar.
    m_interchange = std::make_unique<InterchangeCommands>(m_project, m_prompt, m_frame.get(), [this] {
        refreshViews();
        // Imported messages wait in the import buffer until they are pasted.
        if (m_project.GetImportBuffer().GetCount() > 0)
            m_frame->statusBar()->showMessage(tr("%n message(s) ready to paste (Edit > Paste)", nullptr,
                static_cast<int>(m_project.GetImportBuffer().GetCount())));
    });
    using K = TableKind;
    using F = TableFormat;
    // Each row maps a command to export or import, a table and a format, and the loop below turns
    // it into one connection.
    const std::tuple<Command, bool, K, F> commands[] = {
        {Command::ExportMessagesCsv, true, K::Messages, F::Csv},
        {Command::ExportMessagesExcel, true, K::Messages, F::Workbook},
        {Command::ImportMessagesCsv, false, K::Messages, F::Csv},
        {Command::ImportMessagesExcel, false, K::Messages, F::Workbook},
        {Command::ExportNetworkCsv, true, K::Network, F::Csv},
        {Command::ExportNetworkExcel, true, K::Network, F::Workbook},
        {Command::ImportNetworkCsv, false, K::Network, F::Csv},
        {Command::ImportNetworkExcel, false, K::Network, F::Workbook},
    };
    for (const auto& [id, isExport, kind, format] : commands) {
        QAction* action = m_frame->action(id);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, isExport, kind, format] {
            if (isExport)
                m_interchange->exportTable(kind, format);
            else
                m_interchange->importTable(kind, format);
        });
    }
}

void DesktopApp::networkDesign()
{
    // The copy taken before the dialog lets a changed network mark the project as changed; an
    // unchanged one adds nothing.
    const CNetwork before = m_project.GetNetwork();
    NetworkDialog dialog(m_project.GetNetwork(), m_prompt, m_frame.get());
    dialog.setPrintHandler([this] { printNetwork(); });
    // As Utilities > Export Network > Excel Format: the same export, with its own window.
    dialog.setExcelHandler([this] { m_interchange->exportTable(TableKind::Network, TableFormat::Workbook); });
    dialog.exec();
    if (!(m_project.GetNetwork() == before))
        m_edits->otherPartChanged();
    refreshViews();
}

void DesktopApp::timeOfDay()
{
    // The time-of-day messages are edited on a copy, which is written back only when the dialog is
    // accepted and the list actually changed.
    CTodMessageList edited = m_project.GetTodMessages();
    const auto messageText = [this](uint16_t number) {
        const CMessage* message = m_project.GetMessages().PeekByNumber(number);
        // A number with no message gives empty text rather than failing.
        return message != nullptr ? fromLatin1(storedTextToPlainForm(message->GetText())) : QString();
    };
    TodDialog dialog(edited, m_prompt, messageText, m_frame.get());
    if (dialog.exec() == QDialog::Accepted && !(edited == m_project.GetTodMessages())) {
        m_project.GetTodMessages() = edited;
        m_edits->otherPartChanged();
    }
    refreshViews();
}

void DesktopApp::systemAttributes()
{
    CSystemAttributes edited = m_project.GetSystemAttributes();
    SystemAttributesSheet sheet(edited, m_prompt, m_frame.get());
    if (sheet.exec() == QDialog::Accepted && !(edited == m_project.GetSystemAttributes())) {
        m_project.GetSystemAttributes() = edited;
        m_edits->otherPartChanged();
    }
    // The link reloads its line settings even when the sheet was cancelled.
    m_link.loadLineSettings(m_project.GetSystemAttributes());
}

void DesktopApp::connectPanelCommands()
{
    m_panelMenu = std::make_unique<PanelMenu>(m_project, m_link, m_prompt, m_frame.get());
    const std::pair<Command, void (PanelMenu::*)()> commands[] = {
        {Command::WarmStart, &PanelMenu::warmStart},
        {Command::PanelInformation, &PanelMenu::statusId},
        {Command::SetTimeMaster, &PanelMenu::setTimeOnMaster},
        {Command::SetTimeSlave, &PanelMenu::setTimeOnSlave},
        {Command::WriteDataSets, &PanelMenu::writeDatasets},
        {Command::DisplayMessage, &PanelMenu::displayMessage},
        {Command::ClearMemory, &PanelMenu::clearMemory},
    };
    for (const auto& [id, slot] : commands) {
        QAction* action = m_frame->action(id);
        action->setEnabled(true);
        // Panel commands do not go through handle(), so they are not dropped while a modal
        // operation runs.
        connect(action, &QAction::triggered, this, [this, slot] { (m_panelMenu.get()->*slot)(); });
    }
}

void DesktopApp::communicationSetup()
{
    // A --link run edits this run's link only: what the dialog would store per user (the
    // Ethernet details, the COM devices) goes to a scratch store, so the override - a pty, the
    // virtual panel - never replaces the user's saved settings.
    MemorySettingsStore runOnly;
    // With no override in effect, the dialog writes into the real store.
    ISettingsStore& store = m_linkOverride ? static_cast<ISettingsStore&>(runOnly) : m_store;
    CommunicationSetupDialog dialog(m_link, m_project.GetSystemAttributes(), store, m_prompt, m_frame.get());
    if (m_linkOverride)
        dialog.setNote(tr("This run uses the link given with --link %1: changes here last until QVRPro "
                          "ends and are not saved.")
                           .arg(QString::fromStdString(*m_options.link)));
    // What the user confirmed is written at once, as a whole, so that qvrctl and a second
    // window read the same link from this moment on - not only after this window closes.
    if (dialog.exec() == QDialog::Accepted && !m_linkOverride)
        storeSettings();
}

void DesktopApp::transferToMaster()
{
    // The project is confirmed first; when the user declines, no transfer window opens.
    TransferToPanel question(m_project, m_link, m_prompt, m_progress->operation());
    if (!question.confirmProject())
        return;
    SendToPanelDialog dialog(
        m_project, m_link, m_prompt, m_transferModes, [this] { communicationSetup(); }, m_frame.get());
    dialog.exec();
}

void DesktopApp::compareWithPanel()
{
    ComparePanelDialog dialog(m_project, m_link, m_prompt, m_frame.get());
    // The window shows first, then reads the panel inside it (its Cancel aborts the read).
    QTimer::singleShot(100, &dialog, [&dialog] { dialog.compare(); });
    dialog.exec();
    // The transfer starts only after the compare window has closed, so the two windows never run
    // together.
    if (dialog.transferChosen())
        transferToMaster();
}

std::optional<std::string> DesktopApp::readFromPanel()
{
    ReadProjectDialog dialog(
        m_project, m_link, m_prompt, m_transferModes, [this] { communicationSetup(); }, m_frame.get());
    // Any result other than Accepted means no project was read, and nullopt is returned.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return m_project.GetFileName();
}

void DesktopApp::plcAttributes()
{
    // Only the NoDriver result is reported here, as a warning.
    if (EditPlcAttributes(m_project, m_plcDrivers, m_prompt) == PlcEditResult::NoDriver)
        m_prompt.Warn(NoPlcDriverText(m_project, m_plcDrivers));
}

void DesktopApp::onlineProgramming()
{
    // Modeless: the explanation may stay beside the windows it explains.
    if (!m_onlineProgramming)
        m_onlineProgramming = new OnlineProgrammingDialog(m_frame.get());
    m_onlineProgramming->show();
    m_onlineProgramming->raise();
    m_onlineProgramming->activateWindow();
}

void DesktopApp::about()
{
    AboutDialog dialog(m_frame.get());
    dialog.exec();
}

void DesktopApp::printMessages()
{
    m_print->commands.print(m_frame.get(), m_project, PrintoutKind::Messages);
}

void DesktopApp::printNetwork()
{
    m_print->commands.print(m_frame.get(), m_project, PrintoutKind::Network);
}

void DesktopApp::previewMessages()
{
    m_print->commands.preview(m_frame.get(), m_project, PrintoutKind::Messages);
}

void DesktopApp::previewNetwork()
{
    m_print->commands.preview(m_frame.get(), m_project, PrintoutKind::Network);
}

void DesktopApp::importMessagesFromProject()
{
    // The file's messages are pasted through the paste dialog: the whole import is one step.
    m_edits->record(tr("Import Messages"),
        [this] { return m_progress->run([this] { return m_flows->ImportFromProject(); }); });
}

void DesktopApp::printSetup()
{
    m_print->commands.setup(m_frame.get());
}

void DesktopApp::helpTopics()
{
    help::showHelp(QString::fromLatin1(help::kMainWindow), m_frame.get());
}

void DesktopApp::contextHelp()
{
    // What's This mode lets the next click on a widget show that widget's help text.
    QWhatsThis::enterWhatsThisMode();
}
