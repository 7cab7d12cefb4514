#include "app/FindDialog.h"

#include "app/Latin1Text.h"
#include "app/MessageEdits.h"
#include "app/MessageListForm.h"
#include "app/MessageListModel.h"
#include "document/MessageReplace.h"
#include "message/MessageText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <vector>

namespace {

// More changed messages than this reach the list as one rebuild.
constexpr size_t kBulkReplace = 64;

std::string formatted(const char* format, int number, const std::string& text = {})
{
    std::string out(format);
    if (const size_t at = out.find("%d"); at != std::string::npos)
        out.replace(at, 2, std::to_string(number));
    if (const size_t at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, text);
    return out;
}

} // namespace

FindDialog::FindDialog(
    CQVRProApp& app, MessageEdits& edits, MessageListForm& list, qvr::IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_edits(edits)
    , m_list(list)
    , m_prompt(prompt)
    , m_pages(new QTabBar(this))
    , m_what(new QLineEdit(this))
    , m_withLabel(new QLabel(tr("Replace With:"), this))
    , m_with(new QLineEdit(this))
    , m_matchCase(new QCheckBox(tr("Match Case"), this))
    , m_exact(new QRadioButton(tr("Match Exact"), this))
    , m_anyWord(new QRadioButton(tr("Any Word"), this))
    , m_allWords(new QRadioButton(tr("All Words"), this))
    , m_up(new QRadioButton(tr("Up"), this))
    , m_down(new QRadioButton(tr("Down"), this))
{
    setObjectName(QStringLiteral("findDialog"));
    setModal(false);
    m_pages->setObjectName(QStringLiteral("findPages"));
    m_pages->addTab(tr("Find"));
    m_pages->addTab(tr("Replace"));
    m_pages->setExpanding(false);
    m_what->setObjectName(QStringLiteral("findWhat"));
    // Both pages the same width: the window does not jump when the page changes.
    m_what->setMinimumWidth(m_what->fontMetrics().averageCharWidth() * 36);
    m_what->setAccessibleName(tr("Find What"));
    m_with->setObjectName(QStringLiteral("replaceWith"));
    m_with->setAccessibleName(tr("Replace With"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_exact->setObjectName(QStringLiteral("matchExact"));
    m_anyWord->setObjectName(QStringLiteral("anyWord"));
    m_allWords->setObjectName(QStringLiteral("allWords"));
    m_up->setObjectName(QStringLiteral("searchUp"));
    m_down->setObjectName(QStringLiteral("searchDown"));
    m_exact->setChecked(true);
    m_down->setChecked(true);

    auto* texts = new QGridLayout;
    texts->addWidget(new QLabel(tr("Find What:"), this), 0, 0);
    texts->addWidget(m_what, 0, 1);
    texts->addWidget(m_withLabel, 1, 0);
    texts->addWidget(m_with, 1, 1);
    auto* modes = new QGroupBox(tr("Match"), this);
    auto* modeLayout = new QVBoxLayout(modes);
    for (QRadioButton* mode : {m_exact, m_anyWord, m_allWords})
        modeLayout->addWidget(mode);
    auto* order = new QGroupBox(tr("Search Order"), this);
    auto* orderLayout = new QVBoxLayout(order);
    orderLayout->addWidget(m_up);
    orderLayout->addWidget(m_down);
    orderLayout->addStretch(1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(modes);
    groups->addWidget(order);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* next = buttons->addButton(tr("Find Next"), QDialogButtonBox::ActionRole);
    next->setObjectName(QStringLiteral("findNext"));
    next->setDefault(true);
    m_replace = buttons->addButton(tr("Replace"), QDialogButtonBox::ActionRole);
    m_replace->setObjectName(QStringLiteral("replace"));
    m_replaceAll = buttons->addButton(tr("ReplaceAll"), QDialogButtonBox::ActionRole);
    m_replaceAll->setObjectName(QStringLiteral("replaceAll"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(texts);
    layout->addWidget(m_matchCase);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    connect(next, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(m_replace, &QPushButton::clicked, this, &FindDialog::replace);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindDialog::replaceAll);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pages, &QTabBar::currentChanged, this, [this](int page) { showPage(page == 1); });
    showPage(false);
}

void FindDialog::showPage(bool replace)
{
    m_pages->setCurrentIndex(replace ? 1 : 0);
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    for (QWidget* widget : std::initializer_list<QWidget*> {m_withLabel, m_with, m_replace, m_replaceAll})
        widget->setVisible(replace);
    adjustSize();
}

bool FindDialog::replacePage() const
{
    return m_pages->currentIndex() == 1;
}

qvr::FindOptions FindDialog::options() const
{
    qvr::FindOptions options;
    options.what = toLatin1(m_what->text());
    options.matchCase = m_matchCase->isChecked();
    options.match = m_anyWord->isChecked() ? qvr::FindMatch::AnyWord
        : m_allWords->isChecked()          ? qvr::FindMatch::AllWords
                                           : qvr::FindMatch::Exact;
    options.down = m_down->isChecked();
    return options;
}

std::optional<size_t> FindDialog::selectedRow() const
{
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
    m_list.selectNumbers({m_app.GetMessages().GetAt(*found)->GetNumber()});
    return true;
}

std::optional<std::string> FindDialog::replacement()
{
    const QString text = m_with->text();
    std::optional<std::string> problem;
    for (qsizetype i = 0; !problem && i < text.size(); ++i)
        if (text[i].unicode() > 0xFF) // no Latin-1 byte at all: name it as typed
            problem = QStringLiteral("position %1: '%2' is not a character the panel can show")
                          .arg(i + 1)
                          .arg(text[i])
                          .toStdString();
    if (!problem)
        problem = qvr::replacementProblem(toLatin1(text));
    if (problem) {
        m_prompt.Error(formatted(qvr::replacetext::kBadReplacement, 0, *problem));
        m_with->setFocus();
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
    if (!with || m_what->text().trimmed().isEmpty())
        return false;
    if (!anyMessageMatches(find)) {
        m_prompt.Info(qvr::replacetext::kNotFound);
        return false;
    }
    bool replaced = false;
    const std::optional<size_t> row = selectedRow();
    if (row && m_list.selectedNumbers().size() == 1) {
        CMessageList& messages = m_app.GetMessages();
        const CMessage& current = *messages.GetAt(*row);
        qvr::MessageChecker checker(m_app.GetHeader(), m_app.GetNetwork());
        const qvr::MessageReplacement result = qvr::replaceInMessage(current, find, *with, checker);
        if (result.status == qvr::ReplaceStatus::Refused) {
            m_prompt.Error(formatted(qvr::replacetext::kRefusedMessage, current.GetNumber(), result.reason));
            return false;
        }
        if (result.status == qvr::ReplaceStatus::Replaced)
            replaced = m_edits.record(tr("Replace in Message #%1").arg(current.GetNumber()),
                [&] { return messages.ReplaceAt(*row, result.message); });
    }
    findNext();
    return replaced;
}

int FindDialog::replaceAll()
{
    const qvr::FindOptions find = options();
    const std::optional<std::string> with = replacement();
    if (!with || m_what->text().trimmed().isEmpty())
        return 0;
    CMessageList& messages = m_app.GetMessages();
    qvr::MessageChecker checker(m_app.GetHeader(), m_app.GetNetwork());
    std::vector<std::pair<size_t, CMessage>> changes;
    std::string refused;
    int refusedCount = 0;
    for (size_t i = 0; i < messages.GetCount(); ++i) {
        const CMessage& message = *messages.GetAt(i);
        qvr::MessageReplacement result = qvr::replaceInMessage(message, find, *with, checker);
        if (result.status == qvr::ReplaceStatus::Replaced)
            changes.emplace_back(i, std::move(result.message));
        else if (result.status == qvr::ReplaceStatus::Refused) {
            refused
                += "\n" + formatted(qvr::replacetext::kRefusedMessage, message.GetNumber(), result.reason);
            ++refusedCount;
        }
    }
    if (changes.empty() && refusedCount == 0) {
        m_prompt.Info(qvr::replacetext::kNotFound);
        return 0;
    }
    if (!changes.empty())
        m_edits.record(
            tr("Replace All"),
            [&] {
                for (const auto& [index, changed] : changes)
                    messages.ReplaceAt(index, changed);
                return true;
            },
            changes.size() > kBulkReplace);
    const auto count = static_cast<int>(changes.size());
    std::string summary = formatted(qvr::replacetext::kReplacedCount, count);
    if (refusedCount > 0) {
        summary += "\n" + formatted(qvr::replacetext::kRefusedCount, refusedCount) + refused;
        m_prompt.Warn(summary);
    } else {
        m_prompt.Info(summary);
    }
    return count;
}
