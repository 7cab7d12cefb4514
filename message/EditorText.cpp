/*
 * Converts between the panel's stored text bytes and the editor document of formatted characters,
 * and maps sizes and colours to the font heights and RGB values the text box uses. Reading walks
 * the scanner's items and gives each character the size and colour in force. Writing walks the
 * document's plain text, matching a token at each position, through one writer for the whole
 * document that remembers the last size and colour it emitted, so codes appear only on change and
 * the state carries over line ends.
 */
#include "message/EditorText.h"

#include "message/StoredTextScanner.h"
#include "message/TextTokens.h"

#include <optional>
#include <utility>

namespace qvr {
namespace {

using namespace textcode;

constexpr int kFontHeights[] = {7, 21, 35, 49, 42}; // points, sizes 1..5

void appendText(EditorDocument& document, std::string_view text, const EditorFormat& format)
{
    for (char c : text)
        document.push_back(EditorChar {c, format});
}

// Writes the stored text of one document, keeping the size and colour in force.
class StoredTextWriter {
public:
    // Emits a code only when the value differs from the last one written; starting from
    // kInitialSize and kInitialColour, a first character in size 1 and red gets no code, while one
    // in size 3 gets kEscape then kSizeDigitBase + 2.
    void writeState(const EditorFormat& format)
    {
        if (format.size != m_size) {
            m_out += static_cast<char>(kEscape);
            m_out += static_cast<char>(kSizeDigitBase + format.size - 1);
            m_size = format.size;
        }
        if (format.colour != m_colour) {
            m_out += static_cast<char>(kEscape);
            m_out += static_cast<char>(kColourLetter);
            m_out += static_cast<char>(kColourDigitBase + static_cast<int>(format.colour));
            m_colour = format.colour;
        }
    }
    void write(std::string_view bytes) { m_out += bytes; }
    void write(char byte) { m_out += byte; }
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
    int m_size = kInitialSize;
    TextColour m_colour = kInitialColour;
};

bool isStorableSize(int size)
{
    return size >= kMinSize && size <= kMaxSize;
}

// A size or colour out of range is taken as size 1 or red, as the box reads unknown font heights
// and colours.
EditorFormat storableFormat(EditorFormat format)
{
    if (!isStorableSize(format.size))
        format.size = kInitialSize;
    if (format.colour != TextColour::Green && format.colour != TextColour::Yellow)
        format.colour = TextColour::Red;
    return format;
}

// Writes the character at doc[i] (or the token starting there) and returns how many characters it spans.
size_t encodeAt(const EditorDocument& document, std::string_view text, size_t i, StoredTextWriter& writer)
{
    const char c = text[i];
    const EditorFormat format = storableFormat(document[i].format);
    // The token goes out whole in the format of its '<', with its state written first and no blink
    // bit, and the caller skips all of its characters.
    if (const std::optional<TokenMatch> token = matchToken(text, i)) {
        writer.writeState(format);
        writer.write(token->storedBytes());
        return token->length;
    }
    const auto byte = static_cast<uint8_t>(c);
    // A '<' or '>' outside a token returns before writeState, so dropping it cannot leave a size
    // or colour code behind.
    if (byte == kTokenOpen || byte == kTokenClose)
        return 1;
    if (byte >= kFirstPrintable && byte <= kLastPrintable) {
        writer.writeState(format);
        writer.write(static_cast<char>(format.blink ? byte | kBlinkBit : byte));
    } else if (byte >= kFirstControl && byte <= kLastControl) {
        writer.writeState(format);
        writer.write(c);
    }
    // A byte that is neither printable nor control falls through here: nothing is written, not
    // even a state code, and one position is still consumed.
    return 1;
}

} // namespace

EditorDocument storedTextToEditor(std::string_view stored)
{
    EditorDocument document;
    document.reserve(stored.size());
    // Starts at the default format, whose blink is never changed, so tokens and line breaks come
    // out without blink; only Character items take the blink the scanner read.
    EditorFormat state;
    StoredTextScanner scanner(stored);
    TextItem item;
    while (scanner.next(item)) {
        switch (item.kind) {
        case TextItemKind::Size:
            state.size = item.value;
            break;
        case TextItemKind::Colour:
            state.colour = item.colour();
            break;
        case TextItemKind::Clock:
            appendText(document, clockFieldInfo(item.clockField).token, state);
            break;
        case TextItemKind::Control:
            appendText(document, controlToken(item.value), state);
            break;
        case TextItemKind::Dataset:
            appendText(document, datasetToken(item.value), state);
            break;
        case TextItemKind::LineEnd:
            // The line end that is the text's last byte adds no break, so a one-line text reads
            // back without a trailing line break.
            if (!item.lastByte)
                document.push_back(EditorChar {kEditorLineBreak, state});
            break;
        case TextItemKind::Character:
            document.push_back(
                EditorChar {static_cast<char>(item.value), {state.size, state.colour, item.blink}});
            break;
        }
    }
    return document;
}

std::string editorToStoredText(const EditorDocument& document)
{
    const std::string text = editorPlainText(document);
    StoredTextWriter writer;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == kEditorLineBreak) {
            writer.write(static_cast<char>(kLineEnd));
            ++i;
            continue;
        }
        i += encodeAt(document, text, i, writer);
    }
    // The closing line end is always added, so an empty document gives one kLineEnd byte and the
    // last line is terminated like the others.
    writer.write(static_cast<char>(kLineEnd));
    return writer.take();
}

std::string editorPlainText(const EditorDocument& document)
{
    std::string text;
    text.reserve(document.size());
    for (const EditorChar& c : document)
        text += c.ch;
    return text;
}

EditorDocument makeEditorDocument(std::string_view text, EditorFormat format)
{
    EditorDocument document;
    document.reserve(text.size());
    appendText(document, text, format);
    return document;
}

int fontHeightForSize(int size)
{
    return isStorableSize(size) ? kFontHeights[size - 1] : kFontHeights[0];
}

int sizeFromFontHeight(int points)
{
    // Searches from the largest size down and stops above kMinSize, so kMinSize answers both its
    // own height and any unmatched one: 42 gives 5, 7 gives 1, 10 gives 1.
    for (int size = kMaxSize; size > kMinSize; --size) {
        if (kFontHeights[size - 1] == points)
            return size;
    }
    return kMinSize;
}

RgbColour rgbForColour(TextColour colour)
{
    switch (colour) {
    case TextColour::Green:
        return {0, 255, 0};
    case TextColour::Yellow:
        return {255, 255, 0};
    case TextColour::Red:
        break;
    }
    return {255, 0, 0};
}

TextColour colourFromRgb(RgbColour rgb)
{
    if (rgb == rgbForColour(TextColour::Green))
        return TextColour::Green;
    if (rgb == rgbForColour(TextColour::Yellow))
        return TextColour::Yellow;
    return TextColour::Red;
}

} // namespace qvr
