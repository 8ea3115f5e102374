#pragma once

#include <map>

#include "core/DeclarationRegistry.h"
#include "core/FixedString.h"

namespace mw::core
{

// The base of the managers that turn declarations into resources and keep
// them by name for the run. Walks of a declaration group visit the child
// groups first, in order and recursively, then the group's own declarations.
template <class TResource, class TDeclaration>
class CResourceManager
{
public:
    virtual ~CResourceManager() = default;

    // Loads each declaration into a default resource, stored under the
    // declaration's id on success (replacing one of that name). The counter,
    // when given, counts every declaration, loaded or not.
    virtual void LoadGroup(const CDeclarationGroup& group, int* counter)
    {
        for (const CDeclarationGroup& child : group.GetGroups())
            LoadGroup(child, counter);
        for (const TDeclaration& declaration : group.GetDeclarations())
        {
            TResource resource;
            if (LoadResource(declaration, resource))
                m_Resources.insert_or_assign(declaration.GetId(), resource);
            if (counter)
                ++*counter;
        }
    }
    // The same walk; a resource already held is loaded again in place, one
    // not held yet as by LoadGroup. The value is passed on to the child
    // groups unchanged.
    virtual void ReloadGroup(const CDeclarationGroup& group, int value, int* counter)
    {
        for (const CDeclarationGroup& child : group.GetGroups())
            ReloadGroup(child, value, counter);
        for (const TDeclaration& declaration : group.GetDeclarations())
        {
            auto held = m_Resources.find(declaration.GetId());
            if (held != m_Resources.end())
            {
                ReloadResource(declaration, held->second);
            }
            else
            {
                TResource resource;
                if (LoadResource(declaration, resource))
                    m_Resources.insert_or_assign(declaration.GetId(), resource);
            }
            if (counter)
                ++*counter;
        }
    }
    virtual bool LoadResource(const TDeclaration& declaration, TResource& resource) = 0;
    virtual bool ReloadResource(const TDeclaration& declaration, TResource& resource) = 0;

    size_t GetResourceCount() const { return m_Resources.size(); }

protected:
    // By interned name, in fixed-string order.
    std::map<const CFixedString*, TResource, CFixedStringLess> m_Resources;
};

} // namespace mw::core
