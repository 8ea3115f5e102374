// Parses the fuzzer's bytes with the XML reader, checking what every callback
// is handed, then loads them into a settings document and walks it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Settings.h"
#include "core/XmlReader.h"

namespace
{

// Shared by the parser callbacks through their user pointer: the source range, with m_End one past
// its last byte, and a running sum that gives the byte reads a result.
struct CInput
{
    const char* m_Begin;
    const char* m_End;
    uint64_t m_Sum = 0;
};

// Reads every byte of a reported run, so the sanitizer sees any bad pointer.
void Touch(CInput& input, const char* bytes, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i)
        input.m_Sum += static_cast<uint8_t>(bytes[i]);
}

void CheckDepth(int depth)
{
    // Callbacks index the stack with this depth, so they call this first; kXmlMaxDepth itself is
    // already out of range.
    if (depth < 0 || depth >= mw::core::kXmlMaxDepth)
        std::abort();
}

void CheckName(CInput& input, const mw::core::XmlStackEntry& entry)
{
    // A name must be a non-empty slice of the source itself, not of a copy; it may end exactly at
    // m_End.
    if (entry.m_Name < input.m_Begin || entry.m_Name + entry.m_NameLength > input.m_End || entry.m_NameLength == 0)
        std::abort();
    Touch(input, entry.m_Name, entry.m_NameLength);
}

void OnStart(void* user, mw::core::XmlStackEntry* stack, int depth)
{
    CheckDepth(depth);
    CheckName(*static_cast<CInput*>(user), stack[depth]);
}

void OnAttribute(void* user, mw::core::XmlStackEntry* stack, int depth, mw::core::XmlText name,
                 mw::core::XmlText value, bool)
{
    CheckDepth(depth);
    auto& input = *static_cast<CInput*>(user);
    CheckName(input, stack[depth]);
    Touch(input, name.m_Data, name.m_Length);
    Touch(input, value.m_Data, value.m_Length);
}

// Handed to ParseXml for two of its callbacks. It rechecks the names from the root down to depth,
// so an outer entry damaged while inner elements were parsed is noticed.
void OnElement(void* user, mw::core::XmlStackEntry* stack, int depth)
{
    CheckDepth(depth);
    for (int i = 0; i <= depth; ++i)
        CheckName(*static_cast<CInput*>(user), stack[i]);
}

void OnText(void* user, mw::core::XmlStackEntry* stack, int depth, bool)
{
    CheckDepth(depth);
    Touch(*static_cast<CInput*>(user), stack[depth].m_Text, stack[depth].m_TextLength);
}

void Walk(const mw::core::CSettingsGroup& node, uint64_t& sum)
{
    for (size_t i = 0; i < node.GetValueCount(); ++i)
    {
        const mw::core::CFixedString& name = node.GetValueName(i);
        sum += node.GetValue(name).size() + node.GetWideValue(name).size();
        // Adds 0 or 1 from a comparison, since converting a NaN or huge float to an integer would
        // be undefined.
        sum += static_cast<uint64_t>(node.GetPointF(name).x != 0.0f);
    }
    sum += node.GetChildCount(mw::core::CFixedString88("a"));
    sum += node.FindNamedObject(mw::core::CFixedString88("a"), true) != nullptr;
    for (const mw::core::CSettingsGroup* child = node.FirstChild(); child; child = child->NextSibling())
        Walk(*child, sum);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy: the reader must not rely on anything after the last byte.
    std::vector<char> bytes(data, data + size);
    // An empty vector's data() may be null, so empty input keeps the caller's pointer; begin and
    // end then coincide.
    const char* begin = bytes.empty() ? reinterpret_cast<const char*>(data) : bytes.data();
    CInput input{begin, begin + size};
    mw::core::ParseXml(begin, size, &input, OnStart, OnAttribute, OnElement, OnElement, OnText);

    mw::core::CSettings settings;
    // The result is ignored: whatever the settings hold after a failed load is walked too.
    settings.LoadXmlFromMemory(begin, size);
    uint64_t sum = input.m_Sum;
    Walk(settings, sum);
    mw::core::CSettingsGroup copy(mw::core::CFixedString88("copy"));
    settings.CopyTo(copy);
    Walk(copy, sum);
    // The volatile store keeps the sum in use, so the optimizer can't drop the reads behind it.
    volatile uint64_t sink = sum;
    (void)sink;
    return 0;
}
