/*
 * Builds the Display Message window on the shared panel-command base. The number field lists every
 * message number of the project, and picking or typing a number shows that message's stored text
 * in plain form below it. The Display button hands the typed number and the two destination boxes
 * to the panel commands through the base's guarded run, with the text to report on success.
 */
#include "app/DisplayMessageDialog.h"

#include "app/DestinationRow.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "message/MessageText.h"
#include "ui_DisplayMessageDialog.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
// The longest message number, 65534.
constexpr int kNumberDigits = 5;
} // namespace

DisplayMessageDialog::DisplayMessageDialog(
    const CQVRProApp& app, qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent)
    : PanelCommandDialog(link, prompt, parent)
    , m_app(app)
    , m_ui(std::make_unique<Ui::DisplayMessageDialog>())
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kPanelCommands);
    // lineEdit() is non-null only for an editable box, so the form must keep this field editable;
    // the cap keeps a typed number to five digits.
    m_ui->messageNumber->lineEdit()->setMaxLength(kNumberDigits);
    for (const CMessage& message : app.GetMessages().Messages())
        m_ui->messageNumber->addItem(QString::number(message.GetNumber()));
    // The base's progress area goes into the form's placeholder slot.
    m_ui->progressSlot->addWidget(&progressArea());
    // The form holds the button; the box places it by its role.
    m_ui->buttons->addButton(m_ui->display, QDialogButtonBox::ActionRole);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &DisplayMessageDialog::reject);
    connect(m_ui->display, &QPushButton::clicked, this, &DisplayMessageDialog::display);
    connect(m_ui->messageNumber, &QComboBox::currentTextChanged, this, &DisplayMessageDialog::showDetails);
    for (QWidget* control : std::initializer_list<QWidget*> {
             m_ui->messageNumber, &masterOption(), &slavesOption(), m_ui->display})
        addControl(control);
    // The items were added before the connection, so no signal has reached showDetails yet; the
    // explicit call fills the details for the first number, or clears them in a project with no
    // messages.
    if (m_ui->messageNumber->count() > 0)
        m_ui->messageNumber->setCurrentIndex(0);
    showDetails();
}

DisplayMessageDialog::~DisplayMessageDialog() = default;

QComboBox& DisplayMessageDialog::numberField()
{
    return *m_ui->messageNumber;
}

QCheckBox& DisplayMessageDialog::masterOption()
{
    return m_ui->destinations->master();
}

QCheckBox& DisplayMessageDialog::slavesOption()
{
    return m_ui->destinations->slaves();
}

QPushButton& DisplayMessageDialog::displayButton()
{
    return *m_ui->display;
}

QString DisplayMessageDialog::detailsText() const
{
    return m_ui->messageDetails->text();
}

void DisplayMessageDialog::showDetails()
{
    const auto check
        = qvr::PanelCommands::checkDisplayNumber(m_ui->messageNumber->currentText().toStdString());
    // Text that does not check as a number, or a number with no message, clears the details so
    // that no text from an earlier choice stays shown.
    const CMessage* message = check.number ? m_app.GetMessages().PeekByNumber(*check.number) : nullptr;
    if (message == nullptr) {
        m_ui->messageDetails->clear();
        return;
    }
    const std::string plain = qvr::storedTextToPlainForm(message->GetText());
    m_ui->messageDetails->setText(QString::fromLatin1(plain.data(), static_cast<qsizetype>(plain.size())));
}

void DisplayMessageDialog::display()
{
    // The typed text goes on as typed; only the success text below trims it.
    const std::string number = m_ui->messageNumber->currentText().toLatin1().toStdString();
    const qvr::Destinations to = m_ui->destinations->destinations();
    runGuarded([&] { return commands().displayMessage(number, to).ok(); },
        tr("Message %1 displayed on the panel.").arg(m_ui->messageNumber->currentText().trimmed()));
    // Focus goes back to the number field for the next number.
    m_ui->messageNumber->setFocus();
}
