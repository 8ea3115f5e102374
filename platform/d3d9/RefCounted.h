#pragma once

// The reference counting every object of the layer shares: it answers no
// interface query (nothing here needs one) and frees itself at its last
// Release.

#include "platform/com/Unknown.h"

namespace mw::platform::d3d9
{

inline HRESULT NoInterface(void** object)
{
    if (object)
        *object = nullptr;
    return E_NOINTERFACE;
}

template <class Interface>
class TRefCounted : public Interface
{
public:
    HRESULT QueryInterface(REFIID, void** object) override { return NoInterface(object); }
    ULONG AddRef() override { return ++m_Refs; }
    ULONG Release() override
    {
        const ULONG left = --m_Refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    TRefCounted() = default;
    virtual ~TRefCounted() = default;

private:
    // A new object starts with the one reference its creator hands out.
    ULONG m_Refs = 1;
};

} // namespace mw::platform::d3d9
