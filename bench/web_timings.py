"""The browser tour's timings: the time to the first frame of every example,
and the frame rate of the examples that move by themselves, in headless
Chromium beside the native gltour (under a private Xvfb, with Mesa's
llvmpipe), each the median of repeats taken in one run.

    python3 bench/web_timings.py [--repeats 3] [--seconds 3]

Needs build/web/ (scripts/web.sh) and the native build/gltour
(scripts/build.sh). The first frame is timed from the start of the page's
loading (the module, its fonts and the example's first drawing) over the
loopback; the frame rates count the frames shown in `--seconds`, natively
as freeglut counts buffer swaps (GLUT_FPS).
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import browser  # noqa: E402

# The examples that draw continuously without any input.
ANIMATED = [4, 5, 9, 27, 31, 33, 39, 40]
NO_WINDOW = {15}


def first_frames(page, server, repeats):
    times = {}
    for n in range(1, 41):
        if n in NO_WINDOW:
            continue
        samples = []
        for _ in range(repeats):
            page.open(server.url("index.html"))
            page.wait_for("document.readyState === 'complete'")
            page.open(server.url("run.html#%d" % n))
            samples.append(page.wait_for("window.Module && Module.gltourFirstFrame"))
        times[n] = statistics.median(samples)
    return times


def browser_rate(page, server, n, seconds):
    page.open(server.url("index.html"))
    page.wait_for("document.readyState === 'complete'")
    page.open(server.url("run.html#%d" % n))
    page.wait_for("window.Module && Module.gltourFrames > 0")
    start = page.evaluate("[Module.gltourFrames, performance.now()]")
    page.wait_for("performance.now() > %f" % (start[1] + seconds * 1000), timeout=seconds + 30)
    end = page.evaluate("[Module.gltourFrames, performance.now()]")
    return (end[0] - start[0]) * 1000.0 / (end[1] - start[1])


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                               "-screen", "0", "1280x1024x24"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def native_rate(display, n, seconds):
    # freeglut prints "freeglut (...): N frames in T seconds = R FPS" every
    # GLUT_FPS milliseconds; the first report comes after a whole interval.
    env = dict(os.environ, DISPLAY=display, GLUT_FPS=str(int(seconds * 1000)))
    process = subprocess.Popen([os.path.join(ROOT, "build", "gltour"), str(n)],
                               cwd=os.path.join(ROOT, "build", "fonts"), env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        deadline = time.monotonic() + seconds * 3 + 30
        for line in process.stderr:
            found = re.search(r"= *([0-9.]+) FPS", line)
            if found:
                return float(found.group(1))
            if time.monotonic() > deadline:
                break
        return float("nan")
    finally:
        process.kill()
        process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=3.0)
    options = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="web-timings-")
    server = browser.StaticServer(os.path.join(ROOT, "build", "web"))
    page = browser.Browser(scratch)
    try:
        times = first_frames(page, server, options.repeats)
        print("first frame, ms from the start of loading (median of %d):" % options.repeats)
        print("  " + "  ".join("%d: %.0f" % (n, t) for n, t in sorted(times.items())))
        print("  all: median %.0f, slowest %.0f (example %d)" % (
            statistics.median(times.values()), max(times.values()),
            max(times, key=times.get)))
        web = {n: statistics.median(browser_rate(page, server, n, options.seconds)
                                    for _ in range(options.repeats)) for n in ANIMATED}
    finally:
        page.close()
        server.close()
    xvfb, display = start_xvfb()
    try:
        native = {n: statistics.median(native_rate(display, n, options.seconds)
                                       for _ in range(options.repeats)) for n in ANIMATED}
    finally:
        xvfb.terminate()
        xvfb.wait()
    print("frames a second, browser / native (median of %d runs of %.0f s):" % (
        options.repeats, options.seconds))
    for n in ANIMATED:
        print("  %2d: %6.1f / %6.1f" % (n, web[n], native[n]))


if __name__ == "__main__":
    main()
