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

# Dialogs of the table: id -> (script in ".\Data\Regular", where the table places it (None: its
# own x and y), {control id: (item type, least frames or None)}).
def _controls(types):
    return {i: t for ids, t in types for i in ids}


DIALOG_SCRIPTS = {
    2527: ("mahjong_option_unicode.txt", (189, 246), _controls([
        ([2528, 2536, 2778, 2543, 2779], (5, None)),
        ([2529, 2530, 2531, 2532, 2533, 2534, 2535, 2539, 2542, 5002, 2545, 2547, 2549, 2551], (6, 4)),
        ([2537, 2538, 2540, 2541, 5000, 5001, 2544, 2546, 2548, 2550], (8, 43)),
    ])),
    2611: ("system_setting_unicode.txt", None, _controls([
        ([0], (6, None)),
        (list(range(2612, 2626)), (10, None)),
    ])),
}

# Scripts of the option icons, the active-draw button, the temper entries and the curtain's
# paths, in ".\Data\Regular": least and most items, the control ids of the first items, the
# item type needed (None: any) and whether the items name pictures.
CONTROL_SCRIPTS = {
    "temper_ex_data_unicode.txt": (1, None, None, None, True),
    "systemsetting_icon_unicode.txt": (2, 2, [2609, 2610], 6, True),
    "active_draw.txt": (1, None, [2667], 6, True),
    "curtain_primary_trace_down.txt": (2, None, None, None, False),
    "curtain_primary_trace_up.txt": (2, None, None, None, False),
    "curtain_secondary_trace_down.txt": (2, None, None, None, False),
    "curtain_secondary_trace_up.txt": (2, None, None, None, False),
}
