/*
 * Wraps the generated form of the destination row: the two properties pass the slaves' box caption
 * and object name straight through to that box, and destinations() reads both check boxes into one
 * Destinations record.
 */
#include "app/DestinationRow.h"

#include "ui_DestinationRow.h"

DestinationRow::DestinationRow(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::DestinationRow>())
{
    // setupUi must run before any accessor, since every one of them goes through the form's
    // widgets.
    m_ui->setupUi(this);
}

DestinationRow::~DestinationRow() = default;

QString DestinationRow::slavesText() const
{
    return m_ui->slaves->text();
}

void DestinationRow::setSlavesText(const QString& text)
{
    m_ui->slaves->setText(text);
}

QString DestinationRow::slavesObjectName() const
{
    return m_ui->slaves->objectName();
}

void DestinationRow::setSlavesObjectName(const QString& name)
{
    m_ui->slaves->setObjectName(name);
}

qvr::Destinations DestinationRow::destinations() const
{
    return {m_ui->sendToMaster->isChecked(), m_ui->slaves->isChecked()};
}

QCheckBox& DestinationRow::master()
{
    return *m_ui->sendToMaster;
}

QCheckBox& DestinationRow::slaves()
{
    return *m_ui->slaves;
}
