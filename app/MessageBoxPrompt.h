#pragma once
// The core's questions and messages as modal message boxes over a parent window, titled
// "QVRPro". Texts are the system's own and shown as they stand.
// [UI thread]
#include "project/UserPrompt.h"

#include <QPointer>
#include <QWidget>

class MessageBoxPrompt final : public qvr::IUserPrompt {
public:
    explicit MessageBoxPrompt(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    void setParent(QWidget* parent) { m_parent = parent; }

    void Info(const std::string& text) override;
    void Warn(const std::string& text) override;
    void Error(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    qvr::PromptAnswer AskYesNoCancel(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;

private:
    QPointer<QWidget> m_parent;
};
