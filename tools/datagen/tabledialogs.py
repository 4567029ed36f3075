"""The table's screens: the action choice and the system settings, the four seat panels, the option bar and its temper page, the game
settings and score detail dialogs, the game-setting information, the money and cycle results,
the acceptance, waiting, purchase, shuffle and lucky-tile screens, the user list with the
personal record, the effect and speech lists, the message box, the quit panel and the rank-level
ceremony.

The screens that stay on the table during a hand keep to the edges the tile layout leaves free:
the option bar in the top left corner; the seat panels down the left edge (previous seat above
the own one) and the right edge (opposite seat above the next one); the lucky tiles at the top
right, over the option icons' resting place (the icons move below them while they show); the
countdown row of the game-setting information between the discards and the own wall; the quit
panel in the bottom right corner.
"""
import formats as F
import zarndata as Z
from dialogwriter import (Ctl, Writer, anim, burst_pic, button, button_pic, check, edit, graphic,
                          grow_pic, label_pic, labels, listbox, panel_pic, push_check, spin,
                          static, strip_pic, text, tile_strip, viewer)
from tabledata import DISCARD_TILE, SEAT_TILE

HIDDEN = "NOT GS_VISIBLE"
BACK = F.RAMP + 24 * 3 + 14
WINDS = ["東", "南", "西", "北"]
EFFECTS = ["鞭炮", "煙火", "掌聲", "喝采", "噓聲", "大哭", "大笑", "飛吻", "愛心", "炸彈", "打雷", "下雪"]

# The scoring items of a hand in the order of the score keys: the money result's item pictures.
ITEM_NAMES = (
    "莊家 連莊 拉莊 自摸 門清 門清自摸 天胡 地胡 人胡 大四喜 小四喜 大三元 小三元 五暗刻 四暗刻 三暗刻 "
    "字一色 清一色 混一色 碰碰胡 平胡 全求人 槓上開花 海底撈月 河底撈魚 八仙過海 七搶一 花槓 搶槓 三元牌 "
    "花牌 圈風 門風 見花見台 見風見台 無字無花 槓牌 暗槓 邊張 中洞 單吊 聽牌 明聽 清老頭 混老頭 "
    "純全帶么 混全帶么 斷么九 一條龍 三色同順 三色同刻 十三么 全么九 花么九 無花 花胡 混對對 槓上槓 "
    "一台花 雙碰東 雙碰南 雙碰西 雙碰北 東圈碰東 南圈碰南 西圈碰西 北圈碰北 東位碰東 南位碰南 西位碰西 "
    "北位碰北 十八羅漢 幸運牌 一路歸西 四風連打 九么九和 四槓和牌 和牌過莊").split()
assert len(ITEM_NAMES) == len(Z.SCORE_KEYS)

# The seat panels: where each stands, and its size.
PANEL_W, PANEL_H = 76, 230
PANEL_AT = {2000: (0, 96), 2300: (0, 368), 2100: (724, 76), 2200: (724, 310)}


def background(w, h, title="", rows=(), name=None):
    return graphic(-1, 0, 0, w, h, lambda: panel_pic(w, h, title, BACK, rows), name)


def seat_panel(dlg_id):
    """Every item the panel's owner shows or hides starts hidden; the panel picture (2001)
    grows from a fold (frame 0, closed) to the whole panel (the last frame, open)."""
    w, h, hid = PANEL_W, PANEL_H, HIDDEN
    return [
        anim(2001, 0, 0, w, h, 4, lambda: grow_pic(w, h, 4, F.RAMP + 24 * 2 + 13), "seat_open.bmp"),
        viewer(2002, 4, 2, 68, 80, hid),
        # The marks stand in the avatar's corners.
        labels(2009, 4, 2, 20, 20, WINDS, F.RED, "seat_wind.bmp", hid),
        text(2012, 4, 22, 16, 14, style=hid),
        graphic(2011, 54, 2, 16, 16, lambda: label_pic(16, 16, "莊", F.RED, px=12), "seat_banker.bmp", hid),
        graphic(2010, 54, 20, 16, 16, lambda: label_pic(16, 16, "長", F.GOLD, F.DARK, px=12), "seat_chief.bmp", hid),
        graphic(2020, 54, 38, 16, 16, lambda: label_pic(16, 16, "離", F.GREY, px=10), "seat_away.bmp", hid),
        text(2006, 2, 84, 72, 14, style=hid),
        text(2003, 2, 98, 72, 28, style=hid),
        text(2007, 2, 126, 72, 14, style=hid),
        graphic(2008, 2, 144, 16, 16, lambda: label_pic(16, 16, "", F.GREY), "seat_guild.bmp", hid),
        graphic(2780, 20, 142, 24, 24, lambda: label_pic(24, 24, "", F.GREY), "seat_trophy.bmp", hid),
        labels(2004, 46, 144, 16, 16, ["銅", "銀", "金"], F.BROWN, "seat_token.bmp", hid),
        text(2005, 62, 144, 14, 16, style=hid),
        # Four medal places of a medal's size, with the page arrows beside them.
        button(2013, 0, 166, 6, 64, "<", F.TEAL, "seat_left.bmp", hid),
        static(2014, 6, 166, 32, 32), static(2015, 38, 166, 32, 32),
        static(2016, 6, 198, 32, 32), static(2017, 38, 198, 32, 32),
        button(2018, 70, 166, 6, 64, ">", F.TEAL, "seat_right.bmp", hid),
        # Passing items, over the avatar: effects 0-10 and the actions (chow, pung, kong,
        # ready, win) in frames 11-15; the chat bubble; the temper emote; the level-up.
        labels(2021, 4, 18, 68, 48, EFFECTS[:11] + ["吃", "碰", "槓", "聽", "胡"], F.ORANGE, "seat_effect.bmp", hid),
        graphic(2022, 0, 30, 76, 52, lambda: label_pic(76, 52, "", F.WHITE), "seat_bubble.bmp", hid),
        text(2023, 4, 34, 68, 44, style=hid),
        graphic(2742, 18, 8, 40, 40, lambda: label_pic(40, 40, "", F.IVORY), "seat_temper_back.bmp", hid),
        labels(2743, 22, 12, 32, 32, [""] + ["%d" % n for n in range(1, 9)], F.PINK, "seat_temper.bmp", hid),
        text(2744, 2, 50, 72, 16, style=hid),
        anim(2874, 4, 2, 68, 80, 6, lambda: burst_pic(68, 80, 6, [F.GOLD, F.RED, F.ORANGE]), "seat_levelup.bmp", hid),
        anim(2875, 0, 0, 76, 100, 6, lambda: burst_pic(76, 100, 6, [F.WHITE, F.GOLD]), "seat_star.bmp", hid),
        labels(2910, 4, 62, 68, 20, ["升級", "升級!", "升級!!", "恭喜"], F.RED, "seat_levelup_text.bmp", hid),
    ]


def option_bar():
    """The chat history, the chat line and a row of buttons. The bar's picture is the
    one-frame button 2410 behind them, so that a click between the controls is swallowed."""
    row = [(2411, "功能"), (2412, "查詢"), (2413, "特效"), (2414, "語音")]
    rows = [Ctl("PUSHBUTTON", 2410, 0, 0, 256, 92, count=1,
                pics=[("opt_back.bmp", lambda: panel_pic(256, 92, "", F.RAMP + 24 * 2 + 13))]),
            listbox(2417, 4, 4, 232, 40, "opt_history.bmp"),
            button(2407, 238, 4, 14, 20, "^", F.TEAL, "opt_up.bmp"),
            button(2408, 238, 24, 14, 20, "v", F.TEAL, "opt_down.bmp"),
            edit(2409, 4, 46, 248, 18, "opt_chat.bmp")]
    rows += [button(cid, 4 + 36 * k, 66, 34, 22, label, F.BLUE, "opt_%d.bmp" % cid) for k, (cid, label) in enumerate(row)]
    rows += [push_check(2415, 148, 66, 34, 22, "託管", "opt_auto.bmp"),
             push_check(2416, 184, 66, 34, 22, "暫停", "opt_pause.bmp"),
             button(2732, 220, 66, 32, 22, "表情", F.PINK, "opt_temper.bmp")]
    return rows


def temper_page():
    """Eight icon places (one-frame buttons: the code puts each entry's icon in) and paging."""
    rows = [background(172, 104, name="temper_back.bmp")]
    for k in range(8):
        rows.append(button(2734 + k, 6 + 40 * (k % 4), 6 + 38 * (k // 4), 32, 32, "", F.GREY, "temper_place.bmp", frames=1))
    rows += [button(1079, 6, 80, 40, 20, "上頁", F.TEAL, "dlg_prev40.bmp"),
             button(1080, 50, 80, 40, 20, "下頁", F.TEAL, "dlg_next40.bmp"),
             button(0, 126, 80, 40, 20, "關閉", F.BLUE, "dlg_close40.bmp")]
    return rows


def game_setting():
    w, h = 560, 420
    names = ["牌桌", "", "每台", "規則", "", "思考秒數", "局數", "旁觀", "特殊規則", "底台範圍"]
    ys = [36 + 30 * k for k in range(10)]
    rows = [background(w, h, "建立牌桌", [(16, y + 2, t) for y, t in zip(ys, names) if t], "gs_back.bmp"),
            check(1001, 110, ys[0], 70, 20, "公開"), check(1002, 190, ys[0], 70, 20, "私人"),
            text(1005, 16, ys[1] + 2, 80, 18, "桌名"), edit(1003, 110, ys[1], 200, 20, "gs_name.bmp")]
    rows += [check(1006 + j, 110 + 60 * j, ys[2], 56, 20, str(j + 1)) for j in range(4)]
    for j, (box, detail, label) in enumerate([(1013, 1014, "台灣"), (1015, 1016, "字花"), (1017, 1018, "自訂"),
                                             (1083, 1084, "下限")]):
        x, y = 110 + 150 * (j % 3), ys[3 + j // 3]
        rows += [check(box, x, y, 80, 20, label), button(detail, x + 84, y - 2, 44, 24, "明細", F.TEAL, "gs_detail.bmp")]
    rows += [button(2793, 260, ys[4] - 2, 80, 24, "目前明細", F.TEAL, "gs_current.bmp"),
             edit(1019, 110, ys[5], 40, 20, "gs_count.bmp", "GES_NUMBER"), spin(1020, 152, ys[5], 16, 20)]
    rows += [check(1021 + j, 110 + 60 * j, ys[6], 56, 20, str(j)) for j in range(4)]
    rows += [check(1025, 110, ys[7], 80, 20, "允許"), check(1026, 200, ys[7], 80, 20, "不允許")]
    rows += [check(cid, 110 + 100 * j, ys[8], 96, 20, label)
             for j, (cid, label) in enumerate([(2751, "花台"), (2787, "幸運牌"), (2795, "其他"), (2859, "花牌")])]
    rows += [text(2791, 110, ys[9] + 2, 40, 18, "0"), spin(2789, 152, ys[9], 16, 20),
             text(2792, 190, ys[9] + 2, 40, 18, "0"), spin(2790, 232, ys[9], 16, 20),
             text(2794, 300, ys[9] + 2, 40, 18, "1"),
             button(0, 160, 372, 100, 32, "確定", F.GREEN, "dlg_ok100.bmp"),
             button(1, 300, 372, 100, 32, "取消", F.RED, "dlg_cancel100.bmp")]
    return w, h, rows


def score_detail():
    w, h = 600, 440
    rows = [background(w, h, "計分明細", [(300, 44 + 40 * k, "選項%s" % "一二三四"[k]) for k in range(4)], "sd_back.bmp"),
            labels(1030, 420, 6, 160, 24, ["台灣", "字花", "自訂", "下限", "本局"], F.TEAL, "sd_rule.bmp")]
    for i in range(10):
        y = 40 + 30 * i
        hid = HIDDEN if i == 9 else ""
        first = 2796 + 3 * i
        rows += [text(first, 16, y + 2, 40, 18, style=hid), text(first + 1, 60, y + 2, 60, 18, style=hid),
                 text(first + 2, 124, y + 2, 60, 18, style=hid)]
        if i < 9:
            rows += [edit(1032 + 4 * i, 190, y, 50, 20, "sd_value.bmp", "GES_NUMBER"), spin(1033 + 4 * i, 242, y, 16, 20)]
    for k, (on, off) in enumerate([(1068, 1069), (1071, 1072), (1074, 1075), (1077, 1078)]):
        rows += [check(on, 400, 42 + 40 * k, 70, 20, "開"), check(off, 480, 42 + 40 * k, 70, 20, "關")]
    rows += [button(cid, x, 350, 70, 28, label, F.TEAL, "sd_%d.bmp" % cid)
             for cid, x, label in [(1079, 16, "上頁"), (1080, 92, "下頁"), (1081, 300, "載入"), (1082, 376, "儲存")]]
    rows += [button(0, 300, 396, 100, 32, "確定", F.GREEN, "dlg_ok100.bmp"),
             button(1, 420, 396, 100, 32, "取消", F.RED, "dlg_cancel100.bmp")]
    return w, h, rows


def game_setting_info():
    """The settings list (hidden until asked for) above the countdown row, which stands
    between the discards and the own wall."""
    rows = [graphic(2559, 0, 0, 176, 196, lambda: panel_pic(176, 196, "", F.RAMP + 24 * 1 + 13), "gsi_list.bmp", HIDDEN)]
    rows += [text(2560 + k, 6, 4 + 19 * k, 164, 18, style=HIDDEN) for k in range(9)]
    rows += [button(2569, 130, 176, 40, 18, "關閉", F.BLUE, "gsi_close.bmp", HIDDEN),
             labels(2729, 0, 200, 48, 32, ["", "x2", "x3", "x4", "x6", "x8"], F.RED, "gsi_stake.bmp", HIDDEN),
             labels(2555, 52, 200, 24, 32, [str(d) for d in range(10)], F.DARK, "gsi_digit.bmp"),
             labels(2554, 76, 200, 24, 32, [str(d) for d in range(10)], F.DARK, "gsi_digit.bmp"),
             labels(2557, 104, 200, 32, 32, WINDS, F.BROWN, "gsi_round.bmp"),
             button(2558, 138, 204, 38, 24, "規則", F.TEAL, "gsi_open.bmp")]
    return rows


def money_result():
    w, h = 500, 420
    items = ITEM_NAMES[:75] + [ITEM_NAMES[77], "特殊一", "特殊二", "特殊三", "合計", "", "特殊", "流局"]
    rows = [background(w, h, "結算", name="mr_back.bmp"),
            text(2606, 16, 30, 300, 18), text(2608, 400, 30, 90, 18), text(2607, 16, 50, 468, 18)]
    for wind in range(4):
        y = 76 + 34 * wind
        rows += [text(2588 + 4 * wind, 16, y, 120, 16), text(2589 + 4 * wind, 140, y, 90, 16),
                 graphic(2590 + 4 * wind, 236, y - 2, 150, 20, lambda: label_pic(150, 20, "", F.IVORY), "mr_remark.bmp"),
                 text(2591 + 4 * wind, 240, y, 142, 16)]
    rows += [graphic(2826, 400, 70, 76, 88, lambda: label_pic(76, 88, "", F.GOLD), "mr_avatar.bmp"),
             viewer(2002, 404, 74, 68, 80)]
    for r in range(5):
        y = 216 + 30 * r
        rows += [anim(2571 + 3 * r, 16, y, 160, 26, len(items), lambda: strip_pic(160, 26, items, F.TEAL), "mr_item.bmp"),
                 labels(2572 + 3 * r, 180, y, 18, 26, [str(d) for d in range(10)], F.DARK, "mr_digit.bmp"),
                 labels(2573 + 3 * r, 198, y, 18, 26, [str(d) for d in range(10)], F.DARK, "mr_digit.bmp")]
    rows += [button(2586, 280, 370, 60, 28, "上頁", F.TEAL, "dlg_prev60.bmp"),
             button(2587, 350, 370, 60, 28, "下頁", F.TEAL, "dlg_next60.bmp"),
             button(0, 420, 370, 64, 28, "確定", F.GREEN, "dlg_ok64.bmp")]
    return w, h, rows


def private_game_accept():
    w, h = 420, 330
    rows = [background(w, h, "私人桌審核", name="pga_back.bmp")]
    for s in range(3):
        y = 36 + 30 * s
        rows += [labels(2627 + 3 * s, 16, y, 24, 24, ["?", "OK"], F.GREY, "pga_mark.bmp"),
                 text(2628 + 3 * s, 46, y + 4, 150, 16),
                 button(2629 + 3 * s, 200, y, 60, 24, "查看", F.TEAL, "pga_select.bmp")]
    rows += [text(2636 + k, 16, 130 + 17 * k, 388, 16) for k in range(11)]
    rows += [button(2647, 280, 36, 60, 24, "接受", F.GREEN, "pga_accept.bmp"),
             button(2648, 344, 36, 60, 24, "拒絕", F.RED, "pga_reject.bmp")]
    return w, h, rows


def cycle_result(guild):
    w, h = (480 if guild else 400), 300
    rows = [background(w, h, "公會戰績" if guild else "戰績", name="cr_back%d.bmp" % w)]
    for wind in range(4):
        y = 40 + 28 * wind
        rows += [text(2650 + 4 * wind, 16, y, 140, 16), text(2651 + 4 * wind, 160, y, 110, 16),
                 text(2652 + 4 * wind, 274, y, 110, 16)]
        if guild:
            rows.append(text(2653 + 4 * wind, 390, y, 74, 16))
    rows += [check(2604, 40, 170, 100, 20, "繼續"), check(2605, 160, 170, 100, 20, "離開"),
             text(2608, 16, 210, 200, 16), button(0, w - 100, 250, 80, 32, "確定", F.GREEN, "dlg_ok80.bmp")]
    return w, h, rows


def small_screens(out, writer):
    """Waiting, token purchase and its confirmation, the failure notice, the rise of the stake,
    the message box: small boxes of a text and a few buttons."""
    ok80 = lambda cid, x, y, label="確定": button(cid, x, y, 80, 30, label, F.GREEN if cid == 0 else F.RED,
                                                  "dlg_%s80x30.bmp" % ("ok" if cid == 0 else "cancel"))
    dots = [graphic(2714 + k, 110 + 20 * k, 72, 12, 12, lambda: label_pic(12, 12, "", F.GOLD), "wait_dot.bmp") for k in range(4)]
    screens = [
        (2712, 250, 240, 300, 120, "waiting for the chief: four dots count the seconds",
         [background(300, 120, "等待", name="wait_back.bmp"), text(2713, 16, 30, 268, 36)] + dots + [ok80(0, 200, 84, "離開")]),
        (2718, 0, 0, 360, 220, "token purchase: three items, ten seconds",
         [background(360, 220, "購買代幣", name="bt_back.bmp"),
          labels(2719, 16, 30, 120, 24, ["已用 %d" % n for n in range(10)], F.BROWN, "bt_used.bmp"),
          labels(2555, 276, 30, 20, 28, [str(d) for d in range(10)], F.DARK, "bt_digit.bmp"),
          labels(2554, 298, 30, 20, 28, [str(d) for d in range(10)], F.DARK, "bt_digit.bmp")]
         + [button(2720 + k, 16 + 112 * k, 80, 104, 80, "道具%s" % "一二三"[k], F.TEAL, "bt_item%d.bmp" % k) for k in range(3)]
         + [ok80(1, 264, 176, "取消")]),
        (2723, 0, 0, 260, 140, "token purchase confirmation",
         [background(260, 140, "確認購買", name="btc_back.bmp"),
          labels(2724, 20, 30, 220, 40, ["道具一", "道具二", "道具三"], F.TEAL, "btc_item.bmp"),
          ok80(0, 40, 92), ok80(1, 140, 92, "取消")]),
        (2725, 0, 0, 260, 120, "token purchase failed",
         [background(260, 120, "購買失敗", [(20, 40, "代幣不足或道具已售完")], "bf_back.bmp"), ok80(0, 90, 76)]),
        (2726, 0, 0, 240, 96, "rise of the stake: frames 0-4 the levels, 2727 the fifth",
         [graphic(2727, 0, 0, 240, 96, lambda: label_pic(240, 96, "無上限", F.RED, px=24, keyed=False), "rs_top.bmp"),
          labels(2728, 0, 0, 240, 96, ["底注 x2", "底注 x3", "底注 x4", "底注 x6", "底注 x8"], F.ORANGE, "rs_level.bmp")]),
        (2730, 0, 0, 320, 150, "message box: the text is the opener's",
         [background(320, 150, "訊息", name="mb_back.bmp"), text(2731, 16, 30, 288, 60),
          button(0, 50, 104, 90, 32, "確定", F.GREEN, "dlg_ok90.bmp"),
          button(1, 180, 104, 90, 32, "取消", F.RED, "dlg_cancel90.bmp")]),
    ]
    for dlg_id, x, y, w, h, note, rows in screens:
        writer.dialog(out, Z.DIALOG_SCRIPTS[dlg_id].script, dlg_id, x, y, w, h, "d%d" % dlg_id, note, rows)


def lists():
    """The user list with its personal record, the effect list and the speech dialog."""
    user = [background(240, 300, "玩家列表", name="ul_back.bmp")]
    for r in range(8):
        user += [text(2672 + 2 * r, 16, 32 + 28 * r, 150, 16), check(2673 + 2 * r, 176, 30 + 28 * r, 56, 20, "禁言")]
    user += [button(2688, 16, 256, 60, 26, "上頁", F.TEAL, "dlg_prev60x26.bmp"),
             button(2689, 84, 256, 60, 26, "下頁", F.TEAL, "dlg_next60x26.bmp"),
             button(0, 164, 256, 60, 26, "關閉", F.BLUE, "dlg_close60x26.bmp")]
    record = [background(300, 300, "個人戰績", name="pr_back.bmp"),
              graphic(-1, 8, 24, 76, 88, lambda: label_pic(76, 88, "", F.GOLD), "mr_avatar.bmp"),
              viewer(2002, 12, 28, 68, 80)]
    record += [text(cid, 90, 30 + 18 * k, 200, 16) for k, cid in enumerate([2006, 2003, 2637, 2638])]
    record += [text(cid, 12, 120 + 18 * k, 276, 16) for k, cid in enumerate([2639, 2640, 2641, 2642, 2644, 2645, 2646])]
    record.append(button(0, 110, 260, 80, 28, "關閉", F.BLUE, "dlg_close80x28.bmp"))
    effect = [background(200, 200, "特效", name="el_back.bmp")]
    effect += [button(cid, 10 + 62 * (k % 3), 28 + 34 * (k // 3), 60, 30, EFFECTS[k], F.ORANGE, "el_%d.bmp" % cid)
               for k, cid in enumerate(list(range(2692, 2703)) + [2929])]
    effect.append(button(0, 60, 166, 80, 28, "關閉", F.BLUE, "dlg_close80x28.bmp"))
    speech = [background(260, 170, "語音", name="sp_back.bmp")]
    for k, (label_id, cid, label) in enumerate([(2704, 2705, "換語氣"), (2706, 2707, "換情緒"), (2709, 2710, "換一句")]):
        speech += [text(label_id, 16, 32 + 30 * k, 150, 18), button(cid, 176, 28 + 30 * k, 68, 24, label, F.TEAL, "sp_%d.bmp" % cid)]
    speech += [button(2711, 40, 126, 80, 30, "說", F.GREEN, "sp_say.bmp"), button(0, 140, 126, 80, 30, "關閉", F.BLUE, "dlg_close80x30.bmp")]
    return [(2671, 40, 100, 240, 300, "user list: eight users to a page, a mute box each", user),
            (2690, 244, 0, 300, 300, "personal record: placed beside the user list, its parent", record),
            (2691, 40, 100, 200, 200, "effect list: effects 0-10 and 11", effect),
            (2703, 40, 100, 260, 170, "speech: tone, emotion, phrase", speech)]


def license_screen():
    w, h = 280, 280
    levels = [2879, 2880, 2881, 2882, 2894, 2888, 2893, 2887, 2892, 2886, 2891, 2885, 2890, 2884, 2889, 2883]
    rows = [anim(2877, 0, 0, w, h, 6, lambda: grow_pic(w, h, 6, F.RAMP + 24 * 4 + 2, "晉級"), "lic_open.bmp")]
    rows += [graphic(cid, 80, 40, 120, 36, (lambda n: lambda: label_pic(120, 36, "第 %d 級" % n, F.GOLD, F.DARK))(lv),
                     "lic_level%02d.bmp" % lv, HIDDEN) for lv, cid in enumerate(levels, 1)]
    reward = {0: "$2000", 1: "$1000", 2: "$500", 3: "$300", 4: "$200", 5: "特別獎勵", 6: "勳章", 7: "", 8: "獎勵 1000"}
    for r, first in enumerate([2895, 2911, 2920]):
        for k in range(9):
            label = "(續)" if first + k == 2918 else reward[k]
            rows.append(graphic(first + k, 40, 100 + 40 * r, 200, 36,
                                (lambda t: lambda: label_pic(200, 36, t, F.IVORY, F.DARK))(label),
                                "lic_reward%d.bmp" % (first + k), HIDDEN))
    rows += [button(2878, 30, 230, 100, 30, "規則", F.TEAL, "lic_rules.bmp", HIDDEN),
             button(0, 150, 230, 100, 30, "確定", F.GREEN, "dlg_ok100x30.bmp", HIDDEN)]
    return w, h, rows


def action_choice():
    """The main row, the chow list (left) and the kong list (right); a list takes the main
    row's place while it is open. The candidates look like the own hand's tiles."""
    dw, dh = 420, 240
    tw, th, colour = SEAT_TILE[0]
    bw, bh, hid = 56, 44, HIDDEN
    tiles = lambda: tile_strip(tw, th, colour)
    rows = [graphic(2528, 0, 0, dw, 60, lambda: panel_pic(dw, 60, "", F.DARK), "mjopt_back.bmp")]
    for k, (cid, label) in enumerate([(2529, "吃"), (2530, "碰"), (2531, "槓"), (2532, "聽"),
                                      (2533, "明聽"), (2534, "胡"), (2535, "過")]):
        rows.append(big_button(cid, 6 + 58 * k, 8, bw, bh, label, F.RED if cid == 2534 else F.BLUE))
    rows += [graphic(2778, 0, 0, 200, 22, lambda: panel_pic(200, 22, "吃哪一組", F.BROWN), "mjopt_chow_title.bmp", hid),
             graphic(2536, 0, 22, 200, dh - 22, lambda: panel_pic(200, dh - 22, "", F.BROWN), "mjopt_chow_back.bmp", hid)]
    for r, (t1, t2, b) in enumerate([(2537, 2538, 2539), (2540, 2541, 2542), (5000, 5001, 5002)]):
        y = 28 + 60 * r
        rows += [anim(t1, 10, y, tw, th, 43, tiles, "mjopt_tile.bmp", hid), anim(t2, 12 + tw, y, tw, th, 43, tiles, "mjopt_tile.bmp", hid),
                 big_button(b, 100, y + (th - bh) // 2, bw, bh, str(r + 1), F.BROWN, hid)]
    rows += [graphic(2779, 210, 0, 200, 22, lambda: panel_pic(200, 22, "槓哪一張", F.PURPLE), "mjopt_kong_title.bmp", hid),
             graphic(2543, 210, 22, 200, dh - 22, lambda: panel_pic(200, dh - 22, "", F.PURPLE), "mjopt_kong_back.bmp", hid)]
    for r, (t, b) in enumerate([(2544, 2545), (2546, 2547), (2548, 2549), (2550, 2551)]):
        y = 26 + 53 * r
        rows += [anim(t, 220, y, tw, th, 43, tiles, "mjopt_tile.bmp", hid),
                 big_button(b, 270, y + (th - 40) // 2, bw, 40, str(r + 1), F.PURPLE, hid)]
    return dw, dh, rows


def big_button(cid, x, y, w, h, label, colour, style=""):
    row = button(cid, x, y, w, h, label, colour, "mjopt_%d.bmp" % cid, style)
    row.pics = [(row.pics[0][0], lambda: button_pic(w, h, label, colour, px=18))]
    return row


def system_setting():
    """Seven pairs of choice boxes and OK; the first box of a pair takes the value 1."""
    sw, sh = 300, 340
    names = ["背景音樂", "音效", "語音", "趣味動畫", "聊天泡泡", "系統游標", "金額顯示"]
    rows = [background(sw, sh, "系統設定", [(16, 44 + 34 * r, t) for r, t in enumerate(names)], "sys_back.bmp")]
    pairs = [(2612 + 2 * r, 2613 + 2 * r, "開", "關") for r in range(6)] + [(2625, 2624, "總額", "增減")]
    for r, (on, off, on_text, off_text) in enumerate(pairs):
        rows += [check(on, 140, 44 + 34 * r, 60, 16, on_text, "sys_check.bmp"),
                 check(off, 210, 44 + 34 * r, 60, 16, off_text, "sys_check.bmp")]
    rows.append(button(0, 110, sh - 44, 80, 32, "確定", F.GREEN, "sys_ok.bmp"))
    return sw, sh, rows


def gen_screens(out):
    wr = Writer(Z.DATA_REGULAR)
    w, h, rows = action_choice()
    wr.dialog(out, Z.DIALOG_SCRIPTS[2527].script, 2527, 189, 246, w, h, "mjopt", "action choice: placed at (189, 246) by the table", rows)
    w, h, rows = system_setting()
    wr.dialog(out, Z.DIALOG_SCRIPTS[2611].script, 2611, 250, 120, w, h, "sys", "system settings: the first box of a pair takes the value 1", rows)
    for dlg_id, (x, y) in sorted(PANEL_AT.items()):
        wr.dialog(out, Z.DIALOG_SCRIPTS[dlg_id].script, dlg_id, x, y, PANEL_W, PANEL_H, "seat",
                  "seat panel of seat %d" % Z.SEAT_PANELS[dlg_id], seat_panel(dlg_id))
    wr.dialog(out, Z.DIALOG_SCRIPTS[2400].script, 2400, 0, 0, 256, 92, "opt",
              "option bar: history, chat line, buttons", option_bar())
    wr.dialog(out, Z.DIALOG_SCRIPTS[2733].script, 2733, 4, 94, 172, 104, "temper",
              "temper page: placed under the option bar, its parent", temper_page())
    for dlg_id, (w, h, rows), note in [(1027, game_setting(), "game settings"), (1028, score_detail(), "score detail"),
                                       (2570, money_result(), "money result of a hand"),
                                       (2626, private_game_accept(), "private-game acceptance"),
                                       (2649, cycle_result(False), "cycle results"),
                                       (2666, cycle_result(True), "guild cycle results"),
                                       (2876, license_screen(), "rank level: the card opens, then the level and rewards show")]:
        x, y = {2570: (150, 90), 2626: (190, 120), 2649: (200, 150), 2666: (160, 150), 2876: (260, 150)}.get(dlg_id, (0, 0))
        wr.dialog(out, Z.DIALOG_SCRIPTS[dlg_id].script, dlg_id, x, y, w, h, "d%d" % dlg_id, note, rows)
    wr.dialog(out, Z.DIALOG_SCRIPTS[2552].script, 2552, 430, 176, 176, 232, "gsi",
              "game-setting information: the list above, the countdown row below", game_setting_info())
    tiles = [anim(2746 + k, 16 + 60 * k, 26, 38, 52, 43, None, "mjopt_tile.bmp", HIDDEN) for k in range(4)]
    tiles += [button(2772 + k, 16 + 60 * k, 82, 38, 20, "退回", F.TEAL, "sh_back.bmp") for k in range(4)]
    tiles += [button(2750, 262, 26, 64, 24, "全退", F.TEAL, "sh_all.bmp"), button(0, 262, 56, 64, 24, "完成", F.GREEN, "sh_done.bmp"),
              text(2608, 262, 90, 64, 18, "20")]
    wr.dialog(out, Z.DIALOG_SCRIPTS[2745].script, 2745, 230, 290, 340, 130, "sh", "shuffle: four slots put aside",
              [background(340, 130, "換牌", name="sh_frame.bmp")] + tiles)
    lw, lh, lc = DISCARD_TILE
    wr.dialog(out, Z.DIALOG_SCRIPTS[2781].script, 2781, 668, 0, 132, 38, "lucky",
              "lucky tiles: over the option icons, which move below while it shows",
              [anim(2782 + k, 4 + 26 * k, 3, lw, lh, 43, lambda: tile_strip(lw, lh, lc), "lucky_tile.bmp") for k in range(5)])
    small_screens(out, wr)
    for dlg_id, x, y, w, h, note, rows in lists():
        wr.dialog(out, Z.DIALOG_SCRIPTS[dlg_id].script, dlg_id, x, y, w, h, "d%d" % dlg_id, note, rows)
    wr.dialog(out, Z.DIALOG_SCRIPTS[2668].script, 2668, 692, 548, 108, 44, "quit",
              "quit panel: sliding right by the width of 2670 hides the quit button",
              [button(2669, 0, 0, 24, 44, "<>", F.TEAL, "quit_slide.bmp"), button(2670, 24, 0, 84, 44, "離開", F.RED, "quit_quit.bmp")])
    wr.dialog(out, Z.DIALOG_SCRIPTS[2904].script, 2904, 0, 0, Z.SCREEN_W, Z.SCREEN_H, "curtain",
              "curtain: the paths move both parts",
              [graphic(2905, 0, 0, Z.SCREEN_W, Z.SCREEN_H, curtain_cloth, "curtain_primary.bmp"),
               graphic(2906, 0, 0, Z.SCREEN_W, 100, lambda: label_pic(Z.SCREEN_W, 100, "", F.GOLD, keyed=False), "curtain_secondary.bmp")])
    wr.dialog(out, Z.DIALOG_SCRIPTS[2907].script, 2907, 240, 100, 320, 240, "ribbon",
              "coloured ribbon: 2909 draws the same strip mirrored",
              [anim(2908, 0, 0, 160, 240, 8, lambda: burst_pic(160, 240, 8, [F.RED, F.GOLD, F.PINK, F.BLUE]), "ribbon.bmp"),
               anim(2909, 160, 0, 160, 240, 8, lambda: burst_pic(160, 240, 8, [F.RED, F.GOLD, F.PINK, F.BLUE]), "ribbon.bmp")])
    wr.finish(out)


def curtain_cloth():
    pic = F.Canvas(Z.SCREEN_W, Z.SCREEN_H, F.RED)
    for x in range(0, Z.SCREEN_W, 40):
        pic.fill(x, 0, 6, Z.SCREEN_H, F.RAMP + 24 * 3)
    return pic


CONTENT = [gen_screens]
