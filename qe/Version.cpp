/*
 * Returns a pointer to a constant UTF-16 literal, which callers must not free.
 */
#include "qe/Version.h"

namespace qe
{

const char16_t* GetVersionString()
{
    return u"Moonwick Framework Quest Engine 2.1.2:19947 (stable, branches)";
}

} // namespace qe
