#!/usr/bin/env python3
"""The screen tour: plays scripted sessions of the program in a real window under Xvfb and saves
one PNG per screen the player meets into OUTDIR, with screens.json naming each picture and what
the session knew of it (tourcheck.py checks them against the regions of their scripts).

    tour.py --source SRC --build BUILD --out OUTDIR
"""

import argparse
import json
import os
import re
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import regions  # noqa: E402
from pictures import write_png  # noqa: E402
from scripts import Installation  # noqa: E402
from session import Display, Session, TourError  # noqa: E402

OFFER = re.compile(r"^S: 103 228 (\d+) 0 (\d+)")
PASS_BIT, DISCARD_BIT, DRAW_BIT = 1 << 17, 1 << 0, 1 << 13
CLAIM_BITS = (1 << 2) | (1 << 7) | (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11)
IDC_PASS = 2535
IDC_CHAT_LINE = 2409
# The option bar's buttons and the system-setting icons (their scripts give where they are).
OPTION_BUTTONS = {"user-list": 2412, "effects": 2413, "speech": 2414, "emotes": 2732}
SYSTEM_ICON, SYSTEM_ICON_OPEN = 2609, 2610


class Tour:
    def __init__(self, source, build, out):
        self.source = source
        self.build = build
        self.out = out
        self.inst = Installation(os.path.join(build, "data"))
        self.shots = {}
        self.manifest = {}
        self.start = time.monotonic()
        self.lock = threading.Lock()
        os.makedirs(out, exist_ok=True)

    def save(self, session, name, facts=None, seconds=20, act=None, pause=0.15):
        """Waits until the screen passes its checks (running act() again and again while it
        does not), then saves it as NAME.png."""
        facts = facts or {}
        check = regions.SCREENS[name]
        try:
            picture = session.wait_screen(
                lambda p: check(self.inst, p, self.shots, facts), name, seconds, act, pause=pause)
        except TourError:
            # The screen as it was when the wait gave up, to see what showed instead.
            if session.last_picture is not None:
                write_png(os.path.join(self.out, name + "-failed.png"), session.last_picture)
            raise
        write_png(os.path.join(self.out, name + ".png"), picture)
        with self.lock:
            self.shots[name] = picture
            self.manifest[name] = {"file": name + ".png", "facts": facts}
            with open(os.path.join(self.out, "screens.json"), "w") as f:
                json.dump(self.manifest, f, indent=1)
        print("tour: %s (%.0f s, %d inputs so far)" % (name, time.monotonic() - self.start,
                                                       session.acts), flush=True)
        return picture

    # -- playing ---------------------------------------------------------------------------------
    def next_offer(self, session, screen, seconds=40):
        """The next offer to the local seat (a draw is the client's own), or None at the hand's
        money result."""
        while True:
            _, m = session.wait_log(r"^S: 103 (228 \d+|198)", screen, seconds)
            line = m.string
            if line.startswith("S: 103 198"):
                return None
            functions = int(OFFER.match(line).group(1))
            if functions & DRAW_BIT:
                continue
            return functions

    def discard(self, session):
        """Discards the tile drawn last: the hand's fourteenth place. The hand takes clicks once
        the scene has stood it up, so the click is repeated until the discard goes out."""
        session.until(lambda: session.click_rect(self.inst.hand_places(0)[13]),
                      r"^C: 103 122 ", "discard")

    def pass_claim(self, session):
        dialog = self.inst.dialog("mahjong_option")
        session.until(lambda: session.click_rect(dialog.item(IDC_PASS).rect, dialog.rect[:2]),
                      r"^C: 103 132", "pass")

    def discards(self, session):
        lines = session.log_lines()
        put = sum(1 for l in lines if l.startswith("S: 103 182 "))
        taken = sum(1 for l in lines if re.match(r"^S: 103 18[567] ", l))
        return put - taken

    def play_hand(self, session, on_turn=None, on_claim=None):
        """Plays the local seat until the money result: passes every choice, discards the drawn
        tile. on_turn(session, turn) runs at each discard offer until it returns False."""
        turn = 0
        while True:
            functions = self.next_offer(session, "hand")
            if functions is None:
                return
            if functions & PASS_BIT:
                if on_claim and functions & CLAIM_BITS:
                    on_claim(session)
                    on_claim = None
                self.pass_claim(session)
                continue
            if functions & DISCARD_BIT:
                turn += 1
                if on_turn and not on_turn(session, turn):
                    on_turn = None
                self.discard(session)

    # -- the screens -----------------------------------------------------------------------------
    def open_dialogs(self, session):
        """Each dialog of the option bar, opened, saved and closed again."""
        closed = []
        bar = self.inst.dialog("option")
        icons = self.inst.file_items("systemsetting_icon_unicode.txt")
        icon = next(i for i in icons if i.ident == SYSTEM_ICON)
        icon_open = next(i for i in icons if i.ident == SYSTEM_ICON_OPEN)
        for name, (script, centred) in regions.DIALOGS.items():
            if name == "settings":
                def act():
                    session.hover(icon.rect[0] + icon.rect[2] // 2,
                                  icon.rect[1] + icon.rect[3] // 2)
                    time.sleep(0.3)
                    session.click_rect(icon_open.rect)
            else:
                def act(ident=OPTION_BUTTONS[name]):
                    session.click_rect(bar.item(ident).rect, bar.rect[:2])
            # One click opens the dialog: it is not repeated.
            act()
            session.acts += 1
            self.save(session, name)
            self.close_dialog(session, script, centred)
            closed.append([script, centred])
        session.hover(400, 300)
        return closed

    def close_dialog(self, session, script, centred):
        dialog = self.inst.dialog(script)
        place = dialog.centred()[:2] if centred else dialog.rect[:2]
        button = next((i for i in dialog.items if i.ident in ("ID_OK", "ID_CANCEL")), None)
        if button is not None:
            def act():
                session.click_rect(button.rect, place)
        else:
            def act():
                session.key("Escape")
        rect = dialog.centred() if centred else dialog.rect
        act()
        session.acts += 1
        session.wait_screen(
            lambda p: regions.restored(p, self.shots["table"], rect, script), script + " closed")

    def main_session(self):
        """Loading, seating, deal, a hand played to its money result with the dialogs of the
        option bar and a claim on the way, the next hand, the quit box."""
        display = Display()
        session = Session(self.source, self.build, display, "--seed 1 --hands 2", label="table")
        try:
            session.wait_window("loading")
            # The loading bar shows for a moment only: the screen is taken as fast as it can be.
            self.save(session, "loading", seconds=30, pause=0)
            session.wait_log(r"^S: 103 175 ", "seating", 30)
            self.save(session, "seating", seconds=30)
            session.wait_log(r"^S: 103 179 ", "deal", 30)
            self.save(session, "deal", seconds=30)
            state = {"claim": False}

            def on_turn(session, turn):
                if turn < 3:
                    return True
                self.save(session, "table", {"discards": self.discards(session)})
                closed = self.open_dialogs(session)
                self.save(session, "table-again", {"closed": closed})
                return False

            def on_claim(session):
                under = "table" if "table" in self.shots else "deal"
                self.save(session, "claim", {"buttons": [IDC_PASS], "under": under})
                state["claim"] = True

            self.play_hand(session, on_turn, on_claim)
            self.save(session, "money-result")
            money = self.inst.dialog("money_result")
            ok = next(i for i in money.items if i.ident in ("ID_OK", "ID_CANCEL"))
            session.until(lambda: session.click_rect(ok.rect, money.rect[:2]), r"^C: 103 134",
                          "money result closed")
            session.wait_log(r"^S: 103 179 ", "next hand", 30)
            self.save(session, "next-hand", seconds=30)
            if not state["claim"]:
                self.play_hand(session, None, on_claim)
            self.leave(session, "quit-box")
        finally:
            session.close()
            display.close()

    def leave(self, session, screen=None):
        """Closes the window and answers the quit box with OK: the program sends the quit and
        ends by itself (its peers with it). The box is saved as screen when one is named."""
        box = self.inst.dialog("message_box")
        if screen:
            session.close_window()
            self.save(session, screen)
        else:
            session.wait_screen(lambda p: regions.quit_box(self.inst, p, self.shots, {}),
                                "quit box", act=session.close_window, every=3.0)
        ok = next(i for i in box.items if i.ident == "ID_OK")
        session.until(lambda: session.click_rect(ok.rect, box.centred()[:2]), r"^C: 105", "quit")
        session.wait_end("quit")

    def command(self, session, text):
        """A chat line typed into the option bar's chat line and sent."""
        bar = self.inst.dialog("option")
        session.click_rect(bar.item(IDC_CHAT_LINE).rect, bar.rect[:2])
        session.type_line(text)

    def ceremony(self, session, name, line, script):
        """A test command that plays a ceremony: saved while it shows, then waited out (or closed
        with its OK button once that shows)."""
        self.save(session, name, act=lambda: self.command(session, line), seconds=30)
        dialog = self.inst.dialog(script)
        ok = next((i for i in dialog.items if i.ident == "ID_OK"), None)
        act = (lambda: session.click_rect(ok.rect, dialog.rect[:2])) if ok else None
        session.wait_screen(
            lambda p: regions.restored(p, self.shots["shuffle-done"], dialog.rect, script),
            script + " closed", 40, act=act, every=2.0)

    def in_session(self, server_args, label, play):
        """play(session) in a session of its own on its own display, closed after it."""
        display = Display()
        session = Session(self.source, self.build, display, server_args, label=label)
        try:
            play(session)
        finally:
            session.close()
            display.close()

    def rites_session(self):
        """The shuffle phase of a deal and the ceremonies the test commands play."""
        self.in_session("--seed 1 --hands 1 --shuffle 1", "rites", self.play_rites)

    def first_screen(self, session, name, pattern):
        """The first screen of a short session: the window, the server line that brings the
        screen, the screen saved."""
        session.wait_window(name)
        session.wait_log(pattern, name, 60)
        self.save(session, name, seconds=30)

    def play_rites(self, session):
        self.first_screen(session, "shuffle", r"^S: 103 227")
        dialog = self.inst.dialog("shuffle_private_hand")
        done = next(i for i in dialog.items if i.ident == "ID_OK")
        session.until(lambda: session.click_rect(done.rect, dialog.rect[:2]), r"^C: 103 221",
                      "shuffle done")
        session.wait_log(r"^S: 103 222", "shuffle closed", 30)
        session.wait_log(r"^S: 103 228 1 ", "turn after the shuffle", 40)
        self.save(session, "shuffle-done", seconds=30)
        self.ceremony(session, "rank-ceremony", "/ActivateLicense", "license")
        self.leave(session)

    def tokens_session(self):
        """The token purchase at the end of the deal: an item chosen and confirmed, the server's
        refusal, its box closed."""
        self.in_session("--seed 1 --hands 1 --buy 2", "tokens", self.play_tokens)

    def play_tokens(self, session):
        # The purchase closes by itself ten seconds after it opened: each step is taken once.
        self.first_screen(session, "buy-token", r"^S: 103 179 ")
        buy = self.inst.dialog("buy_token")
        confirm = self.inst.dialog("buy_token_confirm")
        session.click_rect(buy.item(2720).rect, buy.centred()[:2])
        session.acts += 1
        session.wait_screen(
            lambda p: regions.dialog_shown("buy_token_confirm", True)(self.inst, p,
                                                                      self.shots, {}),
            "buy-confirm", 8, pause=0)
        ok = confirm.item("ID_OK")
        session.until(lambda: session.click_rect(ok.rect, confirm.centred()[:2]),
                      r"^C: 103 144 ", "purchase", seconds=8)
        session.wait_log(r"^S: 103 212 144 0 0", "buy-fail", 20)
        self.save(session, "buy-fail", seconds=20)
        fail = self.inst.dialog("buy_fail")
        shown = regions.dialog_shown("buy_fail", True)
        session.wait_screen(lambda p: ["buy_fail still shows"]
                            if not shown(self.inst, p, self.shots, {}) else [],
                            "buy-fail closed", 20,
                            act=lambda: session.click_rect(fail.item("ID_OK").rect,
                                                           fail.centred()[:2]), every=2.0)
        self.leave(session)

    def run(self):
        """The sessions side by side, each on its own display; the first failure is raised."""
        failures = []

        def guarded(part):
            try:
                part()
            except Exception as e:  # noqa: BLE001 - the other session still ends in order
                failures.append(e if isinstance(e, TourError) else TourError(repr(e)))

        threads = [threading.Thread(target=guarded, args=(part,))
                   for part in (self.main_session, self.rites_session,
                                                 self.tokens_session)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        if failures:
            raise TourError("\n".join(str(f) for f in failures))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    tour = Tour(os.path.abspath(args.source), os.path.abspath(args.build), os.path.abspath(args.out))
    start = time.monotonic()
    try:
        tour.run()
    except TourError as e:
        print("tour: FAILED: %s" % e, file=sys.stderr)
        return 1
    print("tour: %d screens in %.0f s" % (len(tour.manifest), time.monotonic() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
