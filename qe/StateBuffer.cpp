/*
 * Packs values into one fixed buffer and reads them back from saved bytes. Nothing stored tells a
 * value's type, so reads must mirror the order of the writes. WriteRaw and Take hold the bounds
 * checks that the other calls go through, and each sets a failure mark that blocks later access.
 */
#include "qe/StateBuffer.h"

#include <algorithm>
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
    // m_Length is left alone, so Reset must also run before a new buffer is filled from its start.
    delete[] m_Data;
    m_Data = nullptr;
    m_Capacity = 0;
}

void CStateWriter::WriteString(const mw::core::CFixedString88& name)
{
    static_assert(sizeof(mw::core::CFixedString88) == kNameBytes, "a name is saved as its whole object");
    uint8_t bytes[kNameBytes];
    std::memcpy(bytes, &name, kNameBytes);
    // Header, text and terminator; the cap of 87 leaves room for the terminator in the 88 bytes.
    const size_t used = mw::core::CFixedString::kHeaderBytes + std::min<size_t>(name.Length(), 87) + 1;
    std::memset(bytes + used, 0, kNameBytes - used);
    WriteRaw(bytes, kNameBytes);
}

void CStateWriter::WriteRaw(const void* bytes, size_t count)
{
    // Subtracting avoids an overflow of length + count. After a smaller Allocate without Reset,
    // say length 100 and capacity 50, the difference wraps to a huge number and the last test
    // refuses the write.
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

template <typename T>
T CStateReader::ReadValue()
{
    T value{};
    if (const uint8_t* at = Take(sizeof(T)))
        std::memcpy(&value, at, sizeof(T));
    return value;
}

int32_t CStateReader::ReadInt()
{
    return ReadValue<int32_t>();
}

uint32_t CStateReader::ReadUInt()
{
    return ReadValue<uint32_t>();
}

float CStateReader::ReadFloat()
{
    return ReadValue<float>();
}

uint64_t CStateReader::ReadInt64()
{
    return ReadValue<uint64_t>();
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

bool ReadNameRecord(CStateReader& reader, mw::core::CFixedString88& name)
{
    const uint8_t* record = reader.ReadString();
    if (!record)
        return false;
    // An aligned copy: the record may start at any byte and is read as 16-bit fields.
    alignas(8) uint8_t copy[CStateWriter::kNameBytes];
    std::memcpy(copy, record, sizeof(copy));
    // A damaged record does not mark the reader failed and its 96 bytes are already passed, so the
    // caller must act on false.
    if (!mw::core::CFixedString::IsValidInImage(copy, sizeof(copy), 1, 88, false))
        return false;
    const mw::core::CFixedString* text = mw::core::CFixedString::FromImage(copy);
    name.AssignN(static_cast<const char*>(text->RawChars()), text->Length());
    return true;
}

} // namespace qe
