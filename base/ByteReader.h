#pragma once
// Bounds-checked reading of byte strings in the big-endian layouts of the project file,
// the legacy files and the panel protocol. A read past the end fails (returns false or
// nullopt) and marks the reader failed; nothing ever reads outside the buffer.
// [any thread]: a reader is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qvr {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_bytes.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    // True once any read has failed.
    bool failed() const { return m_failed; }

    std::optional<uint8_t> u8();
    std::optional<uint16_t> u16be();
    std::optional<uint16_t> u16le();
    std::optional<uint32_t> u32be();
    std::optional<int32_t> i32be();
    // n bytes, or nullopt (and nothing consumed) when fewer remain.
    std::optional<std::vector<uint8_t>> bytes(size_t n);
    std::optional<std::string> text(size_t n);
    // Bytes up to (not including) the next zero byte, which is consumed; nullopt when no
    // zero byte follows.
    std::optional<std::string> bytesUntilZero();
    bool skip(size_t n);

private:
    bool need(size_t n);

    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace qvr
