/*
 * Shows the network's groups and units as a tree under one root and runs the editing commands on
 * the selected item. Each tree item carries its kind, group number and unit number in item data,
 * and selection() reads these back. Each command opens a group or unit dialog, or runs a core
 * delete flow, and passes changed() whether something changed. Only then is the tree rebuilt from
 * the network, and the previous selection is restored by number.
 */
#include "app/NetworkDialog.h"

#include "app/GroupDialog.h"
#include "app/Latin1Text.h"
#include "app/RenameGroupDialog.h"
#include "app/UnitDialog.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "project/NetworkTexts.h"
#include "ui_NetworkDialog.h"

#include <QMenu>
#include <QStandardItemModel>

using namespace qvr;

namespace {

// Custom item roles that carry the kind and numbers, so the selection can be read back after the
// tree is rebuilt.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kGroupRole = Qt::UserRole + 2;
constexpr int kUnitRole = Qt::UserRole + 3;

QStandardItem* treeItem(const QString& text, NetworkItemKind kind, uint16_t group = 0, uint16_t unit = 0)
{
    auto* item = new QStandardItem(text);
    item->setData(static_cast<int>(kind), kKindRole);
    // The root gets 0 for both numbers, and a group item gets 0 for its unit number.
    item->setData(group, kGroupRole);
    item->setData(unit, kUnitRole);
    return item;
}

} // namespace

NetworkDialog::NetworkDialog(CNetwork& network, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::NetworkDialog>())
    , m_network(network)
    , m_prompt(prompt)
    , m_model(new QStandardItemModel(this))
    , m_menu(new QMenu(this))
{
    m_ui->setupUi(this);
    m_ui->tree->setModel(m_model);
    // A null entry stands for a separator. Rename Unit opens the same unit dialog as Add/Edit
    // Unit.
    const std::pair<const char*, void (NetworkDialog::*)()> commands[] = {
        {"Add/Edit Group", &NetworkDialog::addEditGroup},
        {"Delete Group", &NetworkDialog::deleteGroup},
        {"Rename Group", &NetworkDialog::renameGroup},
        {"Delete All Groups", &NetworkDialog::deleteAllGroups},
        {nullptr, nullptr},
        {"Add/Edit Unit", &NetworkDialog::addEditUnit},
        {"Delete Unit", &NetworkDialog::deleteUnit},
        {"Rename Unit", &NetworkDialog::addEditUnit},
        {"Delete All Units in this group", &NetworkDialog::deleteAllUnits},
        {nullptr, nullptr},
        {"Properties", &NetworkDialog::properties},
    };
    for (const auto& [text, slot] : commands) {
        if (text == nullptr)
            m_menu->addSeparator();
        else
            connect(m_menu->addAction(QString::fromLatin1(text)), &QAction::triggered, this, slot);
    }
    // The menu opens at the click point, mapped from the viewport, because the tree reports
    // positions in viewport coordinates.
    connect(m_ui->tree, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_menu->popup(m_ui->tree->viewport()->mapToGlobal(at)); });
    // A double click behaves like Properties, which does nothing on the root.
    connect(m_ui->tree, &QAbstractItemView::doubleClicked, this, &NetworkDialog::properties);
    connect(m_ui->addGroup, &QPushButton::clicked, this, &NetworkDialog::addGroup);
    connect(m_ui->addUnit, &QPushButton::clicked, this, &NetworkDialog::addUnit);
    connect(m_ui->print, &QPushButton::clicked, this, [this] {
        if (m_print)
            m_print();
    });
    connect(m_ui->toExcel, &QPushButton::clicked, this, [this] {
        if (m_toExcel)
            m_toExcel();
    });
    // Export and print stay disabled until a handler is supplied through setExcelHandler or
    // setPrintHandler.
    m_ui->toExcel->setEnabled(false);
    help::attachHelp(this, m_ui->help, QString::fromLatin1(help::kNetworkDesign));
    m_ui->print->setEnabled(false);
    rebuild();
}

NetworkDialog::~NetworkDialog() = default;

void NetworkDialog::setExcelHandler(std::function<void()> toExcel)
{
    m_toExcel = std::move(toExcel);
    // Passing an empty function disables the button again.
    m_ui->toExcel->setEnabled(static_cast<bool>(m_toExcel));
}

void NetworkDialog::setPrintHandler(std::function<void()> print)
{
    m_print = std::move(print);
    m_ui->print->setEnabled(static_cast<bool>(m_print));
}

void NetworkDialog::rebuild()
{
    // Read before clear(), because clearing the model destroys the items that hold the current
    // selection.
    const NetworkSelection previous = selection();
    m_model->clear();
    QStandardItem* root = treeItem(QString::fromLatin1(nettext::kTreeRoot), NetworkItemKind::Root);
    for (const NetworkTreeGroup& group : networkTree(m_network)) {
        QStandardItem* groupItem = treeItem(fromLatin1(group.label), NetworkItemKind::Group, group.number);
        for (const NetworkTreeUnit& unit : group.units)
            groupItem->appendRow(
                treeItem(fromLatin1(unit.label), NetworkItemKind::Unit, group.number, unit.number));
        root->appendRow(groupItem);
    }
    m_model->appendRow(root);
    // The root is expanded so the groups are visible; the groups themselves stay collapsed.
    m_ui->tree->expand(root->index());
    select(previous);
}

NetworkSelection NetworkDialog::selection() const
{
    const QModelIndex index = m_ui->tree->currentIndex();
    // With no current item, the default selection is returned, which select() ignores.
    if (!index.isValid())
        return {};
    return {static_cast<NetworkItemKind>(index.data(kKindRole).toInt()),
        static_cast<uint16_t>(index.data(kGroupRole).toUInt()),
        static_cast<uint16_t>(index.data(kUnitRole).toUInt())};
}

void NetworkDialog::select(const NetworkSelection& wanted)
{
    if (wanted.kind == NetworkItemKind::None || m_model->rowCount() == 0)
        return;
    QStandardItem* root = m_model->item(0);
    QStandardItem* found = root;
    // A Root selection skips the search and selects the root itself.
    for (int g = 0; g < root->rowCount() && wanted.kind != NetworkItemKind::Root; ++g) {
        QStandardItem* group = root->child(g);
        if (group->data(kGroupRole).toUInt() != wanted.group)
            continue;
        // A matching group is selected, and a matching unit inside it then replaces it. A missing
        // unit leaves its group selected, and a missing group leaves the root.
        found = group;
        for (int u = 0; u < group->rowCount() && wanted.kind == NetworkItemKind::Unit; ++u)
            if (group->child(u)->data(kUnitRole).toUInt() == wanted.unit)
                found = group->child(u);
    }
    m_ui->tree->setCurrentIndex(found->index());
}

void NetworkDialog::changed(bool didChange)
{
    // The tree is rebuilt only after an accepted dialog or a flow that reports a change.
    if (didChange)
        rebuild();
}

// With every number taken, the dialogs open on the first number, to edit it.
uint16_t NetworkDialog::freeGroupNumber() const
{
    return m_network.FreeGroupNumber().value_or(0);
}

uint16_t NetworkDialog::freeUnitNumber(uint16_t group) const
{
    return m_network.FreeUnitNumber(group).value_or(0);
}

void NetworkDialog::addEditGroup()
{
    const NetworkSelection s = selection();
    // On a unit, the dialog opens on that unit's group; on the root or with nothing selected, it
    // opens on a free number.
    const bool onGroup = s.kind == NetworkItemKind::Group || s.kind == NetworkItemKind::Unit;
    GroupDialog dialog(m_network, m_prompt, onGroup ? s.group : freeGroupNumber(), this);
    changed(dialog.exec() == QDialog::Accepted);
}

void NetworkDialog::addGroup()
{
    GroupDialog dialog(m_network, m_prompt, freeGroupNumber(), this);
    changed(dialog.exec() == QDialog::Accepted);
}

void NetworkDialog::deleteGroup()
{
    changed(deleteGroupFlow(m_network, selection(), m_prompt));
}

void NetworkDialog::renameGroup()
{
    // Uses the selected item's group number, which is 0 on the root.
    RenameGroupDialog dialog(m_network, m_prompt, selection().group, this);
    changed(dialog.exec() == QDialog::Accepted);
}

void NetworkDialog::deleteAllGroups()
{
    changed(deleteAllGroupsFlow(m_network, m_prompt));
}

void NetworkDialog::addEditUnit()
{
    const NetworkSelection s = selection();
    // A group or root selection opens on a free unit number in the selected group; the root gives
    // group 0.
    const uint16_t unit = s.kind == NetworkItemKind::Unit ? s.unit : freeUnitNumber(s.group);
    UnitDialog dialog(m_network, m_prompt, s.group, unit, this);
    changed(dialog.exec() == QDialog::Accepted);
}

void NetworkDialog::addUnit()
{
    // With a unit selected, the unit is added to that unit's group.
    const uint16_t group = selection().group;
    UnitDialog dialog(m_network, m_prompt, group, freeUnitNumber(group), this);
    changed(dialog.exec() == QDialog::Accepted);
}

void NetworkDialog::deleteUnit()
{
    changed(deleteUnitFlow(m_network, selection(), m_prompt));
}

void NetworkDialog::deleteAllUnits()
{
    // The flow works on the group of the current selection.
    changed(deleteAllUnitsFlow(m_network, selection(), m_prompt));
}

void NetworkDialog::properties()
{
    const NetworkSelection s = selection();
    // The root and an empty selection do nothing.
    if (s.kind == NetworkItemKind::Group)
        addEditGroup();
    else if (s.kind == NetworkItemKind::Unit)
        addEditUnit();
}
