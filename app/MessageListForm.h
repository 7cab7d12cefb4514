#pragma once
// The main window's client area: the message list with "Total Messages: %d" and the master's
// name above it and the four buttons below it; its context menu, its keys, header sorting,
// deleting with the question, Copy Messages into the import buffer. Deleting goes through the
// edit history (MessageEdits). The selected messages stay selected whatever reorders or
// rebuilds the list. The editor, the preview, find/replace, sending and pasting are other
// windows': the form asks for them through hooks, and a command whose hook is not set stays
// greyed.
// [UI thread]
#include "document/QVRProApp.h"
#include "project/UserPrompt.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MessageEdits;
class MessageListModel;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace Ui {
class MessageListForm;
}

struct MessageListHooks {
    // Add/Edit Message and Properties: the message number to edit, or nullopt for a new one.
    std::function<void(std::optional<uint16_t>)> editMessage;
    // Message Preview (show true) and the Simulate Messages toggle (show as checked) on this
    // message number (nullopt: nothing selected, the first row).
    std::function<void(std::optional<uint16_t>, bool show)> preview;
    std::function<void(bool replace)> find;
    std::function<void(uint16_t number, bool toMaster)> sendMessage;
    // Paste Messages; answers true when the list changed.
    std::function<bool()> paste;
    // True while the message editor is open: it follows the selected message, so Select All
    // and leaving nothing selected are refused meanwhile.
    std::function<bool()> editorOpen;
};

class MessageListForm : public QWidget {
    Q_OBJECT
public:
    MessageListForm(
        CQVRProApp& app, MessageEdits& edits, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~MessageListForm() override;

    void setHooks(MessageListHooks hooks);
    MessageListModel& model() { return *m_model; }
    QTableView& view() { return *m_view; }

    // Rebuilds the list from the database and the labels from the project; the messages
    // selected before stay selected.
    void reload();
    // Selected message numbers in list order.
    std::vector<uint16_t> selectedNumbers() const;
    // Selects exactly these messages (numbers not in the list ignored); the first is current.
    void selectNumbers(const std::vector<uint16_t>& numbers);
    // "Simulate Messages" shows as checked while the simulation (the preview window) runs.
    void setSimulationRunning(bool running);

    // The commands of the context menu and the keys.
    void sortByColumn(int column);
    void deleteSelected();
    void copySelected();
    // Edit > Cut: Copy Messages, then the delete with its question, as one step to undo (No:
    // nothing changes, the import buffer neither).
    void cutSelected();
    void pasteMessages();
    // The context menu, enabled by the current selection (shown by a right click).
    std::unique_ptr<QMenu> contextMenu();

signals:
    void selectionCountChanged(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool editorOpen() const;
    std::vector<int> selectedRows() const;
    std::optional<uint16_t> firstSelectedNumber() const;
    void updateCounter();
    void updateMaster();
    void updateSortMark();
    void updateButtons();
    // Around a sort or a rebuild of the model: the selection by message number.
    void rememberSelection();
    void restoreSelection();

    CQVRProApp& m_app;
    MessageEdits& m_edits;
    qvr::IUserPrompt& m_prompt;
    MessageListHooks m_hooks;
    std::unique_ptr<Ui::MessageListForm> m_ui;
    MessageListModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_master = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_properties = nullptr;
    QPushButton* m_simulate = nullptr;
    std::vector<uint16_t> m_keptSelection;
    std::optional<uint16_t> m_keptCurrent;
    bool m_selectingByProgram = false; // the program's own selections are never refused
};
