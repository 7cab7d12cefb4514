#include "app/DisplayMessageDialog.h"

#include "app/DestinationRow.h"

#include "message/MessageText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DisplayMessageDialog::DisplayMessageDialog(
    const CQVRProApp& app, qvr::PanelLink& link, qvr::IUserPrompt& prompt, QWidget* parent)
    : PanelCommandDialog(link, prompt, parent)
    , m_app(app)
    , m_number(new QComboBox)
    , m_details(new QLabel)
    , m_destinations(new DestinationRow(tr("Send to &slaves"), QStringLiteral("sendToSlaves")))
    , m_display(new QPushButton(tr("&Display Messages")))
{
    setWindowTitle(tr("Display Message on Panel"));
    auto* layout = new QVBoxLayout(this);
    m_number->setEditable(true);
    m_number->setObjectName(QStringLiteral("messageNumber"));
    m_number->setAccessibleName(tr("Message number"));
    m_number->lineEdit()->setMaxLength(5);
    for (const CMessage& message : app.GetMessages().Messages())
        m_number->addItem(QString::number(message.GetNumber()));
    auto* form = new QFormLayout;
    form->addRow(tr("Message &Number:"), m_number);
    layout->addLayout(form);
    auto* details = new QGroupBox(tr("Message Details"));
    auto* detailsLayout = new QVBoxLayout(details);
    m_details->setObjectName(QStringLiteral("messageDetails"));
    m_details->setWordWrap(true);
    m_details->setTextFormat(Qt::PlainText);
    m_details->setMinimumSize(320, 48);
    m_details->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    detailsLayout->addWidget(m_details);
    layout->addWidget(details);
    layout->addWidget(m_destinations);
    layout->addWidget(&progressArea());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    m_display->setObjectName(QStringLiteral("display"));
    m_display->setDefault(true);
    buttons->addButton(m_display, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &DisplayMessageDialog::reject);
    connect(m_display, &QPushButton::clicked, this, &DisplayMessageDialog::display);
    connect(m_number, &QComboBox::currentTextChanged, this, &DisplayMessageDialog::showDetails);
    layout->addWidget(buttons);
    for (QWidget* control : std::initializer_list<QWidget*> {
             m_number, &m_destinations->master(), &m_destinations->slaves(), m_display})
        addControl(control);
    if (m_number->count() > 0)
        m_number->setCurrentIndex(0);
    showDetails();
}

DisplayMessageDialog::~DisplayMessageDialog() = default;

QCheckBox& DisplayMessageDialog::masterOption()
{
    return m_destinations->master();
}

QCheckBox& DisplayMessageDialog::slavesOption()
{
    return m_destinations->slaves();
}

QString DisplayMessageDialog::detailsText() const
{
    return m_details->text();
}

void DisplayMessageDialog::showDetails()
{
    const auto check = qvr::PanelCommands::checkDisplayNumber(m_number->currentText().toStdString());
    const CMessage* message = check.number ? m_app.GetMessages().PeekByNumber(*check.number) : nullptr;
    if (message == nullptr) {
        m_details->clear();
        return;
    }
    const std::string plain = qvr::storedTextToPlainForm(message->GetText());
    m_details->setText(QString::fromLatin1(plain.data(), static_cast<qsizetype>(plain.size())));
}

void DisplayMessageDialog::display()
{
    const std::string number = m_number->currentText().toLatin1().toStdString();
    const qvr::Destinations to = m_destinations->destinations();
    runGuarded([&] { return commands().displayMessage(number, to).ok(); });
    m_number->setFocus();
}
