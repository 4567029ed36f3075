"""One scripted session of the program in a real X window: a private Xvfb display, the program
started through tools/run.sh with its stand-in peers, the server's message log to wait on, and
xdotool for the pointer and the keys. Every wait has a bound and names the screen it waits for."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from pictures import read_xwd
from x11close import close_window

# Bounds are multiplied by TOUR_SLOWNESS (for example 3 under the sanitizers or on a loaded box).
SLOWNESS = float(os.environ.get("TOUR_SLOWNESS", "1"))


# Stands for the program's window in an xdotool command.
WINDOW = object()


class TourError(Exception):
    pass


class Display:
    """Xvfb on a display number the server picks itself (-displayfd), stopped on close."""

    def __init__(self):
        if not shutil.which("Xvfb"):
            raise TourError("Xvfb is not installed (Debian package xvfb)")
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20 * SLOWNESS
        os.set_blocking(read, False)
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.proc.poll() is not None:
                os.close(read)
                self.close()
                raise TourError("Xvfb did not start")
            try:
                number += os.read(read, 16)
            except BlockingIOError:
                time.sleep(0.05)
        os.close(read)
        self.name = ":" + number.decode().strip()

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Session:
    """The program with its peers on one display, in folders of its own under a temporary one."""

    def __init__(self, source, build, display, server_args="", lobby_args=None, label="session"):
        self.label = label
        self.display = display
        self.folder = tempfile.mkdtemp(prefix="tour-")
        self.server_log = os.path.join(self.folder, "server.log")
        self.output = os.path.join(self.folder, "run.out")
        env = dict(os.environ)
        for name in ("runtime", "c", "state", "config", "cache", "data"):
            os.makedirs(os.path.join(self.folder, name), mode=0o700)
        env.update({
            "DISPLAY": display.name,
            "TILMORA_BACKEND": "desktop",
            "SDL_VIDEODRIVER": "x11",
            "SDL_AUDIODRIVER": "dummy",
            "TILMORA_RUNTIME_DIR": os.path.join(self.folder, "runtime"),
            "TILMORA_C_DRIVE": os.path.join(self.folder, "c"),
            "XDG_RUNTIME_DIR": os.path.join(self.folder, "runtime"),
            "XDG_STATE_HOME": os.path.join(self.folder, "state"),
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
            "XDG_CACHE_HOME": os.path.join(self.folder, "cache"),
            "XDG_DATA_HOME": os.path.join(self.folder, "data"),
            "ZARN_SERVER_LOG": self.server_log,
            "ZARN_SERVER_ARGS": server_args,
        })
        if lobby_args is not None:
            env["ZARN_LOBBY_ARGS"] = lobby_args
        self.env = env
        with open(self.output, "wb") as out:
            self.proc = subprocess.Popen(["bash", os.path.join(source, "tools", "run.sh"), build],
                                         cwd=source, env=env, stdout=out, stderr=subprocess.STDOUT,
                                         start_new_session=True)
        self.window = None
        self.log_pos = 0
        self.last_picture = None
        self.acts = 0

    # -- waiting -------------------------------------------------------------------------------
    def fail(self, screen, what):
        tail = ""
        try:
            with open(self.server_log, errors="replace") as f:
                tail = "".join(f.readlines()[-8:])
            with open(self.output, errors="replace") as f:
                tail += "".join(f.readlines()[-8:])
        except OSError:
            pass
        raise TourError("%s: screen '%s': %s\n--- last lines of the server log and the output:\n%s"
                        % (self.label, screen, what, tail))

    def alive(self, screen):
        if self.proc.poll() is not None:
            self.fail(screen, "the program ended (status %d)" % self.proc.returncode)

    def log_lines(self):
        try:
            with open(self.server_log, errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def wait_log(self, pattern, screen, seconds=20, since=None):
        """The first server log line from line `since` (default: after the last one waited for)
        that matches pattern; returns (index, match)."""
        rx = re.compile(pattern)
        start = self.log_pos if since is None else since
        deadline = time.monotonic() + seconds * SLOWNESS
        while time.monotonic() < deadline:
            found = self.find_line(rx, start)
            if found:
                return found
            self.alive(screen)
            time.sleep(0.05)
        self.fail(screen, "no server log line /%s/ within %.0f s" % (pattern, seconds * SLOWNESS))

    def find_line(self, rx, start):
        """The first log line from line start that matches rx, as (index, match); the lines
        waited for next start after it."""
        lines = self.log_lines()
        for i in range(start, len(lines)):
            m = rx.search(lines[i])
            if m:
                self.log_pos = i + 1
                return i, m
        return None

    def until(self, act, pattern, screen, seconds=30, every=1.0):
        """act() again every `every` seconds until the server log shows pattern. The repeat is
        for a screen that does not take clicks yet (the hand before the deal's scene has stood it
        up); it is not stretched on a slow machine: a click that was taken is never repeated (the
        log shows it first)."""
        deadline = time.monotonic() + seconds * SLOWNESS
        start = self.log_pos
        while True:
            self.acts += 1
            act()
            rx = re.compile(pattern)
            wait_end = time.monotonic() + every
            while time.monotonic() < wait_end:
                if self.find_line(rx, start):
                    return
                self.alive(screen)
                time.sleep(0.05)
            if time.monotonic() > deadline:
                self.fail(screen, "no server log line /%s/ within %.0f s" % (pattern,
                                                                             seconds * SLOWNESS))

    def wait_window(self, screen, seconds=30):
        deadline = time.monotonic() + seconds * SLOWNESS
        while time.monotonic() < deadline:
            self.alive(screen)
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "Tilmora"],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            if found:
                self.window = int(found[0])
                return
            time.sleep(0.1)
        self.fail(screen, "the program's window did not appear within %.0f s" % (seconds * SLOWNESS))

    def shot(self):
        """The window's client area. The program may replace its window while it starts: a dump
        of a window that went looks for the window again."""
        for _ in range(20):
            dump = subprocess.run(["xwd", "-id", str(self.window), "-silent"], env=self.env,
                                  capture_output=True)
            if dump.returncode == 0:
                return read_xwd(dump.stdout)
            time.sleep(0.1)
            self.wait_window("window")
        raise TourError("%s: xwd failed: %s" % (self.label, dump.stderr.decode(errors="replace")))

    def wait_screen(self, test, screen, seconds=15, act=None, every=1.2, pause=0.15):
        """Screenshots until test(picture) holds; returns that picture. act(), when given, runs
        first and again every `every` seconds while the screen does not show."""
        deadline = time.monotonic() + seconds * SLOWNESS
        last = None
        next_act = 0.0
        while time.monotonic() < deadline:
            if act and time.monotonic() >= next_act:
                self.acts += 1
                act()
                next_act = time.monotonic() + every
                time.sleep(0.2)
            self.alive(screen)
            picture = self.shot()
            self.last_picture = picture
            problem = test(picture)
            if not problem:
                return picture
            last = problem
            time.sleep(pause)
        self.fail(screen, "the screen did not show within %.0f s: %s" % (seconds * SLOWNESS, last))

    # -- input ---------------------------------------------------------------------------------
    def xdotool(self, *args):
        """One xdotool command; a window that went (the program replaces its first window while
        it starts) is looked for again once."""
        for attempt in (0, 1):
            command = ["xdotool"] + [str(self.window if a is WINDOW else a) for a in args]
            done = subprocess.run(command, env=self.env, capture_output=True, text=True)
            if done.returncode == 0:
                return
            if attempt == 0 and WINDOW in args:
                self.wait_window("window")
        raise TourError("%s: %s failed: %s" % (self.label, " ".join(command), done.stderr.strip()))

    def click(self, x, y):
        """A left click at (x, y) of the window's client area."""
        self.xdotool("mousemove", "--window", WINDOW, x, y)
        # The program takes the pointer's moves once a frame (66 ms): the press waits until the
        # move has been seen, so that it goes to the widget under the new place.
        time.sleep(0.25)
        self.xdotool("click", 1)

    def hover(self, x, y):
        self.xdotool("mousemove", "--window", WINDOW, x, y)

    def click_rect(self, rect, origin=(0, 0)):
        self.click(origin[0] + rect[0] + rect[2] // 2, origin[1] + rect[1] + rect[3] // 2)

    def key(self, name):
        self.xdotool("windowfocus", "--sync", WINDOW)
        self.xdotool("key", name)

    def type_line(self, text):
        self.xdotool("windowfocus", "--sync", WINDOW)
        self.xdotool("type", "--delay", 20, text)
        self.xdotool("key", "Return")

    def close_window(self):
        close_window(self.display.name, self.window)

    def wait_end(self, screen, seconds=20):
        try:
            self.proc.wait(seconds * SLOWNESS)
        except subprocess.TimeoutExpired:
            self.fail(screen, "the program did not end within %.0f s" % (seconds * SLOWNESS))
        if self.proc.returncode != 0:
            self.fail(screen, "the program ended with status %d" % self.proc.returncode)

    # -- the end -------------------------------------------------------------------------------
    def close(self):
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        if os.environ.get("TOUR_KEEP") != "1":
            shutil.rmtree(self.folder, ignore_errors=True)
