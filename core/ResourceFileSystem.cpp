/*
 * Answers file requests by walking the mounted packs in map order and then trying loose files on
 * disk. The language is fixed during construction and handed to a pack as it is created, so it has
 * to be set before mounting. A loaded pointer may lie inside a pack's mapping or be a mapping of
 * its own, and FreeFile tells the two apart by asking the packs.
 */
#include "core/ResourceFileSystem.h"

#include <cstring>

#include "core/FileHelpers.h"
#include "core/Log.h"
#include "core/MappedFile.h"
#include "core/TextHelpers.h"
#include "core/UserLanguage.h"
#include "platform/win32/Files.h"

namespace mw::core
{

CResourceFileSystem& CResourceFileSystem::GetInstance()
{
    // The instance is never deleted, so pointers into its packs stay usable while static objects
    // are destroyed at exit.
    static CResourceFileSystem* instance = new CResourceFileSystem;
    return *instance;
}

CResourceFileSystem::CResourceFileSystem()
{
    char language[kLanguageNameSize] = {};
    if (GetCurrentUserPreferredLanguage(language) && language[0])
    {
        SetLanguage(language);
        CLog::GetInstance().Print("gamepack", 1, "User preferred language: %s", m_Language);
    }
    else
        CLog::GetInstance().Print("gamepack", 1, "GetCurrentUserPreferredLanguage() returned false");
    MountPack("game.pack");
}

CResourceFileSystem::CResourceFileSystem(const char* language)
{
    SetLanguage(language);
}

CResourceFileSystem::~CResourceFileSystem() = default;

void CResourceFileSystem::SetLanguage(const char* language)
{
    std::memset(m_Language, 0, sizeof(m_Language));
    m_LanguageKnown = language && language[0];
    // At most 63 bytes are copied into the zeroed buffer, so the last byte stays a terminator; a
    // 70-character name is cut to 63.
    if (m_LanguageKnown)
        std::memcpy(m_Language, language, strnlen(language, sizeof(m_Language) - 1));
}

bool CResourceFileSystem::MountPack(std::string_view path)
{
    const std::string key(path);
    if (m_Packs.count(key))
        return true;
    auto pack = std::make_unique<CPackFile>(key, m_LanguageKnown ? m_Language : nullptr);
    // Any earlier refusal is dropped first: a retry that succeeds leaves no stale fault, and
    // emplace below would not replace an old one.
    m_Refused.erase(key);
    if (!pack->IsValid())
    {
        if (pack->GetFault())
            m_Refused.emplace(key, pack->GetFault());
        return false;
    }
    if (m_Prefetch)
        pack->StartPrefetch();
    m_Packs.emplace(key, std::move(pack));
    return true;
}

const char* CResourceFileSystem::GetPackFault(std::string_view path) const
{
    const auto found = m_Refused.find(path);
    return found == m_Refused.end() ? nullptr : found->second;
}

std::string CResourceFileSystem::LocalizedPath(std::string_view path) const
{
    return std::string("!langs/") + m_Language + "/" + std::string(path);
}

bool CResourceFileSystem::IsLooseFile(const std::string& path)
{
    // Folders have attributes too, hence the directory test; the path counts only if the access
    // check passes as well.
    const DWORD attributes = GetFileAttributesW(AnsiToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           AccessDiskFileA(path, 4) == 0;
}

const uint8_t* CResourceFileSystem::LoadFile(std::string_view path, uint32_t& size)
{
    size = 0;
    for (const auto& [name, pack] : m_Packs)
        if (const uint8_t* data = pack->LoadFile(path, size))
            return data;
    if (m_LanguageKnown)
        if (const uint8_t* data = MapFileA(LocalizedPath(path), size))
            return data;
    return MapFileA(path, size);
}

void CResourceFileSystem::FreeFile(const void* data)
{
    if (!data)
        return;
    // Only a pointer that no mounted pack owns may be unmapped, as pack data belongs to the pack's
    // single mapping.
    for (const auto& [name, pack] : m_Packs)
        if (pack->Owns(data))
            return;
    UnmapFile(data);
}

bool CResourceFileSystem::FileExists(std::string_view path) const
{
    for (const auto& [name, pack] : m_Packs)
        if (pack->Contains(path))
            return true;
    // The same places as in LoadFile are tried, without mapping loose files.
    if (m_LanguageKnown && IsLooseFile(LocalizedPath(path)))
        return true;
    return IsLooseFile(std::string(path));
}

bool CResourceFileSystem::HasLocalizedFile(std::string_view path) const
{
    if (!m_LanguageKnown)
        return false;
    for (const auto& [name, pack] : m_Packs)
        if (pack->HasLocalized(path))
            return true;
    return IsLooseFile(LocalizedPath(path));
}

std::FILE* CResourceFileSystem::FindInPacks(std::string_view path, uint32_t& offset, uint32_t& size) const
{
    offset = 0;
    size = 0;
    for (const auto& [name, pack] : m_Packs)
        if (std::FILE* stream = pack->OpenStream(path, offset, size))
            return stream;
    return nullptr;
}

} // namespace mw::core
