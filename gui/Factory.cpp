/*
 * Makes and destroys the client library's objects by kind number. CreateObject sends widget and
 * job kinds to one switch each, makes a task itself and asks the game's hook for packages and
 * users, then enters the result in the file's lists. The delete routines and handle callbacks take
 * an object out of those lists before destroying it, so a lookup never meets a dying object. The
 * game should install its record hooks before the first package or user is requested, because
 * creation returns null until then. Fonts go through the game's hooks or, without them, the
 * service.
 */
#include "gui/Factory.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Animation.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/EditBox.h"
#include "gui/GCheckBox.h"
#include "gui/GImage.h"
#include "gui/GObject.h"
#include "gui/GScrollBar.h"
#include "gui/GSpin.h"
#include "gui/Gui.h"
#include "gui/ListBox.h"
#include "gui/PushButton.h"
#include "gui/ShownWidgets.h"
#include "gui/Task.h"
#include "gui/Text.h"
#include "gui/ToolTip.h"
#include "interfaces/MJService.h"

#include <algorithm>
#include <new>

namespace {

// A widget is in this list and in g_AllObjects, and a job is in g_JobObjects and g_AllObjects.
// Tasks, packages and users are in g_AllObjects alone, which is untyped and so cannot be used to
// delete anything.
CList_<CGObject*> g_GraphicObjects;
CList_<JOBHEADER*> g_JobObjects;
CList_<void*> g_AllObjects;

GAME_RECORD_MAKER g_pfnRecordMaker = nullptr;
GAME_USER_FREE g_pfnUserFree = nullptr;
GAME_CREATE_POINT_FONT g_pfnCreateFont = nullptr;
GAME_DELETE_FONT g_pfnDeleteFont = nullptr;

// Indexed directly by kind number, so the order must match the kind constants: entry 8 is EDITBOX
// and entry 31 is JOB_BGM. A new kind needs its keyword at the same position, and a missing entry
// would leave a null at the end.
const char* const g_KindNames[OBJECT_KIND_COUNT] = {
    "IMAGE",       "ANIMATION",        "DIALOG",
    "PUSHBUTTON",  "STATIC",           "TEXT",
    "MENU",        "CHECKBOX",         "EDITBOX",
    "SPIN",        "TEXTVIEW",         "LISTBOX",
    "SCROLLBAR",   "TILEBUTTON",       "POPUPBUTTON",
    "TOOLTIP",     "VIEWER",           "MEDALANIMATION",
    "TASK",        "PACKAGE",          "USER",
    "JOBHEADER",   "JOB_DELAY",        "JOB_READFILE",
    "JOB_ANICTRL", "JOB_SHOWGUI",      "JOB_SENDMESSAGE",
    "JOB_LOADING", "JOB_ALIVEMESSAGE", "JOB_FADE",
    "JOB_MOVEGUI", "JOB_BGM",
};

// The nothrow form turns a failed allocation into null, the same answer as an unknown kind, so
// CreateObject needs one test before it touches any list.
CGObject* MakeWidget(int32_t nKind)
{
    switch (nKind) {
    case OBJECT_KIND_IMAGE:
        return new (std::nothrow) CGImage;
    case OBJECT_KIND_ANIMATION:
        return new (std::nothrow) CGAnimation;
    case OBJECT_KIND_DIALOG:
        return new (std::nothrow) CGDialog;
    case OBJECT_KIND_PUSHBUTTON:
        return new (std::nothrow) CGPushButton;
    case OBJECT_KIND_STATIC:
        return new (std::nothrow) CGStatic;
    case OBJECT_KIND_TEXT:
        return new (std::nothrow) CGText;
    case OBJECT_KIND_MENU:
        return new (std::nothrow) CGMenu;
    case OBJECT_KIND_CHECKBOX:
        return new (std::nothrow) CGCheckBox;
    case OBJECT_KIND_EDITBOX:
        return new (std::nothrow) CGEditBox;
    case OBJECT_KIND_SPIN:
        return new (std::nothrow) CGSpin;
    case OBJECT_KIND_TEXTVIEW:
        return new (std::nothrow) CGTextView;
    case OBJECT_KIND_LISTBOX:
        return new (std::nothrow) CGListBox;
    case OBJECT_KIND_SCROLLBAR:
        return new (std::nothrow) CGScrollBar;
    case OBJECT_KIND_TILEBUTTON:
        return new (std::nothrow) CTileButton;
    case OBJECT_KIND_POPUPBUTTON:
        return new (std::nothrow) CGPopupButton;
    case OBJECT_KIND_TOOLTIP:
        return new (std::nothrow) CGToolTip;
    case OBJECT_KIND_VIEWER:
        return new (std::nothrow) CGViewer;
    case OBJECT_KIND_MEDALANIMATION:
        return new (std::nothrow) CMedalAnimation;
    default:
        return nullptr;
    }
}

// Each record is returned as a JOBHEADER pointer, the type under which it is listed and later
// deleted, so a new job type has to derive from JOBHEADER.
JOBHEADER* MakeJob(int32_t nKind)
{
    switch (nKind) {
    case OBJECT_KIND_JOBHEADER:
        return new (std::nothrow) JOBHEADER;
    case OBJECT_KIND_JOB_DELAY:
        return new (std::nothrow) JOB_DELAY;
    case OBJECT_KIND_JOB_READFILE:
        return new (std::nothrow) JOB_READFILE;
    case OBJECT_KIND_JOB_ANICTRL:
        return new (std::nothrow) JOB_ANICTRL;
    case OBJECT_KIND_JOB_SHOWGUI:
        return new (std::nothrow) JOB_SHOWGUI;
    case OBJECT_KIND_JOB_SENDMESSAGE:
        return new (std::nothrow) JOB_SENDMESSAGE;
    case OBJECT_KIND_JOB_LOADING:
        return new (std::nothrow) JOB_LOADING;
    case OBJECT_KIND_JOB_ALIVEMESSAGE:
        return new (std::nothrow) JOB_ALIVEMESSAGE;
    case OBJECT_KIND_JOB_FADE:
        return new (std::nothrow) JOB_FADE;
    case OBJECT_KIND_JOB_MOVEGUI:
        return new (std::nothrow) JOB_MOVEGUI;
    case OBJECT_KIND_JOB_BGM:
        return new (std::nothrow) JOB_BGM;
    default:
        return nullptr;
    }
}

// The all-object list holds only live objects: whatever the factory deletes leaves it.
void ForgetObject(void* pObject)
{
    // A linear search by address. An object that is not listed is simply ignored, so callers need
    // not check first.
    auto it = std::find(g_AllObjects.begin(), g_AllObjects.end(), pObject);
    if (it != g_AllObjects.end()) g_AllObjects.erase(it);
}

void DeleteWidgetAndFont(CGObject* pObject)
{
    // The font is detached before it is freed so that the widget's destructor cannot meet a dead
    // font. The dialog record is dropped while the pointer still refers to a live widget.
    tFont pFont = pObject->SetFont(nullptr);
    if (pFont) DeleteFont(pFont);
    guiForgetBuiltDialog(pObject);
    delete pObject;
}

} // namespace

const char* GetObjectKindName(int32_t nKind)
{
    // The cast folds both bounds into one test: -1 becomes 4294967295 and fails just as 32 does.
    if (static_cast<uint32_t>(nKind) >= OBJECT_KIND_COUNT) return nullptr;
    return g_KindNames[nKind];
}

void SetGameRecordHooks(GAME_RECORD_MAKER pfnCreate, GAME_USER_FREE pfnFreeUser)
{
    g_pfnRecordMaker = pfnCreate;
    g_pfnUserFree = pfnFreeUser;
}

void SetGameFontHooks(GAME_CREATE_POINT_FONT pfnCreate, GAME_DELETE_FONT pfnDelete)
{
    g_pfnCreateFont = pfnCreate;
    g_pfnDeleteFont = pfnDelete;
}

tFont CreatePointFont(const char* pszFace, int32_t nTenthsOfPoint)
{
    // An installed hook has the last word: if it returns null, the service is not tried. Note the
    // argument order, which is face then size for the hook but size then face for the service.
    if (g_pfnCreateFont) return g_pfnCreateFont(pszFace, nTenthsOfPoint);
    CMJService* pService = nullptr;
    if (!guiQueryService(&pService) || !pService) return nullptr;
    return pService->CreatePointFont_(nTenthsOfPoint, pszFace);
}

int32_t DeleteFont(tFont pFont)
{
    if (!pFont) return 0;
    // The font must go back to whoever made it, so this choice mirrors CreatePointFont. Changing
    // the hooks while fonts are alive would send them to the wrong owner.
    if (g_pfnDeleteFont) return g_pfnDeleteFont(pFont);
    CMJService* pService = nullptr;
    if (!guiQueryService(&pService) || !pService) return 0;
    return pService->ReleaseFont(pFont) ? 1 : 0;
}

void* CreateObject(int32_t nKind)
{
    ZGUARD_BEGIN
    if (static_cast<uint32_t>(nKind) >= OBJECT_KIND_COUNT) return nullptr;
    void* pObject = nullptr;
    // The tests rely on the numbering: 0 to 17 are widgets, 18 the task, 19 and 20 the game's
    // records, and what remains, 21 to 31, are jobs.
    if (nKind <= OBJECT_KIND_MEDALANIMATION) {
        CGObject* pWidget = MakeWidget(nKind);
        if (!pWidget) return nullptr;
        pWidget->SetLogSink(&g_LogForwarder);
        g_GraphicObjects.push_back(pWidget);
        ShownWidgets().Listed(pWidget);
        // The untyped pointer is taken from a CGObject pointer, and
        // HandleGraphicObjectFreeCallback casts it back to exactly that type. Converting from a
        // derived type instead could yield another address.
        pObject = pWidget;
    } else if (nKind == OBJECT_KIND_TASK) {
        pObject = new (std::nothrow) CTask;
    } else if (nKind == OBJECT_KIND_PACKAGE || nKind == OBJECT_KIND_USER) {
        // A missing hook and a hook that fails both give null, which the test below catches before
        // anything is listed.
        pObject = g_pfnRecordMaker ? g_pfnRecordMaker(nKind) : nullptr;
    } else {
        JOBHEADER* pJob = MakeJob(nKind);
        if (!pJob) return nullptr;
        g_JobObjects.push_back(pJob);
        pObject = pJob;
    }
    if (!pObject) return nullptr;
    g_AllObjects.push_back(pObject);
    return pObject;
    ZGUARD_END(ClientLogPrintf, "CreateObject(%d)", nKind)
}

int32_t DeleteGraphicObject(CGObject* pObject)
{
    ZGUARD_BEGIN
    auto it = std::find(g_GraphicObjects.begin(), g_GraphicObjects.end(), pObject);
    // Being listed is the proof that the widget is still alive, so the pointer is only compared,
    // not followed, until this test has passed.
    if (!pObject || it == g_GraphicObjects.end()) return 0;
    g_GraphicObjects.erase(it);
    // Undoes the Listed call of CreateObject, and has to come before the delete while the widget
    // is still whole.
    ShownWidgets().Unlisted(pObject);
    ForgetObject(pObject);
    DeleteWidgetAndFont(pObject);
    return 1;
    ZGUARD_END(ClientLogPrintf, "DeleteGraphicObject(%p)", static_cast<void*>(pObject))
}

int32_t DeleteJobObject(JOBHEADER* pJob)
{
    ZGUARD_BEGIN
    auto it = std::find(g_JobObjects.begin(), g_JobObjects.end(), pJob);
    // As with widgets, a pointer that is no longer listed is refused, so a second delete of the
    // same job returns 0.
    if (!pJob || it == g_JobObjects.end()) return 0;
    g_JobObjects.erase(it);
    ForgetObject(pJob);
    delete pJob;
    return 1;
    ZGUARD_END(ClientLogPrintf, "DeleteJobObject(%p)", static_cast<void*>(pJob))
}

// The result is dropped on purpose of the signature: a handle whose widget was already deleted and
// unlisted frees nothing more.
void HandleGraphicObjectFreeCallback(void* pObject)
{
    ZGUARD_BEGIN
    DeleteGraphicObject(static_cast<CGObject*>(pObject));
    ZGUARD_END(ClientLogPrintf, "HandleGraphicObjectFreeCallback(%p)", pObject)
}

void HandleTaskObjectFreeCallback(void* pTask)
{
    ZGUARD_BEGIN
    if (!pTask) return;
    // Tasks have no list of their own to vouch for them, so the pointer must be a live CTask made
    // by CreateObject.
    ForgetObject(pTask);
    delete static_cast<CTask*>(pTask);
    ZGUARD_END(ClientLogPrintf, "HandleTaskObjectFreeCallback(%p)", pTask)
}

void HandleJobObjectFreeCallback(void* pJob)
{
    ZGUARD_BEGIN
    DeleteJobObject(static_cast<JOBHEADER*>(pJob));
    ZGUARD_END(ClientLogPrintf, "HandleJobObjectFreeCallback(%p)", pJob)
}

void HandleUserObjectFreeCallback(void* pUser)
{
    // Without the game's free hook the routine leaves early, and the user stays in the all-object
    // list as well as in memory.
    ZGUARD_BEGIN
    if (!pUser || !g_pfnUserFree) return;
    ForgetObject(pUser);
    g_pfnUserFree(pUser);
    ZGUARD_END(ClientLogPrintf, "HandleUserObjectFreeCallback(%p)", pUser)
}

// Nothing is unlisted either, so a package remains in the all-object list until ReleaseAllObjects
// clears it.
void HandleEmptyFreeCallback(void*) {}

HANDLE_FREE_CALLBACK GetObjectFreeCallback(int32_t nKind)
{
    if (static_cast<uint32_t>(nKind) >= OBJECT_KIND_COUNT) return nullptr;
    // The order of the range tests matters: kind 16 fails this one and is caught by the next,
    // which answers null for 16 and 17. The final return is reached only by the job kinds.
    if (nKind <= OBJECT_KIND_TOOLTIP) return &HandleGraphicObjectFreeCallback;
    if (nKind <= OBJECT_KIND_MEDALANIMATION) return nullptr;
    if (nKind == OBJECT_KIND_TASK) return &HandleTaskObjectFreeCallback;
    if (nKind == OBJECT_KIND_PACKAGE) return &HandleEmptyFreeCallback;
    if (nKind == OBJECT_KIND_USER) return &HandleUserObjectFreeCallback;
    return &HandleJobObjectFreeCallback;
}

const CList_<CGObject*>& GetGraphicObjectList() { return g_GraphicObjects; }
CGObject* LastGraphicObject()
{
    return g_GraphicObjects.empty() ? nullptr : g_GraphicObjects.back();
}
const CList_<JOBHEADER*>& GetJobObjectList() { return g_JobObjects; }
const CList_<void*>& GetAllObjectList() { return g_AllObjects; }

void ReleaseAllObjects()
{
    // Each job leaves its list before it is deleted, as the widgets do below. ForgetObject is not
    // called in either loop because the whole all-object list is cleared at the end.
    while (!g_JobObjects.empty()) {
        JOBHEADER* pJob = g_JobObjects.front();
        g_JobObjects.pop_front();
        delete pJob;
    }
    // One at a time from the front: a destructor may not touch the list, but the widget leaves
    // it before it is destroyed so that nothing can find it half gone.
    while (!g_GraphicObjects.empty()) {
        CGObject* pObject = g_GraphicObjects.front();
        g_GraphicObjects.pop_front();
        ShownWidgets().Unlisted(pObject);
        DeleteWidgetAndFont(pObject);
    }
    g_AllObjects.clear();
}
