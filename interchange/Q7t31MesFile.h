#pragma once
// The legacy message file (.MES): a start line naming the master family, a summary line, the
// 64-byte system attributes block in two data records, the messages as their images in data
// records under "#NNNN" headers, and an end line with the record total. CR LF line ends.
// [UI thread]: pure functions over the caller's records.
#include "panel/Panel.h"
#include "project/MessageList.h"
#include "project/SystemAttributes.h"

#include <string>
#include <string_view>
#include <vector>

class CNetwork;
class CProjectHeader;

namespace qvr::q7t31 {

// What a message file carries.
struct MesContent {
    ENUM_UNITTYPE_MAIN masterMainType = UNITTYPE_QVRC;
    CSystemAttributes systemAttributes;
    CMessageList messages;
};

struct MesReadResult {
    bool ok = false;
    // The texts to show, in order. On success they are warnings about records cut short.
    std::vector<std::string> messages;
    // Every line that was skipped or damaged, with its line number, the message it belongs to
    // and what was wrong ("line 9 (message 3): a hex pair cannot be read; ..."). A read with any
    // is a partial one, even when it succeeds.
    std::vector<std::string> damaged;
};

// Reads the text of a .MES file. On failure `out` may be partly filled and must be dropped.
// The checksum kind of the attributes is translated from the file's numbering to the
// program's (0 -> 1, 1 -> 2, anything else -> 0). A message still buffered when the file ends
// without its end line is kept.
MesReadResult readMesFile(std::string_view text, MesContent& out);

// The text of a .MES file for a project, upper-case hex, CR LF line ends. The checksum kind is
// written as held. `network` decides the displays that images are padded for.
std::string writeMesFile(const CProjectHeader& header, const CNetwork& network,
    const CSystemAttributes& systemAttributes, const CMessageList& messages);

} // namespace qvr::q7t31
