/*
 * Reads resource declarations from XML into a tree of groups. Load fetches the file's bytes and
 * passes them to LoadXml, which picks the target group and runs the parser; the DeclarationParse
 * callbacks fill the tree as elements arrive. Each open element's stack entry holds its kind and
 * pointers, so a child finds its group one level up. For each element OnStart must come first,
 * then its attributes, then OnStartTagEnd, because the later callbacks rely on what OnStart
 * stored.
 */
#include "core/DeclarationRegistry.h"

#include <cstring>
#include <set>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/XmlNames.h"

namespace mw::core
{

// What an open element stands for, kept in its stack entry's user words.
enum ElementKind : uintptr_t
{
    StandsForNothing = 0,
    StandsForGroup = 1,
    StandsForDeclaration = 2,
};

// The state of one LoadXml scan.
struct DeclarationParse
{
    CDeclarationGroup* Target;
    // Ids read in this call.
    std::set<const CFixedString*> Ids;

    // The kind must be tested before the cast, because the same word holds a font pointer when the
    // element is a declaration.
    static CDeclarationGroup* GroupOf(const XmlStackEntry& entry)
    {
        return entry.m_User0 == StandsForGroup ? reinterpret_cast<CDeclarationGroup*>(entry.m_User1) : nullptr;
    }

    static void OnStart(void* user, XmlStackEntry* stack, int depth)
    {
        auto& parse = *static_cast<DeclarationParse*>(user);
        XmlStackEntry& entry = stack[depth];
        // Cleared first, so each early return below leaves an element that stands for nothing and
        // whose children are ignored in turn.
        entry.m_User0 = StandsForNothing;
        entry.m_User1 = 0;
        entry.m_User2 = 0;
        if (depth == 0)
        {
            entry.m_User0 = StandsForGroup;
            entry.m_User1 = reinterpret_cast<uintptr_t>(parse.Target);
            return;
        }
        // Groups and fonts count only directly inside an element that stands
        // for a group; inside anything else they are ignored like the rest.
        CDeclarationGroup* parent = GroupOf(stack[depth - 1]);
        if (!parent)
            return;
        const XmlText name{entry.m_Name, entry.m_NameLength};
        if (XmlNameIs(name, "group"))
        {
            // Open elements keep raw pointers to their groups. The list keeps those valid while
            // siblings are appended; a vector could move the groups.
            parent->m_Groups.emplace_back();
            entry.m_User0 = StandsForGroup;
            entry.m_User1 = reinterpret_cast<uintptr_t>(&parent->m_Groups.back());
        }
        else if (XmlNameIs(name, "font"))
        {
            parent->m_Declarations.emplace_back();
            // Copied once, here. The parent's own attributes have been read by now, so its flags
            // are settled.
            parent->m_Declarations.back().SetFlags(parent->m_Flags);
            entry.m_User0 = StandsForDeclaration;
            // Points into a vector, so it holds only until the next font joins this group. That is
            // enough: it is used just for this start tag, which ends before another element can
            // start.
            entry.m_User1 = reinterpret_cast<uintptr_t>(&parent->m_Declarations.back());
            entry.m_User2 = reinterpret_cast<uintptr_t>(parent);
        }
    }

    static void OnAttribute(void*, XmlStackEntry* stack, int depth, XmlText name, XmlText value, bool)
    {
        XmlStackEntry& entry = stack[depth];
        if (CDeclarationGroup* group = GroupOf(entry))
        {
            if (XmlNameIs(name, "id"))
                group->m_Name = InternXmlName(value);
            else if (XmlNameIs(name, "flags"))
                group->m_Flags = 0;
        }
        else if (entry.m_User0 == StandsForDeclaration)
        {
            reinterpret_cast<FontDeclaration*>(entry.m_User1)->SetAttribute(name, value);
        }
    }

    static void OnStartTagEnd(void* user, XmlStackEntry* stack, int depth)
    {
        XmlStackEntry& entry = stack[depth];
        if (entry.m_User0 != StandsForDeclaration)
            return;
        auto& parse = *static_cast<DeclarationParse*>(user);
        auto* declaration = reinterpret_cast<FontDeclaration*>(entry.m_User1);
        declaration->OnLoaded();
        // Interned ids make the pointer a sufficient key. The set starts empty in each load, so an
        // id repeated in a later load is kept. Fonts without an id share the empty name, so a
        // second one in the same load counts as a repeat.
        if (parse.Ids.insert(declaration->GetId()).second)
            return;
        CLog::GetInstance().Print("resdecl", 2, "Resource declaration \"%s\" already loaded.",
                                  static_cast<const char*>(declaration->GetId()->RawChars()));
        // The repeat is still the last entry, as nothing has been appended since its OnStart. It
        // goes after the warning, which reads the id through it.
        reinterpret_cast<CDeclarationGroup*>(entry.m_User2)->m_Declarations.pop_back();
        // The font pointer in this entry is dead now, so the kind must no longer lead to it.
        entry.m_User0 = StandsForNothing;
    }
};

CDeclarationGroup::CDeclarationGroup() : m_Name(EmptyInternedName()) {}

// Compares pointers, not text: a name that was not interned finds nothing. Looks at direct
// children only.
const CDeclarationGroup* CDeclarationGroup::FindGroup(const CFixedString* name) const
{
    for (const CDeclarationGroup& group : m_Groups)
        if (group.m_Name == name)
            return &group;
    return nullptr;
}

void CDeclarationRegistry::Load(const char* path, const char* groupName)
{
    Load(CResourceFileSystem::GetInstance(), path, groupName);
}

void CDeclarationRegistry::Load(CResourceFileSystem& files, const char* path, const char* groupName)
{
    if (!path)
        return;
    uint32_t size = 0;
    const uint8_t* data = files.LoadFile(path, size);
    if (!data)
        return;
    if (!LoadXml(reinterpret_cast<const char*>(data), size, groupName))
        CLog::GetInstance().Print("resdecl", 2,
                                  "%s is not well-formed; the declarations read before the error are kept", path);
    // Reached after a failed parse as well, so the bytes are released either way.
    files.FreeFile(data);
}

bool CDeclarationRegistry::LoadXml(const char* data, size_t size, const char* groupName)
{
    const bool named = groupName && groupName[0];
    const CFixedString* name = named ? InternXmlName({groupName, static_cast<uint32_t>(std::strlen(groupName))})
                                     : nullptr;
    CDeclarationGroup* target = this;
    if (named)
    {
        // Null marks "not found" for the test after the loop. Only direct children of the registry
        // are searched.
        target = nullptr;
        for (CDeclarationGroup& group : m_Groups)
        {
            if (group.m_Name == name)
            {
                target = &group;
                break;
            }
        }
        // Appended before parsing, so the group stays even when the document turns out to be
        // damaged.
        if (!target)
            target = &m_Groups.emplace_back();
    }
    DeclarationParse parse{target, {}};
    const bool parsed = ParseXml(data, size, &parse, DeclarationParse::OnStart, DeclarationParse::OnAttribute,
                                 DeclarationParse::OnStartTagEnd, nullptr, nullptr);
    // Names a new group, and also undoes an "id" on the outermost element, which would have
    // renamed the target during the parse.
    if (named)
        target->m_Name = name;
    return parsed;
}

} // namespace mw::core
