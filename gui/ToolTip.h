// CGToolTip shows a small text picture next to the pointer while the pointer rests on one of its
// registered widgets (tools). The owner feeds it the pointer moves of the dialog (RelayEvent).
// A tool's text is fixed at registration, or asked from the tool tip's parent on every entry
// (GUIM_NOTIFY, wParam 0, code GUIN_TOOLTIP_TEXT; the parent stores a text pointer in nValue and
// answers 1). The tip shows 500 ms after entering and hides 3000 ms later while the pointer stays.
#pragma once

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/StringClass.h"
#include "gui/GObject.h"

#include <cstdint>

// The text that marks a tool whose text is asked from the parent.
inline constexpr const char GUI_TOOLTIP_TEXT_CALLBACK[] = "__TEXT_CALLBACK__";

struct GUI_TOOLINFO {
    CString_ strText;   // the tip text (for a requested text, the last one received)
    CGObject* pObject;  // the tool; not owned
    uint32_t dwElapsed; // milliseconds since the pointer entered the tool
    int32_t bTracking;  // 1 while the pointer is inside the tool
    int32_t bShown;     // 1 while the tip is visible
    int32_t nPointerX;  // last pointer position inside the tool
    int32_t nPointerY;
    Handle__ hGraphic;  // the rendered tip; owned
    int32_t bRequested; // 1 when the text is asked from the parent
};

intptr_t ToolTipProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);

class CGToolTip : public CGObject {
public:
    CGToolTip();
    ~CGToolTip() override;

    // Draws every shown tip below the pointer, or above it near the bottom of the surface.
    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha, uint8_t byFlip) override;
    // Advances the timing of every tracking tool.
    void Update(int32_t nElapsed) override;
    void OnInputMoving(int32_t nX, int32_t nY) override;

    // Null: 0. Otherwise the parent becomes that widget (not a child of it); 1.
    int32_t Create(CGObject* pParent);
    // 0 when either argument is null; otherwise appends a tool and returns 1.
    int32_t AddTool(CGObject* pObject, const char* pszText);
    // Reacts to GUIM_MOUSEMOVE (in the coordinates of the tools' parent); ignores the rest.
    void RelayEvent(const GUI_MESSAGE* pMessage);

    const CList_<GUI_TOOLINFO*>& GetTools() const { return m_Tools; }
    uint32_t GetShowTime() const { return m_dwShowTime; }
    uint32_t GetDelay() const { return m_dwDelay; }

protected:
    // Renders the tip of a tool the pointer has just entered.
    void PrepareTip(GUI_TOOLINFO& tool);

    CList_<GUI_TOOLINFO*> m_Tools; // owned records, in registration order
    uint32_t m_dwShowTime = 3000;
    uint32_t m_dwDelay = 500;
};
