#pragma once
// What the desktop and screen readers call the program: the application "QVRPro" with its
// icon and desktop entry. The settings file is named where it is made (QtSettingsStore), so
// the program's name never decides where the settings live. Window titles carry no suffix
// of their own: each window's title is the whole title.
// [UI thread]: after the QApplication is made.
#include <QApplication>
#include <QIcon>

inline void nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("QVRPro"));
    QApplication::setOrganizationName(QStringLiteral("QvrPro"));
    QApplication::setDesktopFileName(QStringLiteral("example.qvrdisplays.QVRPro"));
    // The icon of the menu entry where it is installed; the built-in one in a build tree.
    QApplication::setWindowIcon(QIcon::fromTheme(
        QStringLiteral("example.qvrdisplays.QVRPro"), QIcon(QStringLiteral(":/icons/qvrpro.png"))));
}
