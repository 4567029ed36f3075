// The dialog builder: every screen of the game is a dialog in a resource script, opened by its
// resource id. guiCreateDialog finds the script of the id in the script table, reads it through
// the service and builds its first top-level item (CreateDialog_) into a CGDialog with one widget
// per child item; the dialog goes to the dialog layer. guiDialogBox also centres it and makes it
// the modal dialog with the focus. An ended dialog is only hidden, and the same id hands out the
// same dialog again.
//
// A dialog that fails to build is taken down again with every widget made for it (its border
// images too), so a later request of its id builds it afresh instead of finding a broken one.
// Only dialogs that were built completely are handed out again by id.
//
// Main thread only. Every function guards its body: a failure is written with the library's log
// function and thrown on.
#pragma once
#include "gui/GuiTypes.h"
#include <cstdint>

class CGObject;
class CGDialog;
struct RC_ITEM_NODE;

// Item types of the resource scripts.
enum RC_ITEM_TYPE : int32_t {
    RC_TYPE_DIALOG = 1,
    RC_TYPE_MENU = 2,
    RC_TYPE_ACCELERATORS = 3,
    RC_TYPE_ICON = 4,
    RC_TYPE_GRAPHIC = 5,
    RC_TYPE_PUSHBUTTON = 6,
    RC_TYPE_STATIC = 7,
    RC_TYPE_ANIMATION = 8,
    RC_TYPE_TEXT = 9,
    RC_TYPE_CHECKBOX = 10,
    RC_TYPE_EDITBOX = 11,
    RC_TYPE_SPIN = 12,
    RC_TYPE_LISTBOX = 13,
    RC_TYPE_COMBOBOX = 14,
    RC_TYPE_STRINGTABLE = 15,
    RC_TYPE_VIEWER = 16,
};

// Style bits of the items.
inline constexpr int32_t GS_TABSTOP = 0x01;
inline constexpr int32_t GS_RESIZE = 0x02;
inline constexpr int32_t GS_DISABLE = 0x04;
inline constexpr int32_t GS_VISIBLE = 0x10;
inline constexpr int32_t GS_DRAGMOVE = 0x20;
inline constexpr int32_t GES_READONLY = 0x01;
inline constexpr int32_t GES_CENTER = 0x02;
inline constexpr int32_t GES_RIGHT = 0x04;
inline constexpr int32_t GES_NUMBER = 0x08;
inline constexpr int32_t GES_WANTRETURN = 0x10;
inline constexpr int32_t GBS_AUTO3STATE = 0x01;
inline constexpr int32_t GBS_PUSHLIKE = 0x02;
inline constexpr int32_t GLBS_MULTIPLESEL = 0x01;
inline constexpr int32_t GLBS_NOTIFY = 0x02;
inline constexpr int32_t GLBS_SORT = 0x04;
inline constexpr int32_t GLBS_WANTKEYBOARDINPUT = 0x08;

// Colours of the captions of text widgets (5:5:5 colour words) and their font.
inline constexpr uint16_t GUI_CAPTION_COLOR = 0x7FFF; // white
inline constexpr uint16_t GUI_CAPTION_KEY = 0x03E0;   // pure green
inline constexpr const char* GUI_CAPTION_FONT = "System";
inline constexpr int32_t GUI_CAPTION_FONT_SIZE = 100;

// The dialog of the id: a dialog built before gets the procedure (null clears it) and goes to
// the top of the dialog layer, keeping its parent and position. Otherwise the script named for
// the id in the script table is read and built; the procedure, when not null, is set and the
// dialog pushed on the dialog layer (a failed push is logged). No script, or a dialog that
// cannot be built: null.
CGDialog* guiCreateDialog(int32_t nID, CGObject* pParent, GUICALLBACK pfnProc);
// guiCreateDialog, then centres the dialog on the screen (in the parent's coordinates) and,
// unless it is the modal top already, pushes it on the modal stack, gives it the focus, records
// it with the parent (AddOwnedDialog) and shows it. Throws when the dialog cannot be had or
// there is no service. Returns at once; the procedure ends the dialog with guiEndDialog.
CGDialog* guiDialogBox(int32_t nID, CGObject* pParent, GUICALLBACK pfnProc);

// Builds a DIALOG item with its children; null for another item, a failed child or border (the
// widgets made for it are deleted again).
CGDialog* CreateDialog_(RC_ITEM_NODE* pItem, CGObject* pParent);

// The builders of the child items: each yields null for an item of another type or when it
// cannot build the widget (whatever it made is deleted again).
CGObject* CreateMenu(RC_ITEM_NODE* pItem, CGObject* pParent);
CGObject* CreateGraphic(RC_ITEM_NODE* pItem, CGObject* pParent);
CGObject* CreatePushButton(RC_ITEM_NODE* pItem, CGObject* pParent);
CGObject* CreateStatic(RC_ITEM_NODE* pItem, CGObject* pParent);
CGObject* CreateAnimation(RC_ITEM_NODE* pItem, CGObject* pParent);
CGObject* CreateText(RC_ITEM_NODE* pItem, CGObject* pParent);
CGObject* CreateCheckBox(RC_ITEM_NODE* pItem, CGObject* pParent);
CGObject* CreateEditBox(RC_ITEM_NODE* pItem, CGObject* pParent);
CGObject* CreateSpin(RC_ITEM_NODE* pItem, CGObject* pParent);
CGObject* CreateListBox(RC_ITEM_NODE* pItem, CGObject* pParent);
CGObject* CreateViewer(RC_ITEM_NODE* pItem, CGObject* pParent);

// The factory tells the builder of every widget it deletes, so that a deleted dialog is not
// handed out by id, and so that a dialog and its border images (which point at the dialog
// without being its children) never point at each other once one of them is gone.
void guiForgetBuiltDialog(CGObject* pObject);
