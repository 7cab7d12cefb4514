#pragma once
// Help > How to do online programming?: how a panel is programmed from this computer - the link
// settings, the transfer and its steps, the panel commands, reading a project back, and what to
// do when the panel does not answer - with links that open the manual at each topic.
// [UI thread]
#include <QDialog>

#include <functional>
#include <memory>

class QTextBrowser;

namespace Ui {
class OnlineProgrammingDialog;
}

class OnlineProgrammingDialog : public QDialog {
    Q_OBJECT
public:
    explicit OnlineProgrammingDialog(QWidget* parent = nullptr);
    ~OnlineProgrammingDialog() override;

    QTextBrowser& text();
    // What a link into the manual does (tests watch it); by default the help window opens at the
    // link's topic.
    void setTopicHandler(std::function<void(const QString& topic)> handler)
    {
        m_openTopic = std::move(handler);
    }

private:
    std::unique_ptr<Ui::OnlineProgrammingDialog> m_ui;
    std::function<void(const QString&)> m_openTopic;
};
