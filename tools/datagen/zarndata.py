"""Names, ids and counts that the program and its libraries expect of the installation tree.

Both the generator and the lint read these; the lint checks the written bytes against them
independently of how the generator made them.
"""

# Data folders, as the program names them (".\Data\Regular" and so on) with slashes.
DATA_REGULAR = "Data/Regular"
DATA_LANGUAGE = "Data/ChineseTrad"
SOUND_REGULAR = "Sound/Regular"
SOUND_LANGUAGE = "Sound/ChineseTrad"
RESOURCE = "resource"

# Settings file ".\Data\Regular\config.ini": (section, key, default, allowed values or None for
# a decimal integer).
CONFIG_FILE = DATA_REGULAR + "/config.ini"
CONFIG_KEYS = [
    ("System Setting", "BGM", "ON", ("ON", "OFF")),
    ("System Setting", "SoundEffect", "ON", ("ON", "OFF")),
    ("System Setting", "SpeechEffect", "ON", ("ON", "OFF")),
    ("System Setting", "FunnyAnimation", "ON", ("ON", "OFF")),
    ("System Setting", "ChatBubble", "ON", ("ON", "OFF")),
    ("System Setting", "SystemCursor", "ON", ("ON", "OFF")),
    ("System Setting", "MoneyDisplay", "ADD_ON", ("ADD_ON", "TOTAL")),
    ("Local Setting", "Tone", "0", None),
]

# Music 0-3 and the 27 sound effects (effect 4 has no file), ".wav" in ".\Sound\Regular".
MUSIC = ["bgm01", "bgm02", "bgm03", "m01"]
EFFECTS = ["m09", "m04", "m03", "m02", None, "m06", "m05", "m08", "m10",
           "effx01", "effx02", "effx03", "effx04", "effx05", "effx06", "effx07", "effx08",
           "effx09", "effx10", "effx11", "emotion", "lucky_tile", "levelup", "curtaindrop",
           "coloredribbon", "poplicense", "effx12"]
WAVE_HEADER_SIZE = 44

# Speech: two tables in ".\Data\ChineseTrad", four root items (tones 0-3) of phrases 0-58 each.
SPEECH_TABLES = ["speech_file_table_male_unicode", "speech_file_table_female_unicode"]
SPEECH_TONES = 4
SPEECH_PHRASES = 59

# Script tables read at start-up.
STRING_TABLE = DATA_LANGUAGE + "/string_unicode.txt"
PROFILE_TABLE = DATA_REGULAR + "/rc_profile_unicode.txt"

# Score templates, ".txt" in ".\Data\Regular", one "KEY value" line per item in this order.
SCORE_TEMPLATES = ["st_taiwan", "st_char_flower", "st_customize", "st_lowerlimit"]
SCORE_KEYS = [
    "ZHUANGJIA", "LIANZHUANG", "LAZHUANG", "ZIMO", "MENQING", "MENQINGZIMO", "TIANHU", "DIHU",
    "RENHU", "DASIXI", "XIAOSIXI", "DASANYUAN", "XIAOSANYUAN", "WUANKE", "SIANKE", "SANANKE",
    "ZIYISE", "QINGYISE", "HUNYISE", "DUIDUIHU", "PINGHU", "QUANQIUREN", "GANGSHANGKAIHUA",
    "HAIDIMOYUE", "HAIDILAOYU", "BAXIANGUOHAI", "QIQIANGYI", "HUAGANG", "QIANGGANG", "SANYUAN",
    "HUAPAI", "QUANFENG", "MENFENG", "JIANHUAJIANTAI", "JIANFENGJIANTAI", "WUZIWUHUA", "GANGPAI",
    "ANGANG", "BIANDATINGPAI", "ZHONGDONGTINGPAI", "DANQITINGPAI", "HANTING", "HANTINGXIANPAI",
    "QINGLAOTOU", "HUNLAOTOU", "CHUNQUANDAIYAO", "HUNQUANDAIYAO", "DUANYAOJIU", "YIQITONGGUAN",
    "SANSETONGSHUN", "SANSETONGKE", "SHISANYAO", "QUANYAOJIU", "HUAYAOJIU", "WUHUA", "HUAHU",
    "HUNDUIHU", "GANGSHANGGANGZIMO", "YITAIHUA", "SHUANGPANDONG", "SHUANGPANNAN", "SHUANGPANXI",
    "SHUANGPANBEI", "DONGJUANPENGDONG", "NANJUANPENGNAN", "XIJUANPENGXI", "BEIJUANPENGBEI",
    "DONGWEIPENGDONG", "NANWEIPENGNAN", "XIWEIPENGXI", "BEIWEIPENGBEI", "SHIBALUOHAN",
    "LUCKYTILE", "YILUGUIXI", "SIFENGLIANDA", "JIUYAOJIUHE", "SIGANGHEPAI", "HEPAIGUOZHUANG",
]
assert len(SCORE_KEYS) == 78
GAME_SCORE = RESOURCE + "/gamedetail.scr"

# The five tile picture packs, in the order the program builds their tables.
PACKS = ["discard", "immediatesuccessor", "myown", "opposition", "predecessor"]
PACK_MAX_TABLE = 0x40000

# Room pictures in ".\Data\ChineseTrad" (the room table of the table's loader) and the opening
# picture of launch mode 1; all screen-sized.
SCREEN_W, SCREEN_H = 800, 600
ROOM_PICTURES = ["opening", "backfree", "backp", "backguild1", "backguild2", "backguild3",
                 "backguild", "backgamble", "backgrand", "backrisestake", "backtoken",
                 "celebrity", "backact", "learntogether", "Fantastic4", "backrace"]
# Zone texts of the room table.
ZONE_TEXT_IDS = [16, 17, 18, 19, 20, 270, 271, 272, 276, 309, 310, 312, 313, 314, 323]

# Guild trophy pictures (".bmp" in ".\Data\Regular") and their numbered texts.
TROPHY_PICTURES = (["B%02d_01" % i for i in range(1, 11)] +
                   ["A%02d_01" % i for i in range(1, 21)] + ["last"])
TROPHY_TEXT_IDS = list(range(278, 309))
BOT_FACE = "bot_face"

# The loading bar: one ANIMATION item whose strip has at least nine frames.
LOADING_BAR_SCRIPT = DATA_REGULAR + "/loadingbar.txt"
LOADING_BAR_MIN_FRAMES = 9

# Resource-only libraries of the platform, as folders "Name.res" at the top of the tree.
# Kinds: 0 guilds, 1 medals, 2 characters, 4 clothing, 5 the named library. The program asks for
# guilds and medals with the game code "mj": "mj" + the default name without its first two letters.
LIB_GUILDS = ["ZiRarev", "mjRarev"]
LIB_MEDALS = ["DeVuzad", "mjVuzad"]
# The characters come in two parts: "DoZoda" and its second part "DoZoda2".
LIB_CHARACTERS = ["DoZoda", "DoZoda2"]
LIB_CLOTHING = ["DoDerezO"]
LIB_NAMED = ["VekIcon"]
LIB_SUFFIX = ".res"

# Numbered texts every reader of "string_unicode" relies on, with the printf conversions each
# must hold, in order ("" for a plain text). Ids 4-15 stay out: they are the program's own.
START_TEXT_IDS = list(range(254, 268))
TABLE_NAME_TEXT = 21           # the default name of a table the player creates

# ---------------------------------------------------------------------------------------------
# The table's tile scripts (".\Data\Regular\<name>\<name>.txt", default mask "<name>a.bmp" in
# the same folder). Seats: 0 own, 1 next, 2 opposite, 3 previous. The prefixes differ in
# letter case from one set to the next; the table looks them up exactly as written here.
SEATS = 4
HAND_PLACES, FLOWER_PLACES, EXPOSED_SETS, SET_TILES = 14, 8, 4, 3
WALL_STACKS, WALL_LAYERS = 18, 2
DISCARD_PLACES = 84
SEAT_LOWER = ["myown", "immediatesuccessor", "opposition", "predecessor"]
SEAT_MIXED = ["myown", "immediateSuccessor", "opposition", "predecessor"]
OWN_HAND_SHARED = "myown_PrivateHand"           # the 43 own-hand pictures and their one mask
OWN_HAND_FIRST_ID = 2510                        # control id of own hand place 0 (to 2523)
DISCARD_FOLDER = "discard"

# Readers: least items, most items (one more makes the name table throw; None: extra items are
# not read), item types read (5 GRAPHIC, 6 PUSHBUTTON, 8 ANIMATION) and the kind of item 0.
READERS = {
    "hand": (42, 43, (5, 6), 0),
    "faceup": (42, 43, (5,), 0),
    "suit": (35, 35, (5,), 0),
    "fourth": (34, 35, (5,), 0),
    "flowers": (8, 8, (5,), 0),
    "discard": (34, 34, (5,), 1),
    "sheet": (HAND_PLACES, None, (5, 8), 0),
    "wall": (WALL_STACKS, WALL_STACKS, (5, 8), 0),
}


def tile_scripts():
    """(reader, seat, index, folder, name) of every tile script, folder relative to the tree;
    index is the place (hand, face-up, flowers, discard), set * 3 + tile (exposed sets), the
    set (fourth tile) or the layer (wall); seat -1 for the discards."""
    out = []
    for s in range(SEATS):
        lo, mx = SEAT_LOWER[s], SEAT_MIXED[s]
        names = []
        if s == 0:
            names += [("hand", p, "myown_PrivateHand%02d" % (p + 1)) for p in range(HAND_PLACES)]
        else:
            names.append(("sheet", 0, mx + "PrivateHand"))
        names += [("faceup", p, "%s_ExposedPrivateHand%02d" % (lo, p + 1)) for p in range(HAND_PLACES)]
        names += [("suit", k * SET_TILES + t, "%s_ExposedSuit%02d%02d" % (mx, k + 1, t + 1))
                  for k in range(EXPOSED_SETS) for t in range(SET_TILES)]
        names += [("fourth", k, "%s_Exposed4thOfQuadruplet%02d" % (lo, k + 1)) for k in range(EXPOSED_SETS)]
        names += [("flowers", f, "%s_FlowersSuit%02d" % (lo, f + 1)) for f in range(FLOWER_PLACES)]
        names += [("wall", z, "%sStockpile_z%d" % (mx, z)) for z in range(WALL_LAYERS)]
        out += [(r, s, i, DATA_REGULAR + "/" + n, n) for r, i, n in names]
    for p in range(DISCARD_PLACES):
        n = "discard%02d" % (p + 1)
        out.append(("discard", -1, p, "%s/%s/%s" % (DATA_REGULAR, DISCARD_FOLDER, n), n))
    return out


# Scene scripts in ".\Data\Regular": item count, control ids of the items (None: any), least
# frames, and whether the dialog builder makes them (then they must start hidden).
SCENE_SCRIPTS = {
    "throw_dice_unicode": (4, [2500, 2501, 2502, 2503], 2, False),
    "dice_rotate_unicode": (3, None, 2, True),
    "dice_unicode": (3, None, 6, True),
    "wind_4_sequence_unicode": (4, None, 5, True),
}

# Dialogs of the table. Each entry: the script in ".\Data\Regular"; where the table puts the
# dialog (None: its own x and y under the root widget at 0, 0; "centre": centred on the screen by
# the modal builder; (x, y): placed there by the table; ("in", id): its own x and y inside the
# dialog id, its parent); the controls that the dialog's procedure and the game object use,
# {control id: (item type or None for any, least frames or None, flags)}; and whether it stays on
# the table while a hand is played (then its visible items must keep off the tiles and the other
# such screens), or the control scripts it may cover (the option icons move below the lucky tiles).
# Flags: "h" the control must start hidden (NOT GS_VISIBLE); "p" a push-like check box;
# "4" a width that is a multiple of 4 (a slide moves it in steps of 4); "1" at most one frame.
GRAPHIC, PUSHBUTTON, STATIC, ANIMATION, TEXT, CHECKBOX, EDITBOX, SPIN, LISTBOX, VIEWER = \
    5, 6, 7, 8, 9, 10, 11, 12, 13, 16


def _controls(groups):
    out = {}
    for ids, layout in groups:
        layout = tuple(layout) + ("",) * (3 - len(layout))
        for i in ids:
            out[i] = layout
    return out


class DialogSpec:
    def __init__(self, script, place, groups, permanent=False):
        self.script, self.place, self.permanent = script, place, permanent
        self.controls = _controls(groups)


def _every(first, step, count):
    return [first + step * k for k in range(count)]


# The seat panels: the same controls in each; the items the shown-item table governs and the
# passing ones start hidden until the panel's first refresh.
_SEAT_PANEL = [
    ([2001], (ANIMATION, 2)),
    ([2002], (VIEWER, None, "h")),
    ([2003, 2005, 2006, 2007, 2012, 2023, 2744], (TEXT, None, "h")),
    ([2004], (ANIMATION, 3, "h")),
    ([2008, 2780, 2010, 2011, 2020, 2022, 2742], (GRAPHIC, None, "h")),
    ([2009], (ANIMATION, 4, "h")),
    ([2013, 2018], (PUSHBUTTON, None, "h")),
    ([2014, 2015, 2016, 2017], (STATIC, None)),
    ([2021], (ANIMATION, 16, "h")),
    ([2743], (ANIMATION, 9, "h")),            # frame = the temper number (1 to 8)
    ([2874, 2875, 2910], (ANIMATION, 2, "h")),
]
# The panel of each seat: 0 own, 1 next, 2 opposite, 3 previous.
SEAT_PANELS = {2300: 0, 2200: 1, 2100: 2, 2000: 3}

DIALOG_SCRIPTS = {
    2527: DialogSpec("mahjong_option_unicode.txt", (189, 246), [
        ([2528, 2536, 2778, 2543, 2779], (GRAPHIC, None)),
        ([2529, 2530, 2531, 2532, 2533, 2534, 2535, 2539, 2542, 5002, 2545, 2547, 2549, 2551], (PUSHBUTTON, 4)),
        ([2537, 2538, 2540, 2541, 5000, 5001, 2544, 2546, 2548, 2550], (ANIMATION, 43)),
    ]),
    2611: DialogSpec("system_setting_unicode.txt", None, [
        ([0], (PUSHBUTTON, None)),
        (list(range(2612, 2626)), (CHECKBOX, None)),
    ]),
    2300: DialogSpec("personalinfo_myown_unicode.txt", None, _SEAT_PANEL, True),
    2200: DialogSpec("personalinfo_immediatesuccessor_unicode.txt", None, _SEAT_PANEL, True),
    2100: DialogSpec("personalinfo_opposition_unicode.txt", None, _SEAT_PANEL, True),
    2000: DialogSpec("personalinfo_predecessor_unicode.txt", None, _SEAT_PANEL, True),
    2400: DialogSpec("option_unicode.txt", None, [
        ([2407, 2408, 2410, 2411, 2412, 2413, 2414, 2732], (PUSHBUTTON, None)),
        ([2409], (EDITBOX, None)),
        ([2415, 2416], (CHECKBOX, None, "p")),
        ([2417], (LISTBOX, None)),
    ], True),
    2733: DialogSpec("temper_unicode.txt", ("in", 2400), [
        (list(range(2734, 2742)), (PUSHBUTTON, None, "1")),
        ([1079, 1080, 0], (PUSHBUTTON, None)),
    ]),
    1027: DialogSpec("game_setting_unicode.txt", "centre", [
        ([0, 1, 1014, 1016, 1018, 1084, 2793], (PUSHBUTTON, None)),
        ([1001, 1002, 1006, 1007, 1008, 1009, 1013, 1015, 1017, 1083, 1021, 1022, 1023, 1024,
          1025, 1026, 2751, 2787, 2795, 2859], (CHECKBOX, None)),
        ([1003, 1019], (EDITBOX, None)),
        ([1020, 2789, 2790], (SPIN, None)),
        ([2791, 2792, 2794], (TEXT, None)),
        ([1005], (None, None)),
    ]),
    1028: DialogSpec("score_detail_unicode.txt", "centre", [
        ([0, 1, 1079, 1080, 1081, 1082], (PUSHBUTTON, None)),
        ([1030], (ANIMATION, 5)),
        (_every(1032, 4, 9), (EDITBOX, None)),
        (_every(1033, 4, 9), (SPIN, None)),
        ([1068, 1069, 1071, 1072, 1074, 1075, 1077, 1078], (CHECKBOX, None)),
        (list(range(2796, 2823)), (TEXT, None)),
        ([2823, 2824, 2825], (TEXT, None, "h")),
    ]),
    2552: DialogSpec("game_setting_info_unicode.txt", None, [
        ([2554, 2555], (ANIMATION, 10)),
        ([2557], (ANIMATION, None)),
        ([2558], (PUSHBUTTON, None)),
        ([2559], (None, None, "h")),
        (list(range(2560, 2569)), (TEXT, None, "h")),
        ([2569], (PUSHBUTTON, None, "h")),
        ([2729], (ANIMATION, 6, "h")),
    ], True),
    2726: DialogSpec("rise_stake_unicode.txt", "centre", [
        ([2727], (GRAPHIC, None)),
        ([2728], (ANIMATION, 5)),
    ]),
    2570: DialogSpec("money_result_unicode.txt", None, [
        ([0, 2586, 2587], (PUSHBUTTON, None)),
        (_every(2571, 3, 5), (ANIMATION, 83)),
        (_every(2572, 3, 5) + _every(2573, 3, 5), (ANIMATION, 10)),
        (_every(2588, 4, 4) + _every(2589, 4, 4) + _every(2591, 4, 4) + [2606, 2607, 2608], (TEXT, None)),
        (_every(2590, 4, 4) + [2826], (GRAPHIC, None)),
        ([2002], (VIEWER, None)),
    ]),
    2626: DialogSpec("private_game_accept_unicode.txt", None, [
        ([2627, 2630, 2633], (ANIMATION, 2)),
        ([2628, 2631, 2634] + list(range(2636, 2647)), (TEXT, None)),
        ([2629, 2632, 2635, 2647, 2648], (PUSHBUTTON, None)),
    ]),
    2649: DialogSpec("cycle_result_unicode.txt", None, [
        ([0], (PUSHBUTTON, None)),
        ([2604, 2605], (CHECKBOX, None)),
        ([2608] + _every(2650, 4, 4) + _every(2651, 4, 4) + _every(2652, 4, 4), (TEXT, None)),
    ]),
    2666: DialogSpec("cycle_result_guild_unicode.txt", None, [
        ([0], (PUSHBUTTON, None)),
        ([2604, 2605], (CHECKBOX, None)),
        ([2608] + [2650 + k for k in range(16)], (TEXT, None)),
    ]),
    2712: DialogSpec("wait_accept_unicode.txt", None, [
        ([0], (PUSHBUTTON, None)),
        ([2713], (TEXT, None)),
        ([2714, 2715, 2716, 2717], (GRAPHIC, None)),
    ]),
    2718: DialogSpec("buy_token_unicode.txt", "centre", [
        ([1, 2720, 2721, 2722], (PUSHBUTTON, None)),
        ([2719], (ANIMATION, None)),
        ([2554, 2555], (ANIMATION, 10)),
    ]),
    2723: DialogSpec("buy_token_confirm_unicode.txt", "centre", [
        ([0, 1], (PUSHBUTTON, None)),
        ([2724], (ANIMATION, 3)),
    ]),
    2725: DialogSpec("buy_fail_unicode.txt", "centre", [([0], (PUSHBUTTON, None))]),
    2745: DialogSpec("shuffle_private_hand_unicode.txt", None, [
        ([2746, 2747, 2748, 2749], (ANIMATION, 43)),
        ([2772, 2773, 2774, 2775, 2750, 0], (PUSHBUTTON, None)),
        ([2608], (TEXT, None)),
    ]),
    2781: DialogSpec("lucky_tile_unicode.txt", None, [
        ([2782, 2783, 2784, 2785, 2786], (ANIMATION, 43)),
    ], ("systemsetting_icon_unicode.txt",)),
    2671: DialogSpec("user_list_unicode.txt", None, [
        ([0, 2688, 2689], (PUSHBUTTON, None)),
        (_every(2672, 2, 8), (TEXT, None)),
        (_every(2673, 2, 8), (CHECKBOX, None)),
    ]),
    2690: DialogSpec("personal_record_unicode.txt", ("in", 2671), [
        ([0], (PUSHBUTTON, None)),
        ([2006, 2003, 2637, 2638, 2639, 2640, 2641, 2642, 2644, 2645, 2646], (TEXT, None)),
        ([2002], (VIEWER, None)),
    ]),
    2691: DialogSpec("effect_list_unicode.txt", None, [
        ([0] + list(range(2692, 2703)) + [2929], (PUSHBUTTON, None)),
    ]),
    2703: DialogSpec("speech_unicode.txt", None, [
        ([0, 2705, 2707, 2710, 2711], (PUSHBUTTON, None)),
        ([2704, 2706, 2709], (TEXT, None)),
    ]),
    2730: DialogSpec("message_box_unicode.txt", "centre", [
        ([0, 1], (PUSHBUTTON, None)),
        ([2731], (TEXT, None)),
    ]),
    2668: DialogSpec("quit_unicode.txt", None, [
        ([2669], (PUSHBUTTON, None)),
        ([2670], (PUSHBUTTON, None, "4")),
    ], True),
    2876: DialogSpec("license_unicode.txt", None, [
        ([2877], (ANIMATION, 2)),
        ([2878, 0], (PUSHBUTTON, None, "h")),
        (list(range(2879, 2904)) + list(range(2911, 2929)), (GRAPHIC, None, "h")),
    ]),
    2904: DialogSpec("curtain_unicode.txt", None, [([2905, 2906], (GRAPHIC, None))]),
    2907: DialogSpec("colored_ribbon_unicode.txt", None, [([2908, 2909], (ANIMATION, 2))]),
}

# Scripts of the option icons, the active-draw button, the temper entries and the curtain's
# paths, in ".\Data\Regular": least and most items, the control ids of the first items, the
# item type needed (None: any) and whether the items name pictures.
TEMPER_SCRIPT = "temper_ex_data_unicode.txt"
CONTROL_SCRIPTS = {
    TEMPER_SCRIPT: (1, None, None, None, True),
    "systemsetting_icon_unicode.txt": (2, 2, [2609, 2610], 6, True),
    "active_draw.txt": (1, None, [2667], 6, True),
    "curtain_primary_trace_down.txt": (2, None, None, None, False),
    "curtain_primary_trace_up.txt": (2, None, None, None, False),
    "curtain_secondary_trace_down.txt": (2, None, None, None, False),
    "curtain_secondary_trace_up.txt": (2, None, None, None, False),
}
