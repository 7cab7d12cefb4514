// The project from JSON: the reading half of ProjectJson.h. The document is read as a stream
// of events (a SAX reader): each object's values are checked as they come, and its record is
// built when the object ends, so no tree of the document is ever held.
#include "base/HexText.h"
#include "base/Latin1.h"
#include "document/ProjectFileLayout.h"
#include "document/ProjectFileNetwork.h"
#include "interchange/ProjectJson.h"
#include "interchange/ProjectJsonFields.h"
#include "interchange/ProjectJsonRecords.h"
#include "message/MessageImage.h"
#include "message/MessageImageBuilder.h"
#include "message/MessageText.h"
#include "message/TextValidation.h"
#include "panel/Panel.h"

// Blanks are passed sixteen bytes at a time where the processor has SSE2 (every x86-64 has).
// This file is the only one of ours that includes RapidJSON, so its inline functions are the
// same everywhere.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
// After the RapidJSON headers and their settings above.
#include "interchange/JsonReaderStack.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace qvr {

using namespace projectjson;

namespace {

constexpr size_t kMaxWarnings = 100;
// Large enough that reading costs few system calls, small beside the project being built.
constexpr size_t kInputBufferSize = size_t(1) << 18;

bool isArray(Node node)
{
    return node >= Node::Network && node <= Node::Chain;
}

struct Scalar {
    enum Kind { Null, Boolean, Integer, Real, String } kind;
    int64_t number = 0;
    bool flag = false;
    std::string_view text {};
};

struct RawUnit {
    int64_t number;
    std::string name;
    std::string notes;
    int64_t main;
    int64_t sub;
};

struct OrderedMessage {
    CMessage* message;
    GivenOptions given;
};

// The handler of the reader's events. Every method returns false to stop the read; error()
// then says why.
class DocumentReader {
public:
    explicit DocumentReader(ProjectFileContents& out)
        : m_out(out)
        , m_network(out.network)
    {
    }

    bool Null() { return scalar({Scalar::Null}); }
    bool Bool(bool b) { return scalar({Scalar::Boolean, 0, b}); }
    bool Int(int i) { return scalar({Scalar::Integer, i}); }
    bool Uint(unsigned u) { return scalar({Scalar::Integer, u}); }
    bool Int64(int64_t i) { return scalar({Scalar::Integer, i}); }
    // Beyond the range of a signed number: out of every range all the same.
    bool Uint64(uint64_t u)
    {
        return scalar({Scalar::Integer, u > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(u)});
    }
    bool Double(double) { return scalar({Scalar::Real}); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return scalar({Scalar::Real}); }
    bool String(const char* s, rapidjson::SizeType n, bool)
    {
        return scalar({Scalar::String, 0, false, {s, n}});
    }
    bool Key(const char* s, rapidjson::SizeType n, bool);
    bool StartObject() { return start(false); }
    bool EndObject(rapidjson::SizeType);
    bool StartArray() { return start(true); }
    bool EndArray(rapidjson::SizeType)
    {
        --m_depth;
        return true;
    }

    // The checks that need the whole document: each message's image under the header and
    // network read, and what the project file keeps of the options given.
    bool finish(BuiltMessageImages* images);

    const std::string& error() const { return m_error; }
    ProjectJsonResult takeWarnings(ProjectJsonResult result)
    {
        result.warnings = std::move(m_warnings);
        result.moreWarnings = m_moreWarnings;
        return result;
    }

private:
    struct Frame {
        Node node = Node::Skipped;
        int field = -1; // the key being read, in an object
        uint32_t count = 0; // the elements begun, in an array
        Values values;
    };

    Frame& top() { return m_frames[m_depth - 1]; }
    void push(Node node);
    std::string pathOf(size_t depth) const;
    std::string pathHere() const;
    bool refuse(const std::string& path, const std::string& why)
    {
        m_error = path + ": " + why;
        return false;
    }
    bool refuseHere(const std::string& why) { return refuse(pathHere(), why); }

    bool start(bool array);
    bool startElement(bool array);
    bool scalar(const Scalar& v);
    bool element(const Scalar& v);
    bool fieldValue(const Field& field, Slot& slot, const Scalar& v);
    bool textValue(const Field& field, Slot& slot, std::string_view utf8);
    bool checkField(Node node, int field, const Slot& slot);
    bool endRecord(Frame& frame);
    bool endGroup(const Values& v);
    bool endMessage(const Values& v);
    void endTodEntry(const Values& v);
    void keepWarnings(std::vector<std::string>& found);

    ProjectFileContents& m_out;
    StoredNetworkLoader m_network;
    std::vector<Frame> m_frames;
    size_t m_depth = 0;
    std::string m_error;

    DatasetKeys m_keys;
    std::vector<uint16_t> m_chain;
    std::vector<RawUnit> m_units;
    CMessageAttributes m_messageAttributes;
    GivenOptions m_messageGiven;
    GivenOptions m_defaultsGiven;
    std::vector<OrderedMessage> m_order;
    std::vector<std::string> m_warnings;
    size_t m_moreWarnings = 0;
};

void DocumentReader::push(Node node)
{
    if (m_frames.size() == m_depth)
        m_frames.emplace_back();
    Frame& frame = m_frames[m_depth++];
    frame.node = node;
    frame.field = -1;
    frame.count = 0;
    frame.values.present.reset();
}

// Where frame `depth` sits: "messages[3].attributes". The document itself has no name.
std::string DocumentReader::pathOf(size_t depth) const
{
    std::string path;
    for (size_t k = 0; k < depth; ++k) {
        const Frame& parent = m_frames[k];
        if (isArray(parent.node)) {
            path += "[" + std::to_string(parent.count - 1) + "]";
        } else {
            if (!path.empty())
                path += '.';
            path += fieldsOf(parent.node)[static_cast<size_t>(parent.field)].name;
        }
    }
    return path;
}

std::string DocumentReader::pathHere() const
{
    return pathOf(m_depth);
}

bool DocumentReader::Key(const char* s, rapidjson::SizeType n, bool)
{
    Frame& frame = top();
    if (frame.node == Node::Skipped)
        return true;
    const std::string_view name(s, n);
    const auto fields = fieldsOf(frame.node);
    // Documents list the keys in the table's order: try the next one first.
    size_t at = static_cast<size_t>(frame.field + 1);
    if (at >= fields.size() || fields[at].name != name) {
        at = 0;
        while (at < fields.size() && fields[at].name != name)
            ++at;
    }
    if (at == fields.size()) {
        const std::string path = pathOf(m_depth - 1);
        return refuse(path.empty() ? std::string(name) : path + "." + std::string(name), "unknown key");
    }
    frame.field = static_cast<int>(at);
    if (frame.values.present[at])
        return refuseHere("the key appears twice");
    frame.values.present.set(at);
    return true;
}

bool DocumentReader::start(bool array)
{
    if (m_depth == 0) {
        if (array)
            return refuse("", "expected an object");
        push(Node::Document);
        return true;
    }
    Frame& frame = top();
    if (frame.node == Node::Skipped) {
        push(Node::Skipped);
        return true;
    }
    if (isArray(frame.node))
        return startElement(array);
    const Field& field = fieldsOf(frame.node)[static_cast<size_t>(frame.field)];
    if (field.type == Type::Any) {
        push(Node::Skipped);
        return true;
    }
    if (field.type != Type::Child || isArray(field.child) != array)
        return fieldValue(field, frame.values.slots[static_cast<size_t>(frame.field)], {Scalar::Null});
    if (field.child == Node::Attributes)
        m_keys = {};
    push(field.child);
    return true;
}

bool DocumentReader::startElement(bool array)
{
    Frame& frame = top();
    ++frame.count;
    if (frame.node == Node::Entries && frame.count > CTodMessageList::kMaxEntries)
        return refuse(pathOf(m_depth - 1), "more than 16 time-of-day entries");
    const Node node = elementOf(frame.node);
    if (node == Node::Skipped)
        return element({Scalar::Null});
    if (array)
        return refuseHere("expected an object");
    if (node == Node::Message) {
        m_messageAttributes = CMessageAttributes();
        m_messageGiven = {};
        m_chain.clear();
    } else if (node == Node::Group) {
        m_units.clear();
    }
    push(node);
    return true;
}

bool DocumentReader::scalar(const Scalar& v)
{
    if (m_depth == 0)
        return refuse("", "expected an object");
    Frame& frame = top();
    if (frame.node == Node::Skipped)
        return true;
    if (isArray(frame.node)) {
        ++frame.count;
        return element(v);
    }
    const size_t at = static_cast<size_t>(frame.field);
    return fieldValue(fieldsOf(frame.node)[at], frame.values.slots[at], v)
        && checkField(frame.node, frame.field, frame.values.slots[at]);
}

// An element of an array that is not an object (its count already taken).
bool DocumentReader::element(const Scalar& v)
{
    Frame& frame = top();
    switch (frame.node) {
    case Node::DatasetKeys:
        if (frame.count > m_keys.values.size())
            return refuse(pathOf(m_depth - 1), "expected at most 4 values");
        if (v.kind != Scalar::Boolean)
            return refuseHere("expected true or false");
        m_keys.values[m_keys.count++] = v.flag;
        return true;
    case Node::Chain:
        if (v.kind != Scalar::Integer || v.number < 0 || v.number > 65535)
            return refuseHere("expected a message number (0 to 65535)");
        m_chain.push_back(static_cast<uint16_t>(v.number));
        return true;
    default:
        return refuseHere("expected an object");
    }
}

bool DocumentReader::fieldValue(const Field& field, Slot& slot, const Scalar& v)
{
    switch (field.type) {
    case Type::Integer:
        if (v.kind != Scalar::Integer)
            return refuseHere("expected an integer");
        if (v.number < field.low || v.number > field.high)
            return refuseHere(std::to_string(v.number) + " is out of range (" + std::to_string(field.low)
                + " to " + std::to_string(field.high) + ")");
        slot.number = v.number;
        return true;
    case Type::Boolean:
        if (v.kind != Scalar::Boolean)
            return refuseHere("expected true or false");
        slot.flag = v.flag;
        return true;
    case Type::Text:
    case Type::Name:
    case Type::Hex:
        if (v.kind != Scalar::String)
            return refuseHere("expected a string");
        return textValue(field, slot, v.text);
    case Type::Child:
        return refuseHere(isArray(field.child) ? "expected an array" : "expected an object");
    case Type::Any:
        return true;
    }
    return true;
}

// Into the slot's own string, which keeps its capacity from one object to the next.
bool DocumentReader::textValue(const Field& field, Slot& slot, std::string_view utf8)
{
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    std::optional<std::string> converted;
    if (!ascii && !(converted = utf8ToLatin1(utf8)))
        return refuseHere("holds characters that are not Latin-1");
    const std::string_view bytes = ascii ? utf8 : std::string_view(*converted);
    if (field.type == Type::Name && bytes.find('\0') != std::string_view::npos)
        return refuseHere("holds a zero byte, which the project file cannot store");
    if (field.type != Type::Hex) {
        slot.bytes.assign(bytes);
        return true;
    }
    if (!hexToBytes(bytes, slot.bytes))
        return refuseHere("expected hexadecimal digits, two per byte");
    return true;
}

// The rules of single fields beyond their type and range.
bool DocumentReader::checkField(Node node, int field, const Slot& slot)
{
    if (node == Node::Document && field == doc::Format && slot.bytes != "qvrpro-project")
        return refuseHere("expected \"qvrpro-project\"");
    if (node == Node::Document && field == doc::SystemAttributes
        && !m_out.systemAttributes.Deserialize(
            std::span(reinterpret_cast<const uint8_t*>(slot.bytes.data()), slot.bytes.size())))
        return refuseHere("expected 64 bytes (128 hexadecimal digits)");
    if (node == Node::Header && field == header::Description
        && slot.bytes.size() > CProjectHeader::kMaxDescription)
        return refuseHere("longer than 240 characters");
    // A master the catalogue does not know could never be set up or talked to.
    if (node == Node::Header && field == header::MasterMain
        && !CPanel().IsPanelMaster(static_cast<ENUM_UNITTYPE_MAIN>(slot.number)))
        return refuseHere(
            std::to_string(slot.number) + " is not a master model of the catalogue (see qvrctl catalog)");
    return true;
}

bool DocumentReader::EndObject(rapidjson::SizeType)
{
    Frame& frame = top();
    const bool ok = frame.node == Node::Skipped || endRecord(frame);
    --m_depth;
    return ok;
}

bool DocumentReader::endRecord(Frame& frame)
{
    const Values& v = frame.values;
    switch (frame.node) {
    case Node::Header:
        applyHeader(v, m_out.header);
        return true;
    case Node::Attributes:
        if (m_frames[m_depth - 2].node == Node::Message) {
            m_messageAttributes = buildAttributes(v, m_keys);
            m_messageGiven = givenOptions(v, m_keys);
        } else {
            m_out.defaultAttributes = buildAttributes(v, m_keys);
            m_defaultsGiven = givenOptions(v, m_keys);
        }
        return true;
    case Node::Unit:
        m_units.push_back({v.number(unit::Number, 0), v.bytes(unit::Name), v.bytes(unit::Notes),
            v.number(unit::Main, CUnit::kDefaultMainType), v.number(unit::Sub, CUnit::kDefaultSubType)});
        return true;
    case Node::Group:
        return endGroup(v);
    case Node::TodEntry:
        endTodEntry(v);
        return true;
    case Node::TimeOfDay:
        m_out.timeOfDay.SetDefaultMessageEnabled(v.flag(tod::DefaultEnabled, false));
        m_out.timeOfDay.SetDefaultMessageNumber(static_cast<uint16_t>(v.number(tod::DefaultNumber, 0)));
        return true;
    case Node::Message:
        return endMessage(v);
    default:
        return true;
    }
}

bool DocumentReader::endGroup(const Values& v)
{
    CGroup group(
        static_cast<uint16_t>(v.number(group::Number, 0)), v.bytes(group::Name), v.bytes(group::Notes));
    for (const RawUnit& raw : m_units) {
        CUnit unit(group.GetGroupNumber(), static_cast<uint16_t>(raw.number));
        unit.SetUnitName(raw.name);
        unit.SetNotes(raw.notes);
        unit.SetType(static_cast<ENUM_UNITTYPE_MAIN>(raw.main), static_cast<uint16_t>(raw.sub));
        group.AddUnit(unit);
    }
    if (!m_network.add(group))
        return refuse(pathOf(m_depth - 1), m_out.network.GetLastError());
    return true;
}

void DocumentReader::endTodEntry(const Values& v)
{
    CTodMessage e(TodStamp {});
    const auto part = [&v](size_t slot) { return static_cast<int32_t>(v.number(slot, 0)); };
    e.SetMessageNumber(static_cast<uint16_t>(v.number(tod::Number, 0)));
    e.SetStart({part(tod::StartDay), part(tod::StartMonth), part(tod::StartHour), part(tod::StartMinute)});
    e.SetEnd({part(tod::EndDay), part(tod::EndMonth), part(tod::EndHour), part(tod::EndMinute)});
    m_out.timeOfDay.Add(e);
}

bool DocumentReader::endMessage(const Values& v)
{
    auto m = std::make_unique<CMessage>();
    m->SetNumber(v.number(msg::Number, 0));
    m->SetAttributes(m_messageAttributes);
    m->SetDataLogCommand(static_cast<uint32_t>(v.number(msg::DataLog, 0)));
    if (m->GetAttributes().GetChained()) {
        m->SetText("");
        m->SetChainList(m_chain);
    } else if (v.present[msg::TextHex]) {
        m->SetText(v.bytes(msg::TextHex));
    } else {
        const std::string& code = v.bytes(msg::Text);
        if (const auto problem = findCodeFormProblem(code))
            return refuse(pathOf(m_depth - 1) + ".text",
                "message " + std::to_string(m->GetNumber()) + ", " + describeTextProblem(*problem));
        m->SetText(parseCodeForm(code));
    }
    const uint16_t number = m->GetNumber();
    CMessage* added = m_out.messages.Add(std::move(m));
    if (added == nullptr)
        return refuse(
            pathOf(m_depth - 1) + ".number", "message " + std::to_string(number) + " appears twice");
    m_messageGiven.dataLog = v.present[msg::DataLog];
    m_order.push_back({added, m_messageGiven});
    return true;
}

void DocumentReader::keepWarnings(std::vector<std::string>& found)
{
    for (auto& warning : found) {
        if (m_warnings.size() < kMaxWarnings)
            m_warnings.push_back(std::move(warning));
        else
            ++m_moreWarnings;
    }
    found.clear();
}

bool DocumentReader::finish(BuiltMessageImages* images)
{
    const ENUM_UNITTYPE_MAIN master = m_out.header.GetMasterMainType();
    std::vector<std::string> found;
    warnAboutKeptDefaults(m_out.defaultAttributes, m_defaultsGiven, master, found);
    keepWarnings(found);
    MessageImageBuilder builder(m_out.header, m_out.network);
    CMessage kept;
    for (size_t i = 0; i < m_order.size(); ++i) {
        const CMessage& given = *m_order[i].message;
        const auto image = builder.buildInPlace(given);
        if (image.size() > projectfile::kMaxImageLength)
            return refuse("messages[" + std::to_string(i) + "]",
                "its message image of " + std::to_string(image.size()) + " bytes is over 255 bytes");
        if (decodeMessageImage(image, kept, master))
            warnAboutKeptMessage(given, m_order[i].given, kept, master, i, found);
        keepWarnings(found);
        if (images != nullptr)
            images->add(given.GetNumber(), image);
    }
    return true;
}

// "line 3, column 15" of a byte offset, counting characters (not bytes) in the line.
struct TextPosition {
    size_t line = 1;
    size_t column = 1;

    void advance(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                ++column;
            }
        }
    }
};

// A file read a buffer at a time for the reader (as RapidJSON's FileReadStream reads it, with
// the test for the buffer's end made once per byte taken). A syntax error is placed by its
// line and column: a file that can be read again is read from its start up to the error, so
// the bytes are not counted while all goes well; a pipe cannot, so there the lines are counted
// as each buffer is passed.
class FileInput {
public:
    using Ch = char;

    FileInput(std::FILE* file, std::vector<char>& buffer)
        : m_file(file)
        , m_buffer(buffer)
        , m_start(std::ftell(file))
    {
        refill();
    }

    Ch Peek() const { return *m_current; }
    // Every byte of the document passes here: inlined into the reader's loops.
    [[gnu::always_inline]] Ch Take()
    {
        const Ch c = *m_current;
        if (++m_current == m_end)
            refill();
        return c;
    }
    size_t Tell() const { return m_count + static_cast<size_t>(m_current - m_buffer.data()); }

    // The reader never writes to its input.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) { }
    void Flush() { }
    size_t PutEnd(Ch*) { return 0; }

    // Passes the blanks between values a buffer at a time rather than a byte at a time: an
    // indented document is half blanks.
    void skipWhitespace()
    {
        for (;;) {
            const char* last = m_buffer.data() + m_read;
#ifdef RAPIDJSON_SSE2
            m_current = const_cast<char*>(rapidjson::SkipWhitespace_SIMD(m_current, last));
#else
            m_current = const_cast<char*>(rapidjson::SkipWhitespace(m_current, last));
#endif
            if (m_current != last || m_eof)
                return;
            refill();
        }
    }

    // The place of an offset at or after the start of the buffer now held (where the reader
    // stopped).
    TextPosition positionOf(size_t offset)
    {
        if (m_start < 0)
            return positionInBuffer(offset);
        TextPosition at;
        if (std::fseek(m_file, m_start, SEEK_SET) != 0)
            return at;
        while (offset > 0) {
            const size_t read = std::fread(m_buffer.data(), 1, std::min(offset, m_buffer.size()), m_file);
            if (read == 0)
                break;
            at.advance(std::string_view(m_buffer.data(), read));
            offset -= read;
        }
        return at;
    }

private:
    TextPosition positionInBuffer(size_t offset) const
    {
        TextPosition at = m_bufferStart;
        const size_t into = offset > m_count ? std::min(offset - m_count, m_read) : 0;
        at.advance(std::string_view(m_buffer.data(), into));
        return at;
    }

    // Reads the next buffer; at the end of the text the reader stays on the zero that follows
    // the last byte, which tells it that the text has ended.
    [[gnu::noinline]] void refill()
    {
        if (m_start < 0)
            m_bufferStart.advance(std::string_view(m_buffer.data(), m_read));
        m_count += m_read;
        const size_t room = m_buffer.size() - 1;
        m_read = m_eof ? 0 : std::fread(m_buffer.data(), 1, room, m_file);
        m_eof = m_read < room;
        m_buffer[m_read] = '\0';
        m_current = m_buffer.data();
        m_end = m_current + m_read + (m_eof ? 1 : 0);
    }

    std::FILE* m_file;
    std::vector<char>& m_buffer;
    long m_start; // where the text starts in a file that can be read again, else -1
    char* m_current = nullptr;
    char* m_end = nullptr;
    size_t m_read = 0;
    size_t m_count = 0;
    bool m_eof = false;
    TextPosition m_bufferStart; // of a pipe
};

// The reader calls SkipWhitespace(stream) unqualified: for this stream it finds this one.
void SkipWhitespace(FileInput& input)
{
    input.skipWhitespace();
}

std::string syntaxError(rapidjson::ParseErrorCode code, const TextPosition& at)
{
    std::string what = rapidjson::GetParseError_En(code);
    if (!what.empty() && what.back() == '.')
        what.pop_back();
    if (!what.empty())
        what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
    return "the text is not a JSON document: line " + std::to_string(at.line) + ", column "
        + std::to_string(at.column) + ": " + what;
}

template<typename Stream, typename Locate>
ProjectJsonResult readDocument(
    Stream& stream, ProjectFileContents& out, BuiltMessageImages* images, Locate locate)
{
    out = ProjectFileContents {};
    DocumentReader handler(out);
    JsonReader reader;
    const rapidjson::ParseResult parsed = reader.Parse<rapidjson::kParseDefaultFlags>(stream, handler);
    ProjectJsonResult result;
    if (!parsed && parsed.Code() != rapidjson::kParseErrorTermination)
        result.error = syntaxError(parsed.Code(), locate(parsed.Offset()));
    else if (!parsed || !handler.finish(images))
        result.error = handler.error();
    else
        result.ok = true;
    return handler.takeWarnings(std::move(result));
}

} // namespace

ProjectJsonResult projectFromJson(std::string_view text, ProjectFileContents& out, BuiltMessageImages* images)
{
    rapidjson::MemoryStream stream(text.data(), text.size());
    return readDocument(stream, out, images, [text](size_t offset) {
        TextPosition at;
        at.advance(text.substr(0, offset));
        return at;
    });
}

ProjectJsonResult projectFromJsonFile(std::FILE* file, ProjectFileContents& out, BuiltMessageImages* images)
{
    std::vector<char> buffer(kInputBufferSize);
    FileInput input(file, buffer);
    ProjectJsonResult result
        = readDocument(input, out, images, [&input](size_t offset) { return input.positionOf(offset); });
    if (std::ferror(file)) {
        result.ok = false;
        result.error = "the file could not be read to its end";
    }
    return result;
}

} // namespace qvr
