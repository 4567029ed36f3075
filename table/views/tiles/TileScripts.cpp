// The tile widgets of the table, made once per table from the tile scripts of the common data
// folder: one widget per place whatever tile lies there, and for every place the picture names of
// each tile that can appear at it. Only the sheets of the other seats' hands and of the wall are
// read here; every other picture is read when it is first shown.
//
// The widgets of one sheet share its picture, each holding a reference of its own: hiding some
// of them gives their references back and leaves the picture to the others.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "gui/Builder.h"
#include "gui/Factory.h"
#include "gui/PushButton.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/ZarnGuard.h"
#include "table/views/tiles/TilePictures.h"
#include "table/views/tiles/TileStores.h"

#include <cstdio>
#include <functional>
#include <string>

using namespace tiles;

namespace {

// The widgets of the tables of places are pushed on layer 1, the own hand on layer 3.
constexpr int32_t TILE_LAYER = 1;
constexpr int32_t OWN_HAND_LAYER = 3;
// An animation of a sheet shows one frame for good.
constexpr uint32_t SHEET_FRAME_DELAY = 1000;
// The discard reader adds 1 to the item number, so 34 items name the kinds 1 to 34.
constexpr int32_t DISCARD_SCRIPT_LEAST = 34;

// The resource names of each seat: the hand, face-up hand, flowers and fourth tiles spell the
// seat in lower case, the sheets and the set tiles with a capital S.
const char* const SEAT_LOWER[PLAYER_SEAT_COUNT] = {"myown", "immediatesuccessor", "opposition",
                                                   "predecessor"};
// LoadStockpileSide takes its folder names from this table, as do the sheet hand and the set tiles
// in LoadOtherHandTiles. For seat 1 and layer 1 the wall folder is
// "immediateSuccessorStockpile_z1".
const char* const SEAT_MIXED[PLAYER_SEAT_COUNT] = {"myown", "immediateSuccessor", "opposition",
                                                   "predecessor"};

// The format must take the seat first and then at most two integers. Arguments the format does not
// use are ignored by snprintf, which is why callers with one number or none can share this
// function. "%s_ExposedSuit%02d%02d" with "myown", 2 and 3 gives "myown_ExposedSuit0203". A result
// longer than 127 characters is cut off.
std::string Name(const char* pszFormat, const char* pszSeat, int nFirst, int nSecond = 0)
{
    char sz[128];
    std::snprintf(sz, sizeof sz, pszFormat, pszSeat, nFirst, nSecond);
    return sz;
}

// Closes a script when it goes out of scope.
class ScriptHold {
public:
    // Takes over the open script. A null script is accepted, so the result of OpenTileScript can
    // be handed in directly and tested afterwards through Get.
    ScriptHold(CMJService* pService, RC* pScript) : m_pService(pService), m_pScript(pScript) {}
    ~ScriptHold()
    {
        if (m_pScript) m_pService->CloseResourceScript(m_pScript);
    }
    // Two holders of one script would close it twice, so copying is ruled out.
    ScriptHold(const ScriptHold&) = delete;
    ScriptHold& operator=(const ScriptHold&) = delete;
    RC* Get() const { return m_pScript; }

private:
    CMJService* m_pService;
    RC* m_pScript;
};

// What one place's script reader uses and makes.
struct PLACE_READER {
    const char* pszOperation; // "CZarn::ReadExposedSuitScript", for the log lines
    int32_t nLeast;           // fewest items the script must hold
    int32_t nKindOffset;      // item i names graphic kind i + offset
    bool bOwnHand;            // PUSHBUTTON items too, made as tile buttons
    int32_t nLayer;
    bool bStoreFirst; // the widget is stored as soon as it is made
};

// Called once for each accepted item of a place's script. The names are passed as a temporary that
// lives for the call, so a store has to copy what it keeps.
typedef std::function<void(int32_t nKind, const GRAPHIC_RELOAD& reload)> NAME_STORE;
// Called at most once per script, because a place has one widget however many tiles its script
// lists.
typedef std::function<void(CGObject* pWidget)> WIDGET_STORE;

// The script N of the folder: ".\Data\Regular\...\N\N.txt"; null and a log line when it cannot be
// opened or holds fewer items than the reader needs.
RC* OpenTileScript(CMJService* pService, const char* pszOperation, const std::string& strFolder,
                   const std::string& strName, int32_t nLeast)
{
    // The script carries the name of its own folder: folder "...\discard01" and name "discard01"
    // give "...\discard01\discard01.txt".
    const std::string strScript = JoinPath(strFolder, strName, "txt");
    RC* pScript = pService->OpenResourceScript(strScript.c_str());
    if (!pScript) {
        ClientLogPrintf("%s: the tile script %s cannot be opened", pszOperation, strScript.c_str());
        return nullptr;
    }
    const int nCount = pService->GetRootItemCount(pScript);
    if (nCount < nLeast) {
        ClientLogPrintf("%s: the tile script %s holds %d items, fewer than %d", pszOperation,
                        strScript.c_str(), nCount, nLeast);
        // The caller gets null here and its ScriptHold then has nothing to close, so the script
        // has to be closed before returning.
        pService->CloseResourceScript(pScript);
        return nullptr;
    }
    return pScript;
}

// The item's file joined to the folder; a name that is not a plain file name is refused.
bool ItemFile(CMJService* pService, const char* pszOperation, RC_ITEM_NODE* pItem,
              const std::string& strFolder, std::string* pstrFile)
{
    // The name is checked before it is joined, so a script can refer to files of its own folder
    // and to nothing outside it. The output string is left untouched on refusal.
    const char* pszFile = pService->GetItemGraphicFile(pItem);
    if (!IsPlainFileName(pszFile)) {
        ClientLogPrintf("%s: the picture file name \"%s\" in %s is refused", pszOperation,
                        LogText(pszFile), strFolder.c_str());
        return false;
    }
    *pstrFile = JoinPath(strFolder, pszFile);
    return true;
}

CGObject* NewWidget(int32_t nKind)
{
    // Failure is reported through ThrowText and not through a null result, so the callers use the
    // widget without testing it.
    CGObject* pWidget = static_cast<CGObject*>(CreateObject(nKind));
    if (!pWidget) ThrowText("Memory allocate fail!");
    return pWidget;
}

// Caption, id, position (the depth given), size and files of an item; no picture yet.
void PlaceFromItem(CZarn& game, CGObject* pWidget, RC_ITEM_NODE* pItem, int32_t nDepth,
                   const std::string& strFile, const std::string& strAlpha)
{
    // The service is used without a test, so callers must have one already; the loaders get here
    // after opening a script through it.
    CMJService* pService = game.GetServiceInterface();
    // The handle is cleared first, so a picture has to be set after this function. NewSheetFrame
    // and NewItemImage both do so; calling it later would wipe the handle without giving its
    // reference back.
    pWidget->SetGraphic(Handle__{});
    pWidget->SetParent(&game);
    pWidget->SetText(pService->GetItemCaption(pItem));
    pWidget->SetID(pService->GetItemID(pItem));
    pWidget->SetPosition(pService->GetItemX(pItem), pService->GetItemY(pItem), nDepth);
    pWidget->SetWidth(pService->GetItemWidth(pItem));
    pWidget->SetHeight(pService->GetItemHeight(pItem));
    pWidget->SetGraphicFile(strFile.c_str());
    pWidget->SetAlphaFile(strAlpha.c_str());
}

// The reader of one place's script (hand, face-up hand, set tile, fourth tile, flower, discard).
int32_t ReadPlaceScript(CZarn& game, const PLACE_READER& reader, const std::string& strParent,
                        const std::string& strName, const NAME_STORE& storeName,
                        const WIDGET_STORE& storeWidget)
{
    // One script describes one place. The first accepted item supplies the widget with its
    // position and size, and each accepted item, the first included, supplies the file name of one
    // graphic kind. No picture is read here. The two store callbacks put the results where the
    // calling method wants them, so the same loop serves the hands, sets, flowers and discards.
    CMJService* pService = game.GetServiceInterface();
    if (!pService) return 0;
    const std::string strFolder = JoinPath(strParent, strName);
    const std::string strAlpha = JoinPath(strFolder, strName + "a", "bmp");
    // From here on each return closes the script through the holder, also when a store throws.
    ScriptHold script(
        pService, OpenTileScript(pService, reader.pszOperation, strFolder, strName, reader.nLeast));
    if (!script.Get()) return 0;
    CGObject* pWidget = nullptr;
    // The least count is only a lower bound: the loop takes whatever the script holds, so the
    // stores also see kinds beyond that count and must check their range.
    // SetDiscardTileGraphicReload does this with ThrowTextF.
    const int nCount = pService->GetRootItemCount(script.Get());
    for (int i = 0; i < nCount; ++i) {
        RC_ITEM_NODE* pItem = pService->GetRootItem(script.Get(), i);
        const int nType = pService->GetItemType(pItem);
        const bool bButton = reader.bOwnHand && nType == RC_TYPE_PUSHBUTTON;
        // A skipped item still uses up its number. The kinds stay tied to the position in the
        // script, so with an item of another type at 5 the next one is still item 6.
        if (nType != RC_TYPE_GRAPHIC && !bButton) continue;
        std::string strFile;
        // One refused name fails the whole place and not just the item.
        if (!ItemFile(pService, reader.pszOperation, pItem, strFolder, &strFile)) return 0;
        // Later items do not move or resize the widget; they add names only.
        if (!pWidget) {
            // The type of the first accepted item decides the widget for good. If an own hand
            // script starts with a GRAPHIC item, the place becomes a plain image without the press
            // callback, even when PUSHBUTTON items follow.
            pWidget = NewWidget(bButton ? OBJECT_KIND_TILEBUTTON : OBJECT_KIND_IMAGE);
            PlaceFromItem(game, pWidget, pItem, 0, strFile, strAlpha);
            if (bButton) {
                // The cast relies on the object having been created as OBJECT_KIND_TILEBUTTON just
                // above, which holds for this branch alone.
                static_cast<CTileButton*>(pWidget)->SetFrameCount(pService->GetItemParam(pItem));
                pWidget->SetFocusable(1);
                // Comes after the place, size, files and frame count are set, so that the
                // initialisation finds them in the widget.
                pWidget->OnInit();
                // A press on a hand tile tells the root widget at once.
                pWidget->SetCallback(&MahJongOptionButtonProc);
            } else if (reader.bOwnHand) {
                // Images of the own hand are initialised like its buttons; for the other readers
                // OnInit is not called here.
                pWidget->OnInit();
            }
            // With bStoreFirst the owner knows the widget before the first name is stored, and
            // keeps it even if a later item fails the script.
            if (reader.bStoreFirst) storeWidget(pWidget);
        }
        // The first discard item has i = 0 and offset 1 and so names kind 1; for the other readers
        // item 0 names kind 0. The mask is the same for all kinds of a place: the folder name plus
        // "a.bmp".
        storeName(i + reader.nKindOffset, GRAPHIC_RELOAD{strFile.c_str(), strAlpha.c_str()});
    }
    // Null when the script held no accepted item. The place then stays without a widget, and the
    // reader still reports success.
    if (pWidget) {
        // The widget enters its layer after the whole script has been read, so a place whose
        // script fails midway does not reach the layer.
        LayerPush(reader.nLayer, pWidget);
        if (!reader.bStoreFirst) storeWidget(pWidget);
    }
    return 1;
}

// The one reader that accepts PUSHBUTTON items and uses the own hand layer. Its 42 items at least
// name the kinds from 0 to 41.
const PLACE_READER OWN_HAND_READER{
    "CZarn::ReadPrivateHandScript", 42, 0, true, OWN_HAND_LAYER, false};
const PLACE_READER FACE_UP_READER{
    "CZarn::ReadExposedPrivateHandScript", 42, 0, false, TILE_LAYER, false};
const PLACE_READER SUIT_READER{"CZarn::ReadExposedSuitScript", 35, 0, false, TILE_LAYER, false};
const PLACE_READER FOURTH_READER{
    "CZarn::ReadExposed4thOfQuadrupletScript", 34, 0, false, TILE_LAYER, false};
const PLACE_READER FLOWER_READER{"CZarn::ReadFlowersSuitScript", 8, 0, false, TILE_LAYER, false};
// The one reader with an offset: kind 0 is left unnamed, in line with the lower limit of 1 in the
// discard setter and getter. It is also the one that stores its widget before the names.
const PLACE_READER DISCARD_READER{
    "CZarn::ReadDiscardTilesScript", DISCARD_SCRIPT_LEAST, 1, false, TILE_LAYER, true};

// A sheet's animation showing frame n of the sheet, holding a reference of the sheet's picture.
CGObject* NewSheetFrame(CZarn& game, RC_ITEM_NODE* pItem, int32_t nDepth, Handle__ hSheet,
                        const std::string& strSheet, const std::string& strAlpha, int32_t nFrame)
{
    // Places the widget first and attaches the picture last, since PlaceFromItem clears the
    // handle. The sheet stays the caller's; this function neither takes over nor gives back the
    // caller's reference.
    CMJService* pService = game.GetServiceInterface();
    auto* pAnimation = static_cast<CGAnimation*>(NewWidget(OBJECT_KIND_ANIMATION));
    PlaceFromItem(game, pAnimation, pItem, nDepth, strSheet, strAlpha);
    pAnimation->SetFrameCount(pService->GetItemFrameCount(pItem));
    pAnimation->SetFrameDelay(SHEET_FRAME_DELAY);
    // The callers pass the item's number as the frame, so the order of the items in the script
    // must match the order of the frames in the sheet.
    pAnimation->SetFrame(nFrame);
    // The loader's SheetHold gives its own reference back at the end of its scope. Without this
    // extra reference the widgets would be left with a handle nobody holds.
    AddReference(hSheet);
    pAnimation->SetGraphic(hSheet);
    return pAnimation;
}

// A GRAPHIC item of a sheet's script: its own picture, held by the new image.
CGObject* NewItemImage(CZarn& game, const char* pszOperation, RC_ITEM_NODE* pItem, int32_t nDepth,
                       const std::string& strFile, const std::string& strAlpha, PICTURE_READ eRead)
{
    Handle__ hGraphic{};
    // The picture is fetched before the widget is made, so a failed read leaves no half-built
    // image to delete.
    if (!HoldPicture(pszOperation, strFile, strAlpha, eRead, &hGraphic)) return nullptr;
    CGObject* pImage = NewWidget(OBJECT_KIND_IMAGE);
    PlaceFromItem(game, pImage, pItem, nDepth, strFile, strAlpha);
    // The reference that HoldPicture gave passes to the image here. Unlike in NewSheetFrame no
    // AddReference is needed, because there is no second holder.
    pImage->SetGraphic(hGraphic);
    return pImage;
}

// Gives the loader's own reference of a sheet back when it goes out of scope.
class SheetHold {
public:
    // Takes over a reference the caller already has and adds none, so it must be built from a
    // handle that HoldPicture has just filled.
    explicit SheetHold(Handle__ hSheet) : m_hSheet(hSheet) {}
    // Widgets made from the sheet have their own references and keep the picture alive. If loading
    // failed before any was made, this can be the last reference and the registry drops the sheet.
    ~SheetHold() { GivePicture(m_hSheet); }
    // A copy would give the same single reference back twice.
    SheetHold(const SheetHold&) = delete;
    SheetHold& operator=(const SheetHold&) = delete;

private:
    Handle__ m_hSheet;
};

// Builds one seat's side of the wall, layer by layer. Each layer has a folder with a sheet, a mask
// and a script, and item i of the script becomes the tile of stack i. Widgets made before a
// failure stay in their layer and in the game; the 0 returned tells the caller that the side is
// incomplete.
int32_t LoadStockpileSide(CZarn& game, int32_t nSeat, const char* pszOperation)
{
    CMJService* pService = game.GetServiceInterface();
    if (!pService) return 0;
    int32_t nResult = 1;
    // The layer number serves three ends: it is part of the folder name, the depth of the widgets
    // and the index under which the game stores them.
    for (int32_t nLayer = Z_LEVEL0; nLayer < STOCKPILE_LEVEL_COUNT; ++nLayer) {
        const std::string strName = Name("%sStockpile_z%d", SEAT_MIXED[nSeat], nLayer);
        const std::string strFolder = JoinPath(RegularFolder(pService), strName);
        const std::string strSheet = JoinPath(strFolder, strName, "bmp");
        const std::string strAlpha = JoinPath(strFolder, strName + "a", "bmp");
        Handle__ hSheet{};
        if (!HoldPicture(pszOperation, strSheet, strAlpha, READ_WITH_ALPHA, &hSheet)) return 0;
        // Declared inside the loop, so each layer's sheet and script are let go before the next
        // layer is opened.
        SheetHold sheet(hSheet);
        // At least one item per stack is demanded, which matches the range that
        // IsStockpileTileGraphicLoaded checks later.
        ScriptHold script(pService, OpenTileScript(pService, pszOperation, strFolder, strName,
                                                   game.GetStockpileLength()));
        if (!script.Get()) return 0;
        const int nCount = pService->GetRootItemCount(script.Get());
        // Once nResult is 0 this loop ends, and it does not run for the remaining layers either,
        // although their sheets and scripts are still opened.
        for (int i = 0; i < nCount && nResult; ++i) {
            RC_ITEM_NODE* pItem = pService->GetRootItem(script.Get(), i);
            const int nType = pService->GetItemType(pItem);
            CGObject* pWidget = nullptr;
            if (nType == RC_TYPE_ANIMATION) {
                pWidget = NewSheetFrame(game, pItem, nLayer, hSheet, strSheet, strAlpha, i);
            } else if (nType == RC_TYPE_GRAPHIC) {
                std::string strFile;
                if (!ItemFile(pService, pszOperation, pItem, strFolder, &strFile)) return 0;
                // This image has a picture of its own and does not use the sheet. It is read with
                // READ_KEYED_TRIMMED, while the same item type in LoadPrivateHandsTiles is read
                // with READ_WITH_ALPHA.
                pWidget = NewItemImage(game, pszOperation, pItem, nLayer, strFile, "",
                                       READ_KEYED_TRIMMED);
                if (!pWidget) nResult = 0;
            }
            // Reached for items of other types, which are passed over without an error, and for a
            // picture that could not be held, where nResult has already been set to 0.
            if (!pWidget) continue;
            if (!LayerPush(TILE_LAYER, pWidget)) {
                ClientLogPrintf("%s: LayerPush refused the wall tile %d of layer %d", pszOperation,
                                i, nLayer);
                // A refused widget belongs to no layer and has not been stored in the game, so it
                // is deleted here while this is still the one pointer to it.
                DeleteGraphicObject(pWidget);
                nResult = 0;
                continue;
            }
            game.SetStockpileTileGraphic(nSeat, nLayer, i, pWidget);
        }
    }
    return nResult;
}

// The steps of a hand loader, stopping at the first that gives 0.
int32_t AllOf(std::initializer_list<std::function<int32_t()>> steps)
{
    // The steps run strictly in list order and a later one is not started after a failure. Nothing
    // done by earlier steps is undone. The lambdas capture by reference, which is fine because
    // they run before this call returns.
    for (const auto& step : steps)
        if (!step()) return 0;
    return 1;
}

// Every place of a range read by one reader: 0 at the first that fails.
int32_t ForPlaces(int32_t nCount, const std::function<int32_t(int32_t)>& pfnReadPlace)
{
    // The places before the failing one keep their widgets and names.
    for (int32_t n = 0; n < nCount; ++n)
        if (!pfnReadPlace(n)) return 0;
    return 1;
}

} // namespace

// Reads one place of a hand made of tile buttons. Arguments out of range give 0 and do not throw.
// The names stored here point into the place's own folder; LoadMyOwnHandTiles redirects them to
// the shared folder afterwards.
int32_t CZarn::ReadPrivateHandScript(int32_t nSeat, const char* pszScript, int32_t nPosition)
{
    ZARN_GUARD_BEGIN
    if (nPosition < 0 || nPosition >= PRIVATE_HAND_SIZE || nSeat < 0 ||
        nSeat >= PLAYER_SEAT_COUNT || !pszScript)
        return 0;
    PLAYER& player = m_aryPlayer[nSeat];
    return ReadPlaceScript(
        *this, OWN_HAND_READER, RegularFolder(m_pIService), pszScript,
        [&](int32_t nKind, const GRAPHIC_RELOAD& r) {
            SetPrivateHandsGraphicReload(player, nPosition, nKind, r);
        },
        [&](CGObject* p) { SetPrivateHandsGraphic(player, nPosition, p); });
    ZARN_GUARD_END("CZarn::ReadPrivateHandScript(%d, %s, %d)", nSeat, LogText(pszScript), nPosition)
}

// Reads one place of a face-up hand. The position must lie between 0 and PRIVATE_HAND_SIZE - 1;
// LoadMyOwnHandTiles and LoadOtherHandTiles keep to that by counting through ForPlaces.
int32_t CZarn::ReadExposedPrivateHandScript(int32_t nSeat, const char* pszScript, int32_t nPosition)
{
    ZARN_GUARD_BEGIN
    if (nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT || !pszScript) return 0;
    PLAYER& player = m_aryPlayer[nSeat];
    return ReadPlaceScript(
        *this, FACE_UP_READER, RegularFolder(m_pIService), pszScript,
        [&](int32_t nKind, const GRAPHIC_RELOAD& r) {
            SetExposedPrivateHandsGraphicReload(player, nPosition, nKind, r);
        },
        [&](CGObject* p) { SetExposedPrivateHandsGraphic(player, nPosition, p); });
    ZARN_GUARD_END("CZarn::ReadExposedPrivateHandScript(%d, %s, %d)", nSeat, LogText(pszScript),
                   nPosition)
}

// nSet picks the set and nPosition the tile within it. The two are easy to swap: nSet is limited
// by EXPOSED_SET_SIZE and nPosition by SUIT_COUNT.
int32_t CZarn::ReadExposedSuitScript(int32_t nSeat, const char* pszScript, int32_t nSet,
                                     int32_t nPosition)
{
    ZARN_GUARD_BEGIN
    if (nPosition < 0 || nPosition >= SUIT_COUNT || nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT ||
        nSet < 0 || nSet >= EXPOSED_SET_SIZE || !pszScript)
        return 0;
    REVEALED_SUIT& suit = m_aryPlayer[nSeat].m_aRevealedSuit[nSet];
    return ReadPlaceScript(
        *this, SUIT_READER, RegularFolder(m_pIService), pszScript,
        [&](int32_t nKind, const GRAPHIC_RELOAD& r) {
            SetExposedSuitGraphicReload(suit, nPosition, nKind, r);
        },
        [&](CGObject* p) { SetExposedSuitGraphic(suit, nPosition, p); });
    ZARN_GUARD_END("CZarn::ReadExposedSuitScript(%d, %s, %d, %d)", nSeat, LogText(pszScript), nSet,
                   nPosition)
}

int32_t CZarn::ReadExposed4thOfQuadrupletScript(int32_t nSeat, const char* pszScript, int32_t nSet)
{
    try {
        if (nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT || nSet < 0 || nSet >= EXPOSED_SET_SIZE ||
            !pszScript)
            return 0;
        // A set has a single fourth tile, so there is no position: the widget goes straight into
        // pFourth and the names are stored by kind alone.
        REVEALED_SUIT& suit = m_aryPlayer[nSeat].m_aRevealedSuit[nSet];
        return ReadPlaceScript(
            *this, FOURTH_READER, RegularFolder(m_pIService), pszScript,
            [&](int32_t nKind, const GRAPHIC_RELOAD& r) {
                SetExposed4thOfQuadrupletGraphicReload(suit, nKind, r);
            },
            [&](CGObject* p) { suit.pFourth = p; });
    } catch (const CTextException&) {
        ClientLogPrintf("CZarn::ReadExposed4thOfQuadrupletScript(%d, %s, %d) catch exception!",
                        nSeat, LogText(pszScript), nSet);
        // Rethrown as it came, so the caller still sees the original exception type after the log
        // line.
        throw;
    } catch (...) {
        ClientLogPrintf(
            "CZarn::ReadExposed4thOfQuadrupletScript(%d, %s, %d catch unknow exception!", nSeat,
            LogText(pszScript), nSet);
        throw;
    }
}

// The script must hold at least 8 items, naming the kinds from 0 up, for each flower place of the
// seat.
int32_t CZarn::ReadFlowersSuitScript(int32_t nSeat, const char* pszScript, int32_t nPosition)
{
    ZARN_GUARD_BEGIN
    if (nPosition < 0 || nPosition >= FLOWER_SIZE || nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT ||
        !pszScript)
        return 0;
    PLAYER& player = m_aryPlayer[nSeat];
    return ReadPlaceScript(
        *this, FLOWER_READER, RegularFolder(m_pIService), pszScript,
        [&](int32_t nKind, const GRAPHIC_RELOAD& r) {
            SetFlowersSuitGraphicReload(player, nPosition, nKind, r);
        },
        [&](CGObject* p) { SetFlowersSuitGraphic(player, nPosition, p); });
    ZARN_GUARD_END("CZarn::ReadFlowersSuitScript(%d, %s, %d)", nSeat, LogText(pszScript), nPosition)
}

int32_t CZarn::ReadDiscardTilesScript()
{
    ZARN_GUARD_BEGIN
    const std::string strParent = JoinPath(RegularFolder(m_pIService), "discard");
    // Places count from 0 but folders from 1: place 0 reads "discard\discard01\discard01.txt". The
    // first place that fails ends the loading with 0.
    for (int32_t nPosition = 0; nPosition < DISCARD_PLACE_COUNT; ++nPosition) {
        char szName[24];
        std::snprintf(szName, sizeof szName, "discard%02d", nPosition + 1);
        const int32_t bRead = ReadPlaceScript(
            *this, DISCARD_READER, strParent, szName,
            [&](int32_t nKind, const GRAPHIC_RELOAD& r) {
                SetDiscardTileGraphicReload(nPosition, nKind, r);
            },
            [&](CGObject* p) { SetDiscardTileGraphic(nPosition, p); });
        if (!bRead) return 0;
    }
    return 1;
    ZARN_GUARD_END("CZarn::ReadDiscardTilesScript")
}

// Loads a hand that shares one sheet. The script is laid out differently from those of
// ReadPlaceScript: here one script covers the whole hand and item n is place n, whereas there each
// place has a script whose items are the kinds.
int32_t CZarn::LoadPrivateHandsTiles(int32_t nSeat, const char* pszScript)
{
    ZARN_GUARD_BEGIN
    if (nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT || !pszScript || !m_pIService) return 0;
    static const char* const OPERATION = "CZarn::LoadPrivateHandsTiles";
    PLAYER& player = m_aryPlayer[nSeat];
    const std::string strFolder = JoinPath(RegularFolder(m_pIService), pszScript);
    const std::string strSheet = JoinPath(strFolder, pszScript, "bmp");
    const std::string strAlpha = JoinPath(strFolder, std::string(pszScript) + "a", "bmp");
    Handle__ hSheet{};
    if (!HoldPicture(OPERATION, strSheet, strAlpha, READ_WITH_ALPHA, &hSheet)) return 0;
    SheetHold sheet(hSheet);
    // Demanding PRIVATE_HAND_SIZE items guarantees that GetRootItem below is asked only for items
    // that exist. Items beyond that are not read.
    ScriptHold script(m_pIService, OpenTileScript(m_pIService, OPERATION, strFolder, pszScript,
                                                  PRIVATE_HAND_SIZE));
    if (!script.Get()) return 0;
    for (int32_t nPosition = 0; nPosition < PRIVATE_HAND_SIZE; ++nPosition) {
        RC_ITEM_NODE* pItem = m_pIService->GetRootItem(script.Get(), nPosition);
        const int nType = m_pIService->GetItemType(pItem);
        CGObject* pWidget = nullptr;
        if (nType == RC_TYPE_ANIMATION) {
            pWidget = NewSheetFrame(*this, pItem, 0, hSheet, strSheet, strAlpha, nPosition);
            // A sheet place has just one kind, 0, and its name is the sheet itself. The frame set
            // in the widget tells the places apart.
            SetPrivateHandsGraphicReload(player, nPosition, 0,
                                         GRAPHIC_RELOAD{strSheet.c_str(), strAlpha.c_str()});
        } else if (nType == RC_TYPE_GRAPHIC) {
            std::string strFile;
            if (!ItemFile(m_pIService, OPERATION, pItem, strFolder, &strFile)) return 0;
            // Its mask: the item's file name without extension, with "a" appended.
            const std::string strItemAlpha =
                JoinPath(strFolder, WithoutExtension(FileWithExtension(strFile)) + "a");
            pWidget =
                NewItemImage(*this, OPERATION, pItem, 0, strFile, strItemAlpha, READ_WITH_ALPHA);
            if (!pWidget) return 0;
            SetPrivateHandsGraphicReload(player, nPosition, 0,
                                         GRAPHIC_RELOAD{strFile.c_str(), strItemAlpha.c_str()});
        }
        // An item of another type leaves its place without a widget here, and loading goes on with
        // the next place.
        if (!pWidget) continue;
        LayerPush(TILE_LAYER, pWidget);
        SetPrivateHandsGraphic(player, nPosition, pWidget);
    }
    return 1;
    ZARN_GUARD_END("CZarn::LoadPrivateHandsTiles(%d, %s)", nSeat, LogText(pszScript))
}

// Builds seat 0 in an order that matters. Flowers and hand come first, then the hand's names are
// redirected to one shared folder, and the face-up hand, the sets and the fourth tiles follow. The
// redirection works on names that ReadPrivateHandScript has stored, so it cannot move ahead of the
// first group.
int32_t CZarn::LoadMyOwnHandTiles()
{
    ZARN_GUARD_BEGIN
    PLAYER& player = m_aryPlayer[0];
    const int32_t bBuilt = AllOf({
        [&] {
            return ForPlaces(FLOWER_SIZE, [&](int32_t n) {
                return ReadFlowersSuitScript(0, Name("%s_FlowersSuit%02d", "myown", n + 1).c_str(),
                                             n);
            });
        },
        [&] {
            return ForPlaces(PRIVATE_HAND_SIZE, [&](int32_t n) {
                return ReadPrivateHandScript(0, Name("%s_PrivateHand%02d", "myown", n + 1).c_str(),
                                             n);
            });
        },
    });
    // Redirecting starts only when all hand places have been read, so a failed read does not leave
    // a mix of old and new folders.
    if (!bBuilt) return 0;
    // The fourteen places share the 43 pictures and the one mask of the shared folder.
    const std::string strShared = JoinPath(RegularFolder(m_pIService), "myown_PrivateHand");
    for (int32_t nPosition = 0; nPosition < PRIVATE_HAND_SIZE; ++nPosition) {
        CGObject* pWidget = GetPrivateHandsGraphic(player, nPosition);
        // A place whose script gave no widget is left out altogether, names included.
        if (!pWidget) continue;
        // Only the folder changes: "myown_PrivateHand01\x.bmp" becomes "myown_PrivateHand\x.bmp".
        // As the registry finds pictures by file, equal names in different places then lead to one
        // shared picture.
        pWidget->SetGraphicFile(
            JoinPath(strShared, FileWithExtension(pWidget->GetGraphicFile())).c_str());
        for (int32_t nKind = 0; nKind < HAND_GRAPHIC_KIND_COUNT; ++nKind) {
            const GRAPHIC_RELOAD reload = GetPrivateHandsGraphicReload(player, nPosition, nKind);
            // A kind the place's script does not name stays unnamed.
            if (reload.strFile.GetLength() == 0) continue;
            const std::string strFile =
                JoinPath(strShared, FileWithExtension(reload.strFile.GetString()));
            // The mask's own name is dropped and only its extension is kept. ReadPlaceScript
            // stored "myown_PrivateHand01a.bmp", so each place ends up with
            // "myown_PrivateHanda.bmp" in the shared folder.
            const std::string strAlpha = JoinPath(
                strShared, "myown_PrivateHanda" + ExtensionOf(reload.strAlphaFile.GetString()));
            SetPrivateHandsGraphicReload(player, nPosition, nKind,
                                         GRAPHIC_RELOAD{strFile.c_str(), strAlpha.c_str()});
        }
    }
    return AllOf({
        [&] {
            return ForPlaces(PRIVATE_HAND_SIZE, [&](int32_t n) {
                return ReadExposedPrivateHandScript(
                    0, Name("%s_ExposedPrivateHand%02d", "myown", n + 1).c_str(), n);
            });
        },
        [&] {
            // One running number covers all set tiles. n = SUIT_COUNT is the first tile of the
            // second set: set 1, position 0, in folder "myown_ExposedSuit0201".
            return ForPlaces(EXPOSED_SET_SIZE * SUIT_COUNT, [&](int32_t n) {
                return ReadExposedSuitScript(
                    0,
                    Name("%s_ExposedSuit%02d%02d", "myown", n / SUIT_COUNT + 1, n % SUIT_COUNT + 1)
                        .c_str(),
                    n / SUIT_COUNT, n % SUIT_COUNT);
            });
        },
        [&] {
            return ForPlaces(EXPOSED_SET_SIZE, [&](int32_t n) {
                return ReadExposed4thOfQuadrupletScript(
                    0, Name("%s_Exposed4thOfQuadruplet%02d", "myown", n + 1).c_str(), n);
            });
        },
    });
    ZARN_GUARD_END("CZarn::LoadMyOwnHandTiles")
}

namespace {

// The hand loader of seat 1, 2 or 3: the sheet hand, the face-up hand, the set tiles, the fourth
// tiles and the flowers.
int32_t LoadOtherHandTiles(CZarn& game, int32_t nSeat)
{
    // The seat indexes both name tables, and each step below must use the spelling its folders
    // have: mixed case for the sheet hand and the set tiles, lower case for the rest.
    const char* pszLower = SEAT_LOWER[nSeat];
    const char* pszMixed = SEAT_MIXED[nSeat];
    return AllOf({
        [&] {
            // The format has no number, so the 0 is there just to fill the parameter. Seat 1 gives
            // "immediateSuccessorPrivateHand".
            return game.LoadPrivateHandsTiles(nSeat, Name("%sPrivateHand", pszMixed, 0).c_str());
        },
        [&] {
            return ForPlaces(PRIVATE_HAND_SIZE, [&](int32_t n) {
                return game.ReadExposedPrivateHandScript(
                    nSeat, Name("%s_ExposedPrivateHand%02d", pszLower, n + 1).c_str(), n);
            });
        },
        [&] {
            return ForPlaces(EXPOSED_SET_SIZE * SUIT_COUNT, [&](int32_t n) {
                return game.ReadExposedSuitScript(
                    nSeat,
                    Name("%s_ExposedSuit%02d%02d", pszMixed, n / SUIT_COUNT + 1, n % SUIT_COUNT + 1)
                        .c_str(),
                    n / SUIT_COUNT, n % SUIT_COUNT);
            });
        },
        [&] {
            return ForPlaces(EXPOSED_SET_SIZE, [&](int32_t n) {
                return game.ReadExposed4thOfQuadrupletScript(
                    nSeat, Name("%s_Exposed4thOfQuadruplet%02d", pszLower, n + 1).c_str(), n);
            });
        },
        [&] {
            return ForPlaces(FLOWER_SIZE, [&](int32_t n) {
                return game.ReadFlowersSuitScript(
                    nSeat, Name("%s_FlowersSuit%02d", pszLower, n + 1).c_str(), n);
            });
        },
    });
}

} // namespace

// The seat number passed here has to agree with the order of the SEAT tables, where index 1 is the
// immediate successor; the two loaders after it use 2 and 3 in the same way.
int32_t CZarn::LoadImmediateSuccessorHandTiles()
{
    ZARN_GUARD_BEGIN
    return LoadOtherHandTiles(*this, 1);
    ZARN_GUARD_END("CZarn::LoadImmediateSuccessorHandTiles")
}

int32_t CZarn::LoadOppositionHandTiles()
{
    ZARN_GUARD_BEGIN
    return LoadOtherHandTiles(*this, 2);
    ZARN_GUARD_END("CZarn::LoadOppositionHandTiles")
}

int32_t CZarn::LoadPredecessorHandTiles()
{
    ZARN_GUARD_BEGIN
    return LoadOtherHandTiles(*this, 3);
    ZARN_GUARD_END("CZarn::LoadPredecessorHandTiles")
}

// The name passed along goes into the log lines of the shared loader, so that a failure can be
// traced to the side that was being loaded.
int32_t CZarn::LoadMyOwnStockpileTiles()
{
    ZARN_GUARD_BEGIN
    return LoadStockpileSide(*this, 0, "CZarn::LoadMyOwnStockpileTiles");
    ZARN_GUARD_END("CZarn::LoadMyOwnStockpileTiles")
}

int32_t CZarn::LoadImmediateSuccessorStockpileTiles()
{
    ZARN_GUARD_BEGIN
    return LoadStockpileSide(*this, 1, "CZarn::LoadImmediateSuccessorStockpileTiles");
    ZARN_GUARD_END("CZarn::LoadImmediateSuccessorStockpileTiles")
}

int32_t CZarn::LoadOppositionStockpileTiles()
{
    ZARN_GUARD_BEGIN
    return LoadStockpileSide(*this, 2, "CZarn::LoadOppositionStockpileTiles");
    ZARN_GUARD_END("CZarn::LoadOppositionStockpileTiles")
}

int32_t CZarn::LoadPredecessorStockpileTiles()
{
    ZARN_GUARD_BEGIN
    return LoadStockpileSide(*this, 3, "CZarn::LoadPredecessorStockpileTiles");
    ZARN_GUARD_END("CZarn::LoadPredecessorStockpileTiles")
}

int32_t CZarn::LoadDiscardTiles()
{
    ZARN_GUARD_BEGIN
    return ReadDiscardTilesScript();
    ZARN_GUARD_END("CZarn::LoadDiscardTiles")
}

// Unlike the script readers, which answer bad arguments with 0, the discard accessors treat an
// index out of range as an error and go to ThrowTextF. Kind 0 is refused too, as discard kinds
// start at 1.
void CZarn::SetDiscardTileGraphicReload(int32_t nPosition, int32_t nKind,
                                        const GRAPHIC_RELOAD& reload)
{
    ZARN_GUARD_BEGIN
    if (nPosition < 0 || nPosition >= DISCARD_PLACE_COUNT)
        ThrowTextF("CZarn::SetDiscardTileGraphicReload: nPosition=%d over limit!", nPosition);
    if (nKind < 1 || nKind >= TILE_GRAPHIC_KIND_COUNT)
        ThrowTextF("CZarn::SetDiscardTileGraphicReload: nKindIndex=%d over limit!", nKind);
    m_aDiscardReload[nPosition][nKind] = reload;
    ZARN_GUARD_END("CZarn::SetDiscardTileGraphicReload(%d, %d, (%s, %s))", nPosition, nKind,
                   reload.strFile.GetString(), reload.strAlphaFile.GetString())
}

void CZarn::SetDiscardTileGraphic(int32_t nPosition, CGObject* pGraphic)
{
    ZARN_GUARD_BEGIN
    if (nPosition < 0 || nPosition >= DISCARD_PLACE_COUNT)
        ThrowTextF("CZarn::SetDiscardTileGraphic: nPosition=%d over limit!", nPosition);
    // The pointer is replaced and the previous widget is not deleted, so a second load of the same
    // place has to deal with the old one beforehand.
    m_apDiscardPicture[nPosition] = pGraphic;
    ZARN_GUARD_END("CZarn::SetDiscardTileGraphic(%d, %p)", nPosition, static_cast<void*>(pGraphic))
}

CGObject* CZarn::GetDiscardTileGraphic(int32_t nPosition)
{
    ZARN_GUARD_BEGIN
    if (nPosition < 0 || nPosition >= DISCARD_PLACE_COUNT)
        ThrowTextF("CZarn::GetDiscardTileGraphic: nPosition=%d over limit!", nPosition);
    return m_apDiscardPicture[nPosition];
    ZARN_GUARD_END("CZarn::GetDiscardTileGraphic(%d)", nPosition)
}

// Returns a copy of the names; changing them takes a call to SetDiscardTileGraphicReload.
GRAPHIC_RELOAD CZarn::GetDiscardTileGraphicReload(int32_t nPosition, int32_t nKind)
{
    ZARN_GUARD_BEGIN
    if (nPosition < 0 || nPosition >= DISCARD_PLACE_COUNT)
        ThrowTextF("CZarn::GetDiscardTileGraphicReload: nPosition=%d over limit!", nPosition);
    if (nKind < 1 || nKind >= TILE_GRAPHIC_KIND_COUNT)
        ThrowTextF("CZarn::GetDiscardTileGraphicReload: nKindIndex=%d over limit!", nKind);
    return m_aDiscardReload[nPosition][nKind];
    ZARN_GUARD_END("CZarn::GetDiscardTileGraphicReload(%d, %d)", nPosition, nKind)
}

// Tests that each place of the hand has a widget, not that its picture has been read. Own hand
// places pass as soon as their scripts are read, although they hold no picture yet. A seat out of
// range counts as not loaded.
int32_t CZarn::IsPrivateHandGraphicLoaded(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    if (nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT) return 0;
    for (int32_t n = 0; n < PRIVATE_HAND_SIZE; ++n)
        if (!GetPrivateHandsGraphic(m_aryPlayer[nSeat], n)) return 0;
    return 1;
    ZARN_GUARD_END("CZarn::IsPrivateHandGraphicLoaded(%d)", nSeat)
}

// The same test for the face-up hand: one place without a widget is enough for 0.
int32_t CZarn::IsExposedPrivateHandGraphicLoaded(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    if (nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT) return 0;
    for (int32_t n = 0; n < PRIVATE_HAND_SIZE; ++n)
        if (!GetExposedPrivateHandsGraphic(m_aryPlayer[nSeat], n)) return 0;
    return 1;
    ZARN_GUARD_END("CZarn::IsExposedPrivateHandGraphicLoaded(%d)", nSeat)
}

// Covers all four sides at once, so it gives 1 only after each side's stockpile loader has filled
// its places. Stacks are checked up to GetStockpileLength; if that is 0 there is nothing to check
// and the answer is 1.
int32_t CZarn::IsStockpileTileGraphicLoaded()
{
    ZARN_GUARD_BEGIN
    const int32_t nLength = GetStockpileLength();
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        for (int32_t nLayer = 0; nLayer < STOCKPILE_LEVEL_COUNT; ++nLayer)
            for (int32_t nStack = 0; nStack < nLength; ++nStack)
                if (!GetStockpileTileGraphic(nSeat, nLayer, nStack)->pGraphic) return 0;
    return 1;
    ZARN_GUARD_END("CZarn::IsStockpileTileGraphicLoaded")
}
