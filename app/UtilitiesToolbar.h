#pragma once
// The "ExportImport Utilities" toolbar's eight buttons: each gets an icon composed in code that
// tells export from import (an arrow out of or into the file), messages from network (a badge)
// and Excel from CSV (the file's own icon), and a name and tooltip that say what it does - the
// menu entries beneath Utilities keep their short texts ("Excel Format", "Comma Delimited").
// [UI thread]
#include "app/Commands.h"

#include <QIcon>
#include <QString>

class MainFrame;
class QToolBar;

struct UtilitiesButton {
    Command command;
    bool isExport;
    bool messages; // else the network
    bool workbook; // else CSV
};

// The composed icon of one button.
QIcon utilitiesIcon(const UtilitiesButton& button);
// "Export Messages to Excel", "Import Network from CSV" ...
QString utilitiesName(const UtilitiesButton& button);
// Gives the toolbar's buttons (and their actions) their icons, names and tooltips.
void decorateUtilitiesBar(MainFrame& frame, QToolBar& bar);
