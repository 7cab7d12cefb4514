// QVRPro: the desktop program. Start-up: the application, the command line (a project file to
// open, --link for this run's panel), then DesktopApp's start-up order.
#include "app/ApplicationIdentity.h"
#include "app/DesktopApp.h"
#include "app/FileNameText.h"
#include "settingsfile/QtSettingsStore.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    nameApplication();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("QVRPro: configuration of QVR message display networks."));
    parser.addHelpOption();
    const QCommandLineOption link(QStringLiteral("link"),
        QStringLiteral("Talk to the panel at LINK for this run only, without changing the saved "
                       "communication settings: tcp:A.B.C.D:PORT or serial:DEVICE."),
        QStringLiteral("LINK"));
    parser.addOption(link);
    parser.addPositionalArgument(QStringLiteral("FILE.qvr"), QStringLiteral("The project to open."));
    // process() shows the help and exits for --help, and it reports an unknown option and exits.
    parser.process(application);

    DesktopOptions options;
    // Only the first positional argument is used, and any further ones are ignored.
    if (!parser.positionalArguments().isEmpty())
        options.projectFile = toFilePath(parser.positionalArguments().first());
    if (parser.isSet(link))
        options.link = parser.value(link).toStdString();

    QtSettingsStore store;
    DesktopApp desktop(store, options);
    // When start() returns false, the program ends with status 0 without entering the event loop.
    if (!desktop.start())
        return 0;
    // The event loop's result becomes the program's exit status.
    return QApplication::exec();
}
