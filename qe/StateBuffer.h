#pragma once

#include <cstddef>
#include <cstdint>

#include "core/FixedString.h"

namespace qe
{

// The buffer every section of a saved game is written into: one capacity,
// allocated from the sizes the sections declare, never grown. Values are
// little-endian: 32-bit integers, truth values and floats, 64-bit guids,
// bytes and 96-byte names (raw fixed strings of capacity 88).
//
// An append that would pass the capacity writes nothing and marks the writer
// failed; the mark stays until Reset or Allocate, so a caller checks Failed()
// once after a whole save and keeps nothing of a failed one.
class CStateWriter
{
public:
    static constexpr size_t kNameBytes = 96;

    CStateWriter() = default;
    ~CStateWriter() { Free(); }
    CStateWriter(const CStateWriter&) = delete;
    CStateWriter& operator=(const CStateWriter&) = delete;

    // Frees any buffer and makes a zeroed one of size bytes; the length stays.
    void Allocate(size_t size);
    // Length 0 and the failure mark cleared; the buffer stays.
    void Reset();
    void Free();

    void WriteInt(int32_t value) { WriteRaw(&value, 4); }
    void WriteUInt(uint32_t value) { WriteRaw(&value, 4); }
    void WriteBool(bool value) { WriteUInt(value ? 1 : 0); }
    void WriteFloat(float value) { WriteRaw(&value, 4); }
    void WriteInt64(uint64_t value) { WriteRaw(&value, 8); }
    void WriteByte(uint8_t value) { WriteRaw(&value, 1); }
    // A name as its 96 raw bytes; the string must have capacity 88. What
    // lies past the terminator (left over from a longer text the string once
    // held) is written as zeros, so the same state saves the same bytes.
    void WriteString(const mw::core::CFixedString88& name);

    const uint8_t* GetData() const { return m_Data; }
    size_t GetCapacity() const { return m_Capacity; }
    size_t GetLength() const { return m_Length; }
    // An append did not fit since the last Reset.
    bool Failed() const { return m_Failed; }

private:
    // The bytes of a value in memory order (the platform is little-endian).
    void WriteRaw(const void* bytes, size_t count);

    // Owned.
    uint8_t* m_Data = nullptr;
    size_t m_Capacity = 0;
    size_t m_Length = 0;
    bool m_Failed = false;
};

// A cursor over saved bytes (not owned). A read past the end returns 0 (or
// null for a name), moves nothing and marks the reader failed for good; the
// load that uses it fails as a whole.
class CStateReader
{
public:
    CStateReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    int32_t ReadInt();
    uint32_t ReadUInt();
    // True when the 32-bit value is not 0.
    bool ReadBool() { return ReadUInt() != 0; }
    float ReadFloat();
    uint64_t ReadInt64();
    uint8_t ReadByte();
    // The 96-byte name in place (no copy), or null past the end.
    const uint8_t* ReadString();
    // The next count bytes in place (no copy), or null past the end.
    const uint8_t* ReadBytes(size_t count) { return Take(count); }

    size_t GetPosition() const { return m_Position; }
    size_t GetSize() const { return m_Size; }
    size_t GetRemaining() const { return m_Size - m_Position; }
    bool Failed() const { return m_Failed; }

private:
    // The next count bytes, or null (marking the failure) when they are not there.
    const uint8_t* Take(size_t count);
    // The next value in memory order (the platform is little-endian), or 0.
    template <typename T>
    T ReadValue();

    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Failed = false;
};

// Reads a 96-byte name record and copies it out once it holds a sound fixed
// string of capacity 88 (length within the capacity, terminated); false for
// a damaged record or one past the end (name untouched).
bool ReadNameRecord(CStateReader& reader, mw::core::CFixedString88& name);

} // namespace qe
