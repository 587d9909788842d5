// The page side of the browser tour's GLUT: the window is the page's canvas
// (#canvas), frames are put on it with putImageData, DOM events become GLUT
// events, and the main loop turns in the browser's animation-frame and timer
// callbacks. Pop-up menus are HTML lists laid over the canvas.
//
// The page counts the frames shown in Module.gltourFrames, which the tests
// wait on, and notes in Module.gltourFirstFrame when the first was shown
// (milliseconds from the start of the page's loading).
#include "glut/platform.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(void, webglut_open_canvas, (int width, int height, const char* title, int fullScreen), {
  var canvas = Module.canvas || document.getElementById('canvas');
  Module.canvas = canvas;
  canvas.width = width;
  canvas.height = height;
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
  canvas.classList.toggle('game-mode', !!fullScreen);
  var text = UTF8ToString(title);
  if (Module.setWindowTitle) Module.setWindowTitle(text);
  if (!Module.gltourEvents) {
    // Set before any listener is added, so that opening the canvas again only changes its size,
    // style and title; a second set of listeners would report each event twice.
    Module.gltourEvents = true;
    Module.gltourFrames = Module.gltourFrames || 0;
    // exit() in a callback ends the program: the runtime is kept alive for
    // the main loop, so it only throws, and the exit is reported here.
    var call = function(f) {
      if (Module.gltourExited) return;
      try { f(); } catch (e) {
        // Emscripten throws 'unwind' to leave C++ code while the runtime stays alive; it is no
        // error.
        if (e === 'unwind') return;
        if (e && e.name === 'ExitStatus') {
          if (!Module.gltourExited && Module.onExit) Module.onExit(e.status);
          // From here on every wrapped call returns at once and no further turn is scheduled, so
          // no event reaches a program that has ended.
          Module.gltourExited = true;
          return;
        }
        throw e;
      }
    };
    // Shared with the turn and menu code below, which means the canvas must have been opened
    // before a scheduled turn fires.
    Module.gltourCall = call;
    // The bits are those of GLUT_ACTIVE_SHIFT, CTRL and ALT: Ctrl with Shift gives 3.
    var modifiers = function(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    };
    // Measured afresh for each event, because scrolling moves the canvas. During a captured drag
    // the result can be negative or beyond the canvas size.
    var position = function(e) {
      var r = canvas.getBoundingClientRect();
      return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
    };
    // The numbers are GLUT's own GLUT_KEY_ values; the next table holds ASCII codes for keys that
    // the browser names with a word.
    var specials = {F1: 1, F2: 2, F3: 3, F4: 4, F5: 5, F6: 6, F7: 7, F8: 8, F9: 9, F10: 10,
                    F11: 11, F12: 12, ArrowLeft: 100, ArrowUp: 101, ArrowRight: 102,
                    ArrowDown: 103, PageUp: 104, PageDown: 105, Home: 106, End: 107,
                    Insert: 108};
    var named = {Escape: 27, Enter: 13, Backspace: 8, Tab: 9, Delete: 127};
    // Key events carry no pointer position, so the last one seen is sent with them. It also serves
    // to drop moves that stay on the same pixel.
    var last = [0, 0];
    var key = function(e, down) {
      if (Module.gltourMenuOpen) return;
      var special = specials[e.key];
      var code = -1;
      if (special !== undefined) {
        code = special;
      } else if (named[e.key] !== undefined) {
        code = named[e.key];
      } else if (e.key.length === 1) {
        code = e.key.charCodeAt(0);
        // Ctrl turns a letter into its control character, as a terminal does: 'c' is 99, and 99 &
        // 31 is 3. Codes above 255 are dropped since a GLUT keyboard callback takes an unsigned
        // char.
        if (e.ctrlKey && code >= 64 && code < 128) code &= 31;
        if (code > 255) return;
      } else {
        return;
      }
      // Reached only for keys that are passed on, so the browser keeps its own handling of the
      // others, while the arrows do not scroll the page.
      e.preventDefault();
      call(function() {
        Module._webglut_key(code, special !== undefined ? 1 : 0, down ? 1 : 0, last[0], last[1],
                            modifiers(e));
      });
    };
    // Listening on the window lets keys arrive without the canvas having the focus.
    window.addEventListener('keydown', function(e) { key(e, true); });
    window.addEventListener('keyup', function(e) { key(e, false); });
    // One bit for each button pressed on the canvas: the right button, number 2, sets 4. Any bit
    // set makes a move a drag.
    var held = 0;
    canvas.addEventListener('pointerdown', function(e) {
      if (Module.gltourMenuOpen) return;
      canvas.focus();
      // With the pointer captured, a drag that leaves the canvas still delivers its moves and its
      // release here.
      canvas.setPointerCapture(e.pointerId);
      held |= 1 << e.button;
      var p = position(e);
      last = p;
      call(function() { Module._webglut_mouse(e.button, 1, p[0], p[1], modifiers(e)); });
      e.preventDefault();
    });
    canvas.addEventListener('pointerup', function(e) {
      // A release whose press was not reported, such as one made while a menu was open, is not
      // reported either.
      if (!(held & (1 << e.button))) return;
      held &= ~(1 << e.button);
      var p = position(e);
      last = p;
      call(function() { Module._webglut_mouse(e.button, 0, p[0], p[1], modifiers(e)); });
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function(e) {
      if (Module.gltourMenuOpen) return;
      var p = position(e);
      if (p[0] === last[0] && p[1] === last[1]) return;
      last = p;
      call(function() { Module._webglut_motion(p[0], p[1], held ? 1 : 0); });
    });
    // Without a wheel callback freeglut reports each wheel step as a press
    // and a release of button 3 (away) or 4 (towards).
    canvas.addEventListener('wheel', function(e) {
      var p = position(e);
      var button = e.deltaY < 0 ? 3 : 4;
      call(function() {
        Module._webglut_mouse(button, 1, p[0], p[1], modifiers(e));
        Module._webglut_mouse(button, 0, p[0], p[1], modifiers(e));
      });
      // This works only because the listener is registered as not passive; otherwise the page
      // would scroll along.
      e.preventDefault();
    }, {passive: false});
    // Keeps the browser's own menu away, leaving the right button to the program.
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    document.addEventListener('visibilitychange', function() {
      call(function() { Module._webglut_visibility(document.hidden ? 0 : 1); });
    });
  }
});

EM_JS(void, webglut_set_title, (const char* title), {
  if (Module.setWindowTitle) Module.setWindowTitle(UTF8ToString(title));
});

// The pixels are read from WebAssembly memory at the address given, 4 bytes each with no padding
// between rows: 300 x 200 takes 240000 bytes. The view is built anew each time because the heap's
// buffer can be replaced when memory grows.
EM_JS(void, webglut_show, (const unsigned char* rgba, int width, int height), {
  var canvas = Module.canvas;
  if (!canvas) return;
  if (!Module.gltourContext2d) Module.gltourContext2d = canvas.getContext('2d');
  var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  Module.gltourContext2d.putImageData(new ImageData(new Uint8ClampedArray(bytes), width, height),
                                      0, 0);
  Module.gltourFrames = (Module.gltourFrames || 0) + 1;
  if (Module.gltourFrames === 1) Module.gltourFirstFrame = performance.now();
});

// A wait of 0 or less asks for the next animation frame, a longer one for a timer. Only the
// earliest timer is kept: with one due in 50 ms, a request for 200 ms changes nothing, while one
// for 10 ms replaces it.
EM_JS(void, webglut_request_turn, (double milliseconds), {
  if (Module.gltourExited) return;
  var run = function() {
    // Cleared before the turn runs, so that a request made during the turn is scheduled and not
    // taken for one already waiting.
    Module.gltourFramePending = false;
    if (Module.gltourTimer) { clearTimeout(Module.gltourTimer); Module.gltourTimer = null; }
    Module.gltourCall(function() { Module._webglut_turn(); });
  };
  if (milliseconds <= 0) {
    if (!Module.gltourFramePending) {
      Module.gltourFramePending = true;
      requestAnimationFrame(run);
    }
    return;
  }
  var at = performance.now() + milliseconds;
  if (Module.gltourTimer && Module.gltourTimerAt <= at) return;
  if (Module.gltourTimer) clearTimeout(Module.gltourTimer);
  Module.gltourTimerAt = at;
  Module.gltourTimer = setTimeout(function() { Module.gltourTimer = null; run(); }, milliseconds);
});

EM_JS(int, webglut_screen_width, (), { return screen.width; });
EM_JS(int, webglut_screen_height, (), { return screen.height; });

// The menu tree comes as lines "id:entry|entry", entries "v<value>:<label>"
// or "s<submenu>:<label>". The first line is the menu attached to the
// button; a sub-menu opens beside its entry when the pointer is on it.
EM_JS(void, webglut_open_menu, (const char* description, int x, int y), {
  var lines = UTF8ToString(description).split('\n').filter(function(l) { return l.length; });
  var menus = {};
  lines.forEach(function(line) {
    // The line "1:v5:Red|s2:Size" becomes menu 1 with value 5 labelled Red and sub-menu 2 labelled
    // Size. Cutting at the first colon lets a label contain colons, but not a bar or a line break.
    var colon = line.indexOf(':');
    var id = parseInt(line.substring(0, colon), 10);
    var rest = line.substring(colon + 1);
    // Splitting an empty string would give one empty entry, hence the separate case for a menu
    // without entries.
    menus[id] = rest.length ? rest.split('|').map(function(e) {
      var c = e.indexOf(':');
      return {kind: e[0], number: parseInt(e.substring(1, c), 10), label: e.substring(c + 1)};
    }) : [];
  });
  var canvas = Module.canvas;
  var layer = document.createElement('div');
  layer.className = 'glut-menu-layer';
  document.body.appendChild(layer);
  Module.gltourMenuOpen = true;
  Module._webglut_menu_opened(1);
  var close = function() {
    // Removing the layer takes all open menus with it. Telling the program is left to the callers,
    // since a choice and a dismissal are reported differently.
    if (layer.parentNode) layer.parentNode.removeChild(layer);
    Module.gltourMenuOpen = false;
    window.removeEventListener('keydown', escape, true);
  };
  var escape = function(e) {
    if (e.key === 'Escape') {
      e.preventDefault();
      // close() has just cleared the flag that makes the canvas's key handler ignore input, so
      // without this the same Escape would go on to the program as key 27.
      e.stopPropagation();
      close();
      Module.gltourCall(function() { Module._webglut_menu_opened(0); });
    }
  };
  window.addEventListener('keydown', escape, true);
  layer.addEventListener('pointerdown', function(e) {
    // Presses on an entry bubble up to the layer as well; only one beside the menus dismisses
    // them.
    if (e.target === layer) {
      close();
      Module.gltourCall(function() { Module._webglut_menu_opened(0); });
    }
  });
  var open = function(id, left, top, depth) {
    // Menus deeper than this one close when another entry of it is chosen.
    Array.prototype.slice.call(layer.querySelectorAll('.glut-menu')).forEach(function(m) {
      // Opening a sub-menu at depth 1 removes the menus at depth 1 and below it, and leaves the
      // one at depth 0 that holds the entry.
      if (parseInt(m.dataset.depth, 10) >= depth) layer.removeChild(m);
    });
    var menu = document.createElement('div');
    menu.className = 'glut-menu';
    menu.dataset.menu = id;
    menu.dataset.depth = depth;
    menu.style.left = left + 'px';
    menu.style.top = top + 'px';
    (menus[id] || []).forEach(function(entry) {
      var item = document.createElement('div');
      item.className = 'glut-menu-item' + (entry.kind === 's' ? ' glut-submenu' : "");
      item.textContent = entry.label;
      item.addEventListener('pointerenter', function() {
        if (entry.kind === 's') {
          var r = item.getBoundingClientRect();
          // The rectangle is relative to the viewport, so the scroll offsets are added to get page
          // coordinates.
          open(entry.number, r.right + window.scrollX, r.top + window.scrollY, depth + 1);
        } else {
          Array.prototype.slice.call(layer.querySelectorAll('.glut-menu')).forEach(function(m) {
            // A plain entry opens nothing, so its own menu stays and only deeper ones go.
            if (parseInt(m.dataset.depth, 10) > depth) layer.removeChild(m);
          });
        }
      });
      if (entry.kind === 'v') {
        item.dataset.value = entry.number;
        item.addEventListener('pointerup', function(e) {
          e.preventDefault();
          // The layer goes first, so the program's callback runs with the menu closed and input
          // enabled. The id sent is that of the menu holding the entry, which may be a sub-menu.
          close();
          Module.gltourCall(function() { Module._webglut_menu(id, entry.number); });
        });
      }
      menu.appendChild(item);
    });
    layer.appendChild(menu);
  };
  var r = canvas.getBoundingClientRect();
  var first = parseInt(lines[0], 10);
  open(first, r.left + window.scrollX + x, r.top + window.scrollY + y, 0);
});
// clang-format on

namespace webglut::platform {

// May be called again to change the size or the full-screen style of the same canvas.
void openCanvas(int width, int height, const char* title, bool fullScreen) {
  webglut_open_canvas(width, height, title, fullScreen ? 1 : 0);
}

void setTitle(const char* title) {
  webglut_set_title(title);
}

void show(const std::uint8_t* rgba, int width, int height) {
  webglut_show(rgba, width, height);
}

// The turn is only scheduled, never run inside this call.
void requestTurn(double milliseconds) {
  webglut_request_turn(milliseconds);
}

int screenWidth() {
  return webglut_screen_width();
}

int screenHeight() {
  return webglut_screen_height();
}

double now() {
  return emscripten_get_now();
}

void openMenu(const std::string& entries, int x, int y) {
  webglut_open_menu(entries.c_str(), x, y);
}

// Does not return: the call unwinds the C++ stack and hands control to the browser. From then on
// the program runs only when a callback enters through the exported functions below.
void runLoop() {
  emscripten_exit_with_live_runtime();
  std::abort(); // not reached
}

} // namespace webglut::platform

extern "C" {

// The functions from here on are called by name from the JavaScript above. EMSCRIPTEN_KEEPALIVE
// stops the linker from dropping them as unreferenced, and C linkage keeps their names plain.
EMSCRIPTEN_KEEPALIVE void webglut_turn() {
  webglut::turn();
}

EMSCRIPTEN_KEEPALIVE void webglut_key(int key, int special, int down, int x, int y, int modifiers) {
  webglut::keyEvent(key, special != 0, down != 0, x, y, modifiers);
}

EMSCRIPTEN_KEEPALIVE void webglut_mouse(int button, int down, int x, int y, int modifiers) {
  webglut::mouseEvent(button, down != 0, x, y, modifiers);
}

EMSCRIPTEN_KEEPALIVE void webglut_motion(int x, int y, int held) {
  webglut::motionEvent(x, y, held != 0);
}

EMSCRIPTEN_KEEPALIVE void webglut_visibility(int visible) {
  webglut::visibilityEvent(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void webglut_menu(int menu, int value) {
  webglut::menuChosen(menu, value);
}

// Gets 1 when a menu is laid over the canvas and 0 when it is dismissed without a choice; a choice
// arrives through webglut_menu alone.
EMSCRIPTEN_KEEPALIVE void webglut_menu_opened(int open) {
  webglut::menuOpened(open != 0);
}

// 1 while a redisplay or a resize waits for the next turn: the tests wait for
// 0, the picture of every input handled.
EMSCRIPTEN_KEEPALIVE int webglut_pending() {
  return webglut::workPending() ? 1 : 0;
}

} // extern "C"
