/*
 * Lists the time-of-day entries in a tree, one row per entry, and routes each button to a core
 * rule. Add/Edit and a double-click go to a details dialog made on first use, Delete goes to
 * deleteSelectedTodEntries, and OK goes to applyTodListOk with the default message text.
 * Selections are passed as row indexes, which match entry positions because refresh() rebuilds
 * every row from the list in its order. The details dialog's listChanged signal calls refresh(),
 * so the rows and the total follow its edits.
 */
#include "app/TodDialog.h"

#include "app/Latin1Text.h"
#include "app/TodDetailsDialog.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "project/TodRules.h"
#include "ui_TodDialog.h"

#include <algorithm>

using namespace qvr;

namespace {

// This is the message text column, the only one whose width is capped, at kMessageColumnWidth.
constexpr int kMessageColumn = 1;
constexpr int kMessageColumnWidth = 240;

// Month comes first, with no padding: month 3 and day 7 give "3/7".
QString monthDay(const TodStamp& stamp)
{
    return QStringLiteral("%1/%2").arg(stamp.month).arg(stamp.day);
}

// The minute is padded to two digits and the hour is not: 9 and 5 give "9:05".
QString timeText(const TodStamp& stamp)
{
    return QStringLiteral("%1:%2").arg(stamp.hour).arg(stamp.minute, 2, 10, QLatin1Char('0'));
}

} // namespace

TodDialog::TodDialog(
    CTodMessageList& list, IUserPrompt& prompt, std::function<QString(uint16_t)> messageText, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TodDialog>())
    , m_list(list)
    , m_prompt(prompt)
    , m_messageText(std::move(messageText))
{
    m_ui->setupUi(this);
    m_ui->range->setText(fromLatin1(todRangeLabel()));
    m_ui->defaultMessage->setText(fromLatin1(todDefaultFieldText(m_list)));
    help::attachHelp(this, m_ui->help, QString::fromLatin1(help::kTimeOfDay));
    connect(m_ui->ok, &QPushButton::clicked, this, &TodDialog::onOk);
    connect(m_ui->addEdit, &QPushButton::clicked, this, &TodDialog::onAddEdit);
    connect(m_ui->remove, &QPushButton::clicked, this, &TodDialog::onDelete);
    connect(m_ui->entries, &QTreeWidget::itemDoubleClicked, this, &TodDialog::onAddEdit);
    refresh();
}

TodDialog::~TodDialog() = default;

void TodDialog::refresh()
{
    // clear() deletes the old items, so the selection is lost on every refresh.
    m_ui->entries->clear();
    for (const CTodMessage& entry : m_list.GetEntries()) {
        auto* item = new QTreeWidgetItem(m_ui->entries);
        item->setText(0, QString::number(entry.GetMessageNumber()));
        item->setText(1, m_messageText ? m_messageText(entry.GetMessageNumber()) : QString());
        item->setText(2, monthDay(entry.GetStart()));
        item->setText(3, timeText(entry.GetStart()));
        item->setText(4, monthDay(entry.GetEnd()));
        item->setText(5, timeText(entry.GetEnd()));
    }
    // Every column as wide as its caption and its cells; a long message text is cut at a width
    // that leaves the times in view.
    for (int column = 0; column < m_ui->entries->columnCount(); ++column)
        m_ui->entries->resizeColumnToContents(column);
    // std::min only narrows the column: one already under 240 keeps its content width.
    m_ui->entries->setColumnWidth(
        kMessageColumn, std::min(m_ui->entries->columnWidth(kMessageColumn), kMessageColumnWidth));
    m_ui->total->setText(fromLatin1(todTotalText(m_list)));
}

std::vector<size_t> TodDialog::selectedEntries() const
{
    // Indexes come out in ascending row order, and each one is the entry's position in m_list as
    // long as refresh() has run since the list last changed.
    std::vector<size_t> selected;
    for (int row = 0; row < m_ui->entries->topLevelItemCount(); ++row)
        if (m_ui->entries->topLevelItem(row)->isSelected())
            selected.push_back(static_cast<size_t>(row));
    return selected;
}

void TodDialog::onAddEdit()
{
    // The dialog is made once with this dialog as its parent; reusing it keeps a single
    // listChanged connection.
    if (m_details == nullptr) {
        m_details = new TodDetailsDialog(m_list, m_prompt, m_messageText, this);
        connect(m_details, &TodDetailsDialog::listChanged, this, &TodDialog::refresh);
    }
    // prepare()'s result needs no handling here, because a closed state has already closed the
    // window.
    m_details->prepare(selectedEntries());
}

void TodDialog::onDelete()
{
    // The rows are redrawn only when the rule reports at least one entry removed.
    if (deleteSelectedTodEntries(m_list, selectedEntries(), m_prompt) > 0)
        refresh();
}

void TodDialog::onOk()
{
    // On Close the modeless details window, which is a separate window, is closed explicitly;
    // otherwise the default message field is selected for correction.
    if (applyTodListOk(m_list, toLatin1(m_ui->defaultMessage->text()), m_prompt) == TodDialogOutcome::Close) {
        if (m_details != nullptr)
            m_details->close();
        accept();
        return;
    }
    m_ui->defaultMessage->setFocus();
    m_ui->defaultMessage->selectAll();
}
