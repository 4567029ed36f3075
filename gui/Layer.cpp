/*
 * Decides which widget is painted over which, paints the widgets and finds the one under a point.
 * The shared state is one pointer to the attached table; each function that touches a list goes
 * through it and does nothing useful until guiSetLayerTable has run. LayerPush files a widget in a
 * list, LayerTop and SortLayer reorder it, DrawLayers paints the lists front to back through
 * DrawObject, and LayerHitTest reads a list from its end. LayerTop and RemoveFromLayer look the
 * widget up by its present z, so its z must still select the pair it was filed in.
 */
#include "gui/Layer.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/GObject.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

#include <algorithm>
#include <vector>

namespace {

CAryE_<LAYER>* g_pLayers = nullptr;

LAYER* FindLayer(int32_t nLayer)
{
    // The table's real size is tested as well as LAYER_COUNT, so a table attached before it is
    // filled yields null instead of an access past its end.
    if (!g_pLayers || nLayer < 0 || nLayer >= LAYER_COUNT || nLayer >= g_pLayers->Size_())
        return nullptr;
    return &(*g_pLayers)[nLayer];
}

// The first list of the pair a widget's z selects: depth 0 for z 0, depth 1 for any other.
int32_t PairOf(int32_t nZ) { return nZ == 0 ? LAYER_DEPTH0_LEFT : LAYER_DEPTH1_LEFT; }

int32_t MoveToEnd(CList_<CGObject*>& list, CGObject* pObject)
{
    auto found = std::find(list.begin(), list.end(), pObject);
    if (found == list.end()) return 0;
    // Splicing relinks the existing node instead of erasing and appending, so nothing is allocated
    // and the entry cannot be lost halfway.
    list.splice(list.end(), list, found);
    return 1;
}

int32_t EraseFirst(CList_<CGObject*>& list, CGObject* pObject)
{
    auto found = std::find(list.begin(), list.end(), pObject);
    if (found == list.end()) return 0;
    list.erase(found);
    return 1;
}

} // namespace

CAryE_<LAYER>* guiSetLayerTable(CAryE_<LAYER>* pLayers)
{
    CAryE_<LAYER>* previous = g_pLayers;
    g_pLayers = pLayers;
    return previous;
}

CAryE_<LAYER>* guiGetLayerTable() { return g_pLayers; }

int32_t IsSplitLayer(int32_t nLayer) { return (nLayer == 1 || nLayer == 3) ? 1 : 0; }

int32_t LayerPush(int32_t nLayer, CGObject* pObject)
{
    ZGUARD_BEGIN
    LAYER* layer = FindLayer(nLayer);
    if (!pObject || !layer) return 0;
    if (IsSplitLayer(nLayer)) {
        // With a width of 801 the middle is 400; a widget at x 400 then goes right for z 0 but
        // left for z 1. Without a service the width is 0, so the middle is 0 too.
        int32_t middle = guiGetSystemMetrics(0) / 2;
        int32_t x = pObject->GetX();
        if (pObject->GetZ() == 0)
            layer->aList[x < middle ? LAYER_DEPTH0_LEFT : LAYER_DEPTH0_RIGHT].push_back(pObject);
        else if (pObject->GetZ() == 1)
            layer->aList[x <= middle ? LAYER_DEPTH1_LEFT : LAYER_DEPTH1_RIGHT].push_back(pObject);
    } else {
        layer->aList[LAYER_DEPTH0_LEFT].push_back(pObject);
    }
    return 1;
    ZGUARD_END(ClientLogPrintf, "LayerPush(%d, %p)", nLayer, static_cast<void*>(pObject))
}

int32_t LayerTop(int32_t nLayer, CGObject* pObject)
{
    ZGUARD_BEGIN
    LAYER* layer = FindLayer(nLayer);
    if (!pObject || !layer) return 0;
    int32_t left = PairOf(pObject->GetZ());
    if (MoveToEnd(layer->aList[left], pObject)) return 1;
    // The right list always directly follows its left one in LAYER_LIST, which is what makes left
    // + 1 valid here, in RemoveFromLayer and in LayerHitTest.
    return MoveToEnd(layer->aList[left + 1], pObject);
    ZGUARD_END(ClientLogPrintf, "LayerTop(%d, %p)", nLayer, static_cast<void*>(pObject))
}

int32_t RemoveFromLayer(int32_t nLayer, CGObject* pObject)
{
    ZGUARD_BEGIN
    LAYER* layer = FindLayer(nLayer);
    if (!pObject || !layer) return 0;
    int32_t left = PairOf(pObject->GetZ());
    if (EraseFirst(layer->aList[left], pObject)) return 1;
    return EraseFirst(layer->aList[left + 1], pObject);
    ZGUARD_END(ClientLogPrintf, "RemoveFromLayer(%d, %p)", nLayer, static_cast<void*>(pObject))
}

// Both widgets must be non-null. Squared distances are enough for ordering and avoid a root;
// 64-bit arithmetic keeps the squares from overflowing. On an 800 x 600 screen the reference point
// is (400, 800): a widget at (400, 300) gives 250000, one at (400, 500) gives 90000, so the first
// compares as -1 and is drawn earlier.
int32_t LayerCompare(const CGObject* pA, const CGObject* pB)
{
    int64_t cx = guiGetSystemMetrics(0) / 2;
    int64_t cy = static_cast<int64_t>(guiGetSystemMetrics(1)) + 200;
    auto distance = [&](const CGObject* p) {
        int64_t dx = p->GetX() - cx;
        int64_t dy = p->GetY() - cy;
        return dx * dx + dy * dy;
    };
    int64_t a = distance(pA);
    int64_t b = distance(pB);
    if (a > b) return -1;
    if (a == b) return 0;
    return 1;
}

void SortLayer(int32_t nLayer)
{
    ZGUARD_BEGIN
    LAYER* layer = FindLayer(nLayer);
    if (!layer) return;
    for (CList_<CGObject*>& list : layer->aList) {
        // std::sort needs random access, which a linked list lacks, so the pointers are sorted in
        // a copy and written back. Equally far widgets may change places, since the sort is not
        // stable.
        std::vector<CGObject*> sorted(list.begin(), list.end());
        std::sort(sorted.begin(), sorted.end(),
                  [](const CGObject* a, const CGObject* b) { return LayerCompare(a, b) < 0; });
        list.assign(sorted.begin(), sorted.end());
    }
    ZGUARD_END(ClientLogPrintf, "SortLayer(%d)", nLayer)
}

const CList_<CGObject*>* GetLayerList(int32_t nLayer, int32_t nList)
{
    LAYER* layer = FindLayer(nLayer);
    if (!layer || nList < 0 || nList >= LAYER_LIST_COUNT) return nullptr;
    return &layer->aList[nList];
}

// Layers that are not split keep their widgets in the first list, so they must be tested with
// depth 0.
CGObject* LayerHitTest(int32_t nLayer, int32_t nX, int32_t nY, int32_t nDepth)
{
    LAYER* layer = FindLayer(nLayer);
    if (!layer) return nullptr;
    int32_t left = PairOf(nDepth);
    for (int32_t list = left; list <= left + 1; ++list) {
        auto& entries = layer->aList[list];
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            CGObject* p = *it;
            if (!p || p->IsVisible() != 1 || p->IsEnabled() != 1) continue;
            int32_t x = 0, y = 0;
            // Starting from (0, 0), the conversion yields the widget's own corner on the screen.
            guiClientToScreen(p, &x, &y);
            if (guiPtInRect(x, y, p->GetWidth(), p->GetHeight(), nX, nY)) return p;
        }
    }
    return nullptr;
}

void DrawObject(SCREEN_BUFFER* pScreen, CGObject* pObject)
{
    if (!pObject || pObject->IsVisible() != 1) return;
    int32_t x = pObject->GetX();
    int32_t y = pObject->GetY();
    // The sum starts again from the widget's own position at each level of the recursion, so a
    // child needs no offset handed down from its parent.
    for (CGObject* p = pObject->GetParent(); p; p = p->GetParent()) {
        x += p->GetX();
        y += p->GetY();
    }
    pObject->Blt(pScreen, x, y, 0, 0, pObject->GetWidth(), pObject->GetHeight(),
                 pObject->GetAlpha(), pObject->GetDrawFlags() ? 1 : 0);
    for (int32_t i = 0; i < pObject->GetChildCount(); ++i)
        DrawObject(pScreen, pObject->GetChild(i));
}

void DrawLayers(SCREEN_BUFFER* pScreen, CGObject* pCursor)
{
    CMJService* service = nullptr;
    guiQueryService(&service);
    if (service) {
        // Preloaded with the stored position, so a service that writes nothing leaves the pointer
        // where it was.
        int x = guiGetPointerX(), y = guiGetPointerY();
        service->GetCursorPosition(&x, &y);
        guiSetPointerX(x);
        guiSetPointerY(y);
    }
    // Must come before the drawing loop, or a cursor widget held in a layer would be painted at
    // the last frame's position.
    if (pCursor) pCursor->SetPosition(guiGetPointerX(), guiGetPointerY(), 0);
    if (!g_pLayers) return;
    for (int32_t n = 0; n < LAYER_COUNT && n < g_pLayers->Size_(); ++n)
        for (CList_<CGObject*>& list : (*g_pLayers)[n].aList)
            for (CGObject* p : list)
                if (p && p->IsVisible() == 1) DrawObject(pScreen, p);
}

void LayerForgetObject(CGObject* pObject)
{
    if (!g_pLayers || !pObject) return;
    // Compares pointers only and never calls the widget, so it works during the widget's
    // destruction and finds entries whatever z the widget has now.
    for (LAYER& layer : *g_pLayers)
        for (CList_<CGObject*>& list : layer.aList) list.remove(pObject);
}
