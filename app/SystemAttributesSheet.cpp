#include "app/SystemAttributesSheet.h"

#include "app/SystemAttributesPages.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace qvr;

SystemAttributesSheet::SystemAttributesSheet(
    CSystemAttributes& attributes, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_attributes(attributes)
    , m_prompt(prompt)
    , m_tabs(new QTabWidget(this))
    , m_general(new GeneralPage)
    , m_comm(new CommPage)
{
    setWindowTitle(QStringLiteral("System Attributes"));
    m_tabs->addTab(m_general, QStringLiteral("General"));
    m_tabs->addTab(m_comm, QStringLiteral("Communication"));
    m_general->setValue(generalPageFromAttributes(m_attributes));
    m_comm->setValue(commPageFromAttributes(m_attributes));
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply | QDialogButtonBox::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (apply())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(
        buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &SystemAttributesSheet::apply);
    help::attachHelp(this, buttons->button(QDialogButtonBox::Help), help::kSystemAttributes);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

bool SystemAttributesSheet::apply()
{
    const GeneralPageForm general = m_general->value();
    const GeneralPageCheck generalCheck = validateGeneralPage(general);
    if (!generalCheck.ok) {
        m_tabs->setCurrentWidget(m_general);
        m_prompt.Warn(generalCheck.message);
        m_general->focusField(generalCheck.focus);
        return false;
    }
    const CommPageForm comm = m_comm->value();
    const CommPageCheck commCheck = validateCommPage(comm);
    if (!commCheck.ok) {
        m_tabs->setCurrentWidget(m_comm);
        m_prompt.Warn(commCheck.message);
        m_comm->focusField(commCheck.focus);
        return false;
    }
    storeGeneralPage(general, m_attributes);
    storeCommPage(comm, m_attributes);
    return true;
}
