#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "core/Declaration.h"

namespace mw::core
{

class CResourceFileSystem;

// A named group of declarations with its child groups, both in document
// order and held by value.
class CDeclarationGroup
{
public:
    // The empty name, flags 0, no children.
    CDeclarationGroup();

    // Interned.
    const CFixedString* GetName() const { return m_Name; }
    int32_t GetFlags() const { return m_Flags; }
    const std::list<CDeclarationGroup>& GetGroups() const { return m_Groups; }
    const std::vector<FontDeclaration>& GetDeclarations() const { return m_Declarations; }
    // The first child group of that interned name, or null.
    const CDeclarationGroup* FindGroup(const CFixedString* name) const;

private:
    friend class CDeclarationRegistry;
    friend struct DeclarationParse;

    const CFixedString* m_Name;
    int32_t m_Flags = 0;
    std::list<CDeclarationGroup> m_Groups;
    std::vector<FontDeclaration> m_Declarations;
};

// The declaration registry: the root group (empty name) of everything read
// from declaration files such as "properties/fonts.xml". In such a file the
// outermost element (any name) stands for the group being loaded into;
// "group" elements nest groups and "font" elements declare fonts of the
// innermost group (element names in any letter case). An "id" or "flags" on
// a group element names the group or sets its flags to 0. Every other
// element is ignored with all it contains. An id given twice in one load
// keeps the first declaration: the repeat is dropped with the warning
// "Resource declaration \"%s\" already loaded." (channel "resdecl", level 2).
// Main thread only.
class CDeclarationRegistry : public CDeclarationGroup
{
public:
    CDeclarationRegistry() = default;

    // Loads the file through the program's resource file system; a missing
    // file declares nothing and reports nothing, a damaged one keeps what
    // was read before the damage and logs the path (channel "resdecl",
    // level 2).
    void Load(const char* path, const char* groupName);
    void Load(CResourceFileSystem& files, const char* path, const char* groupName);
    // Reads declarations from XML bytes: into the registry itself without a
    // group name (null or empty), else into its first child group of that
    // name, made (and appended) when there is none. False when the bytes
    // are not a well-formed document (what was read before stays declared).
    bool LoadXml(const char* data, size_t size, const char* groupName);
};

} // namespace mw::core
