#pragma once
// Every change to the message database that the user makes goes through here and becomes one
// step on the undo stack: add, edit, delete, paste, replace, import. A step keeps what its
// change did (the messages before and after, MessageListJournal.h), never a copy of the list.
//
// The history belongs to one state of one project: a change to the database made around this
// object (a load, a new project, a read from the panel) ends it, since its steps would no
// longer fit; so do saving under another name and closing. Sorting does not: a step taken back
// after a sort finds its messages by number.
//
// The window's modified mark: modified() is true while the database differs from what was
// last saved or loaded as far as the history can tell - the stack is away from its clean
// point, or the database was changed around this object.
// [UI thread]
#include "document/MessagePaste.h"
#include "document/QVRProApp.h"
#include "project/MessageListObserver.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

class QUndoStack;

class MessageEdits : public QObject, private qvr::IMessageListObserver {
    Q_OBJECT
public:
    explicit MessageEdits(CQVRProApp& app, QObject* parent = nullptr);
    ~MessageEdits() override;

    QUndoStack& undoStack() { return *m_stack; }
    bool modified() const;

    // A new message; false (nothing changes) when its number is taken or the list is full.
    bool addMessage(const CMessage& message);
    // The message with the same number takes this content, in its place; false when absent.
    bool replaceMessage(const CMessage& message);
    // What the message editor does on confirm: replaces the message of that number, or adds it.
    bool storeMessage(const CMessage& message);
    // Removes the messages of these numbers (absent numbers ignored) as one step, named
    // `stepName` or after what it deletes; how many went.
    size_t deleteMessages(std::span<const uint16_t> numbers, const QString& stepName = {});
    // Paste Messages (the core's paste with its questions) as one step.
    qvr::PasteResult pasteMessages(const qvr::PasteOptions& options, qvr::IUserPrompt& prompt);
    // Any change to the database made by `change` (an import, a replace over many messages)
    // as one step named `name`; views hear it as one bulk change. Answers what `change`
    // answered. A call from inside another change joins that change's step.
    bool record(const QString& name, const std::function<bool()>& change, bool bulk = false);
    bool importMessages(const QString& name, const std::function<bool()>& import)
    {
        return record(name, import, true);
    }

    // A project was loaded or created: no history, nothing modified.
    void startProject();
    // The project was written to its file: the current step is the clean one. Under another
    // name the history ends there.
    void projectSaved(bool underNewName);
    // A part of the project outside the message database changed (the time-of-day table, the
    // network, the system attributes): modified until the next save; the history stays.
    void otherPartChanged() { setChangedOutside(true); }

signals:
    void modifiedChanged(bool modified);

private:
    friend class MessageListStep;
    // Applies a step's journal (undo or redo) without taking it for a change from outside.
    void applying(const std::function<void()>& apply);
    // The sort generation: steps recorded in another one find their messages by number.
    uint64_t orderGeneration() const { return m_orderGeneration; }
    void placesLost();
    void historyBroken();
    void setChangedOutside(bool changed);

    void MessagesInserted(size_t first, size_t count) override;
    void MessagesRemoved(size_t first, size_t count) override;
    void MessageChanged(size_t index) override;
    void MessagesReordered() override;
    void ListReset() override;
    void changedOutside();

    CQVRProApp& m_app;
    QUndoStack* m_stack = nullptr;
    int m_busy = 0; // recording or applying: the news is ours
    uint64_t m_orderGeneration = 0;
    bool m_changedOutside = false;
    bool m_lastModified = false;
};
