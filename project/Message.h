#pragma once
// CMessage: one numbered message of the database - its options, its stored text (the byte form
// whose every display line ends with 0xFF), its data-log command and, for a chained message,
// the numbers of the messages it shows in turn. The record also carries working fields that
// are never stored or compared: the line metrics of its text, the preview's step counter and
// the last-error texts of the message-record operations.
// [UI thread]: a message belongs to one list (or is a caller's temporary) and is not shared.
#include "project/LineRecord.h"
#include "project/MessageAttributes.h"

#include <cstdint>
#include <string>
#include <vector>

class CMessage {
public:
    static constexpr uint16_t kMaxNumber = 65534;
    // 65535 is reserved for the time-of-day list ("no message"); only callers that allow it
    // (SetNumber with allowReserved) may use it.
    static constexpr uint16_t kReservedNumber = 65535;
    static constexpr uint16_t kMaxDataLogCommand = 9;
    // The stored text of an empty message: one line end.
    static constexpr char kLineEnd = '\xFF';

    CMessage() = default;
    virtual ~CMessage() = default;
    // Deep copy of the stored fields (number, text, data-log command, chain list, then the
    // attributes); the copy's working fields start empty.
    CMessage(const CMessage& other);
    CMessage& operator=(const CMessage& other);

    // Equal numbers and chained flags, and then: for chained messages equal chain lists and chain
    // repeat options, for other messages equal texts, data-log commands and attributes (as stored).
    bool operator==(const CMessage& other) const;

    // Back to a new message: number 0, text 0xFF, default attributes, no chain, no working data.
    void Reset();

    CMessageAttributes& GetAttributes() { return m_attributes; }
    const CMessageAttributes& GetAttributes() const { return m_attributes; }
    void SetAttributes(const CMessageAttributes& attributes) { m_attributes = attributes; }

    uint16_t GetNumber() const { return m_number; }
    // 0..65534 (0..65535 with allowReserved). Outside: false, the number unchanged, and the
    // last error holds "ERR_MSG_01: ..." formatted with the range. A message held by a
    // CMessageList is renumbered through the list (CMessageList::SetNumberAt).
    bool SetNumber(int64_t number, bool allowReserved = false);
    // The ERR_MSG_01 text for the narrow or the widened range.
    static std::string InvalidNumberText(bool allowReserved);

    const std::string& GetText() const { return m_text; }
    // Stored as given (bytes as Latin-1). A chained message keeps its text empty.
    void SetText(std::string text);

    uint16_t GetDataLogCommand() const { return m_dataLogCommand; }
    // 0 (none) to 9; false and unchanged otherwise.
    bool SetDataLogCommand(uint32_t command);

    const std::vector<uint16_t>& GetChainList() const { return m_chainList; }
    void SetChainList(std::vector<uint16_t> numbers) { m_chainList = std::move(numbers); }

    // Working fields.
    qvr::LineMetrics& GetLineMetrics() { return m_lineMetrics; }
    const qvr::LineMetrics& GetLineMetrics() const { return m_lineMetrics; }
    int32_t GetPreviewStep() const { return m_previewStep; }
    void SetPreviewStep(int32_t step) { m_previewStep = step; }
    // Last failure of a number or capacity rule (ERR_MSG_01 to ERR_MSG_06), for the caller to show.
    const std::string& GetLastError() const { return m_lastError; }
    void SetLastError(std::string text) { m_lastError = std::move(text); }
    // Last failure of a property rule (ERR_MSG_PROP_01 to ERR_MSG_PROP_04).
    const std::string& GetLastPropertyError() const { return m_lastPropertyError; }
    void SetLastPropertyError(std::string text) { m_lastPropertyError = std::move(text); }

private:
    void copyStoredFields(const CMessage& other);

    CMessageAttributes m_attributes;
    qvr::LineMetrics m_lineMetrics;
    uint16_t m_number = 0;
    std::string m_text = std::string(1, kLineEnd);
    uint16_t m_dataLogCommand = 0;
    std::vector<uint16_t> m_chainList;

    int32_t m_previewStep = 0;
    std::string m_lastError;
    std::string m_lastPropertyError;
};
