// The states of the table's scene: the seating throw (0-15), the deal (16-46) and the waits.
#pragma once

#include <cstdint>

enum SCENE_STATE : int32_t {
    SCENE_THROW_SEAT_DICE = 0,
    SCENE_HIDE_SEAT_THROW = 1,
    SCENE_ROLL_SEAT_DICE = 2,
    SCENE_STOP_SEAT_DIE_1 = 3,
    SCENE_SHOW_SEAT_DIE_1 = 4,
    SCENE_STOP_SEAT_DIE_2 = 5,
    SCENE_SHOW_SEAT_DIE_2 = 6,
    SCENE_STOP_SEAT_DIE_3 = 7,
    SCENE_SHOW_SEAT_DIE_3 = 8,
    SCENE_HIDE_SEAT_DICE = 9,
    SCENE_SHOW_WIND_BACKS = 10,
    SCENE_HIDE_WINDS = 11,
    SCENE_SHOW_SEAT_WINDS = 12,
    SCENE_NOTIFY_PANELS = 13,
    SCENE_OPEN_PANELS = 14,
    SCENE_SEATS_ARRANGED = 15,
    SCENE_THROW_DEAL_DICE = 16,
    SCENE_HIDE_DEAL_THROW = 17,
    SCENE_ROLL_DEAL_DICE = 18,
    SCENE_STOP_DEAL_DIE_1 = 19,
    SCENE_SHOW_DEAL_DIE_1 = 20,
    SCENE_STOP_DEAL_DIE_2 = 21,
    SCENE_SHOW_DEAL_DIE_2 = 22,
    SCENE_STOP_DEAL_DIE_3 = 23,
    SCENE_SHOW_DEAL_DIE_3 = 24,
    SCENE_HIDE_DEAL_DICE = 25,
    SCENE_RISE_STAKE = 26,
    SCENE_SHOW_WALL = 27,
    SCENE_BANKER_TAKE_1ST = 28, // 28-43: four, four, four and one tiles for each seat in turn
    SCENE_BANKER_DRAW_TILE = 44,
    SCENE_COVER_HANDS = 45,
    SCENE_STAND_HANDS = 46,
    SCENE_TIMED_WAIT = 47,
    SCENE_EVENT_WAIT = 48,
    SCENE_IDLE = 49,
};

// The ids of the four throw animations; the end of a throw is recognised by them.
inline constexpr int32_t SCENE_THROW_FIRST_ID = 2500;
inline constexpr int32_t SCENE_THROW_LAST_ID = 2503;
