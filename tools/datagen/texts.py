"""The numbered texts of "string_unicode" (written UTF-16LE, served as Big5).

SIGNATURES lists the texts that the program formats, with the conversions each must hold in
order; the lint checks them, because a text with other conversions would be formatted with the
wrong arguments. Every id here is written; ids without a text of their own get a placeholder.
"""

SIGNATURES = {
    22: "ss", 23: "s", 24: "s", 25: "dd", 26: "d", 27: "d", 28: "d", 29: "s", 30: "",
    46: "sss", 47: "ss", 48: "s", 49: "d", 61: "dddd",
    62: "d", 63: "d", 64: "d", 65: "d", 66: "d", 67: "d", 68: "d", 69: "d", 70: "d",
    74: "d", 75: "d", 76: "s", 218: "s", 237: "s", 239: "d", 240: "d", 250: "s", 252: "sd",
    277: "d", 311: "s",
}

TEXTS = {
    1: "區", 2: "廳", 3: "新手上路",
    # Zone names of the room table: one ASCII word each, so that command lines and scenarios
    # can name them plainly.
    16: "Free", 17: "Public", 18: "Guild", 19: "Gamble", 20: "Grand",
    270: "RiseStake", 271: "Token", 272: "Celebrity", 276: "Activity", 309: "LearnTogether",
    310: "Fantastic4", 312: "EventA", 313: "EventB", 314: "EventC", 323: "Race",
    21: "自訂規則",
    22: "%s / %s", 23: "桌名:%s", 24: "區域:%s", 25: "底%d 台%d", 26: "每台 %d",
    27: "%d 圈", 28: "思考 %d 秒", 29: "規則:%s", 30: "特殊規則",
    31: "公開桌", 32: "私人桌", 37: "允許旁觀", 38: "不允許旁觀",
    39: "連勝中", 40: "連敗中",
    46: "%s風圈 %s家莊 %s門開", 47: "%s 胡了 %s 打出的牌", 48: "%s 自摸", 49: "%d 秒後關閉",
    50: "東", 51: "南", 52: "西", 53: "北",
    54: "流局", 55: "有人中途離開", 56: "時間到", 57: "牌局中止", 58: "重新洗牌",
    59: "男聲", 60: "女聲",
    61: "胡 %d 自摸 %d 其他 %d 放槍 %d", 62: "連莊 %d", 63: "胡牌率 %d%%", 64: "%d天",
    65: "%d小時", 66: "%d分鐘", 67: "總局數 %d", 68: "連勝 %d", 69: "連莊 %d 次",
    70: "連敗 %d", 71: "第一名", 72: "第二名", 73: "第三名",
    74: "連勝 %d", 75: "連莊 %d", 76: "%s 離開了牌桌", 77: "系統",
    206: "開心", 207: "生氣", 208: "難過", 209: "驚訝",
    210: "男聲一", 211: "男聲二", 212: "男聲三", 213: "男聲四",
    214: "女聲一", 215: "女聲二", 216: "女聲三", 217: "女聲四",
    218: "倒數:%s",
    219: "玩家", 220: "電腦", 221: "開始託管", 222: "暫停",
    235: "桌長已接受你的加入", 236: "桌長沒有接受你的加入",
    237: "%s 進入牌桌", 238: "(旁觀)", 239: "還有 %d 個", 240: "需要 %d 元",
    241: "公告", 248: "版本不符, 請更新程式", 249: "版本錯誤",
    250: "%s 已達上限", 251: "確定要離開牌桌嗎?", 252: "%s 說話太快, 禁言 %d 秒",
    253: "離開原因", 268: "花牌", 273: "伺服器即將維護", 274: "伺服器已重新啟動",
    275: "與伺服器的連線中斷", 277: "玩家 %d", 278: "最後一名",
    311: "你的門風是 %s", 324: "八仙過海",
}

# Phrase texts 78-205: the text of speech phrase code c is 78 + c; a code is made of the voice,
# the tone, the emotion (206-209) and the phrase, and the texts follow the emotion and phrase.
_PHRASES = [["太好了！", "運氣真好", "謝謝大家", "再來一局"],
            ["快一點啦", "又放槍了", "真是的", "別再拖了"],
            ["手氣好差", "又輸了", "今天不順", "下次再來"],
            ["不會吧！", "天啊", "真的假的", "好厲害"]]
for _c in range(128):
    TEXTS.setdefault(78 + _c, _PHRASES[(_c // 4) % 4][_c % 4])
# The fourteen start-up texts: defaults of the temper data.
for _n, _word in enumerate(["你好", "謝謝", "快一點", "好牌", "可惜", "再來", "厲害",
                            "加油", "抱歉", "哈哈", "等等", "恭喜", "再見", "晚安"]):
    TEXTS.setdefault(254 + _n, _word)
# Guild trophy names 279-308.
for _n in range(20):
    TEXTS.setdefault(279 + _n, "金盃 A%02d" % (_n + 1))
for _n in range(10):
    TEXTS.setdefault(299 + _n, "銀盃 B%02d" % (_n + 1))
# Greeting and tone tables, and everything else up to 330: a placeholder naming its id.
for _id in list(range(1, 4)) + list(range(16, 331)):
    TEXTS.setdefault(_id, "文字 %d" % _id)
