// The seven drawing layers. Each frame the layers are drawn in order 0 to 6, so a higher layer
// covers a lower one; within a layer its four lists are drawn in order, each widget in list order
// followed by its visible children. Layers 1 and 3 hold the table's tiles and are split by depth
// (the widget's z) and screen half (its x against half the screen width), so that tiles can be
// sorted back to front; every other layer keeps all its widgets in the first list. Hit tests walk
// the lists the other way round, so the widget drawn last is found first.
//
// In the game: 0 background, 1 the table's tiles, 2 dice, 3 the own hand, 5 dialogs and panels,
// 6 overlays; 4 is unused.
//
// The layer table belongs to the game object, which allocates LAYER_COUNT entries and attaches
// it with guiSetLayerTable (and detaches it before freeing it, since a destroyed widget leaves
// every list of the attached table); the functions below work on the attached table and refuse (0) while
// none is attached. Widgets in the lists are not owned.
#pragma once

#include "foundation/Array.h"
#include "foundation/Containers.h"
#include "interfaces/Types.h"

#include <cstdint>

class CGObject;

inline constexpr int32_t LAYER_COUNT = 7;
inline constexpr int32_t LAYER_DIALOG = 5;

enum LAYER_LIST : int32_t {
    LAYER_DEPTH0_LEFT = 0,  // split layers: z 0 left of the middle; other layers: every widget
    LAYER_DEPTH0_RIGHT = 1, // split layers: z 0 at or right of the middle
    LAYER_DEPTH1_LEFT = 2,  // split layers: z 1 at or left of the middle
    LAYER_DEPTH1_RIGHT = 3, // split layers: z 1 right of the middle
    LAYER_LIST_COUNT = 4,
};

struct LAYER {
    CList_<CGObject*> aList[LAYER_LIST_COUNT];
};

// Attaches the game object's table (null detaches); returns the previous one.
CAryE_<LAYER>* guiSetLayerTable(CAryE_<LAYER>* pLayers);
CAryE_<LAYER>* guiGetLayerTable();
// 1 for the split layers 1 and 3.
int32_t IsSplitLayer(int32_t nLayer);

// Appends the widget to its list: in a split layer by z and x (z 0: left when x < W / 2; z 1:
// left when x <= W / 2; any other z: nothing appended, still 1), elsewhere to the first list.
// Null widget or a layer outside 0-6: 0. No test for a widget already in the layer.
int32_t LayerPush(int32_t nLayer, CGObject* pObject);
// Moves the widget to the end of its list (drawn last, on top): the pair of lists is chosen by z
// (0, or any other value for depth 1), the left list searched first. 1, or 0 when not found.
int32_t LayerTop(int32_t nLayer, CGObject* pObject);
// Removes the widget's first entry from its pair of lists, left list first. 1, or 0.
int32_t RemoveFromLayer(int32_t nLayer, CGObject* pObject);
// Orders each of the four lists from the widget farthest from (W / 2, H + 200) to the nearest.
void SortLayer(int32_t nLayer);
// The comparison of SortLayer: -1 when A is farther from (W / 2, H + 200) than B, 0 when equally
// far, else 1; from each widget's own x and y.
int32_t LayerCompare(const CGObject* pA, const CGObject* pB);
// A read-only view of one list; null for a bad layer or list or no table.
const CList_<CGObject*>* GetLayerList(int32_t nLayer, int32_t nList);

// The front-most widget of a layer under a screen point: the pair of lists of the depth (0, or
// any other value for depth 1), the left list first and then the right, each from its last entry
// to its first; the first widget that is shown, enabled and has the point inside its screen
// rectangle (edges included) wins. Null when none qualifies.
CGObject* LayerHitTest(int32_t nLayer, int32_t nX, int32_t nY, int32_t nDepth);

// Draws a visible widget at its screen position (its x and y plus every ancestor's) with its
// size, alpha and mirror flag, then its children by index; an invisible widget draws neither
// itself nor its children.
void DrawObject(SCREEN_BUFFER* pScreen, CGObject* pObject);
// One frame of drawing: stores the service's pointer position (guiSetPointerX/Y), moves the
// cursor widget there (when there is one), then draws every visible widget of layers 0 to 6.
void DrawLayers(SCREEN_BUFFER* pScreen, CGObject* pCursor);

// Removes every entry of the widget from every list of the attached table.
void LayerForgetObject(CGObject* pObject);
