#pragma once
// What the tests of the message list and of the program start from: messages, a project saved
// in a scratch folder, the program's settings kept there, and the message list wired over a
// project of its own as the program wires it.
#include "app/MessageEdits.h"
#include "app/MessageListForm.h"
#include "document/QVRProApp.h"
#include "settingsfile/QtSettingsStore.h"
#include "tests/support/ScriptedPrompt.h"

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace guitest {

using FillProject = std::function<void(CQVRProApp&)>;

// Message `number` with `text` as stored (the end byte is added).
CMessage message(uint16_t number, const std::string& text);

// A project filled by `fill`, saved as `name` in `folder`; the file's path. A failed save fails
// the test.
std::filesystem::path savedProject(
    const std::filesystem::path& folder, const std::string& name, const FillProject& fill);

// The program's settings in settings.conf of `folder`, a test's scratch folder: never the user's.
std::unique_ptr<QtSettingsStore> scratchSettings(const std::filesystem::path& folder);

// A base for test classes that drive the message list: the project, its edit history, the
// scripted user and the list form. Call openList() from init() and closeList() from cleanup().
class MessageListFixture : public QObject {
protected:
    // A new project filled by `fill`, a new history and a prompt without answers, and the form.
    void openList(const FillProject& fill);
    // The form and the history watch the project's list: they go first.
    void closeList();

    std::unique_ptr<CQVRProApp> app;
    std::unique_ptr<MessageEdits> edits;
    qvr::test::ScriptedPrompt prompt;
    std::unique_ptr<MessageListForm> form;
};

} // namespace guitest
