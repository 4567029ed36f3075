#include "host/QuelbeApi.h"

#include <dlfcn.h>

namespace {

void* DlResolve(void* library, const char* name)
{
    return dlsym(library, name);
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
    if (!resolve) resolve = &DlResolve;
    QuelbeApi bound;
#define QUELBE_BIND(name) Bind(library, resolve, #name, &bound.name, missing)
    const bool ok = QUELBE_BIND(SetPath) && QUELBE_BIND(SetAvatarServAddr) && QUELBE_BIND(IsAvatarEnabled) &&
                    QUELBE_BIND(GetAvatarLayer) && QUELBE_BIND(GetAvatarList) &&
                    QUELBE_BIND(GetAvatarListPost) && QUELBE_BIND(GetAvatarCount) &&
                    QUELBE_BIND(GetAvatarScript) && QUELBE_BIND(GetAvatarScript0) &&
                    QUELBE_BIND(GetAvatarOrigBmp) && QUELBE_BIND(GetAvatarOrigBmpSet) &&
                    QUELBE_BIND(GetAvatarBmp) && QUELBE_BIND(GetAvatarBmpSet);
#undef QUELBE_BIND
    *api = ok ? bound : QuelbeApi{};
    return ok;
}
