#pragma once
// "System Attributes": a sheet of the General and Communication pages over the system
// attributes it is given. OK and Apply check both pages with the core's rules (the page of a
// failing field comes to the front with the field focused) and store them; OK then closes.
// [UI thread]
#include "project/SystemAttributes.h"
#include "project/UserPrompt.h"

#include <QDialog>

class CommPage;
class GeneralPage;
class QTabWidget;

class SystemAttributesSheet : public QDialog {
    Q_OBJECT
public:
    SystemAttributesSheet(CSystemAttributes& attributes, qvr::IUserPrompt& prompt, QWidget* parent = nullptr);

    GeneralPage& generalPage() { return *m_general; }
    CommPage& commPage() { return *m_comm; }
    QTabWidget& tabs() { return *m_tabs; }
    // Checks and stores both pages; false (attributes unchanged) when a check failed.
    bool apply();

private:
    CSystemAttributes& m_attributes;
    qvr::IUserPrompt& m_prompt;
    QTabWidget* m_tabs;
    GeneralPage* m_general;
    CommPage* m_comm;
};
