// The game's records of the object factory: message packages and users.
#include "gui/Factory.h"
#include "table/model/User.h"
#include "table/protocol/Package.h"

#include <new>

// Allocates a record by kind; null means either an unknown kind or no memory, and the caller
// cannot tell which.
void* MakeGameRecord(int32_t nKind)
{
    if (nKind == OBJECT_KIND_PACKAGE) return new (std::nothrow) CPackage;
    if (nKind == OBJECT_KIND_USER) return new (std::nothrow) USER;
    return nullptr;
}

void FreeGameUserRecord(void* pRecord)
{
    // The cast is unchecked, so the pointer must come from the USER kind, not the package kind.
    USER* pUser = static_cast<USER*>(pRecord);
    if (!pUser) return;
    // Picture handles are released while the record still exists, since the delete below ends
    // access to them.
    for (USER_AVATAR_LAYER& layer : pUser->aAvatarLayer)
        if (IsValidHandle(layer.hPicture)) ReleaseHandle(layer.hPicture);
    if (IsValidHandle(pUser->picCharacter.hPicture)) ReleaseHandle(pUser->picCharacter.hPicture);
    if (IsValidHandle(pUser->picPortrait.hPicture)) ReleaseHandle(pUser->picPortrait.hPicture);
    delete pUser;
}
