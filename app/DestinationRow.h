#pragma once
// The row of the panel command windows that says where a command goes: "Send to Master"
// (checked at first) and the slaves' box beside it, as the core's Destinations record. Each
// window's form gives the slaves' box its caption and object name.
// [UI thread]
#include "panelops/PanelCommands.h"

#include <QWidget>

#include <memory>

class QCheckBox;

namespace Ui {
class DestinationRow;
}

class DestinationRow final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString slavesText READ slavesText WRITE setSlavesText)
    Q_PROPERTY(QString slavesObjectName READ slavesObjectName WRITE setSlavesObjectName)
public:
    explicit DestinationRow(QWidget* parent = nullptr);
    ~DestinationRow() override;

    QString slavesText() const;
    void setSlavesText(const QString& text);
    QString slavesObjectName() const;
    void setSlavesObjectName(const QString& name);

    qvr::Destinations destinations() const;
    QCheckBox& master();
    QCheckBox& slaves();

private:
    std::unique_ptr<Ui::DestinationRow> m_ui;
};
