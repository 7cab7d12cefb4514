#pragma once
// The desktop program's application object: it owns the open project, the panel link, the
// settings, the prompt and progress adapters and the main frame, runs the start-up order and
// routes the frame's commands to the core's flows and to the dialogs.
// [UI thread]
#include "app/InterchangeCommands.h"
#include "app/LinkOverride.h"
#include "app/MainFrame.h"
#include "app/MessageBoxPrompt.h"
#include "app/MessageListForm.h"
#include "app/PanelMenu.h"
#include "app/ProgressWindow.h"
#include "document/AppSettings.h"
#include "document/PlcDriverLoader.h"
#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"
#include "panelops/PanelLink.h"
#include "panelops/TransferMode.h"
#include "settingsfile/QtSettingsStore.h"

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <optional>

struct DesktopOptions {
    std::optional<std::filesystem::path> projectFile; // QVRPro FILE.qvr
    std::optional<std::string> link; // --link
};

class FindDialog;
class FrameMonitorWindow;
class MessageDetailsDialog;
class MessageEdits;
class MessageSender;
class OnlineProgrammingDialog;
class TextCommandRouter;
class PreviewWindow;

class DesktopApp : public QObject {
    Q_OBJECT
public:
    DesktopApp(QtSettingsStore& store, DesktopOptions options, qvr::IUserPrompt* prompt = nullptr);
    ~DesktopApp() override;

    // Start-up: settings, window placement, then the named project or the project-information
    // dialog. False when the user chose to quit (or the --link option is malformed).
    bool start();

    MainFrame& frame() { return *m_frame; }
    MessageListForm& messageList() { return *m_messageList; }
    InterchangeCommands& interchange() { return *m_interchange; }
    MessageEdits& edits() { return *m_edits; }
    CQVRProApp& project() { return m_project; }
    qvr::PanelLink& link() { return m_link; }
    const qvr::AppSettings& settings() const { return m_settings; }

    // The close question and the saving of the toolbar layout; false keeps the program running.
    bool closeFrame();
    // File > Open: the save question, then the project-information dialog. False when the
    // user quit from the dialog (the program then ends).
    bool openProject(bool atStartUp);

    // The dialogs of the Setup menu, also reachable from the project-information dialog.
    void networkDesign();
    void timeOfDay();
    void systemAttributes();
    void about();
    // Help > How to do online programming?: the explanation, modeless, created once.
    void onlineProgramming();
    void plcAttributes();
    // The panel windows: Send To Panel after the empty-project question, and the read from the
    // panel into the open project (its file name on success).
    void transferToMaster();
    // Panel > Compare with Panel: the differences, then Send To Panel when the user chooses it.
    void compareWithPanel();
    void communicationSetup();
    std::optional<std::string> readFromPanel();

private:
    void connectCommands();
    // Undo and Redo with the step's name, and the window's modified mark.
    void connectEditHistory();
    void connectPanelCommands();
    void connectInterchangeCommands();
    void handle(Command id, void (DesktopApp::*slot)());
    void placeWindow();
    qvr::WindowPlacement currentPlacement() const;
    // Writes every setting as a whole and syncs the file; a failed write is reported. False then.
    bool storeSettings();
    void refreshViews();
    void updateTitle();
    // Message Preview / Simulate Messages: opens (show) or hides the modeless preview window.
    void showPreview(std::optional<uint16_t> number, bool show);
    // Find (Ctrl+F in the list, the list's menu) and Replace (Ctrl+H): the modeless find
    // window on that page, created once.
    void showFind(bool replace);
    // Message Details on this message (nullopt: a new one): modeless, created once.
    void showMessageDetails(std::optional<uint16_t> number);
    // Setup > Message Defaults: the options new messages start with.
    void messageDefaults();
    // The one place where a confirmed message enters the database.
    bool storeMessage(const CMessage& message);
    std::optional<std::filesystem::path> askProjectFile(qvr::AskProjectMode mode);
    std::optional<std::string> convertQ7t31(const std::filesystem::path& mesFile);
    bool openNamedProject(const std::filesystem::path& file);
    void save();
    void saveAs();
    // The project as last loaded or saved: File > Open asks to save only when it changed since.
    void rememberSavedState();
    // Edit > Cut: the text of the focused text field, or the selected messages.
    void cut();
    void saveQ7t31();
    void fileOpen();
    void printMessages();
    void printNetwork();
    void previewMessages();
    void previewNetwork();
    void printSetup();
    // Utilities > Import Messages > From Another project file, as one step of the history.
    void importMessagesFromProject();
    void helpTopics();
    void contextHelp();
    void frameMonitor();

    QtSettingsStore& m_store;
    DesktopOptions m_options;
    CQVRProApp m_project;
    // The history of the message database: after the project, before the windows that use it.
    std::unique_ptr<MessageEdits> m_edits;
    qvr::PanelLink m_link;
    qvr::TransferModeMemory m_transferModes;
    qvr::PlcDriverLoader m_plcDrivers;
    qvr::AppSettings m_settings;
    std::optional<LinkOverride> m_linkOverride;
    std::unique_ptr<MainFrame> m_frame;
    MessageBoxPrompt m_boxPrompt;
    qvr::IUserPrompt& m_prompt;
    ProgressWindow* m_progress = nullptr; // the project file's loads and saves; owned by the frame
    MessageListForm* m_messageList = nullptr; // the frame's client area, owned by the frame
    QPointer<PreviewWindow> m_preview; // created on first use, owned by the frame
    QPointer<FindDialog> m_find; // likewise
    QPointer<FrameMonitorWindow> m_frameMonitor; // likewise; records frames from its first opening
    QPointer<MessageDetailsDialog> m_details; // likewise
    QPointer<OnlineProgrammingDialog> m_onlineProgramming; // likewise
    std::unique_ptr<MessageSender> m_sender;
    TextCommandRouter* m_textCommands = nullptr; // owned by the frame
    std::unique_ptr<qvr::ProjectFlows> m_flows;
    std::unique_ptr<PanelMenu> m_panelMenu;
    std::unique_ptr<InterchangeCommands> m_interchange;
    std::optional<uint64_t> m_savedState;
    struct PrintState;
    std::unique_ptr<PrintState> m_print;
};
