#pragma once

// The COM object model as the layers above see it: interface identifiers and
// the reference-counted base interface. Objects are C++ classes deriving from
// abstract interfaces; they are freed by their own Release, never by delete.

#include <cstring>

#include "platform/win32/Base.h"

typedef uint32_t ULONG;

struct GUID
{
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

#ifndef E_NOTIMPL
#define E_NOTIMPL (static_cast<HRESULT>(0x80004001u))
#endif
#ifndef E_NOINTERFACE
#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002u))
#endif
#ifndef E_POINTER
#define E_POINTER (static_cast<HRESULT>(0x80004003u))
#endif
#ifndef E_OUTOFMEMORY
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000Eu))
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#endif

struct IUnknown
{
    // Writes the object's interface for the id into *object (null and
    // E_NOINTERFACE when the object has none).
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    // Both return the new reference count; the object frees itself at 0.
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
