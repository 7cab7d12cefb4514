// Feeds arbitrary bytes to the message text forms, both as a stored text (as a damaged project file
// could hold) and as a code form (as an imported spreadsheet cell could hold). Whatever the editor
// makes of the bytes must survive export and import exactly (blinking aside), and the editor must
// never store a bracket or an unterminated text.
#include "message/EditorText.h"
#include "message/MessageText.h"
#include "message/StoredTextScanner.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string withoutBlinkBits(std::string stored)
{
    for (const qvr::TextItem& item : qvr::scanStoredText(stored)) {
        if (item.kind == qvr::TextItemKind::Character)
            stored[item.offset] = static_cast<char>(item.value);
    }
    return stored;
}

void checkEditorText(const std::string& stored)
{
    if (stored.empty() || static_cast<uint8_t>(stored.back()) != 0xFF)
        std::abort();
    for (char c : stored) {
        const auto byte = static_cast<uint8_t>(c) & 0x7F;
        if (byte == '<' || byte == '>')
            std::abort();
    }
    if (qvr::parseCodeForm(qvr::storedTextToCodeForm(stored)) != withoutBlinkBits(stored))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    (void)qvr::storedTextToPlainForm(input);
    (void)qvr::parseChainCodeForm(input);
    const std::string fromCode = qvr::parseCodeForm(input);
    if (fromCode.empty() || static_cast<uint8_t>(fromCode.back()) != 0xFF)
        std::abort();

    checkEditorText(qvr::editorToStoredText(qvr::storedTextToEditor(input)));
    checkEditorText(qvr::editorToStoredText(qvr::storedTextToEditor(fromCode)));
    return 0;
}
