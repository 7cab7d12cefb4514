// File > Print proposes a file that can be written: the project's name and the printout's kind
// in the project folder, and the print dialog, accepted as it opens, writes the printout there.
#include "app/PrintCommands.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ModalAnswer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

class PrintCommandsTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path folder;

    static void place(CQVRProApp& app, const std::filesystem::path& where, const std::string& name)
    {
        app.SetFolder(where.string() + "/");
        app.SetFileName(name);
    }

private slots:
    void init()
    {
        folder = guitest::freshFolder(QTest::currentTestFunction());
        QDir().mkpath(QDir::homePath()); // the tests' own home, made for them
    }

    void proposesTheProjectsNameAndTheKindInItsFolder()
    {
        CQVRProApp app;
        place(app, folder, "plant.qvr");
        const QString here = QString::fromStdString(folder.string());
        QCOMPARE(PrintCommands::proposedFile(app, PrintoutKind::Messages), here + "/plant messages.pdf");
        QCOMPARE(PrintCommands::proposedFile(app, PrintoutKind::Network), here + "/plant network.pdf");
        // Before the first save the project has no name; a folder that is gone is not proposed.
        CQVRProApp unnamed;
        place(unnamed, folder / "gone", "");
        const QFileInfo fallback(PrintCommands::proposedFile(unnamed, PrintoutKind::Messages));
        QCOMPARE(fallback.fileName(), QStringLiteral("QVRPro messages.pdf"));
        QVERIFY(QFileInfo(fallback.absolutePath()).isWritable());
    }

    void thePrintDialogWritesTheProposedFile()
    {
        CQVRProApp app;
        place(app, folder, "plant.qvr");
        PrintCommands commands;
        // As on a machine without a system printer: the dialog prints to a PDF file.
        commands.printer().setOutputFormat(QPrinter::PdfFormat);
        QString proposed;
        guitest::WhenModal<QPrintDialog> accept([&](QPrintDialog& dialog) {
            if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
                proposed = field->text();
            guitest::screenshot(dialog, QStringLiteral("print-dialog"));
            dialog.accept();
        });
        commands.print(nullptr, app, PrintoutKind::Network);
        const QString expected = QString::fromStdString((folder / "plant network.pdf").string());
        QCOMPARE(proposed, expected);
        QFile pdf(expected);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    }
};

QTEST_MAIN(PrintCommandsTest)
#include "PrintCommandsTest.moc"
