/*
 * Drives finding and replacing in the message list from one window whose Find and Replace tabs
 * differ only in the replace fields and buttons. Find Next searches from the first selected row
 * with the options read from the fields and selects the hit. Replace changes the single selected
 * message as one step of the edit history, then moves on to the next match. Replace All plans
 * every change first, records applying the plan as one history step, and reports a summary; the
 * replacement text is checked before either replace searches at all.
 */
#include "app/FindDialog.h"

#include "app/Latin1Text.h"
#include "app/MessageEdits.h"
#include "app/MessageListForm.h"
#include "app/MessageListModel.h"
#include "document/MessageReplaceAll.h"
#include "help/HelpTopics.h"
#include "help/HelpWindow.h"
#include "message/MessageText.h"
#include "ui_FindDialog.h"

#include <vector>

namespace {

// The width of the Find What field, in average characters.
constexpr int kFindWhatChars = 36;

} // namespace

FindDialog::FindDialog(
    CQVRProApp& app, MessageEdits& edits, MessageListForm& list, qvr::IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_edits(edits)
    , m_list(list)
    , m_prompt(prompt)
    , m_ui(std::make_unique<Ui::FindDialog>())
{
    m_ui->setupUi(this);
    // F1 anywhere in the window opens its topic of the manual.
    qvr::help::attachHelp(this, nullptr, qvr::help::kMessageList);
    // A tab bar's tabs cannot be written in the form.
    m_ui->findPages->addTab(tr("Find"));
    m_ui->findPages->addTab(tr("Replace"));
    // Both pages the same width: the window does not jump when the page changes.
    m_ui->findWhat->setMinimumWidth(m_ui->findWhat->fontMetrics().averageCharWidth() * kFindWhatChars);
    // The form holds the buttons; the box places them by their role.
    for (QPushButton* button : {m_ui->findNext, m_ui->replace, m_ui->replaceAll})
        m_ui->buttons->addButton(button, QDialogButtonBox::ActionRole);
    connect(m_ui->findNext, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(m_ui->replace, &QPushButton::clicked, this, &FindDialog::replace);
    connect(m_ui->replaceAll, &QPushButton::clicked, this, &FindDialog::replaceAll);
    connect(m_ui->findPages, &QTabBar::currentChanged, this, [this](int page) { showPage(page == 1); });
    // The window opens on the Find page with the replace controls hidden.
    showPage(false);
}

FindDialog::~FindDialog() = default;

void FindDialog::showPage(bool replace)
{
    m_ui->findPages->setCurrentIndex(replace ? 1 : 0);
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    for (QWidget* widget : std::initializer_list<QWidget*> {
             m_ui->replaceWithLabel, m_ui->replaceWith, m_ui->replace, m_ui->replaceAll})
        widget->setVisible(replace);
    // Resizing to fit lets the window shrink again when the replace row is hidden.
    adjustSize();
}

bool FindDialog::replacePage() const
{
    return m_ui->findPages->currentIndex() == 1;
}

qvr::FindOptions FindDialog::options() const
{
    qvr::FindOptions options;
    options.what = toLatin1(m_ui->findWhat->text());
    options.matchCase = m_ui->matchCase->isChecked();
    // Any Word takes precedence over All Words; with neither checked, the match is exact.
    options.match = m_ui->anyWord->isChecked() ? qvr::FindMatch::AnyWord
        : m_ui->allWords->isChecked()          ? qvr::FindMatch::AllWords
                                               : qvr::FindMatch::Exact;
    options.down = m_ui->searchDown->isChecked();
    return options;
}

std::optional<size_t> FindDialog::selectedRow() const
{
    // Only the first selected number serves as the starting point; a number the model has no row
    // for gives no start.
    const std::vector<uint16_t> selected = m_list.selectedNumbers();
    if (selected.empty())
        return std::nullopt;
    const int row = m_list.model().rowOfNumber(selected.front());
    return row >= 0 ? std::optional<size_t>(static_cast<size_t>(row)) : std::nullopt;
}

bool FindDialog::findNext()
{
    const auto found = qvr::findMessage(m_app.GetMessages(), selectedRow(), options(), m_prompt);
    if (!found)
        return false;
    // The model's row and the list's index are used interchangeably here and in replace, so the
    // model must keep the messages in the list's order.
    m_list.selectNumbers({m_app.GetMessages().GetAt(*found)->GetNumber()});
    return true;
}

std::optional<std::string> FindDialog::replacement()
{
    const QString text = m_ui->replaceWith->text();
    std::optional<std::string> problem;
    // A character with no Latin-1 byte is named as typed, its position counted from 1: the third
    // character of the field gives "position 3".
    if (const auto refused = firstNonLatin1(text)) // no Latin-1 byte at all: name it as typed
        problem = QStringLiteral("position %1: '%2' is not a character the panel can show")
                      .arg(refused->position + 1)
                      .arg(refused->character)
                      .toStdString();
    // Only text that is all Latin-1 goes on to the core's own check of the replacement.
    if (!problem)
        problem = qvr::replacementProblem(toLatin1(text));
    if (problem) {
        m_prompt.Error(qvr::badReplacementText(*problem));
        m_ui->replaceWith->setFocus();
        return std::nullopt;
    }
    return toLatin1(text);
}

bool FindDialog::anyMessageMatches(const qvr::FindOptions& options) const
{
    for (const CMessage& message : m_app.GetMessages().Messages())
        if (qvr::plainTextMatches(qvr::storedTextToPlainForm(message.GetText()), options))
            return true;
    return false;
}

bool FindDialog::replace()
{
    const qvr::FindOptions find = options();
    const std::optional<std::string> with = replacement();
    // The replacement is checked first, so its error shows even when Find What is blank; either
    // failure leaves every message as it is.
    if (!with || m_ui->findWhat->text().trimmed().isEmpty())
        return false;
    // Searching the whole list first means a text found nowhere reports "not found" and neither
    // changes nor moves the selection.
    if (!anyMessageMatches(find)) {
        m_prompt.Info(qvr::replacetext::kNotFound);
        return false;
    }
    bool replaced = false;
    const std::optional<size_t> row = selectedRow();
    // Replacing needs exactly one selected message; with none or several, the step only moves on
    // to the next match.
    if (row && m_list.selectedNumbers().size() == 1) {
        CMessageList& messages = m_app.GetMessages();
        const CMessage& current = *messages.GetAt(*row);
        qvr::MessageChecker checker(m_app.GetHeader(), m_app.GetNetwork());
        const qvr::MessageReplacement result = qvr::replaceInMessage(current, find, *with, checker);
        // A result the checker refuses is reported with the message's number and stops here,
        // without moving on.
        if (result.status == qvr::ReplaceStatus::Refused) {
            m_prompt.Error(qvr::refusedMessageText(current.GetNumber(), result.reason));
            return false;
        }
        // A message the search options do not match is left out of the history.
        if (result.status == qvr::ReplaceStatus::Replaced)
            replaced = m_edits.record(tr("Replace in Message #%1").arg(current.GetNumber()),
                [&] { return messages.ReplaceAt(*row, result.message); });
    }
    // Moves to the next match whether or not this message was replaced.
    findNext();
    return replaced;
}

int FindDialog::replaceAll()
{
    const qvr::FindOptions find = options();
    const std::optional<std::string> with = replacement();
    if (!with || m_ui->findWhat->text().trimmed().isEmpty())
        return 0;
    CMessageList& messages = m_app.GetMessages();
    qvr::MessageChecker checker(m_app.GetHeader(), m_app.GetNetwork());
    // Planning checks every message before anything changes, so the refused ones are known in
    // advance and only the accepted changes are applied together.
    const qvr::ReplaceAllPlan plan = qvr::planReplaceAll(messages, find, *with, checker);
    if (plan.nothingFound()) {
        m_prompt.Info(qvr::replacetext::kNotFound);
        return 0;
    }
    // When every match was refused there is nothing to record, but the summary below still reports
    // the refusals.
    if (!plan.changes.empty())
        m_edits.record(
            tr("Replace All"), [&] { return qvr::applyReplaceAll(messages, plan); }, plan.bulk());
    // Any refusal turns the summary into a warning.
    if (plan.refused.empty())
        m_prompt.Info(plan.summaryText());
    else
        m_prompt.Warn(plan.summaryText());
    // Returns the number of planned changes; refused messages are not counted.
    return static_cast<int>(plan.changes.size());
}
