#include "app/MessagePasteDialog.h"

#include "app/Latin1Text.h"
#include "app/MessageEdits.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace qvr::pastetext;

MessagePasteDialog::MessagePasteDialog(
    CQVRProApp& app, MessageEdits& edits, qvr::IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_edits(edits)
    , m_prompt(prompt)
    , m_start(new QLineEdit(this))
    , m_plan(new QTableWidget(this))
    , m_confirm(new QRadioButton(QString::fromLatin1(kChoiceConfirm), this))
    , m_overwrite(new QRadioButton(QString::fromLatin1(kChoiceOverwrite), this))
    , m_skip(new QRadioButton(QString::fromLatin1(kChoiceSkip), this))
{
    setWindowTitle(QString::fromLatin1(kDialogTitle));
    setObjectName(QStringLiteral("messagePasteDialog"));
    m_start->setObjectName(QStringLiteral("startNumber"));
    m_start->setAccessibleName(tr("Start number"));
    m_start->setPlaceholderText(tr("each message keeps its number"));
    m_start->setMaxLength(6);
    m_plan->setObjectName(QStringLiteral("pastePlan"));
    m_plan->setAccessibleName(tr("Messages to paste"));
    m_plan->setColumnCount(5);
    m_plan->setHorizontalHeaderLabels({QString::fromLatin1(kColumnNumber), QString::fromLatin1(kColumnTarget),
        QString::fromLatin1(kColumnText), QString::fromLatin1(kColumnChain),
        QString::fromLatin1(kColumnConverted)});
    m_plan->verticalHeader()->hide();
    m_plan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_plan->setSelectionMode(QAbstractItemView::NoSelection);
    m_plan->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_confirm->setObjectName(QStringLiteral("confirmOverwrite"));
    m_overwrite->setObjectName(QStringLiteral("overwrite"));
    m_skip->setObjectName(QStringLiteral("doNotOverwrite"));
    m_confirm->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QString::fromLatin1(kStartNumberLabel), m_start);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_plan, 1);
    for (QRadioButton* choice : {m_confirm, m_overwrite, m_skip})
        layout->addWidget(choice);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &MessagePasteDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_start, &QLineEdit::textChanged, this, &MessagePasteDialog::showPlan);
    resize(640, 360);
    showPlan();
}

std::optional<int64_t> MessagePasteDialog::startNumber() const
{
    const QString text = m_start->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int64_t number = text.toLongLong(&ok);
    return ok ? number : -1;
}

void MessagePasteDialog::showPlan()
{
    const std::vector<qvr::PastePlanRow> plan = qvr::pastePlan(m_app, startNumber());
    m_plan->setRowCount(static_cast<int>(plan.size()));
    int row = 0;
    for (const qvr::PastePlanRow& entry : plan) {
        const QString chain = fromLatin1(entry.chain);
        // Chained number lists are pasted as they stand: the converted list is the same list.
        const QStringList cells {QString::number(entry.sourceNumber),
            QString::number(entry.targetNumber) + (entry.replaces ? tr(" (in use)") : QString()),
            fromLatin1(entry.plainText), chain, chain};
        for (int column = 0; column < cells.size(); ++column)
            m_plan->setItem(row, column, new QTableWidgetItem(cells[column]));
        ++row;
    }
}

void MessagePasteDialog::accept()
{
    qvr::PasteOptions options;
    options.startNumber = startNumber();
    options.overwrite = m_overwrite->isChecked() ? qvr::PasteOverwrite::Overwrite
        : m_skip->isChecked()                    ? qvr::PasteOverwrite::Skip
                                                 : qvr::PasteOverwrite::Confirm;
    m_result = m_edits.pasteMessages(options, m_prompt);
    if (!m_result.done) {
        m_start->setFocus();
        m_start->selectAll();
        return;
    }
    QDialog::accept();
}
