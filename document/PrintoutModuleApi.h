#pragma once
// How qvrctl prints: through a module (print/module/) that it loads only when a command prints,
// so that every other command starts without loading the graphics libraries. The program and
// the module are built together and shipped in one package, so the project crosses as the
// program's own object; the entry point's name carries a version that changes with this
// contract, and a module of another contract is refused by that name.
// [UI thread]
#include "document/PrintoutKind.h"
#include "document/QVRProApp.h"

#include <string>

// Writes the printout of `project` as the PDF file `pdfPath`, laid out as the desktop program
// prints it. True on success; false with the reason in `error`. No exception leaves it, and the
// module keeps nothing of its arguments.
using PrintoutPdfEntry
    = bool (*)(const CQVRProApp& project, PrintoutKind kind, const char* pdfPath, std::string& error);

// The entry point's symbol.
inline constexpr const char* kPrintoutPdfEntry = "qvrPrintoutPdfV1";
// The module relative to the program's folder (its bin/): the same in the build tree as where
// it is installed (print/module/CMakeLists.txt puts it there).
inline constexpr const char* kPrintoutModuleFromBin = "../lib/qvrpro/modules/qvrctl-print.so";
