/*
 * Shows each of the core's prompts as a modal QMessageBox over the stored parent window, always
 * with the same caption, and turns the button pressed into the answer the core expects.
 */
#include "app/MessageBoxPrompt.h"

#include <QMessageBox>

namespace {

const QString kCaption = QStringLiteral("QVRPro");

// Each byte becomes one character, and the size is passed on, so a zero byte inside the text is
// kept instead of ending it.
QString shown(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void MessageBoxPrompt::Info(const std::string& text)
{
    QMessageBox::information(m_parent, kCaption, shown(text));
}

void MessageBoxPrompt::Warn(const std::string& text)
{
    QMessageBox::warning(m_parent, kCaption, shown(text));
}

void MessageBoxPrompt::Error(const std::string& text)
{
    QMessageBox::critical(m_parent, kCaption, shown(text));
}

bool MessageBoxPrompt::AskYesNo(const std::string& text)
{
    // Only Yes answers true; any other result of the box gives false.
    return QMessageBox::question(m_parent, kCaption, shown(text), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

qvr::PromptAnswer MessageBoxPrompt::AskYesNoCancel(const std::string& text)
{
    const auto answer = QMessageBox::question(
        m_parent, kCaption, shown(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return qvr::PromptAnswer::Yes;
    // Any result other than Yes or No, such as Cancel or Escape, is reported as Cancel.
    return answer == QMessageBox::No ? qvr::PromptAnswer::No : qvr::PromptAnswer::Cancel;
}

bool MessageBoxPrompt::AskOkCancel(const std::string& text)
{
    return QMessageBox::question(m_parent, kCaption, shown(text), QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
}
