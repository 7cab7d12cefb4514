#include "app/CommunicationProgressDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CommunicationProgressDialog::CommunicationProgressDialog(
    qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent)
    : PanelCommandDialog(link, prompt, parent)
{
    setWindowTitle(tr("Communication Progress"));
    auto* layout = new QVBoxLayout(this);
    progressArea().setMinimumWidth(340);
    layout->addWidget(&progressArea());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &CommunicationProgressDialog::reject);
    layout->addWidget(buttons);
}

CommunicationProgressDialog::~CommunicationProgressDialog() = default;

bool CommunicationProgressDialog::run(const std::function<bool(qvr::PanelCommands&)>& command)
{
    bool succeeded = false;
    // A local timer: closing the window before the start leaves nothing pending behind.
    QTimer start;
    start.setSingleShot(true);
    connect(&start, &QTimer::timeout, this, [&] {
        succeeded = runGuarded([&] { return command(commands()); });
        if (isVisible()) {
            bar().SetPos(100);
            done(succeeded ? Accepted : Rejected);
        }
    });
    start.start(m_startDelay);
    exec();
    return succeeded;
}
