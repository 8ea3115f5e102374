#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "core/SettingsRefCountedConstString.h"

namespace mw::core
{

// A node of a settings tree: one XML element with its child nodes, its values
// (the attributes, sorted by name) and its named objects (children registered
// under a name by a `named_object` element). Lookups never fail: the Get...
// forms answer a miss with the shared empty node and GetValue with the shared
// empty text, so lookups chain (GetChild(a).GetChild(b).GetValue(c)).
// Names are narrow fixed strings compared by length, hash and bytes.
// Main thread only.
class CSettingsGroup
{
public:
    struct Value
    {
        // Interned name.
        const CFixedString* m_Name;
        CSettingsRefCountedConstString m_Text;
    };

    struct NamedObject
    {
        // Interned name.
        const CFixedString* m_Name;
        std::shared_ptr<CSettingsGroup> m_Node;
    };

    explicit CSettingsGroup(const CFixedString& name);
    ~CSettingsGroup();
    CSettingsGroup(const CSettingsGroup&) = delete;
    CSettingsGroup& operator=(const CSettingsGroup&) = delete;

    // The one node with an empty name, no children and no values, answered by
    // every lookup that misses. Never changed.
    static const CSettingsGroup& GetEmpty();

    const CFixedString& GetName() const { return *m_Name; }
    // Null for a root.
    const CSettingsGroup* GetParent() const { return m_Parent; }

    // Makes this node the child's parent and appends the child; a non-empty
    // name also registers the child as a named object under that name.
    void AddChild(const std::shared_ptr<CSettingsGroup>& child, const CFixedString& name);
    // Adds a value. A value of the same name already present is not replaced:
    // lookups keep answering the first one added.
    void AddValue(const CFixedString& name, std::string_view text);
    // AddValue with the name held in an 88-character fixed string.
    void SetValue(const char* name, const char* text);
    // Deep copy into the target: its name, a copy of every child appended
    // after the target's own (named objects registered again), and its values
    // replaced by this node's.
    void CopyTo(CSettingsGroup& target) const;

    size_t GetValueCount() const { return m_Values.size(); }
    // The name of the value at the index in name order, or the shared empty name.
    const CFixedString& GetValueName(size_t index) const;
    const Value* FindValue(const CFixedString& name) const;
    bool HasValue(const CFixedString& name) const { return FindValue(name) != nullptr; }
    // The value's bytes as stored (UTF-8 for UTF-8 files), or the shared empty text.
    const std::string& GetValue(const CFixedString& name) const;
    std::string GetValueString(const CFixedString& name) const { return GetValue(name); }
    // The value as UTF-16: decoded as UTF-8, or, when its bytes are not valid
    // UTF-8 (files written by older programs), as Windows-1252.
    std::u16string GetWideValue(const CFixedString& name) const;
    // Overwrites `value` with GetWideValue when the value exists; else leaves it.
    void ReadValue(const CFixedString& name, std::u16string& value) const;
    // Two floats read as "%f %f"; each missing number stays 0.
    CPointF GetPointF(const CFixedString& name) const;

    // Children with that element name; all children for an empty name.
    size_t GetChildCount(const CFixedString& name) const;
    // The first child of that name, searched depth first in document order
    // when recursive; null when none.
    const CSettingsGroup* FindChild(const CFixedString& name, bool recursive = false) const;
    const CSettingsGroup& GetChild(const CFixedString& name, bool recursive = false) const;
    // The first child of that element name whose value `valueName` equals the
    // text exactly; a child is tested before its own children are searched.
    const CSettingsGroup* FindChildByValue(const CFixedString& elementName, const CFixedString& valueName,
                                           std::string_view text, bool recursive = false) const;
    const CSettingsGroup& GetChildByValue(const CFixedString& elementName, const CFixedString& valueName,
                                          std::string_view text, bool recursive = false) const;
    // Every child in document order; walks over many children use this, as
    // NextSibling searches the parent's list from its start.
    const std::vector<std::shared_ptr<CSettingsGroup>>& GetChildren() const { return m_Children; }
    const CSettingsGroup* FirstChild() const;
    const CSettingsGroup& GetFirstChild() const;
    // The child after this one in its parent's list (a walk from the list's
    // start), or null; also null for a node without parent or with an empty name.
    const CSettingsGroup* NextSibling() const;
    // The node registered under that name; when recursive, the named objects
    // of each registered node are searched too (plain children never are).
    const CSettingsGroup* FindNamedObject(const CFixedString& name, bool recursive = false) const;
    const CSettingsGroup& GetNamedObject(const CFixedString& name, bool recursive = false) const;

private:
    const CSettingsGroup* FindChildWhere(const CFixedString& name, uint16_t hash, const CFixedString* valueName,
                                         std::string_view text, bool recursive) const;
    const CSettingsGroup* FindNamedObjectHashed(const CFixedString& name, uint16_t hash, bool recursive) const;

    // Interned element name.
    const CFixedString* m_Name;
    // Does not own the parent; null for a root.
    CSettingsGroup* m_Parent = nullptr;
    // Owned, in document order.
    std::vector<std::shared_ptr<CSettingsGroup>> m_Children;
    // In the order added; each node is also one of the children.
    std::vector<NamedObject> m_NamedObjects;
    // Sorted by name (CFixedString::Compare, unsigned bytes); values of equal
    // names stay in the order added.
    std::vector<Value> m_Values;
};

} // namespace mw::core
