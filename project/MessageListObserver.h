#pragma once
// What a message list tells the views and recorders that watch it. Each change comes as a pair:
// the "AboutTo" call sees the list as it was, the other one the list as it is now, so a view
// can announce rows before they go and a recorder can copy what is about to change.
//   - Inserted / Removed: `count` messages at `first` ... `first + count - 1`; the messages
//     after them move by `count` places.
//   - Changed: the message at `index` took another content (possibly another number); every
//     index stays.
//   - Reordered: the messages stay, their indexes change (a sort).
//   - Reset: the list was replaced as a whole (emptied, assigned); no finer news is sent.
//   - Bulk: a bracket around a series of the finer changes (a load, an import). The finer
//     notifications still come in between; a view may ignore them and rebuild at the end.
// Every function has an empty default, so an observer overrides only what it needs.
// [UI thread]: called on the thread that changes the list, in the middle of the change. An
// observer must not change the list from inside a notification.
#include <cstddef>

namespace qvr {

class IMessageListObserver {
public:
    virtual ~IMessageListObserver() = default;

    virtual void MessagesAboutToBeInserted(size_t /*first*/, size_t /*count*/) { }
    virtual void MessagesInserted(size_t /*first*/, size_t /*count*/) { }
    virtual void MessagesAboutToBeRemoved(size_t /*first*/, size_t /*count*/) { }
    virtual void MessagesRemoved(size_t /*first*/, size_t /*count*/) { }
    virtual void MessageAboutToBeChanged(size_t /*index*/) { }
    virtual void MessageChanged(size_t /*index*/) { }
    virtual void MessagesAboutToBeReordered() { }
    virtual void MessagesReordered() { }
    virtual void ListAboutToBeReset() { }
    virtual void ListReset() { }
    virtual void BulkChangeBegun() { }
    virtual void BulkChangeEnded() { }
};

} // namespace qvr
