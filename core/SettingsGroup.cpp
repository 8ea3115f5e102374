/*
 * Stores a tree of named nodes, each with ordered children, a sorted list of text values and an
 * index of children registered under object names. Names are interned, and lookups compare length
 * and hash before the characters. Children are shared pointers owned by the parent, which they
 * point back to for sibling walks. Find methods return null on a miss, while their Get
 * counterparts return one shared empty node, so lookups can be chained without null checks.
 */
#include "core/SettingsGroup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/InternName.h"
#include "core/TextHelpers.h"

namespace mw::core
{

namespace
{

// Whether an interned name equals a name whose hash the caller computed once.
bool SameName(const CFixedString& interned, const CFixedString& name, uint16_t nameHash)
{
    // The caller's hash must also come from GetHash(1), or equal names would not match. The
    // characters are compared only when length and hash agree.
    return interned.Length() == name.Length() && interned.GetHash(1) == nameHash &&
           std::memcmp(interned.RawChars(), name.RawChars(), name.Length()) == 0;
}

// The interned copy of a name; running out of memory there is reported like
// any other allocation failure.
const CFixedString* Intern(const CFixedString& name)
{
    if (const CFixedString* interned = InternName(name))
        return interned;
    throw std::bad_alloc();
}

const CFixedString& EmptyName()
{
    // Interned on first use; if that throws, the static stays uninitialized and the next call
    // tries again.
    static const CFixedString* empty = Intern(CFixedString88());
    return *empty;
}

// Windows-1252 code points of the bytes 0x80-0x9F; the five bytes the code
// page leaves undefined map to the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes legacy Windows-1252 bytes up to the first zero.
std::u16string Cp1252ToWide(std::string_view text)
{
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text)
    {
        // Char may be signed, so without the cast bytes from 0x80 up could be negative and miss
        // the range test.
        uint8_t byte = static_cast<uint8_t>(c);
        if (byte == 0)
            break;
        // Only 0x80 to 0x9F need the table: 0x80 becomes U+20AC, while 0xE9 is U+00E9 unchanged.
        wide += byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte);
    }
    return wide;
}

} // namespace

CSettingsGroup::CSettingsGroup(const CFixedString& name) : m_Name(Intern(name))
{
}

CSettingsGroup::~CSettingsGroup() = default;

const CSettingsGroup& CSettingsGroup::GetEmpty()
{
    // Never deleted, so references to it stay valid until the process ends.
    static const CSettingsGroup* empty = new CSettingsGroup(CFixedString88());
    return *empty;
}

void CSettingsGroup::AddChild(const std::shared_ptr<CSettingsGroup>& child, const CFixedString& name)
{
    if (!child)
        return;
    // The back pointer does not keep this node alive, so the parent must exist whenever
    // NextSibling is called on the child. Adding the child to another node redirects the pointer
    // there.
    child->m_Parent = this;
    m_Children.push_back(child);
    // An empty name means the child is not registered. Names need not be unique; a search returns
    // the first registered.
    if (!name.IsEmpty())
        m_NamedObjects.push_back({Intern(name), child});
}

void CSettingsGroup::AddValue(const CFixedString& name, std::string_view text)
{
    // The values must stay sorted by name, as FindValue searches them by halving.
    const CFixedString* interned = Intern(name);
    // After every value of an equal name, so the first one added stays first.
    auto at = std::upper_bound(m_Values.begin(), m_Values.end(), *interned,
                               [](const CFixedString& key, const Value& value) { return key.Compare(1, *value.m_Name) < 0; });
    m_Values.insert(at, Value{interned, CSettingsRefCountedConstString(text)});
}

// Adds a value and never replaces one: after "a" is set to "1" and then to "2", GetValue still
// gives "1". Null text is stored as an empty value.
void CSettingsGroup::SetValue(const char* name, const char* text)
{
    CFixedString88 key;
    key.Assign(name);
    AddValue(key, text ? std::string_view(text) : std::string_view());
}

// Copies the subtree into new nodes. The target takes over the name and its values are replaced,
// but its existing children stay and the copies are appended after them. Copying a node onto
// itself does nothing.
void CSettingsGroup::CopyTo(CSettingsGroup& target) const
{
    if (&target == this)
        return;
    target.m_Name = m_Name;
    const size_t count = m_Children.size();
    for (size_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<CSettingsGroup>& child = m_Children[i];
        const CFixedString* registered = &EmptyName();
        // Finds the name the child was registered under so that the copy is registered alike. Of
        // several names for one child only the first is carried over; with none, the empty name
        // makes AddChild skip the registration.
        for (const NamedObject& named : m_NamedObjects)
        {
            if (named.m_Node == child)
            {
                registered = named.m_Name;
                break;
            }
        }
        // The empty name is a placeholder that the recursive CopyTo overwrites with the child's
        // own.
        auto copy = std::make_shared<CSettingsGroup>(EmptyName());
        child->CopyTo(*copy);
        target.AddChild(copy, *registered);
    }
    target.m_Values = m_Values;
}

// The index follows the sorted order of the names, not the order in which values were added.
const CFixedString& CSettingsGroup::GetValueName(size_t index) const
{
    return index < m_Values.size() ? *m_Values[index].m_Name : EmptyName();
}

const CSettingsGroup::Value* CSettingsGroup::FindValue(const CFixedString& name) const
{
    // Lands on the first of several equal names, or else on the next greater one, hence the Equals
    // test: with "a" and "c" stored, looking for "b" stops at "c" and gives null. The returned
    // pointer is good only until the values change.
    auto at = std::lower_bound(m_Values.begin(), m_Values.end(), name,
                               [](const Value& value, const CFixedString& key) { return value.m_Name->Compare(1, key) < 0; });
    if (at == m_Values.end() || !at->m_Name->Equals(1, name))
        return nullptr;
    return &*at;
}

const std::string& CSettingsGroup::GetValue(const CFixedString& name) const
{
    const Value* value = FindValue(name);
    // A missing value reads like an empty one here; FindValue tells them apart.
    return value ? value->m_Text.Get() : CSettingsRefCountedConstString::EmptyText();
}

std::u16string CSettingsGroup::GetWideValue(const CFixedString& name) const
{
    const std::string& text = GetValue(name);
    // The whole text is taken as UTF-8 if it is valid as such, otherwise as Windows-1252. The
    // bytes C3 A9 and the lone byte E9, which is not valid UTF-8, both give U+00E9.
    return IsValidUtf8(text) ? Utf8ToWide(text) : Cp1252ToWide(text);
}

// A missing value leaves the argument alone, so callers can put their default in it beforehand.
void CSettingsGroup::ReadValue(const CFixedString& name, std::u16string& value) const
{
    if (HasValue(name))
        value = GetWideValue(name);
}

CPointF CSettingsGroup::GetPointF(const CFixedString& name) const
{
    CPointF point;
    // Coordinates that cannot be read keep their 0: "1.5 -2" gives (1.5, -2), "3" gives (3, 0) and
    // a missing value (0, 0).
    std::sscanf(GetValue(name).c_str(), "%f %f", &point.x, &point.y);
    return point;
}

size_t CSettingsGroup::GetChildCount(const CFixedString& name) const
{
    // An empty name counts all children, whatever their names.
    if (name.IsEmpty())
        return m_Children.size();
    const uint16_t hash = name.GetHash(1);
    return std::count_if(m_Children.begin(), m_Children.end(),
                         [&](const std::shared_ptr<CSettingsGroup>& child) { return SameName(*child->m_Name, name, hash); });
}

// Searches depth first: a child is tested, then its whole subtree, before the next sibling. In a
// recursive search a match deep under the first child therefore wins over a direct second child.
// The hash is passed down so that it is computed once per search.
const CSettingsGroup* CSettingsGroup::FindChildWhere(const CFixedString& name, uint16_t hash,
                                                     const CFixedString* valueName, std::string_view text,
                                                     bool recursive) const
{
    for (const std::shared_ptr<CSettingsGroup>& child : m_Children)
    {
        if (SameName(*child->m_Name, name, hash))
        {
            // Without a value name the element name suffices. Otherwise the first value of that
            // name must equal the text exactly; a child that fails is still searched below.
            const Value* value = valueName ? child->FindValue(*valueName) : nullptr;
            if (!valueName || (value && value->m_Text.Get() == text))
                return child.get();
        }
        if (recursive && !child->m_Children.empty())
        {
            if (const CSettingsGroup* found = child->FindChildWhere(name, hash, valueName, text, recursive))
                return found;
        }
    }
    return nullptr;
}

const CSettingsGroup* CSettingsGroup::FindChild(const CFixedString& name, bool recursive) const
{
    return FindChildWhere(name, name.GetHash(1), nullptr, {}, recursive);
}

const CSettingsGroup& CSettingsGroup::GetChild(const CFixedString& name, bool recursive) const
{
    const CSettingsGroup* child = FindChild(name, recursive);
    return child ? *child : GetEmpty();
}

const CSettingsGroup* CSettingsGroup::FindChildByValue(const CFixedString& elementName, const CFixedString& valueName,
                                                       std::string_view text, bool recursive) const
{
    return FindChildWhere(elementName, elementName.GetHash(1), &valueName, text, recursive);
}

const CSettingsGroup& CSettingsGroup::GetChildByValue(const CFixedString& elementName, const CFixedString& valueName,
                                                      std::string_view text, bool recursive) const
{
    const CSettingsGroup* child = FindChildByValue(elementName, valueName, text, recursive);
    return child ? *child : GetEmpty();
}

const CSettingsGroup* CSettingsGroup::FirstChild() const
{
    return m_Children.empty() ? nullptr : m_Children.front().get();
}

const CSettingsGroup& CSettingsGroup::GetFirstChild() const
{
    const CSettingsGroup* child = FirstChild();
    return child ? *child : GetEmpty();
}

// Gives the next child of the parent whatever its name, or null for the last one, a node without a
// parent or one with an empty name. Each call scans from the first sibling, so walking n children
// takes on the order of n * n steps.
const CSettingsGroup* CSettingsGroup::NextSibling() const
{
    if (!m_Parent || m_Name->IsEmpty())
        return nullptr;
    const auto& siblings = m_Parent->m_Children;
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
    {
        if (siblings[i].get() == this)
            return siblings[i + 1].get();
    }
    return nullptr;
}

// Descends only through registered nodes: an object registered below an unregistered child is not
// found from here. A node without children can be skipped, since AddChild registers only what it
// also adds as a child.
const CSettingsGroup* CSettingsGroup::FindNamedObjectHashed(const CFixedString& name, uint16_t hash,
                                                            bool recursive) const
{
    for (const NamedObject& named : m_NamedObjects)
    {
        if (SameName(*named.m_Name, name, hash))
            return named.m_Node.get();
        if (recursive && !named.m_Node->m_Children.empty())
        {
            if (const CSettingsGroup* found = named.m_Node->FindNamedObjectHashed(name, hash, recursive))
                return found;
        }
    }
    return nullptr;
}

const CSettingsGroup* CSettingsGroup::FindNamedObject(const CFixedString& name, bool recursive) const
{
    return FindNamedObjectHashed(name, name.GetHash(1), recursive);
}

const CSettingsGroup& CSettingsGroup::GetNamedObject(const CFixedString& name, bool recursive) const
{
    const CSettingsGroup* node = FindNamedObject(name, recursive);
    return node ? *node : GetEmpty();
}

} // namespace mw::core
