#include "app/CommunicationProgressDialog.h"

#include "ui_CommunicationProgressDialog.h"

#include <QPushButton>
#include <QTimer>

namespace {
// Wide enough for the longest status line of the panel commands.
constexpr int kProgressWidth = 340;
} // namespace

CommunicationProgressDialog::CommunicationProgressDialog(
    qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent)
    : PanelCommandDialog(link, prompt, parent, ModalOperation::AtEnd::Close)
    , m_ui(std::make_unique<Ui::CommunicationProgressDialog>())
{
    m_ui->setupUi(this);
    progressArea().setMinimumWidth(kProgressWidth);
    m_ui->progressSlot->addWidget(&progressArea());
    m_ui->buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
}

CommunicationProgressDialog::~CommunicationProgressDialog() = default;

bool CommunicationProgressDialog::run(const std::function<bool(qvr::PanelCommands&)>& command)
{
    bool succeeded = false;
    // A local timer: closing the window before the start leaves nothing pending behind.
    QTimer start;
    start.setSingleShot(true);
    connect(&start, &QTimer::timeout, this, [&] {
        // The window closes by itself when the command ends; a command that could not start
        // (another operation runs) closes it here.
        succeeded = runGuarded([&] { return command(commands()); }, tr("Done."));
        if (isVisible())
            done(succeeded ? Accepted : Rejected);
    });
    start.start(m_startDelay);
    exec();
    return succeeded;
}
