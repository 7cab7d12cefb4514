#pragma once
// The find and replace window over the message list, two pages on one form. Find: "Find What:",
// "Match Case", the three match modes and the search order; "Find Next" selects the next
// matching message alone in the list. Replace adds "Replace With:", "Replace" (replaces in the
// selected message when it matches, then finds the next one) and "ReplaceAll" (every matching
// message, one step of the edit history). A replacement that would make a message invalid is
// refused for that message with the reason; nothing is stored that the checks refuse.
// Modeless: it stays open while the user looks at what it found.
// [UI thread]
#include "document/MessageFind.h"
#include "document/QVRProApp.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

class MessageEdits;
class MessageListForm;

namespace Ui {
class FindDialog;
}

class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(CQVRProApp& app, MessageEdits& edits, MessageListForm& list, qvr::IUserPrompt& prompt,
        QWidget* parent = nullptr);
    ~FindDialog() override;

    // The find page (false) or the replace page (true).
    void showPage(bool replace);
    bool replacePage() const;

    qvr::FindOptions options() const;
    // Finds from the list's first selected row; false when nothing was found.
    bool findNext();
    // Replaces in the selected message if it matches, then finds the next match. False when
    // nothing was replaced.
    bool replace();
    // Replaces in every matching message as one step; how many messages changed.
    int replaceAll();

private:
    // The replacement as the project's bytes, or nullopt after telling the user why not.
    std::optional<std::string> replacement();
    bool anyMessageMatches(const qvr::FindOptions& options) const;
    std::optional<size_t> selectedRow() const;

    CQVRProApp& m_app;
    MessageEdits& m_edits;
    MessageListForm& m_list;
    qvr::IUserPrompt& m_prompt;
    std::unique_ptr<Ui::FindDialog> m_ui;
};
