// The object factory: every widget, task, job record, message package and user record of the
// client library is made by CreateObject from its kind number. The factory keeps the library's
// three object lists (widgets, job records, every object made), the routines that delete a
// widget or a job, and the free routines of the handles that hold objects.
//
// The message package and the user record are the game's records: the game installs the hook
// that makes them and the one that frees a user (SetGameRecordHooks). The font registry is the
// game's too (SetGameFontHooks); without it fonts come straight from the service.
//
// Main thread only.
#pragma once
#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "interfaces/Types.h"
#include <cstdint>

class CGObject;
struct JOBHEADER;

// Kinds of CreateObject; the task and job kinds 18 and 21-31 are in gui/Task.h.
enum GUI_OBJECT_KIND : int32_t {
    OBJECT_KIND_IMAGE = 0,
    OBJECT_KIND_ANIMATION = 1,
    OBJECT_KIND_DIALOG = 2,
    OBJECT_KIND_PUSHBUTTON = 3,
    OBJECT_KIND_STATIC = 4,
    OBJECT_KIND_TEXT = 5,
    OBJECT_KIND_MENU = 6,
    OBJECT_KIND_CHECKBOX = 7,
    OBJECT_KIND_EDITBOX = 8,
    OBJECT_KIND_SPIN = 9,
    OBJECT_KIND_TEXTVIEW = 10,
    OBJECT_KIND_LISTBOX = 11,
    OBJECT_KIND_SCROLLBAR = 12,
    OBJECT_KIND_TILEBUTTON = 13,
    OBJECT_KIND_POPUPBUTTON = 14,
    OBJECT_KIND_TOOLTIP = 15,
    OBJECT_KIND_VIEWER = 16,
    OBJECT_KIND_MEDALANIMATION = 17,
    OBJECT_KIND_PACKAGE = 19,
    OBJECT_KIND_USER = 20,
    OBJECT_KIND_COUNT = 32,
};

// The keyword of a kind ("IMAGE", "DIALOG", "JOB_BGM", ...); null outside 0-31.
const char* GetObjectKindName(int32_t nKind);

// The game's records. pfnCreate makes a package (19) or a user (20), null when it cannot;
// pfnFreeUser releases a user's picture handles (each record entry's, then its two others) and
// deletes it. Without the hooks those kinds cannot be made and a user is not freed.
typedef void* (*GAME_RECORD_MAKER)(int32_t nKind);
typedef void (*GAME_USER_FREE)(void* pUser);
void SetGameRecordHooks(GAME_RECORD_MAKER pfnCreate, GAME_USER_FREE pfnFreeUser);

// The game's font registry: CreatePointFont (face, tenths of a point) and DeleteFont (1 when
// the font was the registry's and is freed, else 0). Null hooks: the service's CreatePointFont_
// and ReleaseFont.
typedef tFont (*GAME_CREATE_POINT_FONT)(const char* pszFace, int32_t nTenthsOfPoint);
typedef int32_t (*GAME_DELETE_FONT)(tFont pFont);
void SetGameFontHooks(GAME_CREATE_POINT_FONT pfnCreate, GAME_DELETE_FONT pfnDelete);
tFont CreatePointFont(const char* pszFace, int32_t nTenthsOfPoint);
int32_t DeleteFont(tFont pFont);

// A kind outside 0-31 (compared unsigned), or an object that cannot be made: null and no list
// changes. A widget (0-17) gets the library's log forwarder as its sink and joins the widget
// list; a job record (21-31) joins the job list; every object joins the all-object list.
void* CreateObject(int32_t nKind);

// A listed widget: its font is taken away and freed (DeleteFont), the widget deleted and
// unlisted: 1. A widget that is not listed: 0, nothing deleted. The widget's destructor unlinks
// it from its parent, its children, the layers and the toolkit's state.
int32_t DeleteGraphicObject(CGObject* pObject);
// A listed job: deleted and unlisted: 1; else 0.
int32_t DeleteJobObject(JOBHEADER* pJob);

// The free routines of handles that hold factory objects.
void HandleGraphicObjectFreeCallback(void* pObject);
void HandleTaskObjectFreeCallback(void* pTask);
void HandleJobObjectFreeCallback(void* pJob);
void HandleUserObjectFreeCallback(void* pUser);
// What a package's handle is given: the package is not freed.
void HandleEmptyFreeCallback(void* pObject);
// The free routine for a handle of the kind: 0-15 graphic, 16 and 17 none (null: the widget
// stays in the widget list until the release), 18 task, 19 empty, 20 user, 21-31 job; null
// outside 0-31.
HANDLE_FREE_CALLBACK GetObjectFreeCallback(int32_t nKind);

// The lists, oldest first.
const CList_<CGObject*>& GetGraphicObjectList();
// The newest widget of the graphic-object list; null when it is empty.
CGObject* LastGraphicObject();
const CList_<JOBHEADER*>& GetJobObjectList();
const CList_<void*>& GetAllObjectList();

// The game's release: deletes every listed job, then every listed widget (its font freed
// first), then empties the all-object list without touching its objects.
void ReleaseAllObjects();
