/*
 * Decodes bytes and bit fields from one shared position. Byte reads align first, while bit fields
 * run on from each other, even across byte boundaries.
 */
#include "platform/flash/SwfReader.h"

namespace mw::platform::flash
{

uint8_t CSwfReader::U8()
{
    Align();
    if (m_Pos >= m_Size)
    {
        m_Failed = true;
        return 0;
    }
    return m_Data[m_Pos++];
}

uint16_t CSwfReader::U16()
{
    // Read in its own statement, because the operands of | have no fixed order of evaluation.
    const uint16_t low = U8();
    return uint16_t(low | (U8() << 8));
}

uint32_t CSwfReader::U32()
{
    const uint32_t low = U16();
    return low | (uint32_t(U16()) << 16);
}

uint32_t CSwfReader::UB(unsigned bits)
{
    if (bits > 32)
        bits = 32;
    uint32_t value = 0;
    for (unsigned i = 0; i < bits; ++i)
    {
        if (m_Pos >= m_Size)
        {
            m_Failed = true;
            return 0;
        }
        const unsigned bit = (m_Data[m_Pos] >> (7 - m_Bit)) & 1u;
        value = (value << 1) | bit;
        if (++m_Bit == 8)
        {
            m_Bit = 0;
            ++m_Pos;
        }
    }
    return value;
}

int32_t CSwfReader::SB(unsigned bits)
{
    if (bits == 0)
        return 0;
    if (bits > 32)
        bits = 32;
    const uint32_t value = UB(bits);
    // Copies the sign bit upwards: 3 bits 101 read as 5, and 5 | ~7 is -3. A 32-bit field needs no
    // extension, and shifting by 32 would be undefined.
    if (bits < 32 && (value & (1u << (bits - 1))))
        return int32_t(value | ~((1u << bits) - 1));
    return int32_t(value);
}

std::string CSwfReader::String()
{
    Align();
    std::string text;
    while (m_Pos < m_Size && m_Data[m_Pos] != 0)
        text.push_back(char(m_Data[m_Pos++]));
    // Without a terminator the text read so far is still returned.
    if (m_Pos >= m_Size)
        m_Failed = true;
    else
        ++m_Pos;
    return text;
}

void CSwfReader::Skip(size_t count)
{
    Align();
    if (count > Remaining())
    {
        m_Failed = true;
        m_Pos = m_Size;
        return;
    }
    m_Pos += count;
}

} // namespace mw::platform::flash
