#pragma once

// The compressed and image payloads inside a movie file: zlib streams and
// the lossless and JPEG bitmaps. Each output size is fixed before decoding
// and never exceeded.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/flash/SwfMovie.h"

namespace mw::platform::flash
{

// Inflates a zlib stream into at most limit bytes; with exact, false unless
// the stream holds exactly limit bytes, otherwise false only for a corrupt
// or truncated stream.
bool InflateBounded(const uint8_t* data, size_t size, size_t limit, bool exact, std::vector<uint8_t>* out);

// The body of a lossless bitmap tag after its character id; alpha for the
// second kind (colour table in RGBA, 32-bit pixels with premultiplied alpha).
bool DecodeLosslessBitmap(const uint8_t* body, size_t size, bool alpha, SwfBitmap* out);

// A complete JPEG stream (a leading end-and-start marker pair that old
// writers put in front is accepted). With tables, the shared encoding
// tables of the movie are merged in front.
bool DecodeJpegBitmap(const uint8_t* data, size_t size, const std::vector<uint8_t>* tables, SwfBitmap* out);

// Applies a zlib-compressed alpha plane of width x height bytes to a
// decoded JPEG whose colours are premultiplied by it.
bool ApplyJpegAlpha(const uint8_t* data, size_t size, SwfBitmap* bitmap);

} // namespace mw::platform::flash
