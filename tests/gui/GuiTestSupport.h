#pragma once
// Helpers of the widget tests: a fresh scratch folder, a picture of a window for a person to
// look at, and a scripted user (tests/support/ScriptedPrompt.h) for the core's questions.
#include "tests/support/ScriptedPrompt.h"

#include <QString>
#include <QWidget>

#include <filesystem>

namespace guitest {

// An empty folder for the running test program (removed first when it exists).
std::filesystem::path freshFolder(const QString& name);
// The child widget of that object name (nullptr when there is none).
template<typename T> T* child(QWidget& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}
// Shows the widget, lets it lay out, and saves it as build/screenshots/<name>.png.
void screenshot(QWidget& widget, const QString& name);

} // namespace guitest
