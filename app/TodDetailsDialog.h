#pragma once
// "Time of Day Message Details" (modeless): the message number, the message's text, start and
// end month, day and time of one entry. The button appends a new entry (then prepares the next
// one, which applies the limit of 16) or replaces the edited one, by the core's rules.
// [UI thread]
#include "project/TodRules.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TodDetailsDialog;
}

class TodDetailsDialog : public QDialog {
    Q_OBJECT
public:
    // `messageText` gives the plain text of a message number ("" when there is none).
    TodDetailsDialog(CTodMessageList& list, qvr::IUserPrompt& prompt,
        std::function<QString(uint16_t)> messageText, QWidget* parent = nullptr);
    ~TodDetailsDialog() override;

    // Add/Edit of the list: the first selected entry, or a new one. False (and closed) when
    // the limit of 16 entries was reported.
    bool prepare(const std::vector<size_t>& selected);

signals:
    void listChanged();

private:
    void show(const qvr::TodDetailsState& state);
    qvr::TodEntryFields fields() const;
    void showTitle();
    void onApply();

    std::unique_ptr<Ui::TodDetailsDialog> m_ui;
    CTodMessageList& m_list;
    qvr::IUserPrompt& m_prompt;
    std::function<QString(uint16_t)> m_messageText;
    qvr::TodDetailsState m_state;
};
