#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/PackFile.h"

namespace mw::core
{

// Every data file is read whole through the resource file system: first from
// the mounted packs (in the order of their paths), then from loose files on
// disk, and in both places the user's language version
// «!langs/<language>/<path>» before the path itself. So with the one
// standard pack the order is: pack language version, pack file, disk
// language version, disk file.
//
// Paths are narrow (UTF-8), relative to the current folder, with "/"
// separators ("\" is taken as "/"). Pack lookups are exact; a loose file that
// does not exist as written is looked up again ignoring letter case. The
// system only reads; it never writes packs or data files. Main thread only.
class CResourceFileSystem
{
public:
    // The process-wide instance: created on first use (reading the language
    // and mounting "game.pack"), never destroyed.
    static CResourceFileSystem& GetInstance();

    // Reads the user's interface language, logs it ("User preferred
    // language: %s", or "GetCurrentUserPreferredLanguage() returned false";
    // channel "gamepack", level 1) and mounts "game.pack".
    CResourceFileSystem();
    // A file system for a given language (null or empty: not known) with no
    // pack mounted; for tools and tests.
    explicit CResourceFileSystem(const char* language);
    ~CResourceFileSystem();
    CResourceFileSystem(const CResourceFileSystem&) = delete;
    CResourceFileSystem& operator=(const CResourceFileSystem&) = delete;

    // True when the pack is mounted now or was before; false when it cannot
    // be mapped or is invalid ("game.pack is invalid" is logged for a pack
    // that maps but fails its checks).
    bool MountPack(std::string_view path);
    // Why MountPack last refused the pack of that path although a file was
    // there (see CPackFile::GetFault); null when it did not.
    const char* GetPackFault(std::string_view path) const;

    // The file's bytes and their count, or null (size 0) when the file is
    // found nowhere. An existing empty file gives a non-null pointer and size
    // 0. Loose files stay mapped until FreeFile; pack data stays valid while
    // the file system lives, FreeFile or not.
    const uint8_t* LoadFile(std::string_view path, uint32_t& size);
    // Releases what LoadFile returned: nothing for pack data, unmaps a loose
    // file. Null is ignored.
    void FreeFile(const void* data);
    // True exactly when LoadFile would find the file (slots permitting).
    bool FileExists(std::string_view path) const;
    // True when the language is known and a pack or the disk holds
    // «!langs/<language>/<path>».
    bool HasLocalizedFile(std::string_view path) const;
    // For readers that stream: the pack holding the file, opened for binary
    // reading, with the file's offset and size in it (the caller seeks and
    // closes); null when no pack holds it.
    std::FILE* FindInPacks(std::string_view path, uint32_t& offset, uint32_t& size) const;

    // Packs mounted from now on start their prefetch (off by default).
    void SetPrefetch(bool prefetch) { m_Prefetch = prefetch; }
    bool IsLanguageKnown() const { return m_LanguageKnown; }
    // The ISO 639 name, empty when not known.
    const char* GetLanguage() const { return m_Language; }

private:
    void SetLanguage(const char* language);
    // «!langs/<language>/<path>».
    std::string LocalizedPath(std::string_view path) const;
    static bool IsLooseFile(const std::string& path);

    // Mounted packs by path, searched in this order.
    std::map<std::string, std::unique_ptr<CPackFile>> m_Packs;
    // Packs refused by MountPack, by path, with the fault (static text).
    std::map<std::string, const char*, std::less<>> m_Refused;
    // Always zero-terminated; empty when not known.
    char m_Language[64] = {};
    bool m_LanguageKnown = false;
    bool m_Prefetch = false;
};

} // namespace mw::core
