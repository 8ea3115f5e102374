#pragma once

// Reads the little-endian bytes and the most-significant-first bit fields of
// a movie file. Every read is bounded by the buffer: reading past its end
// yields zeros and marks the reader failed, so parsers check Failed() once
// after a record instead of before every field.

#include <cstddef>
#include <cstdint>
#include <string>

namespace mw::platform::flash
{

class CSwfReader
{
public:
    CSwfReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    // Unsigned and signed bit fields of up to 32 bits.
    uint32_t UB(unsigned bits);
    int32_t SB(unsigned bits);
    // A signed 16.16 fixed-point bit field.
    double FB(unsigned bits) { return SB(bits) / 65536.0; }
    // Drops the rest of a partly read byte.
    void Align()
    {
        if (m_Bit)
        {
            m_Bit = 0;
            ++m_Pos;
        }
    }
    // A zero-terminated string (the terminator is consumed).
    std::string String();
    // Skips count bytes (byte aligned).
    void Skip(size_t count);

    size_t Position() const { return m_Pos; }
    size_t Remaining() const { return m_Pos < m_Size ? m_Size - m_Pos : 0; }
    const uint8_t* Here() const { return m_Data + m_Pos; }
    bool Failed() const { return m_Failed; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
    // Bits of the byte at m_Pos already consumed (0..7).
    unsigned m_Bit = 0;
    bool m_Failed = false;
};

} // namespace mw::platform::flash
