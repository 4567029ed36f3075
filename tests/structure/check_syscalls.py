#!/usr/bin/env python3
"""Fails on a system call made outside platform/.

The system's services are reached through the small headers of platform/ (File, Folder, Lock,
Process, Library, Socket, Ipc, ShmShared, Owned, TextCodec, TextEngine, Window, AudioDevice, ...).
This check reads every C++ file of the layered folders, with comments and texts left out, and
reports each call, plain, `::` or `std::` qualified, of:
  - files and descriptors: open openat creat close read write pread pwrite lseek fstat stat lstat
    fcntl ioctl dup dup2 pipe unlink remove rename mkdir rmdir chmod truncate ftruncate fsync,
    fopen fdopen freopen fclose fileno tmpfile
  - locks, processes, signals: flock lockf fork vfork execv execve execvp execl execlp system popen
    pclose posix_spawn posix_spawnp waitpid wait kill raise
  - libraries, folders, memory, sockets: dlopen dlsym dlclose dlerror opendir readdir closedir
    scandir mmap munmap shm_open shm_unlink socket connect bind listen accept send recv sendto
    recvfrom poll select epoll_create epoll_wait
  - the libraries the platform wraps: iconv_open iconv_close iconv, any FT_*, Fc* and SDL_* call.
Reading and writing an already open stream (fread, fwrite, fgets, fprintf, ...) is the C library's
buffered I/O on a stream the platform opened, and reading settings (getenv) is no system call:
neither is reported.
Not checked: platform/ itself; tests/, peers/, bench/ and tools/ and every fuzz/ folder (outside
programs that make their own fixtures, processes and sockets); foundation/ErrorLog.cpp, the error
file, written below the platform layer because every layer, the platform included, reports its
failures there.
Prints file:line for each call; exit status 1 when there is one.
"""
import os
import re
import sys

import report

CHECKED = ["interfaces", "foundation", "graphics", "resources", "connection", "gui", "host",
           "table", "dialogs"]
EXEMPT_FILES = {"foundation/ErrorLog.cpp"}
EXEMPT_FOLDERS = {"fuzz"}
CALLS = """open openat creat close read write pread pwrite lseek fstat stat lstat fcntl ioctl dup
dup2 pipe unlink remove rename mkdir rmdir chmod truncate ftruncate fsync fopen fdopen freopen fclose
fileno tmpfile flock lockf fork vfork execv execve execvp execl execlp system popen pclose
posix_spawn posix_spawnp waitpid wait kill raise dlopen dlsym dlclose dlerror opendir readdir
closedir scandir mmap munmap shm_open shm_unlink socket connect bind listen accept send recv sendto
recvfrom poll select epoll_create epoll_wait iconv_open iconv_close iconv""".split()
CALL = re.compile(r"\b(" + "|".join(CALLS) + r"|FT_\w+|Fc[A-Z]\w*|SDL_\w+)\s*\(")
SOURCE = re.compile(r"\.(h|hpp|c|cc|cpp|inl)$")
# Comments, texts and characters, replaced by blanks of the same length (the lines stay).
LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank(match):
    return re.sub(r"[^\n]", " ", match.group(0))


def is_call(code, start):
    """A call of the system's function: not a member (a.x(), a->x()), nor another scope's X::x(),
    nor a declaration of the project's own function of that name (int Foo::close)."""
    before = code[:start].rstrip()
    if before.endswith(".") or before.endswith("->"):
        return False
    if before.endswith("::"):
        scope = re.search(r"(\w*)::$", before).group(1)
        return scope in ("", "std")
    # A name right after a type or `~` is a declaration or definition, not a call.
    return not re.search(r"(\w[\w>*&]*\s+|~)$", before) or re.search(
        r"\b(return|else|do|case|throw|co_return)\s*$", before)


def is_algorithm(code, open_paren):
    """std::remove(first, last, value), the algorithm, not std::remove(path): it has commas."""
    depth = 1
    for at in range(open_paren, len(code)):
        if code[at] in "([{":
            depth += 1
        elif code[at] in ")]}":
            depth -= 1
            if depth == 0:
                return False
        elif code[at] == "," and depth == 1:
            return True
    return False


def check(root):
    offences = []
    for folder in CHECKED:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = sorted(d for d in dirs if d not in EXEMPT_FOLDERS and not d.startswith("."))
            for name in sorted(files):
                path = os.path.relpath(os.path.join(base, name), root)
                if not SOURCE.search(name) or path in EXEMPT_FILES:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    code = LITERAL.sub(blank, text.read())
                code = re.sub(r"^\s*#[^\n]*", blank, code, flags=re.M)  # preprocessor lines
                for match in CALL.finditer(code):
                    if match.group(1) == "remove" and is_algorithm(code, match.end()):
                        continue
                    if is_call(code, match.start()):
                        number = code.count("\n", 0, match.start()) + 1
                        offences.append(f"{path}:{number}: calls {match.group(1)} outside platform/")
    return offences


def main():
    args = report.arguments(__doc__.splitlines()[0])
    return report.report(check(args.root), args.expect, "system call(s) outside platform/ (see tests/structure/check_syscalls.py)",
                         "no system call outside platform/")


if __name__ == "__main__":
    sys.exit(main())
