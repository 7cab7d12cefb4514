#pragma once
// Appends values in the big-endian layouts of the project file, the legacy files and the
// panel protocol to a byte vector it does not own.
// [any thread]: a writer is used by one thread at a time.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qvr {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out)
        : m_out(out)
    {
    }

    void u8(uint8_t v) { m_out.push_back(v); }
    void u16be(uint16_t v)
    {
        m_out.push_back(static_cast<uint8_t>(v >> 8));
        m_out.push_back(static_cast<uint8_t>(v));
    }
    void u16le(uint16_t v)
    {
        m_out.push_back(static_cast<uint8_t>(v));
        m_out.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32be(uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_out.push_back(static_cast<uint8_t>(v >> shift));
    }
    void i32be(int32_t v) { u32be(static_cast<uint32_t>(v)); }
    void bytes(std::span<const uint8_t> b) { m_out.insert(m_out.end(), b.begin(), b.end()); }
    void text(std::string_view s) { m_out.insert(m_out.end(), s.begin(), s.end()); }
    size_t size() const { return m_out.size(); }

private:
    std::vector<uint8_t>& m_out;
};

} // namespace qvr
