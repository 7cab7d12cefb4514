#include "app/DestinationRow.h"

#include <QCheckBox>
#include <QHBoxLayout>

DestinationRow::DestinationRow(const QString& slavesText, const QString& slavesName, QWidget* parent)
    : QWidget(parent)
    , m_master(new QCheckBox(tr("Send to &Master")))
    , m_slaves(new QCheckBox(slavesText))
{
    m_master->setChecked(true);
    m_master->setObjectName(QStringLiteral("sendToMaster"));
    m_slaves->setObjectName(slavesName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_master);
    row->addWidget(m_slaves);
    row->addStretch();
}

qvr::Destinations DestinationRow::destinations() const
{
    return {m_master->isChecked(), m_slaves->isChecked()};
}
