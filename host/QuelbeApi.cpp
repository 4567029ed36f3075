/*
 * Looks up the avatar library's entry points by name and fills a table of typed function pointers.
 * The table is built in a local copy, so a failed lookup hands over an empty table and not a
 * partly filled one.
 */
#include "host/QuelbeApi.h"

#include "platform/Library.h"

namespace {

void* PlatformResolve(void* library, const char* name)
{
    return GetProcAddress_(static_cast<HLIBRARY>(library), name);
}

template <class T>
bool Bind(void* library, QUELBE_RESOLVE resolve, const char* name, T* slot, const char** missing)
{
    void* symbol = library ? resolve(library, name) : nullptr;
    if (!symbol) {
        if (missing) *missing = name;
        return false;
    }
    *slot = reinterpret_cast<T>(symbol);
    return true;
}

} // namespace

bool BindQuelbe(void* library, QuelbeApi* api, const char** missing, QUELBE_RESOLVE resolve)
{
    if (!api) return false;
    if (!resolve) resolve = &PlatformResolve;
    QuelbeApi bound;
#define QUELBE_BIND(result, name, params) &&Bind(library, resolve, #name, &bound.name, missing)
    // The list expands into a chain of && calls, so the search stops at the first missing name and
    // that is the one reported.
    const bool ok = true QUELBE_ENTRY_POINTS(QUELBE_BIND);
#undef QUELBE_BIND
    *api = ok ? bound : QuelbeApi{};
    return ok;
}
