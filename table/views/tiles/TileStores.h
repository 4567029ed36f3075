// The checked stores of the tile widgets and of their picture names: per seat the hand, the
// face-up hand and the flowers, per exposed set its three tiles and the fourth tile of a
// quadruplet. Every accessor tests its indexes and throws its over-limit text, with the index
// filled in, for one outside its table.
#pragma once

#include "table/model/Player.h"

#include <cstdint>

class CGObject;

// Graphic kinds of the name tables: the hand and face-up hand 0-42, the set tiles 0-34, the
// flowers 0-7 (the flower picture index), the discards 1-34.
inline constexpr int32_t FLOWER_PICTURE_COUNT = 8;

void SetPrivateHandsGraphicReload(PLAYER& player, int32_t nPosition, int32_t nKind,
                                  const GRAPHIC_RELOAD& reload);
GRAPHIC_RELOAD GetPrivateHandsGraphicReload(const PLAYER& player, int32_t nPosition, int32_t nKind);
void SetExposedPrivateHandsGraphicReload(PLAYER& player, int32_t nPosition, int32_t nKind,
                                         const GRAPHIC_RELOAD& reload);
GRAPHIC_RELOAD GetExposedPrivateHandsGraphicReload(const PLAYER& player, int32_t nPosition,
                                                   int32_t nKind);
void SetFlowersSuitGraphicReload(PLAYER& player, int32_t nPosition, int32_t nKind,
                                 const GRAPHIC_RELOAD& reload);
GRAPHIC_RELOAD GetFlowersSuitGraphicReload(const PLAYER& player, int32_t nPosition, int32_t nKind);
void SetExposedSuitGraphicReload(REVEALED_SUIT& suit, int32_t nPosition, int32_t nKind,
                                 const GRAPHIC_RELOAD& reload);
GRAPHIC_RELOAD GetExposedSuitGraphicReload(const REVEALED_SUIT& suit, int32_t nPosition,
                                           int32_t nKind);
void SetExposed4thOfQuadrupletGraphicReload(REVEALED_SUIT& suit, int32_t nKind,
                                            const GRAPHIC_RELOAD& reload);
GRAPHIC_RELOAD GetExposed4thOfQuadrupletGraphicReload(const REVEALED_SUIT& suit, int32_t nKind);

void SetPrivateHandsGraphic(PLAYER& player, int32_t nPosition, CGObject* pGraphic);
CGObject* GetPrivateHandsGraphic(const PLAYER& player, int32_t nPosition);
void SetExposedPrivateHandsGraphic(PLAYER& player, int32_t nPosition, CGObject* pGraphic);
CGObject* GetExposedPrivateHandsGraphic(const PLAYER& player, int32_t nPosition);
void SetFlowersSuitGraphic(PLAYER& player, int32_t nPosition, CGObject* pGraphic);
CGObject* GetFlowersSuitGraphic(const PLAYER& player, int32_t nPosition);
void SetExposedSuitGraphic(REVEALED_SUIT& suit, int32_t nPosition, CGObject* pGraphic);
CGObject* GetExposedSuitGraphic(const REVEALED_SUIT& suit, int32_t nPosition);
