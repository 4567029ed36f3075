#!/usr/bin/env python3
"""The program's cost at the table, measured from outside on the real program.

Starts the program on the generated installation tree of a build, in a desktop window on a
virtual X display (Xvfb), with the stand-in lobby and the stand-in game server in table mode
beside it, then:

  idle    once the local player is offered the first discard, the program waits for the player:
          its CPU time (user + system of every thread, /proc/<pid>/stat) over IDLE_SECONDS of wall
          time, as a share of one core. Target: under 1 %.
  memory  the Auto button hands the local seat to the server and the hands play on by themselves
          (the money result closes itself); the peak resident size (VmHWM) is read when each
          hand's result has been sent. Target: under 64 MB after hand 10, and no growth from
          hand 2 to hand 10 beyond GROWTH_TOLERANCE_KB.

The desktop backend is used because the headless one moves its clock on instead of sleeping and
so never idles; the main loop's real 66 ms pacing is what the idle figure is about.

usage: tools/measure-table.py [BUILD]   (default build-bench)
Exit status: 0 every target met, 1 a target missed, 2 the run itself failed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

IDLE_SECONDS = 10.0
IDLE_TARGET_PCT = 1.0
HANDS = 10
PEAK_TARGET_KB = 64 * 1024
GROWTH_TOLERANCE_KB = 1024
# The Auto button of the option bar, in window coordinates (the bar sits at the table's top left).
AUTO_BUTTON = (165, 77)
# Seconds a hand may take at most: the deal, the play and the money result's own 10 s.
HAND_TIMEOUT = 120


class RunError(Exception):
    pass


def wait_for(what, test, timeout, step=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        time.sleep(step)
    raise RunError("timed out waiting for " + what)


def read(path):
    try:
        with open(path, "r", encoding="latin-1") as f:
            return f.read()
    except OSError:
        return ""


def cpu_seconds(pid):
    """User plus system time of the whole process (all its threads), in seconds."""
    stat = read(f"/proc/{pid}/stat")
    if not stat:
        raise RunError("the program is gone")
    fields = stat[stat.rindex(")") + 2:].split()
    # Fields 14 and 15 of the line (utime, stime) are 11 and 12 after the command name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def status_kb(pid, name):
    match = re.search(rf"^{name}:\s+(\d+) kB", read(f"/proc/{pid}/status"), re.M)
    if not match:
        raise RunError("the program is gone")
    return int(match.group(1))


class Session:
    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.bin = os.path.join(self.build, "bin")
        for name in ("Tilmora", "tilmora-server", "zarn-lobby"):
            if not os.access(os.path.join(self.bin, name), os.X_OK):
                raise RunError(f"{self.bin}/{name} is not built")
        self.tmp = tempfile.mkdtemp(prefix="tilmora-measure-")
        self.procs = []
        self.log = os.path.join(self.tmp, "server.log")
        # The server's complaints are shown when the run fails; the end of the run closes the
        # client's connection early, which it always reports.
        self.server_errors = open(os.path.join(self.tmp, "server.err"), "w")

    def start(self, argv, cwd, env, **kw):
        proc = subprocess.Popen(argv, cwd=cwd, env=env, start_new_session=True, **kw)
        self.procs.append(proc)
        return proc

    def prepare(self):
        """The installation as the program sees it: its own copy of the program beside links to
        the libraries, and the generated installation tree linked entry by entry."""
        bin_dir = os.path.join(self.tmp, "bin")
        self.data = os.path.join(self.tmp, "root", "data")
        self.runtime = os.path.join(self.tmp, "runtime")
        for d in (bin_dir, self.data, self.runtime, os.path.join(self.tmp, "c")):
            os.makedirs(d, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        shutil.copy2(os.path.join(self.bin, "Tilmora"), bin_dir)
        for lib in ("libRovask.so", "libVekRes.so", "libQuelbe.so", "libZarnClient.so"):
            os.symlink(os.path.join(self.bin, lib), os.path.join(bin_dir, lib))
        self.program = os.path.join(bin_dir, "Tilmora")
        source = os.path.join(self.build, "data")
        for name in os.listdir(source):
            os.symlink(os.path.join(source, name), os.path.join(self.data, name))
        env = dict(os.environ)
        for name in ("TILMORA_LIBRARY_PATH", "TILMORA_FRAME_KEY_PLUS", "TILMORA_FRAME_KEY_MINUS",
                     "TILMORA_BACKEND", "TILMORA_HEADLESS_SCRIPT"):
            env.pop(name, None)
        env.update({"TILMORA_RUNTIME_DIR": self.runtime,
                    "TILMORA_SHM_SCOPE": os.path.basename(self.tmp),
                    "TILMORA_C_DRIVE": os.path.join(self.tmp, "c"),
                    "TILMORA_MESSAGEBOX_LOG": os.path.join(self.tmp, "boxes.txt"),
                    "SDL_AUDIODRIVER": "dummy"})
        self.env = env

    def start_display(self):
        read_fd, write_fd = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp"], self.tmp, self.env, pass_fds=(write_fd,),
                   stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number.isdigit():
            raise RunError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def start_peers(self):
        server = self.start([os.path.join(self.bin, "tilmora-server"), "--table", "--seed", "3",
                             "--hands", str(HANDS), "--port", "0", "--timeout", "120000",
                             "--log", self.log], self.tmp, self.env, stdout=subprocess.PIPE,
                            stderr=self.server_errors, text=True)
        line = server.stdout.readline()
        if not line.startswith("PORT "):
            raise RunError("the stand-in server did not start")
        port = line.split()[1]
        self.start([os.path.join(self.bin, "zarn-lobby"), "--session", "join", "--server",
                    "127.0.0.1:" + port], self.tmp, self.env)
        wait_for("the lobby", lambda: any(n.startswith("DAZEVadi-")
                                          for n in os.listdir(self.runtime)), 10)

    def start_program(self):
        self.game = self.start([self.program], self.data, self.env)

    def server_log(self):
        return read(self.log)

    def alive(self):
        if self.game.poll() is not None:
            raise RunError(f"the program ended with {self.game.returncode}:\n"
                           + read(os.path.join(self.data, "ErrMsg.TXT"))[-2000:])
        return True

    def wait_log(self, what, pattern, timeout):
        regex = re.compile(pattern, re.M)
        return wait_for(what, lambda: self.alive() and regex.search(self.server_log()), timeout)

    def click(self, x, y):
        window = subprocess.run(["xdotool", "search", "--pid", str(self.game.pid)],
                                env=self.env, capture_output=True, text=True).stdout.split()
        if not window:
            raise RunError("no window of the program")
        subprocess.run(["xdotool", "mousemove", "--window", window[-1], str(x), str(y),
                        "click", "1"], env=self.env, check=True)

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, 15)
                except ProcessLookupError:
                    pass
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(proc.pid, 9)
                    proc.wait()
        self.server_errors.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


def measure(session):
    session.prepare()
    session.start_display()
    session.start_peers()
    session.start_program()
    pid = session.game.pid
    ok = True

    # Idle: the local player is offered the first discard and the program waits for the player.
    session.wait_log("the first offer to the local player", r"^S: 103 228 ", 60)
    time.sleep(2.0)
    cpu0, wall0 = cpu_seconds(pid), time.monotonic()
    time.sleep(IDLE_SECONDS)
    cpu1, wall1 = cpu_seconds(pid), time.monotonic()
    session.alive()
    idle_pct = 100.0 * (cpu1 - cpu0) / (wall1 - wall0)
    met = idle_pct < IDLE_TARGET_PCT
    ok &= met
    print(f"idle at the table: {idle_pct:.2f} % of one core over {wall1 - wall0:.1f} s "
          f"(target < {IDLE_TARGET_PCT} %) {'ok' if met else 'MISSED'}")

    # Ten hands on Auto: the server plays the local seat from now on ("201 1 0"). A second press
    # would hand the seat back, so the button is pressed again only when the first press was lost.
    for attempt in range(3):
        session.click(*AUTO_BUTTON)
        try:
            session.wait_log("the server to take the local seat over", r"^S: 103 201 1 ", 10)
            break
        except RunError:
            if attempt == 2:
                raise
    peaks = {}
    for hand in range(1, HANDS + 1):
        session.wait_log(f"the end of hand {hand}", rf"^END {hand} DISCARDS ", HAND_TIMEOUT)
        peaks[hand] = status_kb(pid, "VmHWM")
        print(f"after hand {hand}: peak resident {peaks[hand] / 1024:.1f} MB, "
              f"resident {status_kb(pid, 'VmRSS') / 1024:.1f} MB", flush=True)
    met = peaks[HANDS] < PEAK_TARGET_KB
    ok &= met
    print(f"peak resident after hand {HANDS}: {peaks[HANDS] / 1024:.1f} MB "
          f"(target < {PEAK_TARGET_KB // 1024} MB) {'ok' if met else 'MISSED'}")
    growth = peaks[HANDS] - peaks[2]
    met = growth <= GROWTH_TOLERANCE_KB
    ok &= met
    print(f"peak growth from hand 2 to hand {HANDS}: {growth} kB "
          f"(tolerance {GROWTH_TOLERANCE_KB} kB) {'ok' if met else 'MISSED'}")
    return ok


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"measure-table: {tool} is not installed", file=sys.stderr)
            return 2
    try:
        session = Session(build)
    except RunError as e:
        print(f"measure-table: {e}", file=sys.stderr)
        return 2
    try:
        return 0 if measure(session) else 1
    except RunError as e:
        print(f"measure-table: {e}", file=sys.stderr)
        tail = session.server_log().splitlines()[-15:]
        print("server log, last lines:\n  " + "\n  ".join(tail), file=sys.stderr)
        print(read(os.path.join(session.tmp, "server.err")), file=sys.stderr, end="")
        return 2
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
