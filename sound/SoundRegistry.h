#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/FixedString.h"

namespace mw::sound
{

// Layout of the "SNDS" image (little-endian): u32 magic, u32 record count,
// then the records of kSoundRecordBytes each. The cache file
// "properties/sounds.bindump" holds exactly this image.
constexpr uint32_t kSoundImageMagic = 0x53444E53; // the bytes "SNDS"
constexpr size_t kSoundImageHeaderBytes = 8;
constexpr size_t kSoundRecordBytes = 352;
// Offsets inside one record.
constexpr size_t kSoundRecordFile = 0;           // fixed string, capacity 120 (128 bytes)
constexpr size_t kSoundRecordId = 128;           // fixed string, capacity 88 (96 bytes)
constexpr size_t kSoundRecordGroup = 224;        // fixed string, capacity 88 (96 bytes)
constexpr size_t kSoundRecordBalance = 320;      // f32
constexpr size_t kSoundRecordVolume = 324;       // f32
constexpr size_t kSoundRecordPriority = 328;     // i32
constexpr size_t kSoundRecordRepeat = 332;       // i32
constexpr size_t kSoundRecordMaxConcurrent = 336; // i32
constexpr size_t kSoundRecordFlags = 340;        // u32, bit 0 load on demand
constexpr size_t kSoundRecordDelay = 344;        // f32, ms
constexpr size_t kSoundRecordSpeed = 348;        // f32
constexpr uint16_t kSoundFileCapacity = 120;
constexpr uint16_t kSoundNameCapacity = 88;
constexpr uint32_t kSoundFlagLoadOnDemand = 1;

// One declaration copied out of the image, with the names' hashes recomputed.
struct SSoundDeclaration
{
    // Sound file path: lower case, "/" separators.
    core::CFixedStringN<kSoundFileCapacity> m_File;
    // The sound type's name.
    core::CFixedString88 m_Id;
    // The volume group the type plays in.
    core::CFixedString88 m_GroupTemplate;
    float m_Balance = 0;
    float m_Volume = 0;
    int32_t m_Priority = 0;
    int32_t m_Repeat = 0;
    int32_t m_MaxConcurrent = 0;
    uint32_t m_Flags = 0;
    // Minimum milliseconds between two starts of the type.
    float m_ConcurrentDelay = 0;
    float m_Speed = 0;
};

// The declared sound types as one "SNDS" image: the cache file taken
// unchanged from the resource file system, or built from the XML source.
// The cache's header is checked against its size before the image is
// accepted; records are checked one by one as they are read.
class CSoundRegistry
{
public:
    CSoundRegistry() = default;
    ~CSoundRegistry();
    CSoundRegistry(const CSoundRegistry&) = delete;
    CSoundRegistry& operator=(const CSoundRegistry&) = delete;

    // Frees, then takes "properties/sounds.bindump"; when that file is missing
    // or its header does not fit its size, builds the image from
    // "properties/sounds.xml". false when neither gives an image.
    bool Load();
    // Builds an owned image from an XML file of the resource file system:
    // false only when the file does not exist. A malformed document keeps the
    // records read before the error (logged).
    bool LoadXml(const char* path);
    // Accepts a cache image of size bytes as it is (not copied, not owned):
    // false, leaving the registry empty, when the header's count does not fit.
    bool TakeImage(const void* data, size_t size);
    // Gives the image back (owned: freed; else to the resource file system).
    void Free();

    const void* GetImage() const { return m_Image; }
    uint32_t GetSize() const { return m_Size; }
    // Records in the image (0 when empty).
    uint32_t GetCount() const;
    // Copies record index out of the image. false (logged on "sound", level 2)
    // when the index is out of range or the record's names are malformed.
    bool GetDeclaration(uint32_t index, SSoundDeclaration& out) const;

    // Whether a cache image's header fits its size: room for the header and
    // for count records. The magic is not required.
    static bool IsImageHeaderValid(const void* data, size_t size);

private:
    // The image, null when empty.
    const uint8_t* m_Image = nullptr;
    uint32_t m_Size = 0;
    // True when the image was built here (m_Built holds it).
    bool m_Owned = false;
    // True when the image is file data to give back to the resource file system.
    bool m_FromFile = false;
    std::vector<uint8_t> m_Built;
};

} // namespace mw::sound
