"""Headless Chromium driven through its DevTools protocol, for the browser
tour's tests: a static server for build/web/ on 127.0.0.1, a browser with a
page on it, input as the DevTools protocol dispatches it (the page sees real
key, mouse and pointer events), and the canvas read back as RGBA pixels.

Nothing here sleeps for a fixed time: every wait polls a condition on the
page (a frame count, a console line, the page's address) until it holds or a
time-out passes.
"""

import base64
import functools
import http.server
import json
import os
import select
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib

DEFAULT_TIMEOUT = 30.0


class BrowserError(Exception):
    pass


def chromium_binary():
    for name in ("chromium-headless-shell", "chromium"):
        path = shutil.which(name)
        if path:
            return path
    raise BrowserError("no Chromium: run scripts/deps.sh web")


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A page left for another drops the transfers it no longer needs.
        pass


class StaticServer:
    """build/web/ on 127.0.0.1 at a port of the system's choosing."""

    def __init__(self, directory):
        handler = functools.partial(_QuietHandler, directory=directory)
        self.httpd = _Server(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, page):
        return "http://127.0.0.1:%d/%s" % (self.port, page)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, *args):
        pass


class Browser:
    """One headless Chromium with one page, spoken to over
    --remote-debugging-pipe (file descriptors 3 and 4 of the browser)."""

    def __init__(self, scratch, width=1280, height=1024):
        self.profile = tempfile.mkdtemp(prefix="chromium-", dir=scratch)
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def hand_over():
            # Out of the way first, so that neither lands on the other.
            read_end = os.dup(to_browser_read)
            write_end = os.dup(from_browser_write)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--remote-debugging-pipe",
                 "--user-data-dir=" + self.profile,
                 "--window-size=%d,%d" % (width, height)]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen(
            [chromium_binary()] + flags + ["about:blank"], pass_fds=(3, 4),
            preexec_fn=hand_over, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._buffer = b""
        self._next_id = 0
        self._events = []
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.send("Target.attachToTarget", targetId=target,
                                 flatten=True)["sessionId"]
        self.page("Page.enable")
        self.page("Runtime.enable")
        # The screen the page sees, as the native tests' Xvfb screen.
        self.page("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False, screenWidth=width, screenHeight=height)

    def close(self):
        try:
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    # --- The protocol ---

    def _read_message(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError("no answer from Chromium")
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if ready:
                chunk = os.read(self._from_browser, 1 << 20)
                if not chunk:
                    raise BrowserError("Chromium closed the pipe")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, session=None, timeout=DEFAULT_TIMEOUT, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message(timeout)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise BrowserError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self._events.append(answer)

    def page(self, method, **params):
        return self.send(method, session=self.session, **params)

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=DEFAULT_TIMEOUT, what=None):
        """Polls a JavaScript expression until it is true; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError("timed out waiting for " + (what or expression))
            time.sleep(0.02)

    # --- The tour's page ---

    def open(self, url):
        self.page("Page.navigate", url=url)

    def frames(self):
        return self.evaluate("(window.Module && Module.gltourFrames) || 0")

    def wait_for_frames(self, after, timeout=DEFAULT_TIMEOUT):
        return self.wait_for("((window.Module && Module.gltourFrames) || 0) > %d" % after,
                             timeout, "a frame after frame %d" % after)

    def console(self):
        return self.evaluate(
            "(document.getElementById('output') || {textContent: ''}).textContent") or ""

    def wait_for_console(self, text, count=1, timeout=DEFAULT_TIMEOUT):
        expression = ("((document.getElementById('output') || {textContent: ''}).textContent"
                      ".split(%s).length - 1) >= %d" % (json.dumps(text), count))
        self.wait_for(expression, timeout, "%r in the console" % text)

    def canvas_origin(self):
        return self.evaluate("(function(){var r=document.getElementById('canvas')"
                             ".getBoundingClientRect();return [r.left, r.top];})()")

    def canvas_pixels(self):
        """(width, height, bytes): the canvas as RGBA rows from the top."""
        value = self.evaluate("""(function () {
          var c = document.getElementById('canvas');
          var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          var s = '';
          for (var i = 0; i < d.length; i += 32768)
            s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
          return [c.width, c.height, btoa(s)];
        })()""")
        return value[0], value[1], base64.b64decode(value[2])

    # --- Input ---

    def key(self, character):
        code = ord(character)
        self.page("Input.dispatchKeyEvent", type="keyDown", key=character, text=character,
                  windowsVirtualKeyCode=ord(character.upper()) if character.isalpha() else code)
        self.page("Input.dispatchKeyEvent", type="keyUp", key=character,
                  windowsVirtualKeyCode=ord(character.upper()) if character.isalpha() else code)

    SPECIAL = {"Escape": 27, "F1": 112, "F2": 113, "F3": 114, "ArrowLeft": 37, "ArrowUp": 38,
               "ArrowRight": 39, "ArrowDown": 40}

    def special(self, name):
        self.page("Input.dispatchKeyEvent", type="rawKeyDown", key=name, code=name,
                  windowsVirtualKeyCode=self.SPECIAL[name])
        self.page("Input.dispatchKeyEvent", type="keyUp", key=name, code=name,
                  windowsVirtualKeyCode=self.SPECIAL[name])

    BUTTONS = {1: ("left", 1), 2: ("middle", 4), 3: ("right", 2)}

    def _mouse(self, kind, x, y, button=None, buttons=0, modifiers=0):
        ox, oy = self.canvas_origin()
        params = {"type": kind, "x": ox + x + 0.5, "y": oy + y + 0.5, "buttons": buttons,
                  "modifiers": modifiers}
        if button:
            params["button"] = button
            params["clickCount"] = 1
        self.page("Input.dispatchMouseEvent", **params)

    def press(self, button, x, y):
        name, mask = self.BUTTONS[button]
        self._mouse("mouseMoved", x, y)
        self._mouse("mousePressed", x, y, name, mask)

    def release(self, button, x, y):
        name, _ = self.BUTTONS[button]
        self._mouse("mouseReleased", x, y, name, 0)

    def move(self, x, y, button=None):
        if button:
            name, mask = self.BUTTONS[button]
            self._mouse("mouseMoved", x, y, name, mask)
        else:
            self._mouse("mouseMoved", x, y)

    def click(self, button, x, y):
        self.press(button, x, y)
        self.release(button, x, y)

    def drag(self, button, x0, y0, x1, y1, moves=8):
        self.press(button, x0, y0)
        # The steps of the native harness, its integer division included
        # (which rounds towards zero).
        def step(a, b, i):
            return a + int((b - a) * i / moves)

        for i in range(1, moves + 1):
            self.move(step(x0, x1, i), step(y0, y1, i), button)
        self.release(button, x1, y1)


# --- Pictures ---

def read_png(path):
    """(width, height, bytes) of an 8-bit RGB or RGBA PNG, as RGBA rows."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is no PNG")
    pos, chunks, width, height, colour = 8, [], 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB(A) PNGs are read")
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    channels = 3 if colour == 2 else 4
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(row))
        previous = row
    pixels = bytearray()
    for row in rows:
        if channels == 4:
            pixels += row
        else:
            for x in range(width):
                pixels += row[x * 3:x * 3 + 3] + b"\xff"
    return width, height, bytes(pixels)


def write_png(path, width, height, rgba):
    rows = b"".join(b"\0" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6,
                                                                  0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def mean_difference(a, b):
    """Mean absolute difference of the red, green and blue channels."""
    total = 0
    for i in range(0, len(a), 4):
        total += abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2])
    return total / (3 * (len(a) // 4))
