#include "app/MessageEdits.h"

#include "project/MessageListJournal.h"

#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A change of more messages than this reaches the views as one bulk change (one reset) rather
// than row by row.
constexpr size_t kBulkMessageCount = 64;

} // namespace

// One step of the history: the journal of one change. The change has been made when the step
// is pushed, so the stack's first redo does nothing.
class MessageListStep : public QUndoCommand {
public:
    MessageListStep(MessageEdits& edits, CMessageList& list, qvr::MessageListJournal journal,
        uint64_t generation, const QString& text)
        : QUndoCommand(text)
        , m_edits(edits)
        , m_list(list)
        , m_journal(std::move(journal))
        , m_generation(generation)
    {
    }

    void undo() override { apply(false); }
    void redo() override
    {
        if (m_pushed) {
            m_pushed = false;
            return;
        }
        apply(true);
    }

private:
    void apply(bool forward)
    {
        const bool exact = m_generation == m_edits.orderGeneration();
        bool ok = false;
        m_edits.applying(
            [&] { ok = forward ? m_journal.Redo(m_list, exact) : m_journal.Undo(m_list, exact); });
        // Messages put back by number stand where the list puts new ones: a list sorted by a
        // text is sorted again, and no step's places can be trusted any more.
        if (!exact)
            m_edits.placesLost();
        if (!ok)
            m_edits.historyBroken();
    }

    MessageEdits& m_edits;
    CMessageList& m_list;
    qvr::MessageListJournal m_journal;
    uint64_t m_generation;
    bool m_pushed = true;
};

MessageEdits::MessageEdits(CQVRProApp& app, QObject* parent)
    : QObject(parent)
    , m_app(app)
    , m_stack(new QUndoStack(this))
{
    m_stack->setObjectName(QStringLiteral("messageUndoStack"));
    connect(m_stack, &QUndoStack::cleanChanged, this, [this] { setChangedOutside(m_changedOutside); });
    m_app.GetMessages().AddObserver(this);
}

MessageEdits::~MessageEdits()
{
    m_app.GetMessages().RemoveObserver(this);
}

bool MessageEdits::modified() const
{
    return m_changedOutside || !m_stack->isClean();
}

namespace {

QString numbered(const char* text, uint16_t number)
{
    return QObject::tr(text).arg(number);
}

} // namespace

bool MessageEdits::addMessage(const CMessage& message)
{
    return record(numbered("Add Message #%1", message.GetNumber()),
        [&] { return m_app.GetMessages().Add(message) != nullptr; });
}

bool MessageEdits::replaceMessage(const CMessage& message)
{
    return record(numbered("Edit Message #%1", message.GetNumber()), [&] {
        CMessageList& messages = m_app.GetMessages();
        const int64_t index = messages.IndexOfNumber(message.GetNumber());
        return index != CMessageList::kNoPosition && messages.ReplaceAt(static_cast<size_t>(index), message);
    });
}

bool MessageEdits::storeMessage(const CMessage& message)
{
    return m_app.GetMessages().Contains(message.GetNumber()) ? replaceMessage(message) : addMessage(message);
}

size_t MessageEdits::deleteMessages(std::span<const uint16_t> numbers, const QString& stepName)
{
    CMessageList& messages = m_app.GetMessages();
    std::vector<size_t> rows;
    rows.reserve(numbers.size());
    for (uint16_t number : numbers)
        if (const int64_t index = messages.IndexOfNumber(number); index != CMessageList::kNoPosition)
            rows.push_back(static_cast<size_t>(index));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return 0;
    const QString name = !stepName.isEmpty() ? stepName
        : rows.size() == 1 ? numbered("Delete Message #%1", messages.GetAt(rows.front())->GetNumber())
                           : tr("Delete %1 Messages").arg(rows.size());
    record(
        name,
        [&] {
            // From the bottom up, one run of neighbouring rows at a time, so the rows above keep
            // their indexes and a selected block goes in one removal.
            for (size_t end = rows.size(); end > 0;) {
                size_t begin = end - 1;
                while (begin > 0 && rows[begin - 1] + 1 == rows[begin])
                    --begin;
                messages.RemoveRange(rows[begin], end - begin);
                end = begin;
            }
            return true;
        },
        rows.size() > kBulkMessageCount);
    return rows.size();
}

qvr::PasteResult MessageEdits::pasteMessages(const qvr::PasteOptions& options, qvr::IUserPrompt& prompt)
{
    qvr::PasteResult result;
    const bool bulk = m_app.GetImportBuffer().GetCount() > kBulkMessageCount;
    const size_t count = m_app.GetImportBuffer().GetCount();
    record(
        count == 1 ? tr("Paste Message") : tr("Paste %1 Messages").arg(count),
        [&] {
            result = qvr::pasteMessages(m_app, options, prompt);
            return result.done;
        },
        bulk);
    return result;
}

bool MessageEdits::record(const QString& name, const std::function<bool()>& change, bool bulk)
{
    if (m_busy > 0) {
        // Part of a change being recorded: its step takes this one in.
        std::optional<CMessageList::BulkChange> bracket;
        if (bulk)
            bracket.emplace(m_app.GetMessages());
        return change();
    }
    CMessageList& messages = m_app.GetMessages();
    qvr::MessageListJournal journal;
    const uint64_t generation = m_orderGeneration;
    bool answer = false;
    ++m_busy;
    {
        std::optional<CMessageList::BulkChange> bracket;
        if (bulk)
            bracket.emplace(messages);
        journal.Record(messages, [&] { answer = change(); });
    }
    --m_busy;
    if (!journal.IsEmpty())
        m_stack->push(new MessageListStep(*this, messages, std::move(journal), generation, name));
    return answer;
}

void MessageEdits::applying(const std::function<void()>& apply)
{
    ++m_busy;
    apply();
    --m_busy;
}

void MessageEdits::placesLost()
{
    ++m_orderGeneration;
    CMessageList& messages = m_app.GetMessages();
    if (messages.GetSortKey() != qvr::kSortByNumber)
        applying([&] { messages.Resort(m_app.GetSortContext()); });
}

void MessageEdits::historyBroken()
{
    // The list was not as the step expected: the rest of the history cannot be trusted. The
    // stack is cleared once the step that found it out has returned.
    setChangedOutside(true);
    QTimer::singleShot(0, m_stack, &QUndoStack::clear);
}

void MessageEdits::startProject()
{
    m_stack->clear();
    ++m_orderGeneration;
    setChangedOutside(false);
}

void MessageEdits::projectSaved(bool underNewName)
{
    if (underNewName)
        m_stack->clear();
    else
        m_stack->setClean();
    setChangedOutside(false);
}

void MessageEdits::setChangedOutside(bool changed)
{
    m_changedOutside = changed;
    if (modified() != m_lastModified) {
        m_lastModified = modified();
        emit modifiedChanged(m_lastModified);
    }
}

void MessageEdits::changedOutside()
{
    if (m_busy > 0)
        return;
    m_stack->clear();
    ++m_orderGeneration;
    setChangedOutside(true);
}

void MessageEdits::MessagesInserted(size_t, size_t)
{
    changedOutside();
}

void MessageEdits::MessagesRemoved(size_t, size_t)
{
    changedOutside();
}

void MessageEdits::MessageChanged(size_t)
{
    changedOutside();
}

void MessageEdits::MessagesReordered()
{
    ++m_orderGeneration;
}

void MessageEdits::ListReset()
{
    changedOutside();
}
