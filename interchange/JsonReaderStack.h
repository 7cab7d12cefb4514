#pragma once
// The JSON reader's scratch stack, with its first block allocated when the reader is made.
// RapidJSON's own stack starts empty with a null pointer and adds to that null pointer on its first
// push, which is undefined behaviour (the sanitizers stop there). This stack, chosen through the
// reader's stack-allocator type, keeps the reader's interface and never holds a null buffer.
// [any thread]: one stack per reader.
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qvr {

// Selects the stack below; allocates nothing itself.
struct JsonStackAllocator : rapidjson::CrtAllocator { };

using JsonReader = rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, JsonStackAllocator>;

} // namespace qvr

namespace rapidjson::internal {

template<> class Stack<qvr::JsonStackAllocator> {
public:
    Stack(qvr::JsonStackAllocator*, size_t capacity)
        : m_bytes(std::max<size_t>(capacity, 256))
    {
    }

    void Clear() { m_top = 0; }
    void ShrinkToFit() { }
    bool Empty() const { return m_top == 0; }
    size_t GetSize() const { return m_top; }
    size_t GetCapacity() const { return m_bytes.size(); }

    template<typename T> T* Push(size_t count = 1)
    {
        const size_t end = m_top + sizeof(T) * count;
        if (end > m_bytes.size())
            m_bytes.resize(std::max(end, m_bytes.size() * 2));
        T* at = reinterpret_cast<T*>(m_bytes.data() + m_top);
        m_top = end;
        return at;
    }
    template<typename T> T* Pop(size_t count)
    {
        m_top -= sizeof(T) * count;
        return reinterpret_cast<T*>(m_bytes.data() + m_top);
    }
    template<typename T> T* Top() { return reinterpret_cast<T*>(m_bytes.data() + m_top - sizeof(T)); }
    template<typename T> const T* Top() const
    {
        return reinterpret_cast<const T*>(m_bytes.data() + m_top - sizeof(T));
    }
    template<typename T> T* Bottom() { return reinterpret_cast<T*>(m_bytes.data()); }

private:
    std::vector<char> m_bytes;
    size_t m_top = 0;
};

} // namespace rapidjson::internal
