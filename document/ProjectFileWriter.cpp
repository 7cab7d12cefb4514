/*
 * Encodes a project into the byte layout of a project file and saves it. encode clears the error
 * state, then appends sections to one vector in a fixed order: the header with its save time, the
 * description, panel info, system attributes, network, default attributes, the time-of-day table
 * and the message list. The helpers here and the encoders from other modules all append to that
 * same vector. Only the description and message steps can fail, each through fail(), which records
 * the saving-failed text and a detail. write runs encode, then hands the bytes to
 * writeFileAtomically.
 */
#include "document/ProjectFileWriter.h"

#include "base/AtomicFile.h"
#include "base/ByteWriter.h"
#include "document/ProjectFileLayout.h"
#include "document/ProjectFileNetwork.h"
#include "document/ProjectFileProgress.h"
#include "document/ProjectFileTexts.h"
#include "message/MessageImage.h"
#include "message/MessageImageBuilder.h"
#include "project/TodTable.h"

#include <ctime>

namespace qvr {

using namespace projectfile;

namespace {

void writeHeader(ByteWriter& w, const CProjectHeader& header, const SaveTime& time)
{
    const std::string& signature = header.GetSignature();
    const std::string& program = header.GetProgramName();
    w.u8(kHeaderType);
    // The length byte counts both variable texts plus the fixed part that follows them, so a
    // reader can skip the whole header.
    w.u8(static_cast<uint8_t>(signature.size() + program.size() + kHeaderFixedLength));
    w.text(signature);
    w.text(program);
    w.u8(header.GetVersionMajor());
    w.u8(header.GetVersionMinor());
    w.u8(header.GetVersionRevision());
    w.u8(static_cast<uint8_t>(time.month));
    w.u8(static_cast<uint8_t>(time.day));
    // The year is the only two-byte field of the header and is stored big-endian; the other date
    // and time parts take one byte each.
    w.u16be(static_cast<uint16_t>(time.year));
    w.u8(static_cast<uint8_t>(time.hour));
    w.u8(static_cast<uint8_t>(time.minute));
    w.u8(static_cast<uint8_t>(time.second));
}

void writePanelInfo(ByteWriter& w, const CProjectHeader& header)
{
    w.u8(kPanelInfoType);
    w.u8(kPanelInfoLength);
    w.u8(static_cast<uint8_t>(header.GetMasterMainType()));
    w.u8(static_cast<uint8_t>(header.GetMasterSubType()));
    w.u8(static_cast<uint8_t>(header.GetMemoryOption()));
    // Group and unit share one 16-bit field: the group goes into the high bits by the shift, and
    // the unit is masked to its own bits so it cannot spill into the group.
    w.u16be(static_cast<uint16_t>(
        (header.GetMasterGroup() << kAddressGroupShift) | (header.GetMasterUnit() & kAddressUnitMask)));
    for (size_t i = 0; i < kPanelInfoReserved; ++i)
        w.u8(0);
}

void writeSystemAttributes(ByteWriter& w, const CSystemAttributes& attributes)
{
    w.u8(kSystemAttributesType);
    w.u8(kSystemAttributesLength);
    w.bytes(attributes.Serialize());
}

void writeDefaultAttributes(ByteWriter& w, const CMessageAttributes& attributes, ENUM_UNITTYPE_MAIN master)
{
    const std::vector<uint8_t> header = encodeAttributesHeader(attributes, master);
    const ModelOptions model = modelOptions(attributes, master);
    w.u8(kDefaultAttributesType);
    // The section length covers the encoded header plus the fixed bytes written before it.
    w.u8(static_cast<uint8_t>(header.size() + kDefaultAttributesOverhead));
    w.u8(model.frameRowsEnabled ? 1 : 0);
    // Rows are stored as ASCII digits, so an upper row of 3 is written as the character '3'.
    w.u8(static_cast<uint8_t>('0' + attributes.GetUpperRow()));
    w.u8(static_cast<uint8_t>('0' + attributes.GetLowerRow()));
    w.u8(static_cast<uint8_t>(header.size() + 1));
    w.bytes(header);
}

void putU32At(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    // Writes big-endian over bytes that already exist: 0x01020304 puts 01, 02, 03, 04 at out[at]
    // to out[at+3].
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

} // namespace

SaveTime SaveTime::nowUtc()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm {};
    gmtime_r(&t, &tm);
    // tm_mon counts from 0, so January (0) becomes month 1; tm_year counts from 1900.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

ProjectFileWriter::ProjectFileWriter(IProgressSink* progress)
    : m_progress(progress)
{
}

bool ProjectFileWriter::fail(std::string detail)
{
    // Every failure gets the same user-facing error; only the detail differs. Returning false lets
    // callers write `return fail(...)`.
    m_lastError = texts::kSavingFailed;
    m_detail = std::move(detail);
    return false;
}

bool ProjectFileWriter::writeDescription(const CProjectHeader& header, std::vector<uint8_t>& out)
{
    const std::string& description = header.GetDescription();
    // This check comes before anything is written for the section, so the length byte, which is
    // description size plus overhead, fits in one byte.
    if (description.size() > kMaxDescriptionBytes)
        return fail("The project description is longer than the file can hold.");
    ByteWriter w(out);
    w.u8(kDescriptionType);
    w.u8(static_cast<uint8_t>(description.size() + kDescriptionOverhead));
    w.text(description);
    w.u8(0);
    return true;
}

bool ProjectFileWriter::writeMessages(const ProjectView& project, std::vector<uint8_t>& out)
{
    ByteWriter w(out);
    w.u8(kMessageListType);
    // The position is kept as an offset rather than a pointer because the vector may reallocate
    // while the messages are appended.
    const size_t lengthAt = out.size();
    w.u32be(0); // length and count are known only at the end
    w.u16be(0);
    const size_t total = project.messages.GetCount();
    startStepProgress(m_progress, texts::kWritingCaption, total);
    MessageImageBuilder builder(project.header, project.network);
    uint32_t bodies = 0;
    size_t index = 0;
    for (const CMessage& message : project.messages.Messages()) {
        // A prebuilt image is used only when its slot exists and carries the same message number;
        // any mismatch falls back to building the image from the project's header and network.
        const bool built = m_builtImages != nullptr && index < m_builtImages->size()
            && m_builtImages->number(index) == message.GetNumber();
        const std::span<const uint8_t> image
            = built ? m_builtImages->image(index) : builder.buildInPlace(message);
        // A failure here returns with the list only partly written and the placeholders not
        // patched.
        if (image.size() > kMaxImageLength)
            return fail(
                "Message " + std::to_string(message.GetNumber()) + " is longer than the file can hold.");
        w.u16be(message.GetNumber());
        w.bytes(image);
        bodies += static_cast<uint32_t>(image.size());
        showStepProgress(m_progress, texts::kWritingStep, ++index, total);
    }
    // Both placeholders are patched only after the loop: the length is the fixed part plus all
    // image bytes, and the count is written big-endian by hand, so 300 messages become 0x01, 0x2C.
    putU32At(out, lengthAt, kMessageListFixedLength + bodies);
    out[lengthAt + 4] = static_cast<uint8_t>(index >> 8);
    out[lengthAt + 5] = static_cast<uint8_t>(index);
    return true;
}

bool ProjectFileWriter::encode(const ProjectView& project, std::vector<uint8_t>& out)
{
    m_lastError.clear();
    m_detail.clear();
    out.clear();
    // This only reserves capacity up front: about 1 KB for the fixed sections plus 32 bytes per
    // message, to cut down on reallocation.
    out.reserve(1024 + project.messages.GetCount() * 32);
    ByteWriter w(out);
    // A fixed time from setSaveTime makes the output repeatable; otherwise each encode stamps the
    // current UTC time.
    writeHeader(w, project.header, m_hasFixedTime ? m_fixedTime : SaveTime::nowUtc());
    if (!writeDescription(project.header, out))
        return false;
    writePanelInfo(w, project.header);
    writeSystemAttributes(w, project.systemAttributes);
    encodeNetworkSection(project.network, out);
    writeDefaultAttributes(w, project.defaultAttributes, project.header.GetMasterMainType());
    const std::vector<uint8_t> timeOfDay = encodeTodTable(project.timeOfDay, TodTableForm::ProjectFile);
    w.bytes(timeOfDay);
    return writeMessages(project, out);
}

bool ProjectFileWriter::write(const ProjectView& project, const std::filesystem::path& path)
{
    std::vector<uint8_t> bytes;
    if (!encode(project, bytes))
        return false;
    std::string reason;
    // The error text is set through fail, and the detail is the reason writeFileAtomically gave.
    if (!writeFileAtomically(path, bytes, reason))
        return fail(reason);
    return true;
}

} // namespace qvr
