#pragma once

#include <cstdint>
#include <string>

#include "core/FixedString.h"
#include "core/XmlReader.h"

namespace mw::core
{

// The base of every declared resource: a small record that names a resource
// and says where its data lies, read from one XML element of a declaration
// file before the resource itself is loaded.
class Declaration
{
public:
    // Takes one attribute of the declaration's element.
    virtual void SetAttribute(XmlText name, XmlText value) = 0;
    // Called once all attributes of the element have been read.
    virtual void OnLoaded() = 0;

    // The interned id; the empty name until the element gives one.
    const CFixedString* GetId() const { return m_Id; }
    // Copied from the group the declaration was read in.
    int32_t GetFlags() const { return m_Flags; }
    void SetFlags(int32_t flags) { m_Flags = flags; }

protected:
    Declaration();
    // Declarations are held by value in their groups, never deleted through the base.
    ~Declaration() = default;
    Declaration(const Declaration&) = default;
    Declaration& operator=(const Declaration&) = default;

    const CFixedString* m_Id;
    int32_t m_Flags = 0;
};

// A font: the surface holding its glyphs, the properties file describing
// them, and the colour every text drawn with it is tinted by. The attributes
// of its element (names in any letter case):
//   id     the font's name                       image  the surface's id
//   file   the properties file ("\" becomes "/")  color  decimal 0xAARRGGBB
class FontDeclaration final : public Declaration
{
public:
    // Empty id and image id, no file, opaque white.
    FontDeclaration();
    FontDeclaration(const FontDeclaration&) = default;
    FontDeclaration& operator=(const FontDeclaration&) = default;
    ~FontDeclaration() = default;

    void SetAttribute(XmlText name, XmlText value) override;
    void OnLoaded() override {}

    // The interned id of the surface with the glyphs.
    const CFixedString* GetImage() const { return m_Image; }
    // The properties file, with "/" separators.
    const std::string& GetFile() const { return m_File; }
    // The colour as the bits 0xAARRGGBB. Kept as bits because the colour
    // type belongs to the graphics layer; fonts turn it into their colour.
    uint32_t GetColorArgb() const { return m_ColorArgb; }

private:
    const CFixedString* m_Image;
    std::string m_File;
    // Any decimal from -2147483648 to 4294967295 gives its bit pattern.
    uint32_t m_ColorArgb = 0xFFFFFFFFu;
};

} // namespace mw::core
