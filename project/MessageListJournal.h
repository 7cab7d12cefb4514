#pragma once
// MessageListJournal: what one change did to a message list, written down from the list's own
// notifications while the change ran, so that it can be taken back and made again (the undo
// history of the message database). It keeps only what changed: the messages inserted, the
// messages removed, the before and after of each message replaced; only a change that replaced
// the list as a whole (RemoveAll, assignment) is kept as two images of the whole list.
//
// Places: a journal applied to the list in the state the change left (redo: the state before
// it) puts every message back at its very index. Once the list has been sorted since, or was
// changed behind the journal's back, the caller asks for `exactPlaces = false`: each message is
// then found by its number, and a message put back goes where the list puts a new message.
// [UI thread]: records and applies on the thread that owns the list.
#include "project/MessageList.h"
#include "project/MessageListObserver.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace qvr {

class MessageListJournal : private IMessageListObserver {
public:
    MessageListJournal() = default;
    ~MessageListJournal() override = default;
    MessageListJournal(MessageListJournal&&) = default;
    MessageListJournal& operator=(MessageListJournal&&) = default;

    // Runs `change` and writes down every change it makes to `list` (added to what the journal
    // holds already). The journal watches the list only while `change` runs.
    void Record(CMessageList& list, const std::function<void()>& change);

    bool IsEmpty() const { return m_steps.empty(); }
    // How many messages the change inserted, removed or replaced.
    size_t ChangedMessageCount() const;

    // Takes the change back / makes it again. False when a step found the list not as it
    // expected (a message missing or a number taken); the steps before it stay applied.
    bool Undo(CMessageList& list, bool exactPlaces) const;
    bool Redo(CMessageList& list, bool exactPlaces) const;

private:
    enum class StepKind { Insert, Remove, Replace, Reset };
    struct Step {
        StepKind kind = StepKind::Insert;
        size_t index = 0;
        std::vector<CMessage> before; // Remove: the messages removed; Replace: the old one
        std::vector<CMessage> after; // Insert: the messages inserted; Replace: the new one
        std::unique_ptr<CMessageList> listBefore; // Reset only
        std::unique_ptr<CMessageList> listAfter;
    };

    void MessagesInserted(size_t first, size_t count) override;
    void MessagesAboutToBeRemoved(size_t first, size_t count) override;
    void MessageAboutToBeChanged(size_t index) override;
    void MessageChanged(size_t index) override;
    void ListAboutToBeReset() override;
    void ListReset() override;

    static bool insert(CMessageList& list, size_t index, const std::vector<CMessage>& messages, bool exact);
    static bool remove(CMessageList& list, size_t index, const std::vector<CMessage>& messages, bool exact);
    static bool replace(
        CMessageList& list, size_t index, const CMessage& from, const CMessage& to, bool exact);

    std::vector<Step> m_steps;
    CMessageList* m_recording = nullptr;
    std::unique_ptr<CMessage> m_changing;
    std::unique_ptr<CMessageList> m_resetting;
};

} // namespace qvr
