/*
 * Turns XML documents into a tree of settings nodes. The loaders obtain the bytes, from the
 * resource file system or straight from disk, and hand them to LoadXmlFromMemory, which runs the
 * parser with two callbacks. The start callback creates a node and links it to its parent, and the
 * attribute callback then adds values to that node. What they share is kept in the user words of
 * the parser's element stack.
 */
#include "core/Settings.h"

#include <memory>
#include <new>
#include <string_view>

#include "core/FileHelpers.h"
#include "core/InternName.h"
#include "core/Log.h"
#include "core/MappedFile.h"
#include "core/ResourceFileSystem.h"
#include "core/XmlReader.h"

namespace mw::core
{

namespace
{

// Only the text is lowered, and only A to Z, so the word must be given in lower case:
// "Named_Object" matches "named_object".
bool EqualsNoCase(const char* text, size_t length, std::string_view word)
{
    if (length != word.size())
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// The element stack's user words while loading: user 0 the element's node
// (0 for a named_object), user 1 a named_object's interned "name" (0 until read).
CSettingsGroup* NodeOf(const XmlStackEntry& entry)
{
    return reinterpret_cast<CSettingsGroup*>(entry.m_User0);
}

bool IsNamedObject(const XmlStackEntry& entry)
{
    return EqualsNoCase(entry.m_Name, entry.m_NameLength, "named_object");
}

void OnStartElement(void* user, XmlStackEntry* stack, int depth)
{
    auto* target = static_cast<CSettings*>(user);
    XmlStackEntry& entry = stack[depth];
    // Zero means "no node" to NodeOf and "no name yet" to OnAttribute, so the words are cleared
    // before either can look at them.
    entry.m_User0 = 0;
    entry.m_User1 = 0;
    entry.m_User2 = 0;
    if (IsNamedObject(entry))
    {
        if (depth == 0 || IsNamedObject(stack[depth - 1]))
            CLog::GetInstance().Print("core", 2,
                                      "CSettings::LoadXml: named_object at depth %d is not inside a plain element; "
                                      "its children join the nearest enclosing one",
                                      depth);
        return;
    }
    CFixedString88 name;
    name.AssignN(entry.m_Name, entry.m_NameLength);
    auto node = std::make_shared<CSettingsGroup>(name);

    // The parent is the nearest enclosing element with a node (the document
    // itself at the outermost level); the registered name is that of a
    // named_object directly around this element.
    CSettingsGroup* parent = target;
    // For <a><named_object name="x"><b/> the element b has depth 2; stack[1] holds no node, so the
    // walk goes on to stack[0] and b becomes a child of a, registered as "x".
    for (int up = depth - 1; up >= 0; --up)
    {
        if (CSettingsGroup* enclosing = NodeOf(stack[up]))
        {
            parent = enclosing;
            break;
        }
    }
    // The named_object's attributes must have been reported before its child elements start.
    // Without a "name" this stays null and the child is added unregistered.
    const CFixedString* registered = nullptr;
    if (depth > 0 && IsNamedObject(stack[depth - 1]))
        registered = reinterpret_cast<const CFixedString*>(stack[depth - 1].m_User1);
    if (registered)
        parent->AddChild(node, *registered);
    else
        parent->AddChild(node, CFixedString88());
    // The stack holds a plain pointer; the node outlives this function because AddChild stored a
    // shared pointer to it in the parent.
    entry.m_User0 = reinterpret_cast<uintptr_t>(node.get());
}

void OnAttribute(void*, XmlStackEntry* stack, int depth, XmlText name, XmlText value, bool)
{
    XmlStackEntry& entry = stack[depth];
    if (CSettingsGroup* node = NodeOf(entry))
    {
        CFixedString88 key;
        key.AssignN(name.m_Data, name.m_Length);
        node->AddValue(key, std::string_view(value.m_Data, value.m_Length));
        return;
    }
    // A named_object keeps its first "name". The text is interned at once: a
    // decoded value lives in the reader's scratch buffer only during this call.
    if (entry.m_User1 == 0 && EqualsNoCase(name.m_Data, name.m_Length, "name"))
    {
        CFixedString88 text;
        text.AssignN(value.m_Data, value.m_Length);
        entry.m_User1 = reinterpret_cast<uintptr_t>(InternName(text));
    }
}

} // namespace

CSettings::CSettings() : CSettingsGroup(CFixedString88())
{
}

bool CSettings::LoadXml(const char* path)
{
    const char* shown = path ? path : "";
    CLog& log = CLog::GetInstance();
    log.Print("core", 0, "CSettings::LoadXml loading %s", shown);
    CResourceFileSystem& files = CResourceFileSystem::GetInstance();
    uint32_t size = 0;
    const uint8_t* data = path ? files.LoadFile(path, size) : nullptr;
    const bool loaded = data && LoadXmlFromMemory(reinterpret_cast<const char*>(data), size);
    // Reached after a failed parse too, and after running out of memory, since LoadXmlFromMemory
    // catches bad_alloc. Data is null when nothing was loaded, which FreeFile ignores.
    files.FreeFile(data);
    if (!loaded)
        log.Print("core", 3, "CSettings::LoadXml failed on file %s", shown);
    return loaded;
}

bool CSettings::LoadXmlFromFile(const char16_t* path)
{
    const char16_t* shown = path ? path : u"";
    CLog& log = CLog::GetInstance();
    log.PrintW("core", 0, u"CSettings::LoadXml loading %ls", shown);
    // A null path has become an empty one here; an empty result counts as a failed load and
    // nothing is mapped.
    const std::u16string absolute = MakeAbsolutePath(shown);
    uint32_t size = 0;
    const uint8_t* data = absolute.empty() ? nullptr : MapFile(absolute, size);
    const bool loaded = data && LoadXmlFromMemory(reinterpret_cast<const char*>(data), size);
    UnmapFile(data);
    if (!loaded)
        log.PrintW("core", 3, u"CSettings::LoadXml failed on file %ls", shown);
    return loaded;
}

bool CSettings::LoadXmlFromMemory(const char* data, size_t size)
{
    try
    {
        // OnStartElement casts the user pointer back to CSettings, so exactly this type must be
        // passed. An allocation failure in a callback unwinds through the parser to the handler
        // below; nodes linked before it stay in the tree.
        return ParseXml(data, size, this, OnStartElement, OnAttribute, nullptr, nullptr, nullptr);
    }
    catch (const std::bad_alloc&)
    {
        CLog::GetInstance().Print("core", 3, "CSettings::LoadXml ran out of memory");
        return false;
    }
}

} // namespace mw::core
