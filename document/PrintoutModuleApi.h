#pragma once
// How qvrctl prints: through a module (print/module/) that it loads only when a command prints,
// so that every other command starts without loading the graphics libraries.
//
// Only plain C data crosses: the project travels as the bytes of its project file, and the
// module reads them back with its own copy of the core (it links the layers it lays the
// printout out with). Nothing the two sides allocate, no C++ object and no standard library
// type is shared, so a module built by another compiler or against another core still either
// works or refuses cleanly; the entry point's name carries the version of this contract.
//
// Unloading, for every module that links Qt (this one and the PLC driver plug-ins): a module is
// closed after use, but a close must never take Qt out of the process. Qt registers exit
// handlers and global objects in the libraries it loads; if those libraries were unmapped by a
// dlclose, the program would crash at exit. The desktop program links Qt Widgets itself, so
// closing a driver after its dialog leaves Qt in place. qvrctl links no Qt Gui, so it opens
// this module with RTLD_NODELETE: its close then leaves the module and the Qt it brought in
// mapped until the process ends.
// [UI thread]
#include <cstddef>
#include <cstdint>

extern "C" {

// One print job. All pointers belong to the caller and are only read during the call, except
// `error`, which the module fills.
struct QvrPrintoutRequest {
    uint32_t size; // sizeof(QvrPrintoutRequest) as the caller knows it: later fields only append
    const uint8_t* projectFile; // the project as its .qvr file holds it
    size_t projectFileSize;
    const char* projectName; // the project's file name, shown in the printout (Latin-1, NUL-ended)
    int32_t kind; // 0 the message database, 1 the network design (PrintoutKind)
    const char* pdfPath; // the PDF file to write (the system's file name bytes, NUL-ended)
    char* error; // on failure the reason, NUL-ended and cut to errorCapacity
    size_t errorCapacity;
};

// Writes the printout as a PDF file, laid out as the desktop program prints it: 1 on success,
// 0 with the reason in `error`. No exception leaves it, and the module keeps nothing of the
// request.
typedef int (*QvrPrintoutPdfEntry)(const QvrPrintoutRequest* request);

} // extern "C"

// The entry point's symbol.
inline constexpr const char* kPrintoutPdfEntry = "qvrPrintoutPdfV2";
// The module relative to the program's folder (its bin/): the same in the build tree as where
// it is installed (print/module/CMakeLists.txt puts it there).
inline constexpr const char* kPrintoutModuleFromBin = "../lib/qvrpro/modules/qvrctl-print.so";
