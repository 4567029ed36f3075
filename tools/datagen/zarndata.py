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
