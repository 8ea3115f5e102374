#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mw::core
{

class CResourceFileSystem;

// The layout of a string-table image, little-endian:
//   0  4 bytes magic: "S16" + version byte 1 in the compiled file, "S16L" in
//        the UTF-16 file and in an image built from XML
//   4  u32 count of strings
//   8  count entries {i32 id, u32 offset of the text from the image start},
//      sorted by id ascending (signed)
//   then the texts, UTF-16LE, each zero-terminated.
constexpr size_t kStringTableHeaderBytes = 8;
constexpr size_t kStringTableEntryBytes = 8;
constexpr char kStringTableCompiledMagic[4] = {'S', '1', '6', 1};
constexpr char kStringTableUtf16Magic[4] = {'S', '1', '6', 'L'};

// Every text the player reads, looked up by an integer id, so that a
// translation replaces one data file. The table is one packed image used in
// place: the compiled file "properties/strings.bindump", the UTF-16 file
// "properties/strings.xml.bin_utf16le", or an image built once from
// "properties/strings.xml". Texts may refer to table strings with "$" and a
// decimal id (Expand). Log channel "StringTable". Main thread only.
class CStringTable
{
public:
    // Room of the shared buffer the not-found text is formatted into.
    static constexpr size_t kNotFoundCapacity = 255;

    // The program's table, created empty on first use (not loaded by this).
    static CStringTable& GetInstance();
    // An empty table of its own (tests and tools); the program uses GetInstance.
    CStringTable() = default;
    ~CStringTable();
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

    // Loads the image through the program's resource file system (packs and
    // the user's language folder apply). A compiled file is used only when it
    // loads, has its magic and holds together; otherwise "Error" /
    // "strings.bindump is corrupted or contains wrong encoding." is reported
    // and the XML source is read. A compiled file is also passed over when
    // the language folder holds "properties/strings.xml" and no compiled file
    // of its own, so a translation given as XML always wins. Without any
    // source, "Failed to load StringTable data" is logged and every lookup
    // answers the not-found text. A table loaded again drops its old image.
    void Load();
    void Load(CResourceFileSystem& files);
    // Builds an owned image from the bytes of an XML source: the text of
    // every element without child elements that follows an attribute "id"
    // (any letter case). False when the bytes are not XML at all; a document
    // damaged part-way keeps the strings read before the damage (and logs it).
    bool BuildFromXml(const char* data, size_t size);
    // Uses a copy of image bytes (either magic) when they hold together; the
    // table is left empty otherwise.
    bool TakeImage(const uint8_t* data, size_t size);

    // The text of the id, valid for the run; on a miss, or without image,
    // "! string %i is not found !" in the shared buffer, which the next miss
    // overwrites.
    const char16_t* GetString(int32_t id) const;
    // The source with every "$<digits>" replaced by that string; "$$" gives
    // "$", a "$" without digits refers to id 0, and digit runs beyond the
    // 32-bit range saturate (and so find nothing).
    std::u16string Expand(std::u16string_view source) const;
    // The narrow text converted from the ANSI code page, then Expand.
    std::u16string ExpandNarrow(std::string_view source) const;

    // Whether the bytes hold a sound image: header, entries and sorted ids
    // within the size, every offset even, past the entries and leading to a
    // terminated text. The magic is the caller's concern.
    static bool ValidateImage(const uint8_t* data, size_t size);

    bool IsLoaded() const { return m_Image != nullptr; }
    const uint8_t* GetImage() const { return m_Image; }
    uint32_t GetImageSize() const { return m_ImageSize; }
    // True when the image was built (or copied) into the table's own memory.
    bool IsOwned() const { return m_Owned; }
    uint32_t GetCount() const;

private:
    // Tries one compiled file; true when it became the image.
    enum class CompiledResult
    {
        Missing,
        Used,
        Refused,
    };
    CompiledResult TryCompiled(CResourceFileSystem& files, std::string_view path, const char magic[4]);
    void LoadXmlSource(CResourceFileSystem& files);
    // Takes a validated image: in place when it is 4-byte aligned, else as a copy.
    void UseImage(CResourceFileSystem& files, const uint8_t* data, uint32_t size);
    void CopyImage(const uint8_t* data, uint32_t size);
    void Drop();

    // The image (null until loaded) and its size in bytes.
    const uint8_t* m_Image = nullptr;
    uint32_t m_ImageSize = 0;
    // True when the image is m_OwnedImage; false when it is a file kept
    // loaded in the resource file system for the rest of the run.
    bool m_Owned = false;
    std::unique_ptr<uint8_t[]> m_OwnedImage;
    // The file system that holds a not-owned image.
    CResourceFileSystem* m_Files = nullptr;
};

} // namespace mw::core
