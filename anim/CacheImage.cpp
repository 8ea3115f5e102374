/*
 * Holds one block of record bytes, either from the resource file system or from its own word
 * vector, behind the same pointer and size. Loading drops the old block, checks the magic, settles
 * the storage and then runs the validator on the bytes in their final place; a refused file leaves
 * the image empty. m_FromFile decides how the data is given back, so it must change together with
 * m_Data.
 */
#include "anim/CacheImage.h"

#include <cstring>
#include <string>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"

namespace mw::misc::anim
{

CCacheImage::Result CCacheImage::LoadCache(std::string_view path, uint32_t magic, Validator validate,
                                           const char* channel, int& version)
{
    Clear();
    core::CResourceFileSystem& files = core::CResourceFileSystem::GetInstance();
    uint32_t size = 0;
    const uint8_t* data = files.LoadFile(path, size);
    if (!data)
        return Result::Missing;
    version = size >= 4 ? data[3] : 0;
    if (size < 4 || ReadLe32(data) != magic)
    {
        files.FreeFile(data);
        return Result::Refused;
    }
    if (reinterpret_cast<uintptr_t>(data) % 4 != 0)
    {
        // Records are read in place with 4-byte alignment; a pack may place the file anywhere.
        std::memcpy(Allocate(size), data, size);
        // Freed only after the copy is made. Clear has reset m_FromFile, so Allocate did not free
        // this pointer itself.
        files.FreeFile(data);
    }
    else
    {
        m_Data = data;
        m_Size = size;
        m_FromFile = true;
    }
    const char* reason = nullptr;
    if (validate(m_Data, m_Size, &reason))
        return Result::Taken;
    const std::string name(path);
    core::CLog::GetInstance().Print(channel, 3, "'%s' is refused: %s", name.c_str(),
                                    reason ? reason : "records do not hold together");
    Clear();
    return Result::Refused;
}

uint8_t* CCacheImage::Allocate(size_t size)
{
    if (m_FromFile && m_Data)
        core::CResourceFileSystem::GetInstance().FreeFile(m_Data);
    m_FromFile = false;
    // Whole words keep the bytes 4-byte aligned: size 5 takes 2 words, while m_Size stays 5.
    m_Owned.assign((size + 3) / 4, 0);
    auto* bytes = reinterpret_cast<uint8_t*>(m_Owned.data());
    m_Data = bytes;
    m_Size = size;
    return bytes;
}

void CCacheImage::Clear()
{
    if (m_FromFile && m_Data)
        core::CResourceFileSystem::GetInstance().FreeFile(m_Data);
    m_Data = nullptr;
    m_Size = 0;
    m_FromFile = false;
    m_Owned.clear();
    m_Owned.shrink_to_fit();
}

} // namespace mw::misc::anim
