#pragma once
// File > Print, Print Preview and Print Setup: the printouts of print/ProjectPrintout.h on a
// printer or a PDF file chosen in the print dialog. The printer and page chosen stay for the run.
// [UI thread]
#include "print/ProjectPrintout.h"

#include <QString>
#include <QWidget>

#include <memory>

class QPrinter;

class PrintCommands {
public:
    PrintCommands();
    ~PrintCommands();

    void print(QWidget* parent, const CQVRProApp& app, PrintoutKind kind);
    void preview(QWidget* parent, const CQVRProApp& app, PrintoutKind kind);
    void setup(QWidget* parent);

    // The PDF file the print dialog proposes: the project's name and the printout's kind in the
    // project folder ("plant messages.pdf"), or in the user's documents folder when the project
    // folder cannot be written. Never a path made from the printout's title, which holds a "/".
    static QString proposedFile(const CQVRProApp& app, PrintoutKind kind);

    QPrinter& printer() { return *m_printer; }

private:
    // Names the job and, when the output is a file, proposes that file.
    void prepare(const CQVRProApp& app, PrintoutKind kind);

    std::unique_ptr<QPrinter> m_printer;
};
