"""Checks of the table's data: the tile scripts of every seat and place, the scene scripts and
the table's dialogs. Each check takes the Lint object (its readers and breach list) and the
sizes of every bitmap of the tree."""

import re

import zarndata as Z

REG = Z.DATA_REGULAR
TYPE_NAMES = {5: "GRAPHIC", 6: "PUSHBUTTON", 7: "STATIC", 8: "ANIMATION", 9: "TEXT", 10: "CHECKBOX",
              11: "EDITBOX", 12: "SPIN", 13: "LISTBOX", 16: "VIEWER"}


def type_name(t):
    return TYPE_NAMES.get(t, "type %d" % t)


def item_file(item):
    return item.files[0].decode("cp950", "replace")


def picture(lint, sizes, rel):
    """(w, h) of a picture that must exist; None when it is missing (a breach of its own) or
    not a bitmap the readers take (named by the bitmap check)."""
    if lint.resolve(rel) is None:
        return None
    return sizes[rel][:2] if rel in sizes else None


# ---------------------------------------------------------------------------------------------
def place_slots(reader, index):
    """The hand places that a place of the hand area covers; exposed sets lie over the hand
    places they take from it, and a fourth tile over its whole set."""
    if reader == "fourth":
        return set(range(index * Z.SET_TILES, index * Z.SET_TILES + Z.SET_TILES))
    return {index}


def check_tile_script(lint, sizes, reader, seat, index, folder, name, rects):
    rel = "%s/%s.txt" % (folder, name)
    s = lint.script(rel)
    if s is None:
        return
    least, most, types, first_kind = Z.READERS[reader]
    items = s.items
    if len(items) < least:
        lint.breach(rel, "%d items, at least %d needed" % (len(items), least))
        return
    if most is not None and least <= len(items) < most:
        # The loader takes the script, but the tiles of the missing kinds can never be shown
        # at this place (the own hand's shared names would even point at the bare folder).
        lint.breach(rel, "%d items: tile kind %d has no picture at this place" % (len(items), len(items) + first_kind))
    if most is not None and len(items) > most:
        lint.breach(rel, "%d items, at most %d: item %d has %s" % (
            len(items), most, most, "no wall stack" if reader == "wall" else "no tile kind %d" % (most + first_kind)))
    used = [(i, it) for i, it in enumerate(items) if it.type in types]
    if not used:
        lint.breach(rel, "no %s item: the place gets no widget" % " or ".join(type_name(t) for t in types))
        return
    if reader in ("sheet", "wall"):
        check_sheet(lint, sizes, reader, seat, index, folder, name, rel, items, rects)
        return
    first = used[0][1]
    if reader == "hand":
        want = Z.OWN_HAND_FIRST_ID + index
        if used[0][0] != 0 or first.type != 6:
            lint.breach(rel, "line %d: item 0 must be a PUSHBUTTON: the place is a tile button" % first.line)
        elif first.id != want:
            lint.breach(rel, "line %d: control id %d, hand place %d needs %d" % (first.line, first.id, index, want))
        elif not 1 <= first.param <= 4:
            lint.breach(rel, "line %d: %d frames, a tile button has 1 to 4" % (first.line, first.param))
        pictures = "%s/%s" % (REG, Z.OWN_HAND_SHARED)
        mask = "%s/%sa.bmp" % (pictures, Z.OWN_HAND_SHARED)
    else:
        pictures = folder
        mask = "%s/%sa.bmp" % (folder, name)
    frames = first.param if first.type == 6 else 1
    need = (first.w, first.h * frames)
    for pic in [mask] + ["%s/%s" % (pictures, item_file(it)) for _, it in used]:
        wh = picture(lint, sizes, pic)
        if wh and wh != need:
            lint.breach(rel, "%s is %d x %d, the place needs %d x %d" % ((pic,) + wh + need))
    rects.append((rel, first.line, first.x, first.y, first.w, first.h,
                  (seat, "flowers" if reader == "flowers" else "hand") if seat >= 0 else ("discard",),
                  place_slots(reader, index)))


def check_sheet(lint, sizes, reader, seat, layer, folder, name, rel, items, rects):
    """Another seat's hand or a wall layer: one sheet with a frame per place."""
    count = Z.HAND_PLACES if reader == "sheet" else Z.WALL_STACKS
    sheet = "%s/%s.bmp" % (folder, name)
    wh = picture(lint, sizes, sheet)
    picture(lint, sizes, "%s/%sa.bmp" % (folder, name))
    for i, it in enumerate(items[:count]):
        if it.type != 8:
            lint.breach(rel, "line %d: a %s; place %d must be an ANIMATION frame of the sheet"
                        % (it.line, type_name(it.type), i))
            continue
        if it.frames <= i:
            lint.breach(rel, "line %d: %d frames, place %d shows frame %d" % (it.line, it.frames, i, i))
        if wh and (wh[0] < it.w or wh[1] < (i + 1) * it.h):
            lint.breach(rel, "line %d: frame %d of %d x %d lies outside the sheet %s of %d x %d"
                        % ((it.line, i, it.w, it.h, sheet) + wh))
        area = (seat, "hand") if reader == "sheet" else (seat, "wall")
        rects.append((rel, it.line, it.x, it.y, it.w, it.h, area, {i} if reader == "sheet" else None))


def check_layout(lint, rects, allowed=frozenset()):
    """Every place on the screen, and no place over a place of another group (unless the two
    files may cover each other)."""
    for rel, line, x, y, w, h, _, _ in rects:
        if x < 0 or y < 0 or x + w > Z.SCREEN_W or y + h > Z.SCREEN_H:
            lint.breach(rel, "line %d: place %d, %d, %d x %d lies off the %d x %d table"
                        % (line, x, y, w, h, Z.SCREEN_W, Z.SCREEN_H))
    reported = set()
    for a in range(len(rects)):
        ra = rects[a]
        for b in range(a + 1, len(rects)):
            rb = rects[b]
            if ra[2] >= rb[2] + rb[4] or rb[2] >= ra[2] + ra[4] or ra[3] >= rb[3] + rb[5] or rb[3] >= ra[3] + ra[5]:
                continue
            if ra[6] == rb[6] and (ra[7] is None or rb[7] is None or ra[7] & rb[7]):
                continue
            if frozenset((ra[0], rb[0])) in allowed:
                continue
            if (ra[0], rb[0]) not in reported:
                reported.add((ra[0], rb[0]))
                lint.breach(ra[0], "line %d: place %d, %d, %d x %d overlaps %s line %d"
                            % (ra[1], ra[2], ra[3], ra[4], ra[5], rb[0], rb[1]))


def check_tiles(lint, sizes, rects):
    for reader, seat, index, folder, name in Z.tile_scripts():
        check_tile_script(lint, sizes, reader, seat, index, folder, name, rects)


# ---------------------------------------------------------------------------------------------
def check_scene(lint, sizes):
    for name, (count, ids, min_frames, built) in Z.SCENE_SCRIPTS.items():
        rel = "%s/%s.txt" % (REG, name)
        s = lint.script(rel)
        if s is None:
            continue
        if len(s.items) < count:
            lint.breach(rel, "%d items, %d needed" % (len(s.items), count))
        for i, it in enumerate(s.items[:count]):
            if it.type != 8:
                lint.breach(rel, "line %d: a %s, an ANIMATION is needed" % (it.line, type_name(it.type)))
                continue
            if ids and it.id != ids[i]:
                lint.breach(rel, "line %d: control id %d, item %d needs %d" % (it.line, it.id, i, ids[i]))
            if built and it.gs & 0x10:
                lint.breach(rel, "line %d: item %d starts visible; the scene shows it (NOT GS_VISIBLE)" % (it.line, i))
            if it.x < 0 or it.y < 0 or it.x + it.w > Z.SCREEN_W or it.y + it.h > Z.SCREEN_H:
                lint.breach(rel, "line %d: item %d lies off the %d x %d table" % (it.line, i, Z.SCREEN_W, Z.SCREEN_H))
            if picture(lint, sizes, "%s/%s" % (REG, item_file(it))):
                lint.animation(rel, it, REG, sizes, min_frames)
            elif it.frames < min_frames:
                lint.breach(rel, "line %d: %d frames, at least %d needed" % (it.line, it.frames, min_frames))


# ---------------------------------------------------------------------------------------------
def dialog_picture(lint, sizes, rel, it, k=0):
    """The builder looks a picture up in the common data folder, then in the language one."""
    name = it.files[k].decode("cp950", "replace")
    for folder in (REG, Z.DATA_LANGUAGE):
        if lint.resolve_quiet(folder + "/" + name):
            return folder, sizes.get(folder + "/" + name, (None, None))[:2]
    need = " (the dialog cannot be built without it)" if it.type in REQUIRED_PICTURES else ""
    lint.breach(rel, "line %d: picture %s of control %d is in neither %s nor %s%s"
                % (it.line, name, it.id, REG, Z.DATA_LANGUAGE, need))
    return None, None


# Controls whose pictures the builder must load (a missing one fails the whole dialog), and
# how many files each names.
REQUIRED_PICTURES = {10: 1, 11: 1, 12: 2, 13: 1}


def check_box_rows(it):
    """Rows a check box picture is cut into: four when push-like, three with a third state."""
    return 4 if it.gbs & 0x02 else (3 if it.gbs & 0x01 else 2)


def check_control(lint, sizes, rel, it, dw, dh, within="its"):
    if it.x < 0 or it.y < 0 or it.x + it.w > dw or it.y + it.h > dh:
        lint.breach(rel, "line %d: control %d lies outside %s %d x %d %s"
                    % (it.line, it.id, within, dw, dh, "dialog" if within == "its" else "table"))
    if it.type in REQUIRED_PICTURES:
        for k in range(REQUIRED_PICTURES[it.type]):
            folder, wh = dialog_picture(lint, sizes, rel, it, k)
            if folder is not None and wh[0] is not None:
                check_required_picture(lint, rel, it, wh)
        return
    if it.type in (5, 6, 8) and it.files[0]:
        folder, wh = dialog_picture(lint, sizes, rel, it)
        if folder is None or wh[0] is None:
            return
        frames = {6: it.param, 8: it.frames}.get(it.type, 1)
        if wh[0] < it.w or wh[1] < max(1, frames) * it.h:
            lint.breach(rel, "line %d: control %d shows %d frames of %d x %d, its picture is %d x %d"
                        % ((it.line, it.id, max(1, frames), it.w, it.h) + wh))


def check_required_picture(lint, rel, it, wh):
    w, h = wh
    if it.type == 10:
        rows = check_box_rows(it)
        if h % rows:
            lint.breach(rel, "line %d: check box picture of %d rows cannot be cut into %d frames" % (it.line, h, rows))
        elif h // rows > it.h or w > it.w:
            lint.breach(rel, "line %d: check box %d of %d x %d, its frames are %d x %d"
                        % (it.line, it.id, it.w, it.h, w, h // rows))
    elif it.type == 12:
        # Each spin button is a quarter of its picture high and stands in one half of the spin.
        if h % 4 or h // 4 * 2 != it.h or w > it.w:
            lint.breach(rel, "line %d: spin %d of %d x %d needs button pictures of 4 frames of %d x %d, one is %d x %d"
                        % (it.line, it.id, it.w, it.h, it.w, it.h // 2, w, h))
    elif w < it.w or h < it.h:
        lint.breach(rel, "line %d: %s %d of %d x %d has a background of only %d x %d"
                    % (it.line, type_name(it.type), it.id, it.w, it.h, w, h))


def dialog_place(layout, d, placed):
    """Where the dialog stands on the screen, or None when its parent is unknown."""
    if layout.place is None:
        return d.x, d.y
    if layout.place == "centre":
        return int((Z.SCREEN_W - d.w) / 2), int((Z.SCREEN_H - d.h) / 2)
    if layout.place[0] == "in":
        parent = placed.get(layout.place[1])
        return None if parent is None else (parent[0] + d.x, parent[1] + d.y)
    return layout.place


def check_dialog_controls(lint, rel, dlg_id, d, controls):
    by_id = {}
    for it in d.children:
        if it.id in by_id and it.id != -1:
            lint.breach(rel, "line %d: control id %d is already used on line %d" % (it.line, it.id, by_id[it.id].line))
        by_id.setdefault(it.id, it)
        if it.id != dlg_id and it.id in Z.DIALOG_SCRIPTS:
            lint.breach(rel, "line %d: control id %d is the id of dialog %d: opening that dialog would find this control"
                        % (it.line, it.id, it.id))
    for cid, (t, frames, flags) in sorted(controls.items()):
        it = by_id.get(cid)
        if it is None:
            lint.breach(rel, "dialog %d: control %d missing" % (dlg_id, cid))
            continue
        if t is not None and it.type != t:
            lint.breach(rel, "line %d: control %d is a %s, a %s is needed" % (it.line, cid, type_name(it.type), type_name(t)))
            continue
        count = it.param if it.type == 6 else it.frames
        if frames and count < frames:
            lint.breach(rel, "line %d: control %d has %d frames, %d needed" % (it.line, cid, count, frames))
        if "1" in flags and count > 1:
            lint.breach(rel, "line %d: control %d has %d frames; its picture is replaced by one of a single frame"
                        % (it.line, cid, count))
        if "h" in flags and it.gs & 0x10:
            lint.breach(rel, "line %d: control %d starts visible; it is shown when needed (NOT GS_VISIBLE)" % (it.line, cid))
        if "p" in flags and not it.gbs & 0x02:
            lint.breach(rel, "line %d: control %d must be a push-like check box (GBS_PUSHLIKE)" % (it.line, cid))
        if "4" in flags and it.w % 4:
            lint.breach(rel, "line %d: control %d is %d wide; the panel slides by its width in steps of 4"
                        % (it.line, cid, it.w))


MEDAL_PLACES = (2014, 2015, 2016, 2017)
TEMPER_PICTURE = 2743


def check_temper_frames(lint, rel, d):
    """The panel shows an emote as the frame numbered by the emote's id."""
    entries = lint.script("%s/%s" % (REG, Z.TEMPER_SCRIPT))
    ids = [it.id for it in entries.items] if entries else []
    shown = [it for it in d.children if it.id == TEMPER_PICTURE and it.type == 8]
    if ids and shown and shown[0].frames <= max(ids):
        lint.breach(rel, "line %d: control %d has %d frames, temper entry %d needs frame %d"
                    % (shown[0].line, TEMPER_PICTURE, shown[0].frames, max(ids), max(ids)))


def check_dialogs(lint, sizes, rects, allowed):
    placed, medal_places = {}, []
    order = sorted(Z.DIALOG_SCRIPTS.items(), key=lambda e: (isinstance(e[1].place, tuple) and e[1].place[0] == "in", e[0]))
    for dlg_id, layout in order:
        rel = "%s/%s" % (REG, layout.script)
        if lint.profile is not None and lint.profile.get(dlg_id) != layout.script:
            lint.breach(Z.PROFILE_TABLE, "dialog %d must name %s" % (dlg_id, layout.script))
        s = lint.script(rel)
        if s is None:
            continue
        dialogs = [it for it in s.items if it.kind == 0 and it.id == dlg_id]
        if not dialogs:
            continue          # named by the profile check
        d = dialogs[0]
        at = dialog_place(layout, d, placed)
        if at is not None:
            placed[dlg_id] = at
            x, y = at
            if x < 0 or y < 0 or x + d.w > Z.SCREEN_W or y + d.h > Z.SCREEN_H:
                lint.breach(rel, "dialog %d of %d x %d at %d, %d lies off the %d x %d table"
                            % (dlg_id, d.w, d.h, x, y, Z.SCREEN_W, Z.SCREEN_H))
        for it in d.children:
            check_control(lint, sizes, rel, it, d.w, d.h)
            if dlg_id in Z.SEAT_PANELS and it.id in MEDAL_PLACES:
                medal_places.append((rel, it))
        check_dialog_controls(lint, rel, dlg_id, d, layout.controls)
        if dlg_id in Z.SEAT_PANELS:
            check_temper_frames(lint, rel, d)
        if layout.permanent and at is not None:
            # What it shows while a hand is played must keep off the tiles and the other screens.
            for it in d.children:
                if it.gs & 0x10 and it.w > 0 and it.h > 0:
                    rects.append((rel, it.line, at[0] + it.x, at[1] + it.y, it.w, it.h, ("dialog", dlg_id), None))
            if layout.permanent is not True:
                allowed.update(frozenset((rel, "%s/%s" % (REG, name))) for name in layout.permanent)
    check_medal_places(lint, medal_places)


def check_medal_places(lint, panels):
    """The medal widgets take the frame size of their medal and lie over the panel's medal
    places: a larger medal would cover its neighbours and leave the panel."""
    for lib in Z.LIB_MEDALS:
        _, strings = lint.library(lib)
        for n, desc in sorted((strings or {}).items()):
            m = re.match(r"(\d+),(\d+),", desc) if 21000 < n < 31000 else None
            if not m:
                continue
            fw, fh = int(m.group(1)), int(m.group(2))
            for rel, it in panels:
                if fw > it.w or fh > it.h:
                    lint.breach(rel, "line %d: medal place %d is %d x %d, medal %d of %s is %d x %d"
                                % (it.line, it.id, it.w, it.h, n - 21000, lib, fw, fh))
                    return


def check_controls(lint, sizes, rects):
    """The scripts of the table's own controls; the permanent ones (icons, active draw) take
    their place beside the tiles."""
    for name, (least, most, ids, want, pictures) in sorted(Z.CONTROL_SCRIPTS.items()):
        rel = "%s/%s" % (REG, name)
        s = lint.script(rel)
        if s is None:
            continue
        if len(s.items) < least or (most is not None and len(s.items) > most):
            lint.breach(rel, "%d items, %s needed" % (len(s.items), least if least == most else
                                                      "at least %d" % least if most is None else
                                                      "%d to %d" % (least, most)))
        for i, it in enumerate(s.items):
            if ids and i < len(ids) and it.id != ids[i]:
                lint.breach(rel, "line %d: control id %d, item %d needs %d" % (it.line, it.id, i, ids[i]))
            if want and (ids is None or i < len(ids)) and it.type != want:
                lint.breach(rel, "line %d: a %s, a %s is needed" % (it.line, type_name(it.type), type_name(want)))
            elif pictures:
                check_control(lint, sizes, rel, it, Z.SCREEN_W, Z.SCREEN_H, "the")
            if ids and i < len(ids):
                rects.append((rel, it.line, it.x, it.y, it.w, it.h, ("control", it.id), None))


def run(lint, sizes):
    rects = []
    check_tiles(lint, sizes, rects)
    check_scene(lint, sizes)
    allowed = set()
    check_dialogs(lint, sizes, rects, allowed)
    check_controls(lint, sizes, rects)
    check_layout(lint, rects, allowed)
