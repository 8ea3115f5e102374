#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "anim/CacheImage.h"
#include "anim/ClipTemplate.h"
#include "core/FixedString.h"

namespace mw::misc::anim
{

class ClipsLoader;

// Every clip template of the game in one contiguous read-only "CLP" image
// (records in anim/ClipTemplate.h): the cache file "properties/clips.bindump"
// as the resource file system gives it, or the same image compiled in memory
// from the clip XML descriptions when the cache is missing. Clips find their
// template here by name and read its objects, keypoints, sound points and
// path points in place; everything handed out lives until the next Load.
// The library never writes a cache file. Log channel "anim". Main thread only.
class CClipLibrary
{
public:
    // Bytes one compiled clip may take; a larger clip is left out (logged).
    static constexpr size_t kMaxClipBytes = 262144;

    // The library of the program, created empty on first use.
    static CClipLibrary& GetInstance();
    CClipLibrary();
    ~CClipLibrary();
    CClipLibrary(const CClipLibrary&) = delete;
    CClipLibrary& operator=(const CClipLibrary&) = delete;

    // Releases the image, then takes "properties/clips.bindump" from the
    // resource file system. Without it, compiles "properties/clips.xml", or
    // only when that file cannot be opened every "clips/*.xml" but
    // groups.xml and state.xml; these XML files come from disk only. A cache
    // of another version, or one whose records do not hold together, is
    // reported ("Error", "... has wrong format version or is corrupted ...")
    // and leaves the library empty: then false. True otherwise ("Clips loaded").
    bool Load();

    // The clip template of that name, or null.
    const ClipTemplate* FindClip(const core::CFixedString& name) const;

    // Compiles the clips of one XML file from disk into the clips waiting for
    // the next image ("Loaded clip: '%s'"); a later clip of a name replaces an
    // earlier one. False when the file cannot be mapped ("Can't load clip:
    // '%s'") or the document breaks the reader's limits (what was read before
    // the fault stands).
    bool LoadXmlFile(std::u16string_view path);

    // Whether size bytes hold a sound "CLP" image: the magic, a directory
    // that fits and is sorted, names of capacity 88 with their true hashes,
    // every template within the image and 4-byte aligned, and every object
    // chain with sizes, types, counts and names that hold together. With
    // reason, the first fault found is described there.
    static bool ValidateImage(const uint8_t* image, size_t size, const char** reason = nullptr);

    // Gives the image back; the library is empty afterwards.
    void Clear();

    const uint8_t* GetImage() const { return m_Image.Data(); }
    size_t GetSize() const { return m_Image.Size(); }
    uint32_t GetCount() const;
    // The directory entry at index (sorted by name), or null.
    const ClipDirectoryEntry* GetEntry(uint32_t index) const;

private:
    // LoadXmlFile: -1 when the file cannot be mapped, 0 when it is malformed, 1 when read.
    int CompileXmlFile(std::u16string_view path);
    // Lays the compiled clips out as an image the library owns.
    void BuildImage();

    // The image: the cache file, or the clips compiled from XML.
    CCacheImage m_Image;
    // Clips compiled by LoadXmlFile, waiting for BuildImage.
    std::unique_ptr<ClipsLoader> m_Loader;
};

} // namespace mw::misc::anim
