// Fixed strings read in place from untrusted image bytes: only strings that
// pass the load-time check are used, and using them never writes or reads
// outside their bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/InternName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Copied so that the string is 2-byte aligned, as image strings are.
    std::vector<uint16_t> words((size + 1) / 2);
    if (size > 0)
        __builtin_memcpy(words.data(), data, size);
    const void* bytes = words.data();
    for (int width = 1; width <= 2; ++width)
    {
        for (bool requireHash : {false, true})
        {
            if (!mw::core::CFixedString::IsValidInImage(bytes, size, width, 0, requireHash))
                continue;
            const mw::core::CFixedString* s = mw::core::CFixedString::FromImage(bytes);
            mw::core::CFixedStringN<16> key;
            key.Assign("key");
            (void)s->Equals(width, key);
            (void)s->Compare(width, key);
            (void)s->GetHash(width);
            static const char16_t wideText[] = u"ab";
            (void)s->Find(width, width == 2 ? static_cast<const void*>(wideText) : "ab", 0);
            if (width == 1)
            {
                // A raw copy out of the image (cut when longer than 87), then interned.
                mw::core::CFixedString88 copy;
                copy.AssignN(1, s->RawChars(), s->Length());
                (void)mw::core::InternName(copy);
            }
        }
    }
    return 0;
}
