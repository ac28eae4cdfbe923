"""Misbehaving HTTPS servers on 127.0.0.1 for the network-fault tests.

Usage: fault_server.py CERT KEY STRANGER_CERT STRANGER_KEY FOLDER
Starts one server with CERT (signed by the test's CA) and one with STRANGER_CERT (self-signed, trusted
by nobody), prints their two ports on one line and runs until killed.

The first segment of a path chooses how the server answers; the rest names a file of FOLDER:
  /ok/NAME       the file, whole (404 when there is none)
  /reset/NAME    announces 100000 bytes, sends 1000, then resets the connection
  /trickle/NAME  announces 100000 bytes and sends one every 0.2 s, for as long as the client listens
  /loop/NAME     redirects to itself, for ever
  /huge/NAME     announces 2 GiB (2^31 bytes, one past the largest 32-bit int) and streams as fast as it can
"""
import http.server
import os
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../fixtures"))
import loopback_tls  # noqa: E402  (the path above finds it)

folder = "."
ANNOUNCED = 100000
HUGE = 2 ** 31


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def head(self, code, length, extra=()):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(length))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()

    def serve_file(self, name):
        try:
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
        except OSError:
            self.head(404, 8)
            self.wfile.write(b"no route")
            return
        self.head(200, len(data))
        self.wfile.write(data)

    def reset(self):
        self.head(200, ANNOUNCED)
        self.wfile.write(b"<" * 1000)
        self.wfile.flush()
        # Linger 0: closing sends a reset instead of an orderly end.
        raw = self.connection
        raw.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        raw.close()
        self.close_connection = True

    def trickle(self):
        self.head(200, ANNOUNCED)
        for _ in range(ANNOUNCED):
            self.wfile.write(b"<")
            self.wfile.flush()
            time.sleep(0.2)

    def huge(self):
        self.head(200, HUGE)
        chunk = b"<" * 65536
        for _ in range(HUGE // len(chunk)):
            self.wfile.write(chunk)

    def route(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        parts = self.path.split("?")[0].split("/", 2)
        mode = parts[1] if len(parts) > 1 else ""
        name = parts[2] if len(parts) > 2 else ""
        try:
            if mode == "ok":
                self.serve_file(name)
            elif mode == "reset":
                self.reset()
            elif mode == "trickle":
                self.trickle()
            elif mode == "loop":
                self.head(302, 0, [("Location", self.path)])
            elif mode == "huge":
                self.huge()
            else:
                self.head(404, 0)
        except OSError:
            self.close_connection = True  # the client gave up, as it should

    do_GET = do_POST = do_PUT = route



def start(cert, key):
    return loopback_tls.start(Handler, cert, key)


def main():
    global folder
    folder = sys.argv[5]
    ports = [start(sys.argv[1], sys.argv[2]), start(sys.argv[3], sys.argv[4])]
    print(" ".join(str(p) for p in ports), flush=True)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
