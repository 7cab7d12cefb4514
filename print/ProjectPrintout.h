#pragma once
// The two printouts of the program: the message database (every message with its text and
// options) and the network design (every group with its units). Both are paged, titled
// "QVRPro Messages/Network" with "Page %d" at the foot of each page, and laid out the same on
// a printer and in a PDF file.
// [UI thread]: a QGuiApplication must exist (fonts); no display is needed.
#include "document/PrintoutKind.h"
#include "document/QVRProApp.h"

#include <QPagedPaintDevice>

#include <string>

// Lays the printout out on the device, one page after the other. False when painting on the
// device could not begin (a printer or file that cannot be opened).
bool paintPrintout(const CQVRProApp& app, PrintoutKind kind, QPagedPaintDevice& device);

// The printout as a PDF file (A4, 15 mm margins), written whole or not at all. False with
// `error` set when the file cannot be written.
bool writePrintoutPdf(const CQVRProApp& app, PrintoutKind kind, const std::string& path, std::string& error);

// The title of both printouts, also the document name the printer queue shows.
inline constexpr const char* kPrintoutTitle = "QVRPro Messages/Network";
