"""The browser tour's tests: each example in headless Chromium, driven with
the inputs its gallery picture was made after (tools/gallery/gallery.cpp),
compared with docs/gallery/NN.png; and the pages around the examples.

    python3 web_test.py --web build/web --scratch DIR TEST

TEST is `example-N` (1 to 40), `catalogue`, `escape`, `arguments`, `reshape` or
`menu`.
A static example passes when its canvas is within a mean difference of 2 of
255 a channel of the native picture; an animated one, whose picture depends
on the moment it is taken, when a predicate on its picture holds. Every wait
is for a state (a frame counted after the input, a console line), never for
a fixed time.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GALLERY = os.path.join(REPOSITORY, "docs", "gallery")
STATIC_LIMIT = 2.0


# --- The gallery's inputs ---

def click(button, x, y, times=1, printed=None, redraws=True):
    return ("click", button, x, y, times, printed, redraws)


def drag(button, x0, y0, x1, y1, moves=8):
    return ("drag", button, x0, y0, x1, y1, moves)


def key(character, times=1, printed=None):
    return ("key", character, times, printed)


def special(name):
    return ("special", name)


STEPS = {
    5: [special("F1")],
    6: [key("s", 2), key("e", 8)],
    7: [click(1, 60, 80, 1, "World coords at z=1.0"), click(1, 250, 250, 1, "World coords at z=1.0"),
        click(1, 430, 400, 1, "World coords at z=1.0")],
    10: [click(1, 250, 250, 2)],
    11: [click(1, 250, 250, 4, "RED shift..."), click(3, 250, 250, 2, "BLUE shift...")],
    14: [key("r", 1, "r - increase rotAngle")],
    18: [key("x"), key("y")],
    22: [key("z", 1, "zoomFactor is now"), drag(1, 40, 190, 150, 20, 3)],
    24: [key("s")],
    34: [click(1, 320, 60, 1, "pos x:"), click(1, 120, 400, 1, "pos x:"),
         click(1, 520, 400, 1, "pos x:")],
    35: [drag(1, 250, 300, 290, 300), drag(2, 300, 250, 300, 220)],
    36: [drag(1, 200, 300, 260, 220), click(1, 260, 220, redraws=False)],
    39: [drag(1, 150, 200, 250, 200)],
}


def give(page, step, settle):
    """Gives one input and waits for its answer: the console line it prints,
    a frame drawn after it and, with `settle`, no redraw left to come."""
    def answered(before):
        page.wait_for_frames(before)
        if settle:
            page.wait_for("Module._webglut_pending() === 0", what="the redraws to be done")

    kind = step[0]
    if kind == "special":
        before = page.frames()
        page.special(step[1])
        answered(before)
        return
    if kind == "drag":
        _, button, x0, y0, x1, y1, moves = step
        before = page.frames()
        page.drag(button, x0, y0, x1, y1, moves)
        answered(before)
        return
    if kind == "key":
        _, character, times, printed = step
        for _ in range(times):
            count = page.console().count(printed) if printed else 0
            before = page.frames()
            page.key(character)
            if printed:
                page.wait_for_console(printed, count + 1)
            answered(before)
        return
    _, button, x, y, times, printed, redraws = step
    for _ in range(times):
        count = page.console().count(printed) if printed else 0
        before = page.frames()
        page.click(button, x, y)
        if printed:
            page.wait_for_console(printed, count + 1)
        if redraws:
            answered(before)


# --- Predicates on the pictures of the animated examples ---

class Picture:
    def __init__(self, width, height, rgba):
        self.width, self.height, self.rgba = width, height, rgba

    def at(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.rgba[i:i + 3])

    def count(self, test, region=None):
        x0, y0, x1, y1 = region or (0, 0, self.width, self.height)
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(self.at(x, y)))


def near(c, target, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(c, target))


def reddish(c):
    return c[0] > 100 and c[0] > 2 * c[1] + 30 and c[0] > 2 * c[2] + 30


def greenish(c):
    return c[1] > 100 and c[1] > 2 * c[0] + 30 and c[1] > 2 * c[2] + 30


def bluish(c):
    return c[2] > 100 and c[2] > 2 * c[0] + 30 and c[2] > 2 * c[1] + 30


def planets(p):
    # The yellow sun in the middle, the purple planet's wires somewhere.
    return (near(p.at(250, 250), (255, 255, 0)) and
            p.count(lambda c: near(c, (191, 0, 191), 30)) > 20)


def red_triangle(p):
    return p.count(reddish) > 2000 and p.count(lambda c: near(c, (255, 255, 255))) == 0


def lit_sphere(p):
    # Green background, a shaded sphere with a bright highlight.
    return (near(p.at(5, 5), (0, 255, 0)) and not near(p.at(250, 250), (0, 255, 0)) and
            p.count(lambda c: min(c) > 200) > 20)


def striped_teapot(p):
    return p.count(reddish) > 300 and p.count(greenish) > 3000


def quadrics(p):
    half = p.width // 2
    return (p.count(lambda c: max(c) > 60, (0, half, half, p.height)) > 2000 and
            p.count(lambda c: max(c) > 60, (0, 0, half, half)) > 2000 and
            p.count(lambda c: near(c, (0, 255, 255), 40), (half, half, p.width, p.height)) > 100 and
            p.count(lambda c: near(c, (255, 255, 0), 40), (half, 0, p.width, half)) > 100)


def text_cube(p):
    # Green faces with text on them: blue, or the red-to-blue "3D".
    return (p.count(lambda c: near(c, (77, 179, 77), 30)) > 5000 and
            p.count(lambda c: bluish(c) or reddish(c)) > 300)


def rotating_text(p):
    return (near(p.at(2, 2), (128, 128, 128), 2) and p.count(bluish) > 200 and
            p.count(reddish) > 200)


def torus_grid(p):
    # The blue-grey background, the green surface and its yellow grid.
    return (near(p.at(2, 2), (64, 64, 128), 2) and
            p.count(lambda c: c[1] > c[0] + 50 and c[1] > c[2] + 40) > 3000 and
            p.count(lambda c: c[0] > 150 and c[1] > 150 and c[2] < 150) > 50)


# The examples whose picture depends on the moment it is taken: 4, 5, 9, 27,
# 31, 39 and 40 move by themselves, and 36 spins between the drag that sets
# it going and the click that stops it.
ANIMATED = {4: planets, 5: red_triangle, 9: lit_sphere, 27: striped_teapot, 31: quadrics,
            36: torus_grid, 39: text_cube, 40: rotating_text}

# What an example that opens no window prints instead.
MESSAGES = {
    15: "gltour: this display offers no colour-index window, which example 15 needs",
}


# --- The tests ---

def open_example(page, server, arguments):
    # By way of a blank page: from run.html, a new address that differs only
    # after the '#' would not load the page again.
    page.open("about:blank")
    page.wait_for("location.href === 'about:blank' && document.readyState === 'complete'")
    page.open(server.url("run.html#" + "+".join(arguments)))
    page.wait_for("window.Module && (Module.gltourFrames > 0 || Module.gltourExited)",
                  what="the first frame")


def test_example(page, server, scratch, n):
    open_example(page, server, [str(n)])
    if n in MESSAGES:
        page.wait_for_console("[exit status 1]")
        text = page.console()
        assert MESSAGES[n] in text, text
        return
    assert not page.evaluate("Module.gltourExited"), page.console()
    for step in STEPS.get(n, []):
        give(page, step, settle=n not in ANIMATED)
    width, height, pixels = page.canvas_pixels()
    shot = os.path.join(scratch, "%02d.png" % n)
    browser.write_png(shot, width, height, pixels)
    gw, gh, gallery = browser.read_png(os.path.join(GALLERY, "%02d.png" % n))
    assert (width, height) == (gw, gh), "canvas %dx%d, native %dx%d" % (width, height, gw, gh)
    if n in ANIMATED:
        assert ANIMATED[n](Picture(width, height, pixels)), "the picture (%s) fails %s" % (
            shot, ANIMATED[n].__name__)
        return
    difference = browser.mean_difference(pixels, gallery)
    assert difference <= STATIC_LIMIT, "mean difference %.3f from the native picture (%s)" % (
        difference, shot)


def test_catalogue(page, server, scratch):
    page.open(server.url("index.html"))
    page.wait_for("document.readyState === 'complete'")
    links = page.evaluate("Array.prototype.map.call(document.querySelectorAll('.catalogue a'),"
                          " function (a) { return a.getAttribute('href'); })")
    assert links == ["run.html#%d" % n for n in range(1, 41)], links
    text = page.evaluate("document.querySelector('.catalogue').textContent")
    assert "2. simple projected cube" in text and "main_Koch" in text, text
    # Every picture the catalogue shows has loaded.
    page.wait_for("Array.prototype.every.call(document.images, function (i) {"
                  " return i.complete && i.naturalWidth > 0; })", what="the pictures")
    assert page.evaluate("document.images.length") == 39


def test_escape(page, server, scratch):
    # The key help beside the window, then ESC back to the catalogue.
    open_example(page, server, ["6"])
    page.wait_for_console(" s/S   - rotate at shoulder (0)")
    page.special("Escape")
    page.wait_for("location.pathname.endsWith('/index.html')", what="the catalogue")
    open_example(page, server, ["12"])
    page.key("q")
    page.wait_for("location.pathname.endsWith('/index.html')", what="the catalogue")


def test_arguments(page, server, scratch):
    # The font and the single-buffered window of the hash's arguments.
    open_example(page, server, ["38", "-sb", "Courier.txf"])
    page.wait_for_console("Loading font file [Courier.txf]")
    text = page.console()
    assert "Got text width" in text, text
    assert page.evaluate("document.getElementById('caption').textContent") == "Courier.txf"
    width, height = page.evaluate("[Module.canvas.width, Module.canvas.height]")
    w, h = [int(v) for v in text.split("Got text width ")[1].split("\n")[0].split(", height ")]
    assert (width, height) == (w + 40, h + 40), (width, height, w, h)
    # A font that is not there ends the example with its message.
    open_example(page, server, ["40", "missing.txf"])
    page.wait_for_console("[exit status 1]")
    assert "Problem loading missing.txf" in page.console()


def test_reshape(page, server, scratch):
    # Example 1: T reshapes the window to the spinning square's 250 x 250, a
    # left click sets it spinning, a new colour every frame, and the right
    # button stops it.
    open_example(page, server, ["1"])
    page.key("T")
    page.wait_for_console(" T - toggle line display (Off)")
    page.wait_for("Module.canvas.width === 250 && Module.canvas.height === 250",
                  what="the 250 x 250 window")
    page.click(1, 125, 125)
    # Every frame takes the next of the seven colours: read with the frame's
    # number in one go, the colours of any two frames tell how many came
    # between them.
    table = [(255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
             (0, 255, 255), (255, 255, 255)]
    sample = ("(function () { var d = Module.canvas.getContext('2d')"
              ".getImageData(125, 125, 1, 1).data;"
              " return [Module.gltourFrames, d[0], d[1], d[2]]; })()")
    first = page.evaluate(sample)
    for _ in range(3):
        page.wait_for_frames(first[0])
        later = page.evaluate(sample)
        start = table.index(tuple(first[1:]))
        expected = table[(start + later[0] - first[0]) % 7]
        assert tuple(later[1:]) == expected, (first, later)
    assert later[0] > first[0]
    # Example 39's game mode: a canvas of the screen's size and no menu.
    open_example(page, server, ["39", "-fullscreen"])
    assert page.evaluate("[Module.canvas.width, Module.canvas.height]") == [1280, 1024]
    assert "Game mode" not in page.console(), page.console()


def test_menu(page, server, scratch):
    # Example 40's menu, opened by the right button: Alpha > Alpha blending.
    open_example(page, server, ["40"])
    page.click(3, 150, 150)
    page.wait_for("document.querySelector('.glut-menu') !== null", what="the menu")

    def entry(label):
        # The centre of the menu entry `label`, once it shows.
        return page.wait_for("""(function () {
          var items = document.querySelectorAll('.glut-menu-item');
          for (var i = 0; i < items.length; ++i)
            if (items[i].textContent === %s) {
              var r = items[i].getBoundingClientRect();
              return [r.left + r.width / 2, r.top + r.height / 2];
            }
          return null;
        })()""" % json.dumps(label), what="the entry " + label)

    x, y = entry("Alpha")
    page.page("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    x, y = entry("Alpha blending")
    page.page("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    page.page("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", buttons=1,
              clickCount=1)
    page.page("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left",
              buttons=0, clickCount=1)
    page.wait_for("document.querySelector('.glut-menu') === null", what="the menu to close")
    # The choice is example 40's key b: its message for the same setting
    # comes with the key, and the menu leaves the example running.
    page.key("b")
    page.wait_for_console("b - Alpha blending(GL_BLEND)")
    assert not page.evaluate("Module.gltourExited")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("test")
    options = parser.parse_args()
    os.makedirs(options.scratch, exist_ok=True)
    server = browser.StaticServer(options.web)
    page = browser.Browser(options.scratch)
    try:
        if options.test.startswith("example-"):
            test_example(page, server, options.scratch, int(options.test.split("-")[1]))
        else:
            {"catalogue": test_catalogue, "escape": test_escape, "arguments": test_arguments,
             "reshape": test_reshape, "menu": test_menu}[options.test](page, server,
                                                                       options.scratch)
    except (AssertionError, browser.BrowserError) as failure:
        print("FAILED %s: %s" % (options.test, failure))
        try:
            print("The page's console:\n" + page.console())
        except (OSError, browser.BrowserError):
            print("(the browser is gone)")
        return 1
    finally:
        page.close()
        server.close()
    print("passed " + options.test)
    return 0


if __name__ == "__main__":
    sys.exit(main())
