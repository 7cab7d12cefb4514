#include "app/DatasetsDialog.h"

#include "app/DestinationRow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

DatasetsDialog::DatasetsDialog(
    qvr::PanelLink& link, qvr::IUserPrompt& prompt, const qvr::Datasets& values, QWidget* parent)
    : PanelCommandDialog(link, prompt, parent)
    , m_destinations(new DestinationRow(tr("Send to &Slave"), QStringLiteral("sendToSlave")))
    , m_send(new QPushButton(tr("Send &Dataset to Master")))
    , m_refresh(new QPushButton(tr("&Refresh")))
{
    setWindowTitle(tr("Write Data Sets to Master"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Datasets"));
    auto* form = new QFormLayout(group);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        auto* field = new QSpinBox;
        field->setRange(0, 65535);
        field->setObjectName(QStringLiteral("dataset%1").arg(i + 1));
        field->setAccessibleName(tr("Dataset %1").arg(i + 1));
        m_fields[i] = field;
        form->addRow(tr("Dataset &%1").arg(i + 1), field);
        addControl(field);
    }
    layout->addWidget(group);
    layout->addWidget(m_destinations);
    layout->addWidget(&progressArea());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    m_send->setObjectName(QStringLiteral("send"));
    m_refresh->setObjectName(QStringLiteral("refresh"));
    buttons->addButton(m_send, QDialogButtonBox::ActionRole);
    buttons->addButton(m_refresh, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &DatasetsDialog::reject);
    connect(m_send, &QPushButton::clicked, this, &DatasetsDialog::send);
    connect(m_refresh, &QPushButton::clicked, this, &DatasetsDialog::refresh);
    layout->addWidget(buttons);
    for (QWidget* control : std::initializer_list<QWidget*> {
             &m_destinations->master(), &m_destinations->slaves(), m_send, m_refresh})
        addControl(control);
    setValues(values);
}

DatasetsDialog::~DatasetsDialog() = default;

QCheckBox& DatasetsDialog::masterOption()
{
    return m_destinations->master();
}

QCheckBox& DatasetsDialog::slavesOption()
{
    return m_destinations->slaves();
}

qvr::Datasets DatasetsDialog::values() const
{
    qvr::Datasets values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint16_t>(m_fields[i]->value());
    return values;
}

void DatasetsDialog::setValues(const qvr::Datasets& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        m_fields[i]->setValue(values[i]);
}

void DatasetsDialog::send()
{
    const qvr::Datasets wanted = values();
    const qvr::Destinations to = m_destinations->destinations();
    runGuarded([&] { return commands().writeDatasets(wanted, to).ok(); });
}

void DatasetsDialog::refresh()
{
    runGuarded([&] {
        const auto result = commands().refreshDatasets();
        if (result.ok())
            setValues(result.value);
        return result.ok();
    });
}
