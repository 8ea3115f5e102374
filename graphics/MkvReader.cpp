/*
 * Serves mkvparser's reads from a stdio file by adding a base offset to each position, so a loose
 * file and a range within a larger one look alike. Either open method sets the file, offset and
 * length that Read and Length use; a reader opens only once, since just the destructor closes it.
 */
#include "graphics/MkvReader.h"


// Pack files and videos may pass 2 GiB: offsets need a 64-bit long.
static_assert(sizeof(long) >= 8, "std::fseek needs 64-bit offsets here");

namespace mw::graphics
{

MWMkvReader::~MWMkvReader()
{
    if (m_File)
        std::fclose(m_File);
}

int MWMkvReader::Read(long long position, long length, unsigned char* buffer)
{
    if (!m_File || position < 0 || length < 0)
        return -1;
    if (length == 0)
        return 0;
    // Compares by subtraction because position + length could overflow. With m_Length 100,
    // position 90 and length 11, 11 > 10 is refused.
    if (!buffer || position >= m_Length || length > m_Length - position)
        return -1;
    if (std::fseek(m_File, long(m_Offset + position), SEEK_SET) != 0)
        return -1;
    return std::fread(buffer, 1, size_t(length), m_File) == size_t(length) ? 0 : -1;
}

int MWMkvReader::Length(long long* total, long long* available)
{
    if (total)
        *total = m_Length;
    if (available)
        *available = m_Length;
    return m_File ? 0 : -1;
}

int MWMkvReader::OpenFile(const char* path)
{
    if (m_File || !path)
        return -1;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return -1;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0)
    {
        std::fclose(file);
        return -1;
    }
    m_File = file;
    m_Offset = 0;
    m_Length = size;
    return 0;
}

int MWMkvReader::OpenFileRange(std::FILE* file, long long offset, long long length)
{
    if (!file || m_File || offset < 0 || length < 0)
        return -1;
    m_File = file;
    m_Offset = offset;
    m_Length = length;
    return 0;
}

} // namespace mw::graphics
