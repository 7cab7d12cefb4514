/*
 * Builds what the GUI tests start from: a stored message, a project saved into a scratch folder, a
 * settings store kept in that folder, and the message-list fixture. The fixture's open and close
 * steps create the project, the history and the form in dependency order, and destroy them in
 * reverse.
 */
#include "tests/gui/ProjectFixtures.h"

#include "document/ProjectFlows.h"

#include <QString>
#include <QTest>

namespace guitest {

CMessage message(uint16_t number, const std::string& text)
{
    CMessage m;
    m.SetNumber(number);
    // The stored text carries the 0xFF end byte, so callers pass the text alone.
    m.SetText(text + "\xFF");
    return m;
}

std::filesystem::path savedProject(
    const std::filesystem::path& folder, const std::string& name, const FillProject& fill)
{
    CQVRProApp app;
    fill(app);
    app.SetFolder(folder.string());
    app.SetFileName(name);
    // QVERIFY returns from its enclosing function, which must return void, so it sits in a lambda.
    // A failed save marks the test failed, yet the path is still returned.
    [&] { QVERIFY(qvr::SaveProject(app)); }();
    return folder / name;
}

std::unique_ptr<QtSettingsStore> scratchSettings(const std::filesystem::path& folder)
{
    return std::make_unique<QtSettingsStore>(QString::fromStdString((folder / "settings.conf").string()));
}

void MessageListFixture::openList(const FillProject& fill)
{
    // The project comes first because the history and the form are both built over it. The prompt
    // is emptied before the form is made.
    app = std::make_unique<CQVRProApp>();
    fill(*app);
    edits = std::make_unique<MessageEdits>(*app);
    prompt = {};
    form = std::make_unique<MessageListForm>(*app, *edits, prompt);
}

void MessageListFixture::closeList()
{
    // Destroyed in reverse order of creation, so the form and the history never outlive the
    // project they watch.
    form.reset();
    edits.reset();
    app.reset();
}

} // namespace guitest
