#pragma once
// File > Print, Print Preview and Print Setup: the printouts of print/ProjectPrintout.h on a
// printer or a PDF file chosen in the print dialog. The printer and page chosen stay for the run.
// [UI thread]
#include "print/ProjectPrintout.h"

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

private:
    std::unique_ptr<QPrinter> m_printer;
};
