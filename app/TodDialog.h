#pragma once
// "Time of Day Messages": the entries, "Total Messages: %d", Add/Edit (the modeless details
// dialog, made once and reused), Delete, and the default message with OK's rule. The dialog
// edits the list it is given; the caller gives it a copy and keeps it on Accepted.
// [UI thread]
#include "project/TodMessageList.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <functional>
#include <memory>

class TodDetailsDialog;

namespace Ui {
class TodDialog;
}

class TodDialog : public QDialog {
    Q_OBJECT
public:
    TodDialog(CTodMessageList& list, qvr::IUserPrompt& prompt,
        std::function<QString(uint16_t)> messageText = {}, QWidget* parent = nullptr);
    ~TodDialog() override;

    // The details dialog once Add/Edit has made it (nullptr before).
    TodDetailsDialog* details() const { return m_details; }
    std::vector<size_t> selectedEntries() const;

private:
    void refresh();
    void onAddEdit();
    void onDelete();
    void onOk();

    std::unique_ptr<Ui::TodDialog> m_ui;
    CTodMessageList& m_list;
    qvr::IUserPrompt& m_prompt;
    std::function<QString(uint16_t)> m_messageText;
    TodDetailsDialog* m_details = nullptr;
};
