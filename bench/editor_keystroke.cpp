// One keystroke in the Message Details text box on a message of 4 lines of 40 characters for a
// 4 x 40 slave: the key event, the box's token rules, encoding the box into the working copy, the
// live capacity check in report mode and the four labels. Reported: keystroke_ms, the time of
// one keystroke (a typed character and the Backspace that removes it are two). Goal: under 5 ms.
#include "app/MessageDetailsDialog.h"
#include "tests/support/ScriptedPrompt.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <chrono>

namespace {

using namespace qvr;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_editor_keystroke";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void press(QWidget& widget, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &up);
}

void BM_EditorKeystroke(benchmark::State& state)
{
    application();
    CQVRProApp project;
    CUnit unit(0, 1);
    unit.SetType(UNITTYPE_QVRG, 3); // 4 lines of 40 characters
    project.GetNetwork().AddUnit(unit);
    CMessage message;
    message.SetNumber(1);
    message.GetAttributes().SetDisplayOnSlaves(true);
    message.GetAttributes().SetTargetUnit(1);
    std::string text;
    for (int line = 0; line < 4; ++line)
        text += std::string(39, static_cast<char>('A' + line)) + "\xFF";
    message.SetText(text);
    project.GetMessages().Add(message);

    test::ScriptedPrompt prompt;
    MessageDetailsDialog dialog(project, prompt);
    dialog.startEdit(1);
    dialog.show();
    QApplication::processEvents();
    CMsgTextCtrl& box = dialog.textBox();
    box.moveCursor(QTextCursor::End);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        press(box, Qt::Key_Z, QStringLiteral("Z"));
        press(box, Qt::Key_Backspace, QString());
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    if (dialog.workingCopy().GetText() != text)
        state.SkipWithError("the keystrokes did not reach the message");
    // Wall time: what the user waits for.
    state.counters["keystroke_ms"] = elapsed.count() / (2.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EditorKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
