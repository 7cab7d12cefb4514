#include "document/ProjectFileReader.h"

#include "base/ByteReader.h"
#include "base/InputFile.h"
#include "document/ProjectFileLayout.h"
#include "document/ProjectFileNetwork.h"
#include "document/ProjectFileProgress.h"
#include "document/ProjectFileTexts.h"
#include "message/MessageImage.h"
#include "panel/Panel.h"
#include "project/TodTable.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace qvr {

using namespace projectfile;

namespace {

// A section is read from the bytes of the whole file, with the reader at its type byte.
struct Input {
    std::span<const uint8_t> file;
    ByteReader& reader;

    bool type(uint8_t expected)
    {
        const auto t = reader.u8();
        return t && *t == expected;
    }
    // The next n bytes as a view into the file, consumed; empty optional when fewer remain.
    std::optional<std::span<const uint8_t>> take(size_t n)
    {
        const size_t at = reader.position();
        if (!reader.skip(n))
            return std::nullopt;
        return file.subspan(at, n);
    }
};

// The version bytes sit 11 bytes before the end of the header; the signature and program name
// before them are not compared.
bool readHeader(Input& in, const ProgramVersion& program, ProjectReadResult& result)
{
    if (!in.type(kHeaderType))
        return false;
    const auto length = in.reader.u8();
    if (!length || *length < kMinHeaderLength)
        return false;
    const auto rest = in.take(*length - 1u);
    if (!rest)
        return false;
    const uint8_t major = (*rest)[*length - kVersionFromEnd];
    const uint8_t minor = (*rest)[*length - kVersionFromEnd + 1];
    if (major > program.major || (major == program.major && minor > program.minor)) {
        result.laterRelease = true;
        return false;
    }
    return true;
}

bool readDescription(Input& in, CProjectHeader& header)
{
    if (!in.type(kDescriptionType))
        return false;
    const auto length = in.reader.u8();
    if (!length || *length < kDescriptionOverhead)
        return false;
    const auto text = in.take(*length - kDescriptionOverhead);
    if (!text || !in.reader.skip(1))
        return false;
    // Files of other origin may carry up to 253 bytes; the notes field holds 240.
    const size_t kept = std::min(text->size(), CProjectHeader::kMaxDescription);
    header.SetDescription(std::string(reinterpret_cast<const char*>(text->data()), kept));
    return true;
}

bool readPanelInfo(Input& in, CProjectHeader& header)
{
    if (!in.type(kPanelInfoType))
        return false;
    const auto info = in.take(kPanelInfoLength);
    if (!info)
        return false;
    const auto& b = *info;
    // Bytes read unsigned: a type of 0x80 or more comes back as the value written.
    header.SetMasterModel(static_cast<ENUM_UNITTYPE_MAIN>(b[kPanelInfoMasterMain]),
        static_cast<uint16_t>(b[kPanelInfoMasterSub]));
    // An option outside the memory list keeps the default.
    header.SetMemoryOption(b[kPanelInfoMemory]);
    const uint16_t address = static_cast<uint16_t>((b[kPanelInfoAddress] << 8) | b[kPanelInfoAddress + 1]);
    header.SetMasterGroup(address >> kAddressGroupShift);
    header.SetMasterUnit(address & kAddressUnitMask);
    return true;
}

bool readSystemAttributes(Input& in, CSystemAttributes& attributes)
{
    if (!in.type(kSystemAttributesType))
        return false;
    const auto length = in.reader.u8();
    if (!length || *length < 1)
        return false;
    const auto block = in.take(*length - 1u);
    // A longer section is read whole and its first 64 bytes taken; a shorter one is no block.
    if (!block || block->size() < SystemAttributesBlock {}.size())
        return false;
    return attributes.Deserialize(block->first(SystemAttributesBlock {}.size()));
}

// The rows are digits '1'..'8'; anything else reads as row 1.
uint16_t rowFromDigit(uint8_t digit)
{
    return digit >= '1' && digit <= '8' ? static_cast<uint16_t>(digit - '0') : 1;
}

// The header bytes are read one by one as the header's own bits announce them; the section's
// length byte is not relied on.
bool readDefaultAttributes(Input& in, CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN master)
{
    attributes.Reset();
    if (!in.type(kDefaultAttributesType) || !in.reader.skip(1))
        return false;
    const auto frame = in.reader.u8();
    const auto upper = in.reader.u8();
    const auto lower = in.reader.u8();
    const auto imageLength = in.reader.u8();
    if (in.reader.failed())
        return false;
    std::vector<uint8_t> image {*imageLength};
    std::vector<uint8_t> header;
    do {
        const auto b = in.reader.u8();
        if (!b)
            return false;
        header.push_back(*b);
    } while (header.size() < announcedHeaderLength(header));
    image.insert(image.end(), header.begin(), header.end());
    // A length byte that does not match leaves the options at their defaults, as an image
    // that does not match its length byte is not taken.
    decodeAttributesHeader(image, attributes, master);
    if (*frame != 0) {
        attributes.SetFrameRowsEnabled(true);
        attributes.SetUpperRow(rowFromDigit(*upper));
        attributes.SetLowerRow(rowFromDigit(*lower));
    }
    attributes.ApplyMasterRules(master);
    return true;
}

bool readTimeOfDay(Input& in, CTodMessageList& list)
{
    const size_t at = in.reader.position();
    if (!in.type(kTimeOfDayType))
        return false;
    const auto length = in.reader.u8();
    if (!length || !in.reader.skip(*length > 0 ? *length - 1u : 0))
        return false;
    return decodeTodTable(in.file.subspan(at, in.reader.position() - at), TodTableForm::ProjectFile, list).ok;
}

// A message whose image does not decode, whose number is out of range or already taken is
// skipped; a record that runs past the end of the file fails the section.
bool readMessages(Input& in, ProjectFileContents& out, IProgressSink* progress)
{
    if (!in.type(kMessageListType) || !in.reader.skip(4))
        return false;
    const auto count = in.reader.u16be();
    if (!count)
        return false;
    startStepProgress(progress, texts::kReadingCaption, *count);
    out.messages.Reserve(*count);
    const ENUM_UNITTYPE_MAIN master = out.header.GetMasterMainType();
    for (size_t i = 0; i < *count; ++i) {
        const auto number = in.reader.u16be();
        const size_t at = in.reader.position();
        const auto length = in.reader.u8();
        if (!number || !length || *length == 0 || !in.reader.skip(*length - 1u))
            return false;
        auto message = std::make_unique<CMessage>();
        if (decodeMessageImage(in.file.subspan(at, *length), *message, master) && message->SetNumber(*number))
            out.messages.Add(std::move(message));
        showStepProgress(progress, texts::kReadingStep, i + 1, *count);
    }
    return true;
}

} // namespace

ProgramVersion ProgramVersion::current()
{
    const CPanel panel;
    return {panel.m_VersionMajor, panel.m_VersionMinor};
}

ProjectFileReader::ProjectFileReader(IProgressSink* progress, ProgramVersion version)
    : m_progress(progress)
    , m_version(version)
{
}

namespace {

ProjectReadResult failed(ProjectFileSection section, const char* text, bool laterRelease = false)
{
    return {false, section, text, laterRelease, {}};
}

// Far beyond the largest project (65,535 messages of 255-byte images and a full network), so a
// file this large is not one and is not read into memory.
constexpr std::size_t kLargestProjectFile = 64u << 20;

// Why a file's bytes do not read as a project: not one at all (with the command that reads a
// project JSON when it looks like one), or damaged in a later section.
std::string whatIsWrongWith(const std::string& bytes, ProjectFileSection section)
{
    if (section != ProjectFileSection::Header)
        return "is damaged or cut short (it reads as a project file up to that part)";
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && bytes[first] == '{')
        return "is not a project file; this looks like a project JSON: use from-json";
    return bytes.empty() ? "is empty, not a project file" : "is not a project file";
}

} // namespace

ProjectReadResult ProjectFileReader::decode(std::span<const uint8_t> file, ProjectFileContents& out)
{
    out = ProjectFileContents {};
    ByteReader reader(file);
    Input in {file, reader};
    ProjectReadResult header;
    if (!readHeader(in, m_version, header))
        return failed(ProjectFileSection::Header, texts::kHeaderFailed, header.laterRelease);
    if (!readDescription(in, out.header))
        return failed(ProjectFileSection::Description, texts::kDescriptionFailed);
    if (!readPanelInfo(in, out.header))
        return failed(ProjectFileSection::PanelInfo, texts::kPanelInfoFailed);
    if (!readSystemAttributes(in, out.systemAttributes))
        return failed(ProjectFileSection::SystemAttributes, texts::kSystemAttributesFailed);
    if (!decodeNetworkSection(reader, out.network))
        return failed(ProjectFileSection::Network, texts::kNetworkFailed);
    if (!readDefaultAttributes(in, out.defaultAttributes, out.header.GetMasterMainType()))
        return failed(ProjectFileSection::DefaultAttributes, texts::kDefaultAttributesFailed);
    if (!readTimeOfDay(in, out.timeOfDay))
        return failed(ProjectFileSection::TimeOfDay, texts::kTimeOfDayFailed);
    if (!readMessages(in, out, m_progress))
        return failed(ProjectFileSection::MessageList, texts::kMessageListFailed);
    return {true, ProjectFileSection::None, {}, false, {}};
}

ProjectReadResult ProjectFileReader::read(const std::filesystem::path& path, ProjectFileContents& out)
{
    std::string problem;
    const auto bytes = readInputFile(path, kLargestProjectFile, problem);
    if (!bytes) {
        ProjectReadResult result = failed(ProjectFileSection::File, texts::kReadingFailed);
        result.detail = fileProblemLine(path, problem);
        return result;
    }
    ProjectReadResult result = decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), out);
    if (!result.ok && !result.laterRelease)
        result.detail = fileProblemLine(path, whatIsWrongWith(*bytes, result.failedSection));
    return result;
}

} // namespace qvr
