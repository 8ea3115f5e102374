/*
 * Supplies the small part of the COM and automation runtime that hosting a control needs:
 * interface ids, length-prefixed strings, variants, per-thread initialisation counts and object
 * creation. Strings come from malloc with a hidden byte count in front, so allocation, length and
 * release all depend on the same block layout. Object creation goes straight to a built-in class
 * factory and does not check the initialisation count.
 */
#include "platform/com/Ole.h"

#include "platform/flash/FlashControl.h"

#include <cstdlib>
#include <cstring>

// Standard interface ids of the object-linking model.
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IConnectionPoint = {0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceSite = {0x00000119, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceSiteEx = {0x9C2CAD80, 0x3424, 0x11CF, {0xB6, 0x70, 0x00, 0xAA, 0x00, 0x4C, 0xD6, 0xD8}};
const IID IID_IOleInPlaceSiteWindowless = {
    0x922EADA0, 0x3424, 0x11CF, {0xB6, 0x70, 0x00, 0xAA, 0x00, 0x4C, 0xD6, 0xD8}};
const IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceObject = {0x00000113, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceObjectWindowless = {
    0x1C2056CC, 0x5EF4, 0x101B, {0x8B, 0xC8, 0x00, 0xAA, 0x00, 0x3E, 0x3B, 0x29}};
const IID IID_IViewObject = {0x0000010D, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Returns a pointer just past the 4-byte count, not to the start of the block. For 3 characters of
// 2 bytes the block takes 4 + 4 * 2 = 12 bytes and the count is 6, as the terminator is left out
// of it. Null text gives zeroed characters for the caller to fill in.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // Byte count, characters, terminator.
    if (length > (1u << 28))
        return nullptr;
    auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (size_t(length) + 1) * sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    block[0] = length * uint32_t(sizeof(OLECHAR));
    auto* chars = reinterpret_cast<OLECHAR*>(block + 1);
    if (text)
        std::memcpy(chars, text, size_t(length) * sizeof(OLECHAR));
    else
        std::memset(chars, 0, size_t(length) * sizeof(OLECHAR));
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    UINT length = 0;
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text)
{
    // Steps back over the count to the address malloc returned; a pointer that did not come from
    // the allocators above must not be passed.
    if (text)
        std::free(reinterpret_cast<uint32_t*>(text) - 1);
}

UINT SysStringLen(BSTR text)
{
    // The stored count is used rather than a search for the terminator, so zeros inside the string
    // are included: 6 bytes give 3 characters.
    return text ? reinterpret_cast<const uint32_t*>(text)[-1] / sizeof(OLECHAR) : 0;
}

void VariantInit(VARIANTARG* variant)
{
    std::memset(variant, 0, sizeof *variant);
}

HRESULT VariantClear(VARIANTARG* variant)
{
    if (!variant)
        return E_INVALIDARG;
    // Only a string is owned by the variant; for the other types the value is just zeroed, which
    // also leaves the type as VT_EMPTY.
    if (variant->vt == VT_BSTR)
        SysFreeString(variant->bstrVal);
    VariantInit(variant);
    return S_OK;
}

namespace
{

thread_local int t_InitCount = 0;

} // namespace

HRESULT CoInitialize(void*)
{
    // The old count decides: the first call on a thread gives S_OK and nested ones S_FALSE. Once
    // the calls are balanced back to 0, the next one gives S_OK again.
    return t_InitCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // A surplus call is ignored, since a negative count would make the next first initialisation
    // report S_FALSE.
    if (t_InitCount > 0)
        --t_InitCount;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The only in-process class of this system is its movie player.
    IClassFactory* factory = nullptr;
    if (IsEqualGUID(clsid, CLSID_ShockwaveFlash))
        factory = mw::platform::flash::GetFlashControlFactory();
    // The context is a bit mask and needs the in-process bit: 0x17 contains 0x1 and passes, 0x4
    // does not. The output pointer is already null when this fails.
    if (!factory || !(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    return factory->CreateInstance(outer, iid, object);
}
