// CGObject: the base of every widget. It holds geometry relative to the parent, the picture, the
// caption, the control ID, the flags the dialog and the input router read, the children and the
// dialogs it owns, its message procedures and its drawing attributes. The base draws nothing and
// reacts to no input: every virtual operation has an empty default that the widget classes
// override. The class procedures turn gui messages into calls of the input slots.
//
// The virtual operations keep this slot order in every widget class:
//   0 destructor, 1 Blt, 2 Update, 3 Show, 4 ReservedQuery, 5 OnFocus, 6 OnKillFocus,
//   7 OnInputMoving, 8 OnInputLeave, 9 OnInputPush, 10 OnInputDoubleClick, 11 OnInputRelease,
//   12 Enable, 13 OnKeyDown, 14 OnKeyUp, 15 ReservedNotify, 16 ReservedQuery2, 17 SetCallback,
//   18 GetCallback, 19 GetDefaultCallback, 20 OnInit, 21 operator =.
// Slots 4, 15 and 16 are reserved: nothing calls them and no widget class overrides them.
//
// Every flag is a 32-bit integer that its readers compare with 1 (2 counts as off there).
#pragma once

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/StringClass.h"
#include "gui/GuiTypes.h"
#include "interfaces/LogW32.h"
#include "interfaces/Types.h"

#include <cstdint>

class CGObject {
public:
    CGObject();
    CGObject(const CGObject&) = delete;
    // Releases the picture handle and forgets the children and owned dialogs without deleting
    // them. A widget that is destroyed while still linked anywhere is unlinked first: from its
    // parent's children, as the parent of every live widget that names it (listed child or not),
    // and from the toolkit's focus, modal stack, posted messages, timers and drawing layers (see
    // guiForgetObject).
    virtual ~CGObject(); // 0

    // Draws the widget at (nX, nY) of the surface from (nSrcX, nSrcY) of its picture; bit 0 of
    // byFlip mirrors left to right. The base draws nothing and returns 0.
    virtual int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX,
                        int32_t nSrcY, int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                        uint8_t byFlip);   // 1
    virtual void Update(int32_t nElapsed); // 2
    // Stores the flag and returns the previous one.
    virtual int32_t Show(int32_t bVisible); // 3
    // Reserved; returns 0.
    virtual int32_t ReservedQuery();                    // 4
    virtual void OnFocus(CGObject* pLost);              // 5
    virtual void OnKillFocus(CGObject* pGained);        // 6
    virtual void OnInputMoving(int32_t nX, int32_t nY); // 7
    virtual void OnInputLeave();                        // 8
    // nButton: 0 primary, 1 secondary.
    virtual void OnInputPush(int32_t nX, int32_t nY, int32_t nButton);        // 9
    virtual void OnInputDoubleClick(int32_t nX, int32_t nY, int32_t nButton); // 10
    virtual void OnInputRelease(int32_t nX, int32_t nY, int32_t nButton);     // 11
    // Stores the flag and returns the previous one.
    virtual int32_t Enable(int32_t bEnabled); // 12
    virtual void OnKeyDown(int32_t nKey);     // 13
    virtual void OnKeyUp(int32_t nKey);       // 14
    // Reserved; does nothing.
    virtual void ReservedNotify(int32_t nValue); // 15
    // Reserved; returns 0.
    virtual int32_t ReservedQuery2(int32_t nValue1, int32_t nValue2); // 16
    // Stores the owner's procedure and returns the previous one.
    virtual GUICALLBACK SetCallback(GUICALLBACK pfnCallback); // 17
    virtual GUICALLBACK GetCallback();                        // 18
    virtual GUICALLBACK GetDefaultCallback();                 // 19
    // Called once by the dialog builder after it has set the widget up from its resource item.
    virtual void OnInit(); // 20
    // Copies the settings: everything but the children, the owned dialogs and the alpha file.
    // The widget owns one reference of the handle it holds, so the copied handle gets a
    // reference of its own and the one held before is released.
    virtual CGObject& operator=(const CGObject& other); // 21

    // Accessors; a setter that returns a value returns the previous one.
    CGObject* SetParent(CGObject* pParent);
    CGObject* GetParent() const { return m_pParent; }
    // Takes the handle as it is: no reference is added or released.
    Handle__ SetGraphic(Handle__ hGraphic);
    Handle__ GetGraphic() const { return m_hGraphic; }
    int32_t SetID(int32_t nID);
    int32_t GetID() const { return m_nID; }
    // Copies the text; null leaves an empty caption.
    void SetText(const char* pszText);
    const char* GetText() const { return m_strCaption.GetString(); }
    int32_t GetTextLength() const { return m_strCaption.GetLength(); }
    void SetPosition(int32_t nX, int32_t nY, int32_t nZ);
    int32_t GetX() const { return m_nX; }
    int32_t GetY() const { return m_nY; }
    int32_t GetZ() const { return m_nZ; }
    void SetWidth(int32_t nWidth) { m_nWidth = nWidth; }
    void SetHeight(int32_t nHeight) { m_nHeight = nHeight; }
    int32_t GetWidth() const { return m_nWidth; }
    int32_t GetHeight() const { return m_nHeight; }
    void SetGraphicFile(const char* pszFile);
    const char* GetGraphicFile() const { return m_strGraphicFile.GetString(); }
    void SetAlphaFile(const char* pszFile);
    const char* GetAlphaFile() const { return m_strAlphaFile.GetString(); }
    int32_t IsEnabled() const { return m_bEnabled; }
    int32_t IsVisible() const { return m_bVisible; }
    int32_t SetFocusable(int32_t bFocusable);
    int32_t IsFocusable() const { return m_bFocusable; }
    tFont SetFont(tFont pFont);
    tFont GetFont() const { return m_pFont; }
    void SetColors(uint16_t wColor1, uint16_t wColor2);
    uint16_t GetColor1() const { return m_wColor1; }
    uint16_t GetColor2() const { return m_wColor2; }
    uint8_t SetAlpha(uint8_t byAlpha);
    uint8_t GetAlpha() const { return m_byAlpha; }
    int32_t SetDrawFlags(int32_t bMirror);
    int32_t GetDrawFlags() const { return m_bMirror; }
    int32_t SetDragMove(int32_t bDragMove);
    int32_t IsDragMove() const { return m_bDragMove; }
    int32_t SetTabStop(int32_t bTabStop);
    int32_t IsTabStop() const { return m_bTabStop; }
    // Stores only a non-null sink; returns the sink held before.
    CLogW32* SetLogSink(CLogW32* pSink);
    CLogW32* GetLogSink() const { return m_pLogSink; }
    // The widget's number in the graphic-object list (creation order); 0 while not listed.
    void SetListOrder(uint64_t nOrder) { m_nListOrder = nOrder; }
    uint64_t GetListOrder() const { return m_nListOrder; }

    // Children, in the order they were added; not owned.
    // A null child is ignored; no duplicate test; the child's parent becomes this widget.
    void AddChild(CGObject* pChild);
    // Erases the first entry equal to the child and clears the child's parent; a child that is
    // not listed is left alone.
    void RemoveChild(CGObject* pChild);
    // Throws "Index error!" for an index outside 0 to the count - 1.
    CGObject* GetChild(int32_t nIndex);
    int32_t GetChildCount() const { return static_cast<int32_t>(m_Children.size()); }
    // The first direct child with the ID; children of children are not searched.
    CGObject* FindChild(int32_t nID);

    // Dialogs opened by guiDialogBox with this widget as owner; ended with it by guiEndDialog.
    void AddOwnedDialog(CGObject* pDialog);
    int32_t GetOwnedDialogCount() const { return static_cast<int32_t>(m_OwnedDialogs.size()); }
    // Null for an index outside 0 to the count - 1.
    CGObject* GetOwnedDialog(int32_t nIndex) const;
    void ClearOwnedDialogs() { m_OwnedDialogs.clear(); }

    // Formats into a 4096-byte buffer and hands the line to the log sink as "%s"; without a sink
    // nothing is written.
    void LogPrintf(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

    // 1 when x <= px <= x + width and y <= py <= y + height (far edges inside), else 0.
    static int32_t IsPointInRect(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight,
                                 int32_t nPX, int32_t nPY);

protected:
    CGObject* m_pParent = nullptr;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nZ = 0; // depth in a split drawing layer: 0 or 1
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    Handle__ m_hGraphic{}; // owned: released by the destructor
    CString_ m_strCaption;
    int32_t m_nID = -1; // -1: none
    int32_t m_bVisible = 0;
    uint64_t m_nListOrder = 0;
    CVector_<CGObject*> m_Children;
    CString_ m_strGraphicFile;
    CString_ m_strAlphaFile;
    CLogW32* m_pLogSink = nullptr;
    int32_t m_bEnabled = 1;
    GUICALLBACK m_pfnCallback = nullptr;
    GUICALLBACK m_pfnDefaultCallback = nullptr;
    int32_t m_bFocusable = 0;
    tFont m_pFont = nullptr; // not owned
    uint16_t m_wColor1 = 0;
    uint16_t m_wColor2 = 0;
    uint8_t m_byAlpha = 255;
    int32_t m_bMirror = 0;
    int32_t m_bDragMove = 0;
    int32_t m_bTabStop = 0;
    CVector_<CGObject*> m_OwnedDialogs;
};
