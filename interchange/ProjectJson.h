#pragma once
// The project as one JSON document ("qvrpro-project", version 1): header, default options,
// system attributes block, network, time-of-day table and messages. Strings are the project's
// bytes read as Latin-1. Every key is written; on reading any key may be missing and then keeps
// its default, and whatever the project file could not hold is refused with a text that names
// the field.
// [any thread]: pure functions over the caller's records.
#include "document/ProjectFileContents.h"
#include "document/ProjectFileWriter.h"
#include "interchange/OutputSink.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// The document, indented by two blanks. Options are written as the master's rules leave them;
// each message carries its code form, stored bytes, plain form and image.
std::string projectToJson(const ProjectView& project);
// The same document followed by a line end, written to `out` as it is produced: the memory it
// takes does not grow with the project. False when `out` failed (the rest is not written).
bool writeProjectJson(const ProjectView& project, OutputSink& out);

struct ProjectJsonResult {
    bool ok = false;
    // On failure: what is wrong and where ("messages[2].number: 65535 is out of range (0 to
    // 65534)", "messages[3].attributes.blinking: unknown key"), or why the text is no JSON
    // document and where ("the text is not a JSON document: line 3, column 15: ...").
    std::string error;
    // Values given that the project file keeps otherwise, each naming the field, the value
    // given and the value kept ("messages[0].attributes.top_line: 4 given, 1 kept"); the first
    // hundred, and how many more there were.
    std::vector<std::string> warnings;
    size_t moreWarnings = 0;
};

// Reads a document into `out`, which is first reset to a new project. The header's version is
// the program's own whatever the document says; a message's "text_hex" wins over its "text";
// "plain" and "image" are not read; the network is taken as stored (as from a project file).
// Refused: a key the format does not have, a key given twice, a master model the catalogue
// does not know, a description over 240 characters, more than 16 time-of-day entries, a message
// image over 255 bytes, a repeated message number, numbers out of range, values of the wrong
// type, strings that are not Latin-1, names or notes holding a zero byte.
// Every message's image is built to check it; `images` (may be null) receives them, in the
// document's order, for a ProjectFileWriter that writes `out` next (so none is built twice).
ProjectJsonResult projectFromJson(
    std::string_view text, ProjectFileContents& out, BuiltMessageImages* images = nullptr);
// The same, reading the document from `file` while it is parsed: the memory taken does not grow
// with the document, only with the project.
ProjectJsonResult projectFromJsonFile(
    std::FILE* file, ProjectFileContents& out, BuiltMessageImages* images = nullptr);

} // namespace qvr
