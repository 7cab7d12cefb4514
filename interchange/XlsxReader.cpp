// The .xlsx reader. A workbook is a zip of XML parts: ZipReader checks and inflates them, expat
// parses them as they inflate. We read only what a table needs, as every spreadsheet program writes
// it: the package relationships lead to the workbook, the workbook's first sheet and its shared
// strings; the sheet's cells are numbers, shared strings, inline strings or stored formula
// results (inline strings and absolute part names are taken too, which some writers use). The
// sheet is never held whole; the shared strings are kept packed, within the import's bounds.
#include "interchange/ImportLimits.h"
#include "interchange/SheetRowCollector.h"
#include "interchange/XmlStream.h"
#include "interchange/ZipReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvr {

namespace {

// A refusal of the workbook, with its reason.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Appends to a text that may not pass `limit` bytes; the rest is dropped, but one byte more than
// the limit is kept so that the cell's checks find it too long.
void appendBounded(std::string& text, std::string_view more, size_t limit)
{
    if (text.size() <= limit)
        text.append(more.substr(0, limit + 1 - text.size()));
}

// A relationships part: the target of each relationship, by id and by type.
class Relationships : public XmlHandler {
public:
    void startElement(std::string_view name, const std::vector<XmlAttribute>& attributes) override
    {
        if (name == "Relationship" && m_items.size() < kMaxRelationships)
            m_items.push_back({attribute(attributes, "Id"), attribute(attributes, "Type"),
                attribute(attributes, "Target")});
    }
    void endElement(std::string_view) override { }
    void characters(std::string_view) override { }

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
    static constexpr size_t kMaxRelationships = 4096;
    struct Item {
        std::string id;
        std::string type;
        std::string target;
    };
    std::vector<Item> m_items;
};

// The workbook part: the relationship id and the name of its first sheet.
class WorkbookPart : public XmlHandler {
public:
    void startElement(std::string_view name, const std::vector<XmlAttribute>& attributes) override
    {
        if (name == "sheet" && !m_firstSheet) {
            m_firstSheet = attribute(attributes, "id", true);
            m_firstSheetName = attribute(attributes, "name");
        }
    }
    void endElement(std::string_view) override { }
    void characters(std::string_view) override { }
    const std::optional<std::string>& firstSheet() const { return m_firstSheet; }
    const std::string& firstSheetName() const { return m_firstSheetName; }

private:
    std::optional<std::string> m_firstSheet;
    std::string m_firstSheetName;
};

// The shared strings: each <si> is the text of its <t> elements (phonetic runs left out), kept
// packed in one text with their ends; more or longer than a table of a project can use is refused.
class SharedStrings : public XmlHandler {
public:
    void startElement(std::string_view name, const std::vector<XmlAttribute>&) override
    {
        if (name == "si")
            m_start = m_text.size();
        else if (name == "t" && m_phonetic == 0)
            m_inText = true;
        else if (name == "rPh")
            ++m_phonetic;
    }
    void endElement(std::string_view name) override
    {
        if (name == "si") {
            if (m_ends.size() == importlimit::kMaxSharedStrings)
                throw Refused("the workbook holds more than " + std::to_string(importlimit::kMaxSharedStrings)
                    + " shared strings, more than a table of a project can use");
            m_ends.push_back(static_cast<uint32_t>(m_text.size()));
        } else if (name == "t") {
            m_inText = false;
        } else if (name == "rPh" && m_phonetic > 0) {
            --m_phonetic;
        }
    }
    void characters(std::string_view text) override
    {
        if (!m_inText)
            return;
        const size_t current = m_text.size() - m_start;
        if (current > importlimit::kMaxFieldBytes)
            return;
        const size_t kept = std::min(text.size(), importlimit::kMaxFieldBytes + 1 - current);
        if (m_text.size() + kept > importlimit::kMaxSharedStringBytes)
            throw Refused("the workbook's shared strings hold more than "
                + std::to_string(importlimit::kMaxSharedStringBytes >> 20)
                + " MiB of text, more than a table of a project can use");
        m_text.append(text.substr(0, kept));
    }
    size_t size() const { return m_ends.size(); }
    std::string_view at(size_t index) const
    {
        const size_t begin = index == 0 ? 0 : m_ends[index - 1];
        return std::string_view(m_text).substr(begin, m_ends[index] - begin);
    }

private:
    std::string m_text;
    std::vector<uint32_t> m_ends;
    size_t m_start = 0;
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
class SheetPart : public XmlHandler {
public:
    SheetPart(SheetRowCollector& collector, const SharedStrings& strings, const SheetSizeFn& onSize)
        : m_collector(collector)
        , m_strings(strings)
        , m_onSize(onSize)
    {
    }

    void startElement(std::string_view name, const std::vector<XmlAttribute>& attributes) override
    {
        if (name == "dimension" && m_onSize) {
            // "A1:AF120": the sheet's last row.
            const std::string range = attribute(attributes, "ref");
            const auto last = cellAddress(range.substr(range.find(':') + 1));
            if (last)
                m_onSize(last->first + 1);
        } else if (name == "row") {
            const std::string number = attribute(attributes, "r");
            const auto address = !number.empty() ? cellAddress("A" + number) : std::nullopt;
            m_row = address ? address->first : m_row + 1;
            m_column = SIZE_MAX; // the next cell without an address is in column A
        } else if (name == "c") {
            const std::string reference = attribute(attributes, "r");
            const auto address = !reference.empty() ? cellAddress(reference) : std::nullopt;
            if (address)
                m_row = address->first;
            m_column = address ? address->second : m_column + 1;
            m_type = attribute(attributes, "t");
            if (m_type.empty())
                m_type = "n";
            m_value.clear();
        } else if (name == "v" || (name == "t" && m_inInline)) {
            m_inValue = true;
        } else if (name == "is") {
            m_inInline = true;
        }
    }
    void endElement(std::string_view name) override
    {
        if (name == "c")
            m_collector.setCell(m_row, m_column, cellText());
        else if (name == "v" || name == "t")
            m_inValue = false;
        else if (name == "is")
            m_inInline = false;
    }
    void characters(std::string_view text) override
    {
        if (m_inValue)
            appendBounded(m_value, text, importlimit::kMaxFieldBytes);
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
                return index < m_strings.size() ? stringCellText(m_strings.at(index)) : std::string();
            } catch (const std::exception&) {
                return {};
            }
        }
        if (m_type == "str" || m_type == "inlineStr")
            return stringCellText(m_value);
        return {}; // truth values, errors, dates
    }

    SheetRowCollector& m_collector;
    const SharedStrings& m_strings;
    const SheetSizeFn& m_onSize;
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

// Parses a part as it inflates; a damaged part or XML refuses the workbook with its reason.
void parsePart(ZipReader& zip, const std::string& name, XmlHandler& handler)
{
    XmlStream xml(handler, name);
    std::string reason;
    const ZipReader::ReadStatus status = zip.read(
        name, [&xml](std::string_view piece) { return xml.feed(piece); }, reason);
    if (status == ZipReader::ReadStatus::Failed)
        throw Refused(reason);
    if (status == ZipReader::ReadStatus::Stopped || !xml.finish())
        throw Refused(xml.reason());
}

void readWorkbook(
    ZipReader& zip, SheetRowCollector& collector, const SheetSizeFn& onSize, std::string& sheetName)
{
    Relationships package;
    parsePart(zip, "_rels/.rels", package);
    const std::string workbookPart
        = partName("", package.targetByType("/officeDocument").value_or("xl/workbook.xml"));
    WorkbookPart workbook;
    parsePart(zip, workbookPart, workbook);
    sheetName = workbook.firstSheetName();
    Relationships workbookRelations;
    parsePart(zip, relationshipsOf(workbookPart), workbookRelations);
    const std::optional<std::string> sheetTarget
        = workbook.firstSheet() ? workbookRelations.targetById(*workbook.firstSheet()) : std::nullopt;
    if (!sheetTarget)
        throw Refused("the workbook has no worksheet");
    SharedStrings strings;
    if (const auto stringsTarget = workbookRelations.targetByType("/sharedStrings"))
        parsePart(zip, partName(workbookPart, *stringsTarget), strings);
    SheetPart sheet(collector, strings, onSize);
    parsePart(zip, partName(workbookPart, *sheetTarget), sheet);
}

WorkbookReadResult readXlsx(uint64_t size, const ZipReader::ReadAt& readAt, size_t maxColumns,
    const SheetRowFn& onRow, const SheetSizeFn& onSize)
{
    WorkbookReadResult result;
    SheetRowCollector collector(maxColumns, onRow);
    try {
        ZipReader zip;
        std::string reason;
        if (!zip.open(size, readAt, reason))
            throw Refused(reason);
        readWorkbook(zip, collector, onSize, result.sheetName);
        result.status
            = collector.finish() ? WorkbookReadResult::Status::Ok : WorkbookReadResult::Status::Cancelled;
    } catch (const SheetRowCollector::Stopped&) {
        result.status = WorkbookReadResult::Status::Cancelled;
    } catch (const std::bad_alloc&) {
        result.status = WorkbookReadResult::Status::Failed;
        result.reason = "there is not enough memory to read it";
    } catch (const std::exception& error) {
        result.status = WorkbookReadResult::Status::Failed;
        result.reason = error.what();
    }
    if (result.status == WorkbookReadResult::Status::Failed && result.reason.empty())
        result.reason = "the file is damaged";
    result.cellCount = collector.cellCount();
    return result;
}

// Closes the file on every path.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

WorkbookReadResult readXlsxFile(
    const std::filesystem::path& path, size_t maxColumns, const SheetRowFn& onRow, const SheetSizeFn& onSize)
{
    FileDescriptor file {::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info { };
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        WorkbookReadResult result;
        result.reason = std::strerror(errno);
        return result;
    }
    const int fd = file.fd;
    const ZipReader::ReadAt readAt = [fd](uint64_t offset, std::span<uint8_t> into) {
        size_t done = 0;
        while (done < into.size()) {
            const ssize_t got
                = ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += static_cast<size_t>(got);
        }
        return true;
    };
    return readXlsx(static_cast<uint64_t>(info.st_size), readAt, maxColumns, onRow, onSize);
}

WorkbookReadResult readXlsxBytes(
    std::string_view bytes, size_t maxColumns, const SheetRowFn& onRow, const SheetSizeFn& onSize)
{
    const ZipReader::ReadAt readAt = [bytes](uint64_t offset, std::span<uint8_t> into) {
        if (offset > bytes.size() || into.size() > bytes.size() - offset)
            return false;
        std::memcpy(into.data(), bytes.data() + offset, into.size());
        return true;
    };
    return readXlsx(bytes.size(), readAt, maxColumns, onRow, onSize);
}

} // namespace qvr
