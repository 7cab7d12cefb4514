/*
 * Lists each group number of the network and preselects the number given, or the first entry when
 * that number is absent. OK passes the chosen number and the Latin-1 new name to the core's
 * applyRenameGroup. The dialog closes only when that rule's result says so; otherwise the name is
 * selected for retyping.
 */
#include "app/RenameGroupDialog.h"

#include "app/Latin1Field.h"
#include "app/Latin1Text.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "project/NetworkRules.h"
#include "ui_RenameGroupDialog.h"

using namespace qvr;

RenameGroupDialog::RenameGroupDialog(CNetwork& network, IUserPrompt& prompt, uint16_t number, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::RenameGroupDialog>())
    , m_network(network)
    , m_prompt(prompt)
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kNetworkDesign);
    keepLatin1(*m_ui->newName);
    for (const CGroup& group : m_network.GetGroups())
        m_ui->number->addItem(QString::number(group.GetGroupNumber()), group.GetGroupNumber());
    // findData returns -1 for a number that is not listed, and std::max turns that into the first
    // entry.
    m_ui->number->setCurrentIndex(std::max(0, m_ui->number->findData(number)));
    connect(m_ui->ok, &QPushButton::clicked, this, &RenameGroupDialog::onOk);
}

RenameGroupDialog::~RenameGroupDialog() = default;

void RenameGroupDialog::onOk()
{
    const RenameGroupValue value {
        static_cast<uint16_t>(m_ui->number->currentData().toUInt()), toLatin1(m_ui->newName->text())};
    if (applyRenameGroup(m_network, value, m_prompt).close) {
        accept();
        return;
    }
    // The rule has already told the user what was wrong, and the name is selected so it can be
    // replaced.
    m_ui->newName->setFocus();
    m_ui->newName->selectAll();
}
