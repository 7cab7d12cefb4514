// The .xlsx reader. A workbook is a zip of XML parts; liborcus supplies the zip reader and the XML
// parser. We read only what a table needs, as every spreadsheet program writes it: the package
// relationships lead to the workbook, the workbook's first sheet and its shared strings; the
// sheet's cells are numbers, shared strings, inline strings or stored formula results. (Reading
// the parts ourselves, rather than through the library's spreadsheet import, also takes inline
// strings and absolute part names, which some writers use.)
#include "interchange/SheetRowCollector.h"

#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvr {

namespace {

struct Attribute {
    std::string name; // without its namespace prefix
    std::string ns;
    std::string value;
};

// Collects the attributes the parser reports before each element starts.
class SaxHandlerBase {
public:
    void doctype(const orcus::sax::doctype_declaration&) { }
    void start_declaration(std::string_view) { }
    void end_declaration(std::string_view) { }
    void attribute(const orcus::sax::parser_attribute& attribute)
    {
        m_attributes.push_back(
            {std::string(attribute.name), std::string(attribute.ns), std::string(attribute.value)});
    }

protected:
    std::optional<std::string> take(std::string_view name, std::string_view ns = {})
    {
        for (const Attribute& attribute : m_attributes) {
            if (attribute.name == name && (ns.empty() || !attribute.ns.empty()))
                return attribute.value;
        }
        return std::nullopt;
    }
    void clearAttributes() { m_attributes.clear(); }

private:
    std::vector<Attribute> m_attributes;
};

// The parser looks at the character after the text when a damaged part ends in the middle of a
// token, so the text must be followed by a zero it may see. The zip reader already ends each part
// with one (counted in the size); a part without it gets one.
template<typename Handler> void parseXml(std::vector<unsigned char>& xml, Handler& handler)
{
    if (xml.empty() || xml.back() != '\0')
        xml.push_back('\0');
    orcus::sax_parser<Handler> parser(reinterpret_cast<const char*>(xml.data()), xml.size() - 1, handler);
    parser.parse();
}

// A relationships part: the target of each relationship, by id and by type.
class Relationships : public SaxHandlerBase {
public:
    void start_element(const orcus::sax::parser_element& element)
    {
        if (element.name == "Relationship")
            m_items.push_back(
                {take("Id").value_or(""), take("Type").value_or(""), take("Target").value_or("")});
        clearAttributes();
    }
    void end_element(const orcus::sax::parser_element&) { }
    void characters(std::string_view, bool) { }

    std::optional<std::string> targetById(std::string_view id) const
    {
        for (const Item& item : m_items) {
            if (item.id == id)
                return item.target;
        }
        return std::nullopt;
    }
    std::optional<std::string> targetByType(std::string_view typeEnd) const
    {
        for (const Item& item : m_items) {
            if (item.type.ends_with(typeEnd))
                return item.target;
        }
        return std::nullopt;
    }

private:
    struct Item {
        std::string id;
        std::string type;
        std::string target;
    };
    std::vector<Item> m_items;
};

// The workbook part: the relationship id and the name of its first sheet.
class WorkbookPart : public SaxHandlerBase {
public:
    void start_element(const orcus::sax::parser_element& element)
    {
        if (element.name == "sheet" && !m_firstSheet) {
            m_firstSheet = take("id", "r");
            m_firstSheetName = take("name").value_or("");
        }
        clearAttributes();
    }
    void end_element(const orcus::sax::parser_element&) { }
    void characters(std::string_view, bool) { }
    const std::optional<std::string>& firstSheet() const { return m_firstSheet; }
    const std::string& firstSheetName() const { return m_firstSheetName; }

private:
    std::optional<std::string> m_firstSheet;
    std::string m_firstSheetName;
};

// The shared strings: each <si> is the text of its <t> elements (phonetic runs left out).
class SharedStrings : public SaxHandlerBase {
public:
    void start_element(const orcus::sax::parser_element& element)
    {
        clearAttributes();
        if (element.name == "si")
            m_current.clear();
        else if (element.name == "t" && m_phonetic == 0)
            m_inText = true;
        else if (element.name == "rPh")
            ++m_phonetic;
    }
    void end_element(const orcus::sax::parser_element& element)
    {
        if (element.name == "si")
            m_strings.push_back(std::move(m_current));
        else if (element.name == "t")
            m_inText = false;
        else if (element.name == "rPh" && m_phonetic > 0)
            --m_phonetic;
    }
    void characters(std::string_view text, bool)
    {
        if (m_inText)
            m_current += text;
    }
    const std::vector<std::string>& strings() const { return m_strings; }

private:
    std::vector<std::string> m_strings;
    std::string m_current;
    bool m_inText = false;
    int m_phonetic = 0;
};

// "B7" as row 6 and column 1; nullopt for anything else.
std::optional<std::pair<size_t, size_t>> cellAddress(std::string_view address)
{
    constexpr size_t kMaxColumn = 16384;
    constexpr size_t kMaxRow = 1048576;
    size_t column = 0;
    size_t row = 0;
    size_t i = 0;
    for (; i < address.size() && std::isalpha(static_cast<unsigned char>(address[i])) && column <= kMaxColumn;
         ++i)
        column = column * 26
            + static_cast<size_t>(std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1);
    for (; i < address.size() && address[i] >= '0' && address[i] <= '9' && row <= kMaxRow; ++i)
        row = row * 10 + static_cast<size_t>(address[i] - '0');
    if (i != address.size() || column < 1 || column > kMaxColumn || row < 1 || row > kMaxRow)
        return std::nullopt;
    return std::pair {row - 1, column - 1};
}

// The cells of a worksheet, passed on to the collector by the table's cell rules.
class SheetPart : public SaxHandlerBase {
public:
    SheetPart(SheetRowCollector& collector, const std::vector<std::string>& strings)
        : m_collector(collector)
        , m_strings(strings)
    {
    }

    void start_element(const orcus::sax::parser_element& element)
    {
        if (element.name == "row") {
            const std::optional<std::string> number = take("r");
            const auto address = number ? cellAddress("A" + *number) : std::nullopt;
            m_row = address ? address->first : m_row + 1;
            m_column = SIZE_MAX; // the next cell without an address is in column A
        } else if (element.name == "c") {
            const std::optional<std::string> reference = take("r");
            const auto address = reference ? cellAddress(*reference) : std::nullopt;
            if (address)
                m_row = address->first;
            m_column = address ? address->second : m_column + 1;
            m_type = take("t").value_or("n");
            m_value.clear();
        } else if (element.name == "v" || (element.name == "t" && m_inInline)) {
            m_inValue = true;
        } else if (element.name == "is") {
            m_inInline = true;
        }
        clearAttributes();
    }
    void end_element(const orcus::sax::parser_element& element)
    {
        if (element.name == "c")
            m_collector.setCell(m_row, m_column, cellText());
        else if (element.name == "v" || element.name == "t")
            m_inValue = false;
        else if (element.name == "is")
            m_inInline = false;
    }
    void characters(std::string_view text, bool)
    {
        if (m_inValue)
            m_value += text;
    }

private:
    std::string cellText() const
    {
        if (m_type == "n") {
            try {
                return m_value.empty() ? std::string() : numberCellText(std::stod(m_value));
            } catch (const std::exception&) {
                return {};
            }
        }
        if (m_type == "s") {
            try {
                const unsigned long index = std::stoul(m_value);
                return index < m_strings.size() ? stringCellText(m_strings[index]) : std::string();
            } catch (const std::exception&) {
                return {};
            }
        }
        if (m_type == "str" || m_type == "inlineStr")
            return stringCellText(m_value);
        return {}; // truth values, errors, dates
    }

    SheetRowCollector& m_collector;
    const std::vector<std::string>& m_strings;
    size_t m_row = SIZE_MAX;
    size_t m_column = SIZE_MAX;
    std::string m_type;
    std::string m_value;
    bool m_inValue = false;
    bool m_inInline = false;
};

// A part name from a relationship target: absolute ("/xl/x.xml") or relative to `base`'s folder.
std::string partName(const std::string& base, std::string target)
{
    if (target.starts_with('/'))
        return target.substr(1);
    const size_t slash = base.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
    while (target.starts_with("../") && !folder.empty()) {
        folder.pop_back();
        const size_t up = folder.rfind('/');
        folder = up == std::string::npos ? std::string() : folder.substr(0, up + 1);
        target.erase(0, 3);
    }
    return folder + target;
}

// The relationships part that belongs to a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
std::string relationshipsOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

std::vector<unsigned char> readPart(const orcus::zip_archive& archive, const std::string& name)
{
    std::vector<unsigned char> bytes;
    if (!archive.read_file_entry(name, bytes))
        throw std::runtime_error("the workbook has no part " + name);
    return bytes;
}

void readWorkbook(orcus::zip_archive& archive, SheetRowCollector& collector, std::string& sheetName)
{
    archive.load();
    std::vector<unsigned char> part = readPart(archive, "_rels/.rels");
    Relationships package;
    parseXml(part, package);
    const std::string workbookPart
        = partName("", package.targetByType("/officeDocument").value_or("xl/workbook.xml"));
    part = readPart(archive, workbookPart);
    WorkbookPart workbook;
    parseXml(part, workbook);
    sheetName = workbook.firstSheetName();
    part = readPart(archive, relationshipsOf(workbookPart));
    Relationships workbookRelations;
    parseXml(part, workbookRelations);
    const std::optional<std::string> sheetTarget
        = workbook.firstSheet() ? workbookRelations.targetById(*workbook.firstSheet()) : std::nullopt;
    if (!sheetTarget)
        throw std::runtime_error("the workbook has no worksheet");
    SharedStrings strings;
    if (const auto stringsTarget = workbookRelations.targetByType("/sharedStrings")) {
        part = readPart(archive, partName(workbookPart, *stringsTarget));
        parseXml(part, strings);
    }
    part = readPart(archive, partName(workbookPart, *sheetTarget));
    SheetPart sheet(collector, strings.strings());
    parseXml(part, sheet);
}

// The zip reader makes room for a part at the size its directory entry claims, before it
// inflates anything: a small damaged or hostile file could claim gigabytes. The directory is
// looked at first, and a part larger than any table needs is refused.
constexpr uint64_t kMaxPartSize = 256ull << 20;

uint32_t littleEndian(std::string_view bytes, size_t at, size_t width)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::optional<std::string> oversizedPart(std::string_view zip)
{
    constexpr size_t kEndRecordSize = 22;
    constexpr size_t kEntrySize = 46;
    if (zip.size() < kEndRecordSize)
        return std::nullopt; // the zip reader gives its own reason
    const size_t searchFrom = zip.size() > kEndRecordSize + 0xFFFF ? zip.size() - kEndRecordSize - 0xFFFF : 0;
    const size_t end = zip.rfind(std::string_view("PK\x05\x06", 4));
    if (end == std::string_view::npos || end < searchFrom || end + kEndRecordSize > zip.size())
        return std::nullopt;
    const size_t count = littleEndian(zip, end + 10, 2);
    size_t at = littleEndian(zip, end + 16, 4);
    for (size_t i = 0; i < count && at + kEntrySize <= zip.size(); ++i) {
        if (littleEndian(zip, at, 4) != 0x02014b50)
            break;
        const uint32_t size = littleEndian(zip, at + 24, 4);
        const size_t nameLength = littleEndian(zip, at + 28, 2);
        if (size > kMaxPartSize) {
            const std::string_view name
                = zip.substr(at + kEntrySize, std::min(nameLength, zip.size() - at - kEntrySize));
            return "the part " + std::string(name) + " claims " + std::to_string(size)
                + " bytes, more than a workbook of a table holds";
        }
        at += kEntrySize + nameLength + littleEndian(zip, at + 30, 2) + littleEndian(zip, at + 32, 2);
    }
    return std::nullopt;
}

template<typename Stream>
WorkbookReadResult readXlsx(Stream& stream, size_t maxColumns, const SheetRowFn& onRow)
{
    WorkbookReadResult result;
    SheetRowCollector collector(maxColumns, onRow);
    try {
        orcus::zip_archive archive(&stream);
        readWorkbook(archive, collector, result.sheetName);
        result.status
            = collector.finish() ? WorkbookReadResult::Status::Ok : WorkbookReadResult::Status::Cancelled;
    } catch (const SheetRowCollector::Stopped&) {
        result.status = WorkbookReadResult::Status::Cancelled;
    } catch (const std::exception& error) {
        // The zip and XML parsers report damaged files by exceptions; they stop here.
        result.status = WorkbookReadResult::Status::Failed;
        result.reason = error.what();
    }
    result.cellCount = collector.cellCount();
    return result;
}

} // namespace

WorkbookReadResult readXlsxFile(const std::filesystem::path& path, size_t maxColumns, const SheetRowFn& onRow)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in)
        bytes << in.rdbuf();
    if (!in) {
        WorkbookReadResult result;
        result.reason = std::strerror(errno);
        return result;
    }
    return readXlsxBytes(bytes.view(), maxColumns, onRow);
}

WorkbookReadResult readXlsxBytes(std::string_view bytes, size_t maxColumns, const SheetRowFn& onRow)
{
    if (const std::optional<std::string> refusal = oversizedPart(bytes)) {
        WorkbookReadResult result;
        result.reason = *refusal;
        return result;
    }
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return readXlsx(stream, maxColumns, onRow);
}

} // namespace qvr
