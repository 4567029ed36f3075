"""What each screen of the tour must show, as regions its scripts put on the screen: the loading
bar, the seat panels, the tile places of hands, walls and discards, and the dialogs. A check
returns a list of problems (empty when the screen holds what it should). The tour waits on the
same checks before it saves a screen, and tourcheck.py runs them again on the saved pictures."""

from pictures import changed_share, dominant_share, matches_share

# A region "shows something" when at least this share of it changed against the reference
# screen; it is "back" when no more than RESTORED of it did (the 16-bit frame and blending leave a
# few pixels off).
FILLED = 0.25
RESTORED = 0.04
# A dialog shows its picture when this share of the picture's pixels is on the screen.
PICTURE = 0.6
KEY_COLOUR = (0, 255, 0)


def _problem(name, share, want, more):
    if (share >= want) if more else (share <= want):
        return []
    return ["%s: %.2f of its pixels %s (want %s %.2f)"
            % (name, share, "changed", ">=" if more else "<=", want)]


def filled(screen, reference, rect, name, share=FILLED):
    return _problem("%s %s" % (name, rect), changed_share(screen, reference, rect), share, True)


def restored(screen, reference, rect, name):
    return _problem("%s %s back to the table" % (name, rect),
                    changed_share(screen, reference, rect), RESTORED, False)


def not_flat(screen, rect, name, most=0.9):
    share = dominant_share(screen, rect)
    if share <= most:
        return []
    return ["%s %s: one colour covers %.2f of it (want <= %.2f)" % (name, rect, share, most)]


def offset(rect, origin):
    return (origin[0] + rect[0], origin[1] + rect[1], rect[2], rect[3])


def shows_picture(inst, screen, dialog, origin=None):
    """The dialog's whole-size back picture where the dialog sits (its script's place, or origin)."""
    back = dialog.back()
    if back is None:
        raise ValueError("%s has no back picture" % dialog.name)
    place = origin or dialog.rect[:2]
    rect = offset(back.rect, place)
    covered = [i.rect for i in dialog.items if i is not back and not i.hidden]
    share = matches_share(screen, rect, inst.picture(back.picture), skip=KEY_COLOUR,
                          exclude=covered)
    if share >= PICTURE:
        return []
    return ["%s %s: %.2f of %s shows (want >= %.2f)" % (dialog.name, rect, share, back.picture,
                                                       PICTURE)]


# -- the screens ---------------------------------------------------------------------------------
def loading(inst, screen, shots, facts):
    rect = inst.file_items("loadingbar.txt")[0].rect
    return not_flat(screen, rect, "loading bar", most=0.85)


def panels(inst, screen, shots, facts):
    """Each seat's panel has opened (against the loading screen, before any panel)."""
    problems = []
    for panel in inst.panels():
        problems += filled(screen, shots["loading"], panel.rect, panel.name)
    return problems


def seating(inst, screen, shots, facts):
    return panels(inst, screen, shots, facts)


def hands(inst, screen, reference, count=13):
    """The local hand's first count places hold tiles, and each other seat shows its backs."""
    problems = []
    for n, rect in enumerate(inst.hand_places(0)[:count]):
        problems += filled(screen, reference, rect, "own hand place %d" % (n + 1))
    for seat in (1, 2, 3):
        backs = inst.hand_places(seat)[:count]
        union = (min(r[0] for r in backs), min(r[1] for r in backs),
                 max(r[0] + r[2] for r in backs) - min(r[0] for r in backs),
                 max(r[1] + r[3] for r in backs) - min(r[1] for r in backs))
        problems += filled(screen, reference, union, "hand backs of seat %d" % seat, share=0.2)
    return problems


def walls(inst, screen, reference, least=20):
    """The wall's stacks that stand (the deal and the draws take stacks away from one end)."""
    shown = total = 0
    for seat in range(4):
        for rect in inst.wall_places(seat):
            total += 1
            shown += not filled(screen, reference, rect, "wall")
    if shown >= least:
        return []
    return ["wall: %d of %d stacks show (want >= %d)" % (shown, total, least)]


def deal(inst, screen, shots, facts):
    return hands(inst, screen, shots["seating"]) + walls(inst, screen, shots["seating"])


def table(inst, screen, shots, facts):
    """Mid-hand: four panels, the hands, the walls and the discards put so far."""
    problems = panels(inst, screen, shots, facts)
    problems += hands(inst, screen, shots["seating"])
    problems += walls(inst, screen, shots["seating"])
    places = inst.discard_places()
    for n in range(min(facts.get("discards", 0), len(places))):
        problems += filled(screen, shots["deal"], places[n], "discard place %d" % (n + 1))
    if facts.get("discards", 0) < 1:
        problems.append("no discard on the table yet")
    return problems


def dialog_shown(name, centred=False):
    """A dialog opened over the table shows its back picture (or, for one drawn half-transparent
    or without a back, its rectangle changed against the table)."""

    def check(inst, screen, shots, facts):
        dialog = inst.dialog(name)
        place = dialog.centred()[:2] if centred else dialog.rect[:2]
        if dialog.back() is not None:
            return shows_picture(inst, screen, dialog, place)
        return filled(screen, shots["table"], offset((0, 0) + dialog.rect[2:], place), name)

    return check


def action_choice(inst, screen, shots, facts):
    """The main row of the action choice over the table: its buttons, drawn over its
    half-transparent back, changed what was there."""
    dialog = inst.dialog("mahjong_option")
    problems = []
    for ident in facts.get("buttons", [2535]):
        problems += filled(screen, shots[facts.get("under", "table")],
                           offset(dialog.item(ident).rect, dialog.rect[:2]), "button %d" % ident,
                           share=0.4)
    return problems


def table_again(inst, screen, shots, facts):
    """After every dialog of the option bar closed, their rectangles are the table again."""
    problems = []
    for name, centred in facts.get("closed", []):
        dialog = inst.dialog(name)
        rect = dialog.centred() if centred else dialog.rect
        problems += restored(screen, shots["table"], rect, name)
    return problems


def money_result(inst, screen, shots, facts):
    return dialog_shown("money_result")(inst, screen, shots, facts)


def next_hand(inst, screen, shots, facts):
    """The money result has gone and the next deal stands."""
    dialog = inst.dialog("money_result")
    problems = [] if shows_picture(inst, screen, dialog) else ["money_result still shows"]
    return problems + hands(inst, screen, shots["seating"])


def quit_box(inst, screen, shots, facts):
    return dialog_shown("message_box", centred=True)(inst, screen, shots, facts)


def shuffle(inst, screen, shots, facts):
    return dialog_shown("shuffle_private_hand")(inst, screen, shots, facts)


def shuffle_done(inst, screen, shots, facts):
    """The shuffle phase is over: its dialog has gone and the hand stands for the first turn."""
    dialog = inst.dialog("shuffle_private_hand")
    problems = [] if shows_picture(inst, screen, dialog) else ["the shuffle dialog still shows"]
    for n, rect in enumerate(inst.hand_places(0)[:13]):
        problems += not_flat(screen, rect, "own hand place %d" % (n + 1))
    return problems


def ceremony(script):
    """A ceremony's dialog drawn over the table (its first frames change its whole rectangle)."""

    def check(inst, screen, shots, facts):
        return filled(screen, shots["shuffle-done"], inst.dialog(script).rect, script)

    return check


# The screens in the order the tour meets them, with their checks. Dialog screens name the script
# they open; "centred" ones open as boxes in the middle of the screen.
# The system settings ("settings") open through the popup icon.
DIALOGS = {
    "user-list": ("user_list", False),
    "effects": ("effect_list", False),
    "speech": ("speech", False),
    "emotes": ("temper", False),
    "settings": ("system_setting", False),
}

SCREENS = {
    "loading": loading,
    "seating": seating,
    "deal": deal,
    "table": table,
    "claim": action_choice,
    "table-again": table_again,
    "money-result": money_result,
    "next-hand": next_hand,
    "quit-box": quit_box,
    "shuffle": shuffle,
    "shuffle-done": shuffle_done,
    "rank-ceremony": ceremony("license"),
    "buy-token": dialog_shown("buy_token", centred=True),
    "buy-fail": dialog_shown("buy_fail", centred=True),
}
for _screen, (_script, _centred) in DIALOGS.items():
    SCREENS[_screen] = dialog_shown(_script, _centred)
