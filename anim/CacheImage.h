#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mw::misc::anim
{

// The read-only image a library reads its records from in place: a cache
// file as the resource file system gives it (handed back with FreeFile), or
// bytes the holder owns (compiled from XML, or a cache copied because its
// bytes were not 4-byte aligned). Main thread only.
class CCacheImage
{
public:
    // Checks a whole image; on a fault it may describe it in reason.
    using Validator = bool (*)(const uint8_t* image, size_t size, const char** reason);

    enum class Result
    {
        // No such file anywhere.
        Missing,
        // The file passed the checks and is the image now.
        Taken,
        // The file exists but has another magic or fails the checks; the image stays empty.
        Refused,
    };

    CCacheImage() = default;
    ~CCacheImage() { Clear(); }
    CCacheImage(const CCacheImage&) = delete;
    CCacheImage& operator=(const CCacheImage&) = delete;

    // Gives the old image back, then loads the cache file through the
    // resource file system. A file whose first 32 bits are not the magic,
    // or that fails the validator, is refused: the reason of a failed check
    // is logged on the channel at level 3. version is set to the file's top
    // magic byte (0 for a file shorter than 4 bytes).
    Result LoadCache(std::string_view path, uint32_t magic, Validator validate, const char* channel, int& version);
    // Gives the old image back and makes a zeroed owned image of size bytes.
    uint8_t* Allocate(size_t size);
    void Clear();

    const uint8_t* Data() const { return m_Data; }
    size_t Size() const { return m_Size; }

private:
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    // Owned bytes, 4-byte aligned; empty when m_Data is file data.
    std::vector<uint32_t> m_Owned;
    // True when m_Data is resource-file-system data.
    bool m_FromFile = false;
};

// The little-endian 32-bit word at p.
inline uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace mw::misc::anim
