#pragma once

#include <cstdio>

#include "mkvparser/mkvparser.h"

namespace mw::graphics
{

// The byte source mkvparser reads a WebM file through: a loose file, or the
// byte range of a video inside a pack file. Reads never leave the range, so a
// video in a pack cannot read its neighbour's bytes.
class MWMkvReader : public mkvparser::IMkvReader
{
public:
    MWMkvReader() = default;
    // Closes the file.
    ~MWMkvReader() override;
    MWMkvReader(const MWMkvReader&) = delete;
    MWMkvReader& operator=(const MWMkvReader&) = delete;

    // 0 when all of [position, position + length) was read into buffer; -1
    // for a negative position or length, a range that does not lie inside the
    // file, or a short read. A length of 0 reads nothing and succeeds.
    int Read(long long position, long length, unsigned char* buffer) override;
    // Both outputs get the total length; -1 when no file is open.
    int Length(long long* total, long long* available) override;

    // Opens the file for reading and measures it (offset 0); -1 when it
    // cannot be opened or measured, or a file is already open.
    int OpenFile(const char* path);
    // Takes over an open file and reads [offset, offset + length) of it; -1
    // when the file is null, the range is negative, or a file is already
    // open (the given file then stays the caller's).
    int OpenFileRange(std::FILE* file, long long offset, long long length);

    bool IsOpen() const { return m_File != nullptr; }

private:
    // Bytes the reader may read.
    long long m_Length = 0;
    // Owned; null while closed.
    std::FILE* m_File = nullptr;
    // Where the video starts in the file.
    long long m_Offset = 0;
};

} // namespace mw::graphics
