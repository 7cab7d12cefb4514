#pragma once
// "System Attributes": a sheet of the General and Communication pages over the system
// attributes it is given. OK and Apply check both pages with the core's rules (the page of a
// failing field comes to the front with the field focused) and store them; OK then closes.
// [UI thread]
#include "project/SystemAttributes.h"
#include "project/UserPrompt.h"

#include <QDialog>

#include <memory>

class CommPage;
class GeneralPage;
class QTabWidget;

namespace Ui {
class SystemAttributesSheet;
}

class SystemAttributesSheet : public QDialog {
    Q_OBJECT
public:
    SystemAttributesSheet(CSystemAttributes& attributes, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);
    ~SystemAttributesSheet() override;

    GeneralPage& generalPage();
    CommPage& commPage();
    QTabWidget& tabs();
    // Checks and stores both pages; false (attributes unchanged) when a check failed.
    bool apply();

private:
    CSystemAttributes& m_attributes;
    qvr::IUserPrompt& m_prompt;
    std::unique_ptr<Ui::SystemAttributesSheet> m_ui;
};
