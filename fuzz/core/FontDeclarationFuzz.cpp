// Feeds arbitrary bytes to the declaration registry as "properties/fonts.xml",
// once into the registry itself and once into a named group (twice, so the
// second load adds to the group the first made), and walks every group and
// declaration that came out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/DeclarationRegistry.h"

namespace
{

size_t Walk(const mw::core::CDeclarationGroup& group, int depth)
{
    // Groups nest only as deep as the elements of the bytes.
    if (depth > 100000 || !group.GetName())
        std::abort();
    size_t count = group.GetDeclarations().size();
    // Every font has its interned image id, and its file uses "/" only.
    for (const mw::core::FontDeclaration& font : group.GetDeclarations())
        if (!font.GetImage() || font.GetFile().find('\\') != std::string::npos)
            std::abort();
    for (const mw::core::CDeclarationGroup& child : group.GetGroups())
        count += Walk(child, depth + 1);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly size bytes, so any read past the end is caught.
    const std::vector<char> xml(data, data + size);
    mw::core::CDeclarationRegistry registry;
    registry.LoadXml(xml.data(), xml.size(), nullptr);
    registry.LoadXml(xml.data(), xml.size(), "menu");
    registry.LoadXml(xml.data(), xml.size(), "menu");
    Walk(registry, 0);
    return 0;
}
