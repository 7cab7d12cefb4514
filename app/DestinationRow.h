#pragma once
// The row of the panel command windows that says where a command goes: "Send to Master"
// (checked at first) and the slaves' box beside it, as the core's Destinations record.
// [UI thread]
#include "panelops/PanelCommands.h"

#include <QWidget>

class QCheckBox;

class DestinationRow final : public QWidget {
    Q_OBJECT
public:
    // `slavesText` and `slavesName`: the slaves' box's caption and object name, as each window has them.
    DestinationRow(const QString& slavesText, const QString& slavesName, QWidget* parent = nullptr);

    qvr::Destinations destinations() const;
    QCheckBox& master() { return *m_master; }
    QCheckBox& slaves() { return *m_slaves; }

private:
    QCheckBox* m_master;
    QCheckBox* m_slaves;
};
