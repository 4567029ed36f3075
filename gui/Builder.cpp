/*
 * Turns resource items into widgets and assembles them into dialogs. guiDialogBox calls
 * guiCreateDialog, which reuses a finished dialog or reads its script and passes the root item to
 * CreateDialog_; that calls a builder for each child item and adds the result. The builders share
 * one pattern: check the item type, load a picture if the kind has one, make the widget under a
 * TreeGuard, apply the settings, then release the guard. An early return or exception thus removes
 * what was built so far. Two lists remember finished dialogs and border links, and
 * guiForgetBuiltDialog takes an object out of them.
 */
#include "gui/Builder.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Animation.h"
#include "gui/Dialog.h"
#include "gui/EditBox.h"
#include "gui/Factory.h"
#include "gui/GCheckBox.h"
#include "gui/GImage.h"
#include "gui/GObject.h"
#include "gui/GSpin.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/ListBox.h"
#include "gui/PushButton.h"
#include "gui/Resource.h"
#include "gui/Text.h"
#include "interfaces/MJService.h"

#include <algorithm>
#include <vector>

namespace {

// Dialogs built completely by guiCreateDialog, in the order they were built.
std::vector<CGObject*> g_BuiltDialogs;

// The border images of the dialogs, which point at their dialog without being its children; the
// link is cut from whichever side is deleted first.
struct BorderLink {
    CGDialog* pDialog;
    CGImage* pBorder;
};
// A resizable dialog has two entries here, one for its vertical and one for its horizontal border.
std::vector<BorderLink> g_BorderLinks;

// Compares the pointer alone and does not read the object. guiCreateDialog relies on it before
// casting a listed object to CGDialog.
bool IsBuiltDialog(CGObject* pObject)
{
    return std::find(g_BuiltDialogs.begin(), g_BuiltDialogs.end(), pObject) != g_BuiltDialogs.end();
}

// Throws instead of returning null, so the builders use the result unchecked.
CMJService* Service()
{
    CMJService* pService = nullptr;
    if (!guiQueryService(&pService) || !pService) ThrowText("guiQueryService fail!");
    return pService;
}

// The cast is not checked at run time, so nKind must be the kind that belongs to WIDGET. The
// caller owns the result and should put it under a TreeGuard at once.
template <class WIDGET>
WIDGET* Make(int32_t nKind)
{
    auto* pObject = static_cast<WIDGET*>(CreateObject(nKind));
    if (!pObject) ThrowText("Memory allocate fail!");
    return pObject;
}

// Deletes a widget made for a dialog that is being given up, with its children first.
void DeleteTree(CGObject* pObject)
{
    if (!pObject) return;
    // Works on a copy of the child list, so the loop does not depend on what a deletion does to
    // the parent's own list.
    std::vector<CGObject*> children;
    for (int32_t i = 0; i < pObject->GetChildCount(); ++i) children.push_back(pObject->GetChild(i));
    for (CGObject* pChild : children) DeleteTree(pChild);
    DeleteGraphicObject(pObject);
}

// Deletes the widget, and the widgets tied to it that are not its children, when the scope is
// left by an exception or without Keep.
class TreeGuard {
public:
    explicit TreeGuard(CGObject* pObject) : m_pObject(pObject) {}
    TreeGuard(const TreeGuard&) = delete;
    TreeGuard& operator=(const TreeGuard&) = delete;
    ~TreeGuard()
    {
        if (!m_pObject) return;
        for (CGObject* pExtra : m_Extras) DeleteTree(pExtra); // they point at the widget
        DeleteTree(m_pObject);
    }
    // For widgets that DeleteTree cannot reach from the guarded one, such as the border images of
    // a dialog.
    void AlsoDelete(CGObject* pObject) { m_Extras.push_back(pObject); }
    template <class T>
    T* Keep(T* pObject)
    {
        // Disarms the guard: with no widget held, the destructor returns before it looks at the
        // extras. The pointer passes through, so a builder can release and return in one
        // statement.
        m_pObject = nullptr;
        m_Extras.clear();
        return pObject;
    }

private:
    CGObject* m_pObject;
    std::vector<CGObject*> m_Extras;
};

// A picture for a widget: the handle of the file, its registered names through the buffers.
// A file that cannot be read gives the empty handle; so do registered names that cannot be
// found (the handle is released and unregistered then).
Handle__ LoadPicture(const char* pszFile, char* pszGraphic, char* pszAlpha)
{
    // Both names are emptied first, so they are valid strings on each failure path too.
    pszGraphic[0] = pszAlpha[0] = '\0';
    Handle__ hGraphic{};
    // The result of the read is not used; the handle alone tells whether it worked.
    SmartReadResource(&hGraphic, pszFile);
    if (!IsValidHandle(hGraphic)) return Handle__{};
    if (!QueryResourceFile(hGraphic, pszGraphic, pszAlpha)) {
        ReleaseHandle(hGraphic);
        UnregResource(hGraphic);
        return Handle__{};
    }
    return hGraphic;
}

// A non-empty hGraphic means this object still owes a release; an empty one means nothing is
// owned. The name buffers have no content until Load has run.
struct Picture {
    Handle__ hGraphic{};
    char szGraphic[RESOURCE_MAX_PATH];
    char szAlpha[RESOURCE_MAX_PATH];
    bool Load(const char* pszFile)
    {
        // Overwrites the handle without releasing an earlier one, so load once per Picture.
        hGraphic = LoadPicture(pszFile, szGraphic, szAlpha);
        return IsValidHandle(hGraphic);
    }
    // Hands the picture to the widget, which owns the reference from now on.
    void GiveTo(CGObject* pObject)
    {
        if (!IsValidHandle(hGraphic)) return;
        pObject->SetGraphic(hGraphic);
        pObject->SetGraphicFile(szGraphic);
        pObject->SetAlphaFile(szAlpha);
        // With the handle emptied, the Release run later by PictureGuard does nothing.
        hGraphic = Handle__{};
    }
    void Release()
    {
        if (!IsValidHandle(hGraphic)) return;
        ReleaseHandle(hGraphic);
        UnregResource(hGraphic);
        hGraphic = Handle__{};
    }
};

// Holds a picture until a widget takes it; releases it when the builder fails.
struct PictureGuard {
    // Held by reference, so the guard must be declared after its Picture. The builders declare the
    // TreeGuard last, which makes a failed widget go before the picture is released.
    Picture& picture;
    ~PictureGuard() { picture.Release(); }
};

// The common settings of every widget from its item.
void SetCommon(CMJService* pService, CGObject* pObject, RC_ITEM_NODE* pItem, CGObject* pParent,
               Picture* pPicture)
{
    // An empty handle is passed on as well; the file names further down are set just for a valid
    // one.
    if (pPicture) pObject->SetGraphic(pPicture->hGraphic);
    // Sets the link to the parent. Entry in the parent's child list is a separate step, done by
    // AddChild in CreateDialog_.
    pObject->SetParent(pParent);
    pObject->SetText(pService->GetItemCaption(pItem));
    pObject->SetID(pService->GetItemID(pItem));
    pObject->SetPosition(pService->GetItemX(pItem), pService->GetItemY(pItem), 0);
    pObject->SetWidth(pService->GetItemWidth(pItem));
    pObject->SetHeight(pService->GetItemHeight(pItem));
    if (pPicture && IsValidHandle(pPicture->hGraphic)) {
        pObject->SetGraphicFile(pPicture->szGraphic);
        pObject->SetAlphaFile(pPicture->szAlpha);
    }
    if (pPicture) pPicture->hGraphic = Handle__{}; // the widget owns it now
}

// Works in one direction: a set bit switches a property on or off, and a missing bit leaves the
// widget's own default. An item with both GS_VISIBLE and GS_DISABLE is shown but disabled.
void ApplyStyle(CMJService* pService, CGObject* pObject, RC_ITEM_NODE* pItem, bool bTabStop)
{
    int32_t nStyle = pService->GetItemStyle(pItem);
    if (nStyle & GS_VISIBLE) pObject->Show(1);
    if (nStyle & GS_DISABLE) pObject->Enable(0);
    if (nStyle & GS_DRAGMOVE) pObject->SetDragMove(1);
    if (bTabStop && (nStyle & GS_TABSTOP)) pObject->SetTabStop(1);
}

// Shared by the text, check box, edit box and list box builders. A missing font throws, and the
// caller's guard then deletes the widget.
void SetCaptionLook(CGObject* pObject)
{
    pObject->SetColors(GUI_CAPTION_COLOR, GUI_CAPTION_KEY);
    tFont pFont = CreatePointFont(GUI_CAPTION_FONT, GUI_CAPTION_FONT_SIZE);
    if (!pFont) ThrowText("Font create failed!");
    pObject->SetFont(pFont);
}

// The size of a loaded picture (0 by 0 when its handle holds none).
void PictureSize(CMJService* pService, Handle__ hGraphic, int32_t* pnWidth, int32_t* pnHeight)
{
    *pnWidth = *pnHeight = 0;
    void* pData = nullptr;
    // A failure leaves both sizes at the 0 stored above, so callers need no separate error path.
    if (HANDLE_FAILED(GetHandleData(hGraphic, &pData)) || !pData) return;
    auto pGraphic = static_cast<tGraphic>(pData);
    *pnWidth = pService->GraphicWidth(pGraphic);
    *pnHeight = pService->GraphicHeight(pGraphic);
}

// One button of a spin: the picture's width wide, a quarter of its height high, four frames,
// focusable and shown; null when its picture cannot be used.
CGPushButton* MakeSpinButton(CMJService* pService, const char* pszFile, int32_t nID, int32_t nY)
{
    Picture picture;
    PictureGuard holdPicture{picture};
    if (!picture.Load(pszFile)) return nullptr;
    int32_t nWidth = 0, nHeight = 0;
    // The size has to be read before GiveTo, which empties the handle kept in picture.
    PictureSize(pService, picture.hGraphic, &nWidth, &nHeight);
    auto* pButton = Make<CGPushButton>(OBJECT_KIND_PUSHBUTTON);
    TreeGuard guard(pButton);
    picture.GiveTo(pButton);
    pButton->SetID(nID);
    pButton->SetPosition(0, nY, 0);
    pButton->SetWidth(nWidth);
    // The picture holds four frames, so a height of 64 gives a button 16 high; a remainder is cut
    // off, and 66 gives 16 too.
    pButton->SetHeight(nHeight / 4);
    pButton->SetFrameCount(4);
    pButton->SetFocusable(1);
    pButton->Show(1);
    return guard.Keep(pButton);
}

// A border image of a resizable dialog: recorded by the dialog, not one of its children. Null
// when its picture cannot be used.
CGImage* MakeBorder(CMJService* pService, CGObject* pDialog, const char* pszFile, int32_t nWidth,
                    int32_t nHeight)
{
    Picture picture;
    PictureGuard holdPicture{picture};
    if (!picture.Load(pszFile)) return nullptr;
    auto* pImage = Make<CGImage>(OBJECT_KIND_IMAGE);
    TreeGuard guard(pImage);
    pImage->SetWidth(nWidth);
    pImage->SetHeight(nHeight);
    pImage->SetID(pService->GetStaticID());
    // This back pointer is what guiForgetBuiltDialog clears when the dialog goes first.
    pImage->SetParent(pDialog);
    picture.GiveTo(pImage);
    pImage->Show(1);
    return guard.Keep(pImage);
}

const char* Caption(CMJService* pService, RC_ITEM_NODE* pItem)
{
    return LogText(pService->GetItemCaption(pItem));
}

} // namespace

// Accepts any object and does nothing for one that is in neither list. It must run while the other
// side of a border link is still alive, because that side is written to here.
void guiForgetBuiltDialog(CGObject* pObject)
{
    auto it = std::find(g_BuiltDialogs.begin(), g_BuiltDialogs.end(), pObject);
    if (it != g_BuiltDialogs.end()) g_BuiltDialogs.erase(it);
    // Runs through the entire list, since a dialog can own more than one link. Erasing already
    // yields the next entry, so the step forward is made just for links that are kept.
    for (auto link = g_BorderLinks.begin(); link != g_BorderLinks.end();) {
        if (link->pDialog == pObject) {
            // The dialog is going, so the border loses its parent pointer.
            link->pBorder->SetParent(nullptr);
        } else if (link->pBorder == pObject) {
            // The dialog may hold a different border by now; its pointer is cleared only if it
            // still names this one.
            if (link->pDialog->GetVerticalBorder() == link->pBorder)
                link->pDialog->SetVerticalBorder(nullptr);
            if (link->pDialog->GetHorizontalBorder() == link->pBorder)
                link->pDialog->SetHorizontalBorder(nullptr);
        } else {
            ++link;
            continue;
        }
        link = g_BorderLinks.erase(link);
    }
}

// Builders ---------------------------------------------------------------------------------------

CGObject* CreateMenu(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    // A null item or one of another type gives null before anything is made. The other builders
    // start with the same test.
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_MENU) return nullptr;
    auto* pMenu = Make<CGMenu>(OBJECT_KIND_MENU);
    TreeGuard guard(pMenu);
    SetCommon(pService, pMenu, pItem, pParent, nullptr);
    ApplyStyle(pService, pMenu, pItem, false); // a menu is never a tab stop
    // Comes after the common settings and the style, so OnInit finds the item's position, size and
    // caption in place.
    pMenu->OnInit();
    return guard.Keep(pMenu);
    ZGUARD_END(ClientLogPrintf, "CreateMenu(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGObject* CreateGraphic(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_GRAPHIC) return nullptr;
    Picture picture;
    PictureGuard holdPicture{picture};
    // The result is ignored: without a picture the handle stays empty and the image is still made.
    picture.Load(pService->GetItemGraphicFile(pItem)); // may be missing
    auto* pImage = Make<CGImage>(OBJECT_KIND_IMAGE);
    TreeGuard guard(pImage);
    SetCommon(pService, pImage, pItem, pParent, &picture);
    ApplyStyle(pService, pImage, pItem, true);
    pImage->OnInit();
    return guard.Keep(pImage);
    ZGUARD_END(ClientLogPrintf, "CreateGraphic(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGObject* CreatePushButton(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_PUSHBUTTON) return nullptr;
    Picture picture;
    PictureGuard holdPicture{picture};
    picture.Load(pService->GetItemGraphicFile(pItem)); // may be missing
    auto* pButton = Make<CGPushButton>(OBJECT_KIND_PUSHBUTTON);
    TreeGuard guard(pButton);
    SetCommon(pService, pButton, pItem, pParent, &picture);
    // The number of frames comes from the item, unlike the spin buttons with their fixed four.
    pButton->SetFrameCount(pService->GetItemParam(pItem));
    pButton->SetFocusable(1);
    ApplyStyle(pService, pButton, pItem, true);
    pButton->OnInit();
    return guard.Keep(pButton);
    ZGUARD_END(ClientLogPrintf, "CreatePushButton(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGObject* CreateStatic(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_STATIC) return nullptr;
    auto* pStatic = Make<CGStatic>(OBJECT_KIND_STATIC);
    TreeGuard guard(pStatic);
    // Null stands for a kind without a picture; SetCommon then leaves the graphic and its file
    // names alone.
    SetCommon(pService, pStatic, pItem, pParent, nullptr);
    ApplyStyle(pService, pStatic, pItem, true);
    pStatic->OnInit();
    return guard.Keep(pStatic);
    ZGUARD_END(ClientLogPrintf, "CreateStatic(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGObject* CreateAnimation(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_ANIMATION) return nullptr;
    Picture picture;
    PictureGuard holdPicture{picture};
    picture.Load(pService->GetItemGraphicFile(pItem)); // may be missing
    auto* pAnimation = Make<CGAnimation>(OBJECT_KIND_ANIMATION);
    TreeGuard guard(pAnimation);
    SetCommon(pService, pAnimation, pItem, pParent, &picture);
    // Throws for a count of zero or less, and the guards then remove the widget and any picture it
    // has not taken.
    pAnimation->SetFrameCount(pService->GetItemFrameCount(pItem));
    // Any non-zero start value would satisfy CGAnimation::Update, which throws for a zero delay
    // once the animation plays.
    pAnimation->SetFrameDelay(1000);
    pAnimation->OnInit();
    // The style follows OnInit here, whereas CreateGraphic applies it before; the check box and
    // edit box builders also use this order.
    ApplyStyle(pService, pAnimation, pItem, true);
    return guard.Keep(pAnimation);
    ZGUARD_END(ClientLogPrintf, "CreateAnimation(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGObject* CreateText(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_TEXT) return nullptr;
    auto* pText = Make<CGText>(OBJECT_KIND_TEXT);
    TreeGuard guard(pText);
    SetCommon(pService, pText, pItem, pParent, nullptr);
    SetCaptionLook(pText);
    ApplyStyle(pService, pText, pItem, true);
    pText->OnInit();
    return guard.Keep(pText);
    ZGUARD_END(ClientLogPrintf, "CreateText(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGObject* CreateCheckBox(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_CHECKBOX) return nullptr;
    Picture picture;
    PictureGuard holdPicture{picture};
    // Leaving with null here makes CreateDialog_ give up the entire dialog, not just this check
    // box.
    if (!picture.Load(pService->GetItemGraphicFile(pItem))) return nullptr; // required
    auto* pCheck = Make<CGCheckBox>(OBJECT_KIND_CHECKBOX);
    TreeGuard guard(pCheck);
    SetCommon(pService, pCheck, pItem, pParent, &picture);
    int32_t nStyle = pService->GetItemButtonStyle(pItem);
    // GBS_AUTO3STATE gives three states; an item without it has two.
    pCheck->StateCount((nStyle & GBS_AUTO3STATE) ? 3 : 2);
    if (nStyle & GBS_PUSHLIKE) pCheck->SetPushLike(1);
    pCheck->SetFocusable(1);
    SetCaptionLook(pCheck);
    pCheck->OnInit();
    ApplyStyle(pService, pCheck, pItem, true);
    return guard.Keep(pCheck);
    ZGUARD_END(ClientLogPrintf, "CreateCheckBox(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGObject* CreateEditBox(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_EDITBOX) return nullptr;
    Picture picture;
    PictureGuard holdPicture{picture};
    if (!picture.Load(pService->GetItemGraphicFile(pItem))) return nullptr; // required
    auto* pEdit = Make<CGEditBox>(OBJECT_KIND_EDITBOX);
    TreeGuard guard(pEdit);
    SetCommon(pService, pEdit, pItem, pParent, &picture);
    int32_t nStyle = pService->GetItemEditStyle(pItem);
    if (nStyle & GES_READONLY) pEdit->SetReadOnly(1);
    if (nStyle & GES_CENTER) pEdit->SetAlignment(1);
    // Tested after GES_CENTER, so an item with both bits ends with alignment 2.
    if (nStyle & GES_RIGHT) pEdit->SetAlignment(2);
    if (nStyle & GES_NUMBER) pEdit->SetDigitsOnly(1);
    if (nStyle & GES_WANTRETURN) pEdit->SetWantReturn(1);
    pEdit->SetFocusable(1);
    SetCaptionLook(pEdit);
    pEdit->OnInit();
    ApplyStyle(pService, pEdit, pItem, true);
    return guard.Keep(pEdit);
    ZGUARD_END(ClientLogPrintf, "CreateEditBox(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGObject* CreateSpin(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_SPIN) return nullptr;
    // The buttons are made before the spin, so a missing picture ends the work without a spin to
    // undo.
    CGPushButton* pUp =
        MakeSpinButton(pService, pService->GetItemGraphicFile(pItem), GSPIN_ID_UP, 0);
    if (!pUp) return nullptr;
    TreeGuard upGuard(pUp);
    // The down button starts at half the item's height: 40 gives 20, and 41 gives 20 as well.
    CGPushButton* pDown = MakeSpinButton(pService, pService->GetItemGraphicFile2(pItem),
                                         GSPIN_ID_DOWN, pService->GetItemHeight(pItem) / 2);
    if (!pDown) return nullptr; // the up button is deleted with its picture
    TreeGuard downGuard(pDown);
    auto* pSpin = Make<CGSpin>(OBJECT_KIND_SPIN);
    TreeGuard guard(pSpin);
    // Each button leaves its own guard as it becomes a child. From then on a failure deletes it
    // through the spin's guard, whose DeleteTree visits the children first.
    pSpin->AddChild(upGuard.Keep(pUp));
    pSpin->AddChild(downGuard.Keep(pDown));
    SetCommon(pService, pSpin, pItem, pParent, nullptr);
    pSpin->SetFocusable(1);
    ApplyStyle(pService, pSpin, pItem, true);
    pSpin->OnInit();
    return guard.Keep(pSpin);
    ZGUARD_END(ClientLogPrintf, "CreateSpin(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGObject* CreateListBox(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_LISTBOX) return nullptr;
    Picture picture;
    PictureGuard holdPicture{picture};
    if (!picture.Load(pService->GetItemGraphicFile(pItem))) return nullptr; // required
    auto* pList = Make<CGListBox>(OBJECT_KIND_LISTBOX);
    TreeGuard guard(pList);
    // SetCommon moves the picture to the list and empties the local handle, so the picture guard
    // has nothing left to release on success.
    SetCommon(pService, pList, pItem, pParent, &picture);
    int32_t nStyle = pService->GetItemListBoxStyle(pItem);
    if (nStyle & GLBS_MULTIPLESEL) pList->SetMultipleSelection(1);
    if (nStyle & GLBS_NOTIFY) pList->SetNotify(1);
    if (nStyle & GLBS_SORT) pList->SetSort(1);
    if (nStyle & GLBS_WANTKEYBOARDINPUT) pList->SetWantKeyboardInput(1);
    pList->SetFocusable(1);
    SetCaptionLook(pList);
    ApplyStyle(pService, pList, pItem, true);
    pList->OnInit();
    return guard.Keep(pList);
    ZGUARD_END(ClientLogPrintf, "CreateListBox(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGObject* CreateViewer(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_VIEWER) return nullptr;
    auto* pViewer = Make<CGViewer>(OBJECT_KIND_VIEWER);
    TreeGuard guard(pViewer);
    SetCommon(pService, pViewer, pItem, pParent, nullptr);
    ApplyStyle(pService, pViewer, pItem, true);
    pViewer->OnInit();
    return guard.Keep(pViewer);
    ZGUARD_END(ClientLogPrintf, "CreateViewer(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

// The dialog ------------------------------------------------------------------------------------

CGDialog* CreateDialog_(RC_ITEM_NODE* pItem, CGObject* pParent)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pItem || pService->GetItemType(pItem) != RC_TYPE_DIALOG) return nullptr;
    auto* pDialog = Make<CGDialog>(OBJECT_KIND_DIALOG);
    // Covers the children too once AddChild has taken them, since DeleteTree goes down through the
    // child list.
    TreeGuard guard(pDialog);
    pDialog->SetParent(pParent);
    pDialog->SetID(pService->GetItemID(pItem));
    pDialog->SetPosition(pService->GetItemX(pItem), pService->GetItemY(pItem), 0);
    pDialog->SetWidth(pService->GetItemWidth(pItem));
    pDialog->SetHeight(pService->GetItemHeight(pItem));
    pDialog->SetText(pService->GetItemCaption(pItem));
    pDialog->SetFocusable(1);
    // GS_VISIBLE is not read for the dialog itself; guiDialogBox shows it explicitly.
    int32_t nStyle = pService->GetItemStyle(pItem);
    if (nStyle & GS_RESIZE) {
        pDialog->SetBorderMode(1);
        CGImage* pVertical = MakeBorder(pService, pDialog, pService->GetItemVBorderFile(pItem),
                                        pService->GetItemVBorderParam1(pItem),
                                        pService->GetItemVBorderParam2(pItem));
        // A resizable dialog needs both border pictures; if one cannot be used, no dialog is made.
        if (!pVertical) return nullptr;
        // Registered right after creation, because a border is not a child and deleting the
        // dialog's tree would miss it.
        guard.AlsoDelete(pVertical);
        pDialog->SetVerticalBorder(pVertical);
        // Recorded while the dialog is still being built, so the link can be cut even if a later
        // step fails.
        g_BorderLinks.push_back({pDialog, pVertical});
        CGImage* pHorizontal = MakeBorder(pService, pDialog, pService->GetItemHBorderFile(pItem),
                                          pService->GetItemHBorderParam1(pItem),
                                          pService->GetItemHBorderParam2(pItem));
        // The vertical border is already among the guard's extras and is deleted before the
        // dialog.
        if (!pHorizontal) return nullptr;
        guard.AlsoDelete(pHorizontal);
        pDialog->SetHorizontalBorder(pHorizontal);
        g_BorderLinks.push_back({pDialog, pHorizontal});
    } else {
        pDialog->SetBorderMode(2);
    }
    if (nStyle & GS_DRAGMOVE) pDialog->SetDragMove(1);

    int32_t nCount = pService->GetChildItemCount(pItem);
    for (int32_t i = 0; i < nCount; ++i) {
        RC_ITEM_NODE* pChild = pService->GetChildItem(pItem, i);
        CGObject* pObject = nullptr;
        // A null child counts as type 0, gets no widget and so ends in the failure branch below.
        switch (pChild ? pService->GetItemType(pChild) : 0) {
        case RC_TYPE_MENU:
            pObject = CreateMenu(pChild, pDialog);
            break;
        case RC_TYPE_GRAPHIC:
            pObject = CreateGraphic(pChild, pDialog);
            break;
        case RC_TYPE_PUSHBUTTON:
            pObject = CreatePushButton(pChild, pDialog);
            break;
        case RC_TYPE_STATIC:
            pObject = CreateStatic(pChild, pDialog);
            break;
        case RC_TYPE_ANIMATION:
            pObject = CreateAnimation(pChild, pDialog);
            break;
        case RC_TYPE_TEXT:
            pObject = CreateText(pChild, pDialog);
            break;
        case RC_TYPE_CHECKBOX:
            pObject = CreateCheckBox(pChild, pDialog);
            break;
        case RC_TYPE_EDITBOX:
            pObject = CreateEditBox(pChild, pDialog);
            break;
        case RC_TYPE_SPIN:
            pObject = CreateSpin(pChild, pDialog);
            break;
        case RC_TYPE_LISTBOX:
            pObject = CreateListBox(pChild, pDialog);
            break;
        case RC_TYPE_COMBOBOX:
            break;
        case RC_TYPE_VIEWER:
            pObject = CreateViewer(pChild, pDialog);
            break;
        default:
            ClientLogPrintf("CreateDialog_: resource type(ID=%d Caption=%s) unknow",
                            pChild ? pService->GetItemID(pChild) : -1,
                            pChild ? Caption(pService, pChild) : "NULL");
            break;
        }
        // One child without a widget gives up the dialog: the guard deletes the borders, the
        // children added so far and the dialog.
        if (!pObject) {
            ClientLogPrintf("CreateDialog_: create CGObject(ID=%d Caption=%s) fail!",
                            pChild ? pService->GetItemID(pChild) : -1,
                            pChild ? Caption(pService, pChild) : "NULL");
            return nullptr;
        }
        // Children are added in item order, each one after its own setup has finished.
        pDialog->AddChild(pObject);
    }
    // Runs after the loop, so the dialog's own setup can count on its children being there.
    pDialog->OnInit();
    return guard.Keep(pDialog);
    ZGUARD_END(ClientLogPrintf, "CreateDialog_(%p, %p)", static_cast<void*>(pItem),
               static_cast<void*>(pParent))
}

CGDialog* guiCreateDialog(int32_t nID, CGObject* pParent, GUICALLBACK pfnProc)
{
    ZGUARD_BEGIN
    for (CGObject* pObject : GetGraphicObjectList()) {
        // An ID match is not enough, since other widgets may carry the same number; the object
        // must also be a dialog finished by this function.
        if (pObject->GetID() != nID || !IsBuiltDialog(pObject)) continue;
        // On reuse the callback is replaced as given, null included, while a new dialog keeps its
        // own when null is passed. pParent is not used on this path.
        pObject->SetCallback(pfnProc);
        LayerTop(LAYER_DIALOG, pObject);
        return static_cast<CGDialog*>(pObject);
    }
    CMJService* pService = nullptr;
    // Queried directly instead of through Service, because a missing service gives null here and
    // not an exception.
    if (!guiQueryService(&pService) || !pService) return nullptr;
    RC* pScript = SmartReadScript(pService->QueryRCProfile(nID));
    if (!pScript) return nullptr;
    CGDialog* pDialog = nullptr;
    try {
        // Only the first root item is built; a script without root items leaves pDialog null.
        if (pService->GetRootItemCount(pScript) > 0)
            pDialog = CreateDialog_(pService->GetRootItem(pScript, 0), pParent);
    } catch (...) {
        // The script has to be closed on this path as well, before the exception goes on to the
        // caller.
        pService->CloseResourceScript(pScript);
        throw;
    }
    pService->CloseResourceScript(pScript);
    if (!pDialog) return nullptr;
    if (pfnProc) pDialog->SetCallback(pfnProc);
    // A failed push is logged and no more; the dialog is still recorded and returned.
    if (!LayerPush(LAYER_DIALOG, pDialog))
        ClientLogPrintf("guiCreateDialog: LayerPush(%d, %p) fail!", LAYER_DIALOG,
                        static_cast<void*>(pDialog));
    // Recorded last, so the search at the top cannot return a half-built dialog.
    g_BuiltDialogs.push_back(pDialog);
    return pDialog;
    ZGUARD_END(ClientLogPrintf, "guiCreateDialog(%d, %p, %p)", nID, static_cast<void*>(pParent),
               reinterpret_cast<void*>(pfnProc))
}

// Returns as soon as the dialog is set up and does not wait for it to close. Where guiCreateDialog
// gives null, this throws, so the caller gets a usable pointer or an exception.
CGDialog* guiDialogBox(int32_t nID, CGObject* pParent, GUICALLBACK pfnProc)
{
    CGDialog* pDialog = guiCreateDialog(nID, pParent, pfnProc);
    if (!pDialog)
        ThrowTextF("guiDialogBox: guiCreateDialog(%d, %p, %p) fail!", nID,
                   static_cast<void*>(pParent), reinterpret_cast<void*>(pfnProc));
    CMJService* pService = nullptr;
    if (!guiQueryService(&pService) || !pService) ThrowText("guiDialogBox: guiQueryService fail!");
    // Centres the dialog: a metric of 800 and a width of 300 give 250. A dialog larger than the
    // metric gets a negative position.
    int32_t nX = (guiGetSystemMetrics(0) - pDialog->GetWidth()) / 2;
    int32_t nY = (guiGetSystemMetrics(1) - pDialog->GetHeight()) / 2;
    // The centre was worked out in screen coordinates; with a parent, both values are converted in
    // place to the parent's own.
    if (pParent) guiScreenToClient(pParent, &nX, &nY);
    pDialog->SetPosition(nX, nY, 0);
    // Repeating the call for the dialog already on top centres it again but does not push it a
    // second time.
    if (guiGetTopDialog() == pDialog) return pDialog;
    guiPushModalDialog(pDialog);
    guiSetFocus(pDialog);
    if (pParent) pParent->AddOwnedDialog(pDialog);
    // Shown last, after the modal entry, the focus and the owner are in place.
    pDialog->Show(1);
    return pDialog;
}
