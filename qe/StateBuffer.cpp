#include "qe/StateBuffer.h"

#include <cstring>

namespace qe
{

void CStateWriter::Allocate(size_t size)
{
    Free();
    m_Data = new uint8_t[size]();
    m_Capacity = size;
    m_Failed = false;
}

void CStateWriter::Reset()
{
    m_Length = 0;
    m_Failed = false;
}

void CStateWriter::Free()
{
    delete[] m_Data;
    m_Data = nullptr;
    m_Capacity = 0;
}

void CStateWriter::WriteRaw(const void* bytes, size_t count)
{
    if (m_Failed || !m_Data || count > m_Capacity - m_Length || m_Length > m_Capacity)
    {
        m_Failed = true;
        return;
    }
    std::memcpy(m_Data + m_Length, bytes, count);
    m_Length += count;
}

const uint8_t* CStateReader::Take(size_t count)
{
    if (m_Failed || !m_Data || count > m_Size - m_Position)
    {
        m_Failed = true;
        return nullptr;
    }
    const uint8_t* at = m_Data + m_Position;
    m_Position += count;
    return at;
}

int32_t CStateReader::ReadInt()
{
    return int32_t(ReadUInt());
}

uint32_t CStateReader::ReadUInt()
{
    uint32_t value = 0;
    if (const uint8_t* at = Take(4))
        std::memcpy(&value, at, 4);
    return value;
}

float CStateReader::ReadFloat()
{
    float value = 0.0f;
    if (const uint8_t* at = Take(4))
        std::memcpy(&value, at, 4);
    return value;
}

uint64_t CStateReader::ReadInt64()
{
    uint64_t value = 0;
    if (const uint8_t* at = Take(8))
        std::memcpy(&value, at, 8);
    return value;
}

uint8_t CStateReader::ReadByte()
{
    const uint8_t* at = Take(1);
    return at ? *at : 0;
}

const uint8_t* CStateReader::ReadString()
{
    return Take(CStateWriter::kNameBytes);
}

} // namespace qe
