#pragma once

// Writes "SNDS" sound-declaration caches byte by byte, independently of the
// registry's own compiler, so tests can make caches and compare them with
// what the XML path builds.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/FixedString.h"

namespace mw::test
{

struct SSoundCacheEntry
{
    std::string m_File;
    std::string m_Id;
    std::string m_Group;
    float m_Balance = 0;
    float m_Volume = 0;
    int32_t m_Priority = 0;
    int32_t m_Repeat = 0;
    int32_t m_MaxConcurrent = 0;
    uint32_t m_Flags = 0;
    float m_Delay = 0;
    float m_Speed = 0;

    // A record with names only, every number 0.
    static SSoundCacheEntry Named(std::string file, std::string id, std::string group = "")
    {
        SSoundCacheEntry e;
        e.m_File = std::move(file);
        e.m_Id = std::move(id);
        e.m_Group = std::move(group);
        return e;
    }
};

class CSoundCacheWriter
{
public:
    static void PutU16(std::string& out, uint16_t v)
    {
        out.push_back(char(v & 0xFF));
        out.push_back(char(v >> 8));
    }
    static void PutU32(std::string& out, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(char((v >> (8 * i)) & 0xFF));
    }
    static void PutF32(std::string& out, float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        PutU32(out, bits);
    }
    // A fixed string of 1-byte characters: header, characters, zero padding
    // up to the capacity. withHash stores the true hash, else 0.
    static void PutFixed(std::string& out, const std::string& text, uint16_t capacity, bool withHash)
    {
        PutU16(out, uint16_t(text.size()));
        PutU16(out, capacity);
        PutU16(out, withHash ? core::CFixedString::CalcHash(text.data(), text.size()) : 0);
        PutU16(out, 0);
        std::string chars = text;
        chars.resize(capacity, '\0');
        out += chars;
    }
    // One 352-byte record; only the id carries its hash, as the XML path
    // leaves the other names' hashes uncomputed.
    static std::string Record(const SSoundCacheEntry& e)
    {
        std::string out;
        PutFixed(out, e.m_File, 120, false);
        PutFixed(out, e.m_Id, 88, true);
        PutFixed(out, e.m_Group, 88, false);
        PutF32(out, e.m_Balance);
        PutF32(out, e.m_Volume);
        PutU32(out, uint32_t(e.m_Priority));
        PutU32(out, uint32_t(e.m_Repeat));
        PutU32(out, uint32_t(e.m_MaxConcurrent));
        PutU32(out, e.m_Flags);
        PutF32(out, e.m_Delay);
        PutF32(out, e.m_Speed);
        return out;
    }
    // A whole image: magic, count, records.
    static std::string Image(const std::vector<SSoundCacheEntry>& entries, uint32_t magic = 0x53444E53)
    {
        std::string out;
        PutU32(out, magic);
        PutU32(out, uint32_t(entries.size()));
        for (const SSoundCacheEntry& e : entries)
            out += Record(e);
        return out;
    }
};

} // namespace mw::test
