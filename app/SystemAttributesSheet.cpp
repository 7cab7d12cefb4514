/*
 * Opens a dialog over a CSystemAttributes that it borrows, and fills both pages from it at
 * construction. OK and Apply both run apply(), which reads, checks and stores the pages in turn.
 * Help opens the system attributes topic.
 */
#include "app/SystemAttributesSheet.h"

#include "app/SystemAttributesPages.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "ui_SystemAttributesSheet.h"

#include <QPushButton>

using namespace qvr;

SystemAttributesSheet::SystemAttributesSheet(
    CSystemAttributes& attributes, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_attributes(attributes)
    , m_prompt(prompt)
    , m_ui(std::make_unique<Ui::SystemAttributesSheet>())
{
    m_ui->setupUi(this);
    m_ui->generalPage->setValue(generalPageFromAttributes(m_attributes));
    m_ui->commPage->setValue(commPageFromAttributes(m_attributes));
    // OK closes only when both pages pass their checks.
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, [this] {
        if (apply())
            accept();
    });
    connect(m_ui->buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
        &SystemAttributesSheet::apply);
    help::attachHelp(this, m_ui->buttons->button(QDialogButtonBox::Help), help::kSystemAttributes);
}

SystemAttributesSheet::~SystemAttributesSheet() = default;

GeneralPage& SystemAttributesSheet::generalPage()
{
    return *m_ui->generalPage;
}

CommPage& SystemAttributesSheet::commPage()
{
    return *m_ui->commPage;
}

QTabWidget& SystemAttributesSheet::tabs()
{
    return *m_ui->tabs;
}

bool SystemAttributesSheet::apply()
{
    GeneralPage& generalPage = *m_ui->generalPage;
    CommPage& commPage = *m_ui->commPage;
    const GeneralPageForm general = generalPage.value();
    const GeneralPageCheck generalCheck = validateGeneralPage(general);
    // The General page is checked first. When it fails, the Communication page is neither read nor
    // checked, so the user sees one warning at a time.
    if (!generalCheck.ok) {
        m_ui->tabs->setCurrentWidget(&generalPage);
        m_prompt.Warn(generalCheck.message);
        // The focus moves after the warning, so the field that failed holds the focus with its
        // text selected.
        generalPage.focusField(generalCheck.focus);
        return false;
    }
    const CommPageForm comm = commPage.value();
    const CommPageCheck commCheck = validateCommPage(comm);
    if (!commCheck.ok) {
        m_ui->tabs->setCurrentWidget(&commPage);
        m_prompt.Warn(commCheck.message);
        commPage.focusField(commCheck.focus);
        return false;
    }
    // Storing waits until both checks have passed, so a failing Communication page also leaves the
    // General page's values unstored.
    storeGeneralPage(general, m_attributes);
    storeCommPage(comm, m_attributes);
    return true;
}
