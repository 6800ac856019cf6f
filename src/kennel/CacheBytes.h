// The bytes of the kennel's cache files: numbers as they lie in memory, texts with their length in
// front, and a checksum over everything, so that a file cut short or changed is never believed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace velmaro {

// FNV-1a, 64 bits.
inline uint64_t fnv1a(const char *data, std::size_t size)
{
    uint64_t hash = 1469598103934665603ULL;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ULL;
    }
    return hash;
}

template <typename Number>
void putNumber(std::string &out, Number value)
{
    char bytes[sizeof(Number)];
    std::memcpy(bytes, &value, sizeof(Number));
    out.append(bytes, sizeof(Number));
}

inline void putText(std::string &out, const std::string &text)
{
    putNumber(out, static_cast<uint32_t>(text.size()));
    out += text;
}

// Reads numbers and texts from bytes up to end; each read says whether there was enough left.
class CacheReader {
public:
    CacheReader(const std::string &bytes, std::size_t end) : m_bytes(bytes), m_end(end) {}
    template <typename Number>
    bool number(Number &value)
    {
        if (m_end - m_at < sizeof(Number))
            return false;
        std::memcpy(&value, m_bytes.data() + m_at, sizeof(Number));
        m_at += sizeof(Number);
        return true;
    }
    bool text(std::string &value)
    {
        uint32_t size = 0;
        if (!number(size) || m_end - m_at < size)
            return false;
        value.assign(m_bytes.data() + m_at, size);
        m_at += size;
        return true;
    }
    void skip(std::size_t size) { m_at += size; }
    bool atEnd() const { return m_at == m_end; }
    std::size_t left() const { return m_end - m_at; }

private:
    const std::string &m_bytes;
    std::size_t m_end;
    std::size_t m_at = 0;
};

} // namespace velmaro
