#pragma once
// The find page over the message list: "Find What:", "Match Case", the three match modes and
// the search order; "Find Next" selects the next matching message alone in the list.
// Modeless: it stays open while the user looks at what it found.
// [UI thread]
#include "document/MessageFind.h"
#include "document/QVRProApp.h"

#include <QDialog>

class MessageListForm;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(CQVRProApp& app, MessageListForm& list, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);

    qvr::FindOptions options() const;
    // Finds from the list's first selected row; false when nothing was found.
    bool findNext();

private:
    CQVRProApp& m_app;
    MessageListForm& m_list;
    qvr::IUserPrompt& m_prompt;
    QLineEdit* m_what = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_exact = nullptr;
    QRadioButton* m_anyWord = nullptr;
    QRadioButton* m_allWords = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
};
