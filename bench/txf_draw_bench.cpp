// Drawing one page of text, 200 strings of 100 characters, with each way this
// library has and with the two peer libraries, PLIB's fntTexFont and FTGL's
// FTTextureFont, in one process and one GL context. By default the glyphs are
// tiny (about 6 pixels high), so what counts is the path from the call to the
// rasteriser, not filling pixels. Every page ends with glFinish, so the renderer's work is
// part of the time. Reports glyphs per second, and after the run each of this
// library's calls as a ratio to the faster peer, and a layout's drawing as a
// ratio to drawTxfUtf8Text's. Laying the page out is timed on its own, as the
// time a glyph takes, with and without wrapping. The core-profile renderer
// draws the same page in a window of its own. Options of its own set the view
// (see takeViewOptions): glyphs at one texel a pixel, for one.
#include <epoxy/gl.h> // before any other GL header: the core-profile renderer's context

#include "bench_support.h"
#include "txf/txf.h"
#include "txf/txf_core.h"
#include "txf/txf_layout.h"
#include "xharness/harness.h"

#include <FTGL/ftgl.h>
#include <GL/freeglut.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <plib/fnt.h>
#include <string>
#include <vector>

namespace {

constexpr int lines = 200;
constexpr int lineLength = 100;
constexpr int glyphsPerPage = lines * lineLength;
// The view, set by the options --window, --scale and --line-spacing (see main).
int windowSize = 512;     // pixels, both sides
float scale = 0.5f;       // texels (and FTGL's pixels) to window pixels
float lineSpacing = 2.5f; // window pixels

// The page: words of printable ASCII, the same every run.
const std::vector<std::string>& page() {
  static const std::vector<std::string> strings = [] {
    std::vector<std::string> made;
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int line = 0; line < lines; ++line) {
      std::string text;
      while (text.size() < lineLength) {
        if (next() % 6 == 0 && !text.empty() && text.back() != ' ')
          text += ' ';
        else
          text += static_cast<char>('!' + next() % 94);
      }
      made.push_back(text);
    }
    return made;
  }();
  return strings;
}

struct Fonts {
  TxfFont* txf = nullptr;
  fntTexFont plib;
  float plibPointSize = 1;
  std::unique_ptr<FTTextureFont> ftgl;
  std::string failure;
};

// A window on the bench's X server (its own Xvfb when there is no display),
// the view in window pixels, and the three fonts loaded into its context.
// They last as long as the process, as the context does.
Fonts& fonts() {
  static Fonts* loaded = [] {
    auto* f = new Fonts;
    bench::makeWindow("txf_draw_bench", windowSize);

    f->txf = readTxfFile(GLTOUR_BENCH_PAGE_FONT);
    if (!f->txf) {
      f->failure = std::string("page font: ") + txfLoadFailure;
      return f;
    }
    setUpTxfTexture(f->txf, 0, false);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    if (f->plib.load(GLTOUR_BENCH_PAGE_FONT, GL_LINEAR, GL_LINEAR) != FNT_TRUE) {
      f->failure = "PLIB cannot load the page font";
      return f;
    }
    f->plib.setFixedPitch(FNT_FALSE);
    f->plib.setGap(0);
    // PLIB measures in units of its own: a point size that makes its first
    // line as wide as ours.
    float left = 0, right = 0, bottom = 0, top = 0;
    f->plib.getBBox(page()[0].c_str(), 1, 0, &left, &right, &bottom, &top);
    int width = 0, ascent = 0, descent = 0;
    measureTxfText(f->txf, page()[0].data(), lineLength, &width, &ascent, &descent);
    f->plibPointSize = width / (right - left);

    f->ftgl = std::make_unique<FTTextureFont>(GLTOUR_BENCH_PAGE_TTF);
    if (f->ftgl->Error() || !f->ftgl->FaceSize(GLTOUR_BENCH_PAGE_SIZE)) {
      f->failure = "FTGL cannot load " GLTOUR_BENCH_PAGE_TTF;
      return f;
    }
    return f;
  }();
  return *loaded;
}

// Runs `drawPage` once a timed iteration, then glFinish, after one page
// untimed (FTGL makes its glyph textures on first use); counts glyphs.
template <typename DrawPage>
void timePages(benchmark::State& state, DrawPage drawPage) {
  drawPage();
  glFinish();
  for (auto _ : state) {
    drawPage();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * glyphsPerPage);
}

// Times `drawPage(fonts)` in the fixed-function window.
template <typename DrawPage>
void run(benchmark::State& state, DrawPage drawPage) {
  Fonts& f = fonts();
  if (!f.failure.empty()) {
    state.SkipWithError(f.failure.c_str());
    return;
  }
  timePages(state, [&] { drawPage(f); });
}

// Ours: each line from its own origin, scaled to the page's size;
// drawLine(f, line) draws line `line` at the origin.
template <typename DrawLine>
void drawTxfPage(Fonts& f, DrawLine drawLine) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, f.txf->textureName);
  for (int line = 0; line < lines; ++line) {
    glPushMatrix();
    glTranslatef(4, 4 + line * lineSpacing, 0);
    glScalef(scale, scale, 1);
    drawLine(f, line);
    glPopMatrix();
  }
}

// drawLine for a call that takes the line's text.
template <void (*draw)(const TxfFont*, const char*, int)>
void drawText(Fonts& f, int line) {
  draw(f.txf, page()[static_cast<std::size_t>(line)].data(), lineLength);
}

void txfText(benchmark::State& state) {
  run(state, [](Fonts& f) { drawTxfPage(f, drawText<drawTxfText>); });
}
void txfTextBatch(benchmark::State& state) {
  run(state, [](Fonts& f) { drawTxfPage(f, drawText<drawTxfTextBatch>); });
}
void txfUtf8Text(benchmark::State& state) {
  run(state, [](Fonts& f) { drawTxfPage(f, drawText<drawTxfUtf8Text>); });
}

// The page's lines laid out once, before timing, and drawn as drawTxfUtf8Text
// draws them: the same glyphs at the same places, line by line.
void txfLayoutLines(benchmark::State& state) {
  static std::vector<TxfLayout> laidOut;
  if (laidOut.empty() && fonts().txf) {
    for (const std::string& text : page())
      laidOut.push_back(layOutTxfText(fonts().txf, text.data(), lineLength));
  }
  run(state, [](Fonts& f) {
    drawTxfPage(f,
                [](Fonts&, int line) { drawTxfLayout(laidOut[static_cast<std::size_t>(line)]); });
  });
}

// The page as one text of 200 lines, as a program would lay it out: the line
// spacing puts the lines as far apart as above, and the layout goes down from
// the top line, which lies where the page's last line lies above.
const TxfLayout& pageLayout() {
  static const TxfLayout laidOut = [] {
    std::string text;
    for (const std::string& line : page())
      text += line + '\n';
    TxfLayoutOptions options;
    options.lineSpacing =
        lineSpacing / scale / static_cast<float>(fonts().txf->ascent + fonts().txf->descent);
    return layOutTxfText(fonts().txf, text.data(), static_cast<int>(text.size()), options);
  }();
  return laidOut;
}

// Draws `drawLayout(layout)` with the page layout's origin where its top line goes.
template <typename DrawLayout>
void runPageLayout(benchmark::State& state, DrawLayout drawLayout) {
  if (fonts().txf)
    pageLayout();
  run(state, [&](Fonts& f) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, f.txf->textureName);
    glPushMatrix();
    glTranslatef(4, 4 + (lines - 1) * lineSpacing, 0);
    glScalef(scale, scale, 1);
    drawLayout(pageLayout());
    glPopMatrix();
  });
}

// The page as one layout, one call.
void txfLayoutPage(benchmark::State& state) {
  runPageLayout(state, [](const TxfLayout& layout) { drawTxfLayout(layout); });
}

// The page layout's vertices drawn here from client arrays as drawTxfLayout
// draws them, but in pieces of state.range(0) quads (0: the whole page in one
// glDrawArrays): with a glDrawArrays a piece (state.range(1) 0), or with
// glMultiDrawArrays calls of state.range(1) pieces each. What the size of
// drawTxfLayout's pieces is chosen by.
void pageInPieces(benchmark::State& state) {
  static std::vector<TxfVertex> vertices;
  if (vertices.empty() && fonts().txf) {
    vertices.resize(4 * txfLayoutQuadCount(pageLayout()));
    writeTxfLayoutVertices(pageLayout(), vertices.data(), vertices.size() / 4);
  }
  const int quads = static_cast<int>(vertices.size() / 4);
  const int piece = state.range(0) > 0 ? static_cast<int>(state.range(0)) : std::max(quads, 1);
  const int perCall = static_cast<int>(state.range(1));
  // A call's pieces from its first vertex on, the same for every call.
  std::vector<GLint> firsts;
  for (int i = 0; i < perCall; ++i)
    firsts.push_back(4 * piece * i);
  const std::vector<GLsizei> counts(firsts.size(), 4 * piece);
  runPageLayout(state, [&](const TxfLayout&) {
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    auto pointAt = [&](int quad) {
      glTexCoordPointer(2, GL_FLOAT, sizeof(TxfVertex), &vertices[4 * std::size_t(quad)].s);
      glVertexPointer(2, GL_FLOAT, sizeof(TxfVertex), &vertices[4 * std::size_t(quad)].x);
    };
    pointAt(0);
    if (perCall == 0) {
      for (int q = 0; q < quads; q += piece)
        glDrawArrays(GL_QUADS, 4 * q, 4 * std::min(piece, quads - q));
    }
    for (int first = 0; perCall > 0 && first < quads; first += piece * perCall) {
      pointAt(first);
      const int count = std::min(piece * perCall, quads - first);
      glMultiDrawArrays(GL_QUADS, firsts.data(), counts.data(), count / piece);
      if (count % piece > 0)
        glDrawArrays(GL_QUADS, 4 * (count - count % piece), 4 * (count % piece));
    }
    glPopClientAttrib();
  });
}

// Laying the page out, as one paragraph (the lines joined by spaces), with no
// width and wrapped to 400 texels (about 70 characters a line). Reports the
// time a glyph takes.
void layOutPage(benchmark::State& state, GLfloat maxWidth) {
  Fonts& f = fonts();
  if (!f.failure.empty()) {
    state.SkipWithError(f.failure.c_str());
    return;
  }
  std::string text;
  for (const std::string& line : page())
    text += line + ' ';
  text.pop_back();
  TxfLayoutOptions options;
  options.maxWidth = maxWidth;
  std::size_t lineCount = 0;
  for (auto _ : state) {
    const TxfLayout layout =
        layOutTxfText(f.txf, text.data(), static_cast<int>(text.size()), options);
    lineCount = layout.lines().size();
    benchmark::DoNotOptimize(layout.glyphs().data());
  }
  state.counters["lines"] = static_cast<double>(lineCount);
  state.counters["per_glyph"] = benchmark::Counter(static_cast<double>(text.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void plibRenderer(benchmark::State& state) {
  run(state, [](Fonts& f) {
    fntRenderer text;
    text.setFont(&f.plib);
    text.setPointSize(f.plibPointSize);
    glPushMatrix();
    glScalef(scale, scale, 1);
    text.begin();
    const auto& strings = page();
    for (int line = 0; line < lines; ++line) {
      text.start2f(4 / scale, (4 + line * lineSpacing) / scale);
      text.puts(strings[line].c_str());
    }
    text.end();
    glPopMatrix();
  });
}

void ftglTextureFont(benchmark::State& state) {
  run(state, [](Fonts& f) {
    glPushMatrix();
    glScalef(scale, scale, 1);
    const auto& strings = page();
    for (int line = 0; line < lines; ++line)
      f.ftgl->Render(strings[line].data(), lineLength,
                     FTPoint(4 / scale, (4 + line * lineSpacing) / scale));
    glPopMatrix();
  });
}

// The core-profile renderer, in a second window whose context is GL 3.3 core,
// the same size: the page font as a coverage texture, the page's lines laid
// out, and each line also prepared as a text kept on the GPU. Each line is
// drawn at the position the fixed-function calls draw it at, under one matrix:
// the window in pixels, scaled to the page's size.
struct CorePage {
  int window = 0, fixedWindow = 0;
  std::unique_ptr<TxfCoreRenderer> renderer;
  std::unique_ptr<TxfCoreFont> font;
  std::vector<TxfLayout> layouts;
  std::vector<TxfCoreText> texts;
  TxfCoreText wholePage; // the 200 lines as one text
  float matrix[16] = {};
  std::string failure;
};

CorePage& corePage() {
  static CorePage* made = [] {
    auto* c = new CorePage;
    Fonts& f = fonts();
    if (!f.failure.empty()) {
      c->failure = f.failure;
      return c;
    }
    c->fixedWindow = glutGetWindow();
    glutInitContextVersion(3, 3);
    glutInitContextProfile(GLUT_CORE_PROFILE);
    glutInitWindowSize(windowSize, windowSize);
    c->window = glutCreateWindow("txf_draw_bench core");
    glViewport(0, 0, windowSize, windowSize);
    c->renderer = std::make_unique<TxfCoreRenderer>();
    c->font = std::make_unique<TxfCoreFont>(*f.txf, TxfFontKind::coverage);
    if (const char* failure = c->renderer->failure() ? c->renderer->failure() : c->font->failure())
      c->failure = failure;
    std::string all;
    for (const std::string& text : page()) {
      c->layouts.push_back(layOutTxfText(f.txf, text.data(), lineLength));
      c->texts.emplace_back();
      c->renderer->prepare(c->texts.back(), *c->font, c->layouts.back());
      all += text + '\n';
    }
    // The lines as far apart as above, from the top one down.
    TxfLayoutOptions options;
    options.lineSpacing = lineSpacing / scale / float(f.txf->ascent + f.txf->descent);
    c->renderer->prepare(c->wholePage, *c->font,
                         layOutTxfText(f.txf, all.data(), int(all.size()), options));
    c->matrix[0] = c->matrix[5] = 2 * scale / windowSize;
    c->matrix[10] = -1;
    c->matrix[12] = c->matrix[13] = -1;
    c->matrix[15] = 1;
    glutSetWindow(c->fixedWindow);
    return c;
  }();
  return *made;
}

// Times `drawPage(page)` as run() does, in the core-profile window, and makes
// the fixed-function window current again afterwards.
template <typename DrawPage>
void runCore(benchmark::State& state, DrawPage drawPage) {
  CorePage& c = corePage();
  if (!c.failure.empty()) {
    state.SkipWithError(c.failure.c_str());
    return;
  }
  glutSetWindow(c.window);
  timePages(state, [&] { drawPage(c); });
  glutSetWindow(c.fixedWindow);
}

// Where line `line` is drawn, in texels before the matrix's scale: where the
// fixed-function calls draw it.
float lineX() {
  return 4 / scale;
}
float lineY(int line) {
  return (4 + line * lineSpacing) / scale;
}

// The page white, as above, in each of the renderer's ways.
void corePrepared(benchmark::State& state) {
  runCore(state, [](CorePage& c) {
    for (int line = 0; line < lines; ++line)
      c.renderer->draw(c.texts[std::size_t(line)], lineX(), lineY(line), c.matrix);
  });
}
void corePreparedPage(benchmark::State& state) {
  runCore(state,
          [](CorePage& c) { c.renderer->draw(c.wholePage, lineX(), lineY(lines - 1), c.matrix); });
}
void coreLayouts(benchmark::State& state) {
  runCore(state, [](CorePage& c) {
    for (int line = 0; line < lines; ++line)
      c.renderer->draw(*c.font, c.layouts[std::size_t(line)], lineX(), lineY(line), c.matrix);
  });
}
void coreUtf8Text(benchmark::State& state) {
  runCore(state, [](CorePage& c) {
    for (int line = 0; line < lines; ++line)
      c.renderer->draw(*c.font, page()[std::size_t(line)].data(), lineLength, lineX(), lineY(line),
                       c.matrix);
  });
}

// Prints, after the usual table, each of this library's calls as a ratio of
// glyphs per second to the faster of the two peers (medians when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto rate = run.counters.find("items_per_second");
      if (bench::isReported(run) && rate != run.counters.end())
        rates_[run.run_name.str()] = rate->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    // Runs are named with a suffix ("/real_time"): found by their beginning.
    auto rate = [&](const std::string& name) {
      const auto found = rates_.lower_bound(name);
      return found != rates_.end() && found->first.rfind(name, 0) == 0 ? found->second : 0.0;
    };
    const double utf8 = rate("drawTxfUtf8Text"), layout = rate("drawTxfLayout, line by line");
    if (utf8 > 0 && layout > 0)
      std::printf("\ndrawTxfLayout line by line / drawTxfUtf8Text: %.2f\n", layout / utf8);
    double peer = 0;
    std::string peerName;
    for (const auto& [name, rate] : rates_) {
      if ((name.rfind("PLIB", 0) == 0 || name.rfind("FTGL", 0) == 0) && rate > peer) {
        peer = rate;
        peerName = name;
      }
    }
    if (peer == 0)
      return;
    std::printf("\nglyphs per second, as a ratio to the faster peer (%s, %.2f M/s):\n",
                peerName.c_str(), peer / 1e6);
    for (const auto& [name, rate] : rates_)
      std::printf("  %-40s %6.2f M/s  %5.2f\n", name.c_str(), rate / 1e6, rate / peer);
  }

private:
  std::map<std::string, double> rates_;
};

} // namespace

BENCHMARK(txfText)->Name("drawTxfText")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(txfTextBatch)->Name("drawTxfTextBatch")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(txfUtf8Text)->Name("drawTxfUtf8Text")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(txfLayoutLines)
    ->Name("drawTxfLayout, line by line")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(txfLayoutPage)
    ->Name("drawTxfLayout, the page in one")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pageInPieces)
    ->Name("the page's vertices in pieces")
    ->ArgNames({"quads", "per_call"})
    ->Args({0, 0})
    ->ArgsProduct({{8, 16, 32, 64, 128}, {0, 256}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layOutPage, unwrapped, 0.0f)->Name("layOutTxfText, unwrapped")->UseRealTime();
BENCHMARK_CAPTURE(layOutPage, wrapped, 400.0f)
    ->Name("layOutTxfText, wrapped at 400")
    ->UseRealTime();
BENCHMARK(plibRenderer)->Name("PLIB fntRenderer")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ftglTextureFont)
    ->Name("FTGL FTTextureFont")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(corePrepared)->Name("core: prepared lines")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(corePreparedPage)
    ->Name("core: prepared page")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(coreLayouts)->Name("core: layouts")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(coreUtf8Text)->Name("core: UTF-8 text")->UseRealTime()->Unit(benchmark::kMillisecond);

// Takes the view's options out of the arguments: --window=PIXELS (512),
// --scale=PIXELS-A-TEXEL (0.5) and --line-spacing=PIXELS (2.5). By default the
// glyphs are tiny and most of a page's cost is the way to the rasteriser;
// --scale=1 --line-spacing=5 draws them at one texel a pixel, about 12 pixels
// tall, where filling them counts too.
bool takeViewOptions(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    auto value = [&](const char* name) -> const char* {
      const std::size_t length = std::strlen(name);
      return argument.compare(0, length, name) == 0 ? argv[i] + length : nullptr;
    };
    if (const char* v = value("--window="))
      windowSize = std::atoi(v);
    else if (const char* v = value("--scale="))
      scale = static_cast<float>(std::atof(v));
    else if (const char* v = value("--line-spacing="))
      lineSpacing = static_cast<float>(std::atof(v));
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  if (windowSize < 64 || !(scale > 0) || !(lineSpacing > 0)) {
    std::fprintf(stderr, "txf_draw_bench: --window must be 64 or more, --scale and "
                         "--line-spacing above 0\n");
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  if (!takeViewOptions(argc, argv))
    return 1;
  RatioReporter reporter;
  return bench::run(argc, argv, reporter);
}
