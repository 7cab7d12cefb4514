/*
 * Shows where each message in the import buffer would be pasted, and pastes it on OK. The plan
 * table is rebuilt from the core's pastePlan once at construction and again whenever the start
 * number text changes. OK turns the start number and the chosen radio button into PasteOptions and
 * hands them to MessageEdits, which does the paste. A paste that is not done keeps the dialog
 * open, with the start number selected for retyping.
 */
#include "app/MessagePasteDialog.h"

#include "app/Latin1Text.h"
#include "app/MessageEdits.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"

#include "ui_MessagePasteDialog.h"

#include <QHeaderView>

using namespace qvr::pastetext;

MessagePasteDialog::MessagePasteDialog(
    CQVRProApp& app, MessageEdits& edits, qvr::IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_edits(edits)
    , m_prompt(prompt)
    , m_ui(std::make_unique<Ui::MessagePasteDialog>())
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kMessageList);
    // The captions are the core's texts, kept in one place with the rest of the paste's wording.
    setWindowTitle(QString::fromLatin1(kDialogTitle));
    m_ui->startLabel->setText(QString::fromLatin1(kStartNumberLabel));
    m_ui->confirmOverwrite->setText(QString::fromLatin1(kChoiceConfirm));
    m_ui->overwrite->setText(QString::fromLatin1(kChoiceOverwrite));
    m_ui->doNotOverwrite->setText(QString::fromLatin1(kChoiceSkip));
    m_ui->pastePlan->setHorizontalHeaderLabels({QString::fromLatin1(kColumnNumber),
        QString::fromLatin1(kColumnTarget), QString::fromLatin1(kColumnText),
        QString::fromLatin1(kColumnChain), QString::fromLatin1(kColumnConverted)});
    // Only the text column stretches; the number, target, chain and converted columns keep their
    // own widths.
    m_ui->pastePlan->horizontalHeader()->setSectionResizeMode(kTextColumn, QHeaderView::Stretch);
    connect(m_ui->startNumber, &QLineEdit::textChanged, this, &MessagePasteDialog::showPlan);
    showPlan();
}

MessagePasteDialog::~MessagePasteDialog() = default;

std::optional<int64_t> MessagePasteDialog::startNumber() const
{
    // Blank or whitespace-only text gives nullopt. Text that does not parse, such as "12a" or a
    // number beyond the int64 range, gives -1.
    const QString text = m_ui->startNumber->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int64_t number = text.toLongLong(&ok);
    return ok ? number : -1;
}

void MessagePasteDialog::showPlan()
{
    const std::vector<qvr::PastePlanRow> plan = qvr::pastePlan(m_app, startNumber());
    // The row count follows the plan size, so a shorter plan drops the surplus rows and setItem
    // replaces the cells of the rows that are kept.
    m_ui->pastePlan->setRowCount(static_cast<int>(plan.size()));
    int row = 0;
    for (const qvr::PastePlanRow& entry : plan) {
        const QString chain = fromLatin1(entry.chain);
        // Chained number lists are pasted as they stand: the converted list is the same list.
        const QStringList cells {QString::number(entry.sourceNumber),
            QString::number(entry.targetNumber) + (entry.replaces ? tr(" (in use)") : QString()),
            fromLatin1(entry.plainText), chain, chain};
        for (int column = 0; column < cells.size(); ++column)
            m_ui->pastePlan->setItem(row, column, new QTableWidgetItem(cells[column]));
        ++row;
    }
}

void MessagePasteDialog::accept()
{
    qvr::PasteOptions options;
    options.startNumber = startNumber();
    // Overwrite and Skip are tested first; any other state, including no button checked, falls
    // back to Confirm.
    options.overwrite = m_ui->overwrite->isChecked() ? qvr::PasteOverwrite::Overwrite
        : m_ui->doNotOverwrite->isChecked()          ? qvr::PasteOverwrite::Skip
                                                     : qvr::PasteOverwrite::Confirm;
    m_result = m_edits.pasteMessages(options, m_prompt);
    // m_result keeps the failed outcome, so result() still reports done false after a refused OK.
    if (!m_result.done) {
        m_ui->startNumber->setFocus();
        m_ui->startNumber->selectAll();
        return;
    }
    QDialog::accept();
}
