#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mw::graphics
{

// The largest image the compiler makes.
constexpr size_t kMaxDeclarationImageBytes = 16u << 20;
// Parts of one `image` element that are kept; more are dropped with a logged line.
constexpr size_t kMaxSurfaceParts = 512;

// Compiles the XML surface declarations into a "TEX" image (the layout of
// core/ResourceRegistry.h): `surface` elements inside `surfaces` declare the
// image files, `group` elements (any depth) hold `image` elements, each a
// named surface with optional `part` rectangles. Sizes of images declared
// without parts are read from their files. Declarations outside the limits
// (an `image` naming no declared file, more than 32 frames, map entries or
// delays, more than 512 parts) are cut or dropped with a line on "texman";
// false when the XML does not parse or the image would pass 16 MiB.
bool CompileSurfaceDeclarations(const char* xml, size_t size, std::vector<uint8_t>& image);

} // namespace mw::graphics
