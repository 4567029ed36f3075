"""Asks an X window to close the way a window manager does: a WM_DELETE_WINDOW client message (the
window's close button), spoken to the X server directly. xdotool's windowclose destroys the window
instead, which no program survives."""

import socket
import struct


def _pad(n):
    return (4 - n % 4) % 4


class _Connection:
    def __init__(self, display):
        number = display.lstrip(":").split(".")[0]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(10)
        self.sock.connect("/tmp/.X11-unix/X" + number)
        self.sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        head = self._read(8)
        extra = struct.unpack("<H", head[6:8])[0] * 4
        self._read(extra)
        if head[0] != 1:
            raise OSError("the X server refused the connection")

    def _read(self, n):
        data = b""
        while len(data) < n:
            part = self.sock.recv(n - len(data))
            if not part:
                raise OSError("the X server closed the connection")
            data += part
        return data

    def intern(self, name):
        raw = name.encode()
        body = struct.pack("<BBHHxx", 16, 0, 2 + (len(raw) + _pad(len(raw))) // 4, len(raw))
        self.sock.sendall(body + raw + b"\0" * _pad(len(raw)))
        reply = self._read(32)
        if reply[0] != 1:
            raise OSError("InternAtom %s failed" % name)
        return struct.unpack("<I", reply[8:12])[0]

    def sync(self):
        self.sock.sendall(struct.pack("<BxH", 43, 1))  # GetInputFocus: a round trip
        reply = self._read(32)
        if reply[0] != 1:
            raise OSError("X error %d" % reply[1])


def close_window(display, window):
    conn = _Connection(display)
    try:
        protocols = conn.intern("WM_PROTOCOLS")
        delete = conn.intern("WM_DELETE_WINDOW")
        event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
        conn.sock.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
        conn.sync()
    finally:
        conn.sock.close()
