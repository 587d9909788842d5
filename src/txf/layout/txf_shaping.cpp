// A paragraph shaped in four steps: its grapheme clusters are found and each
// brought to NFC; ICU's bidi algorithm gives each cluster its level; Arabic
// letters take their joining forms and brackets in right-to-left runs their
// mirror images, where the font has those glyphs; then each cluster's glyphs
// are looked up and its marks placed over or under its base.
#include "txf/layout/txf_shaping.h"

#include "txf/read/txf_storage.h"
#include "txf/text/txf_utf8_walk.h"

#include <algorithm>
#include <cstdlib>
#include <unicode/normalizer2.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ushape.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace txf_detail {

thread_local bool shapePlainText = false;

bool isPlainText(const char* text, int length) {
  if (shapePlainText)
    return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < length; ++i) {
    // Lead bytes from 0xCC on start the codes from U+0300; C2 AD is U+00AD.
    if (bytes[i] >= 0xC2 &&
        (bytes[i] >= 0xCC || (i + 1 < length && bytes[i + 1] == 0xAD && bytes[i] == 0xC2)))
      return false;
  }
  return true;
}

Utf8Text::Utf8Text(const char* text, int length) {
  UErrorCode status = U_ZERO_ERROR;
  utext_openUTF8(&text_, text, length, &status);
  open_ = U_SUCCESS(status);
}

Utf8Text::~Utf8Text() {
  utext_close(&text_);
}

icu::BreakIterator* Utf8Text::attach(icu::BreakIterator* iterator) {
  if (!iterator || !open_)
    return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  iterator->setText(&text_, status);
  return U_SUCCESS(status) ? iterator : nullptr;
}

namespace {

// ICU's break iterators: one of each kind made for the process on first use,
// under C++'s thread-safe initialisation of statics, and a clone of it for
// each thread, made on the thread's first use and reused by every later one.
// Making an iterator reads and compiles its rules, which costs far more than
// the iteration over a paragraph; a clone shares them. (ICU makes its own
// first-use set-up safe, but a race checker cannot see inside ICU: this way
// every thread visibly waits for the set-up.)
using MakeIterator = icu::BreakIterator* (*)(const icu::Locale&, UErrorCode&);

template <MakeIterator make>
const icu::BreakIterator* sharedIterator() {
  static const std::unique_ptr<icu::BreakIterator> made = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(make(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
      iterator.reset();
    return iterator;
  }();
  return made.get();
}

template <MakeIterator make>
icu::BreakIterator* threadIterator() {
  thread_local const std::unique_ptr<icu::BreakIterator> iterator(
      sharedIterator<make>() ? sharedIterator<make>()->clone() : nullptr);
  return iterator.get();
}

// ICU's normalisers, set up once for the process (as the iterators are).
using GetNormaliser = const icu::Normalizer2* (*)(UErrorCode&);

template <GetNormaliser get>
const icu::Normalizer2* normaliser() {
  static const icu::Normalizer2* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* made = get(status);
    return U_SUCCESS(status) ? made : nullptr;
  }();
  return instance;
}

const icu::Normalizer2* nfc() {
  return normaliser<&icu::Normalizer2::getNFCInstance>();
}

const icu::Normalizer2* nfd() {
  return normaliser<&icu::Normalizer2::getNFDInstance>();
}

// No ink and no advance: the default-ignorable codes (soft hyphen, zero-width
// space and joiners, direction marks and controls, word joiner, variation
// selectors, BOM, ...) and the other format codes, but the prepended
// concatenation marks (U+0600...), which are drawn.
bool isInvisible(UChar32 code) {
  if (u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
    return true;
  return u_charType(code) == U_FORMAT_CHAR &&
         !u_hasBinaryProperty(code, UCHAR_PREPENDED_CONCATENATION_MARK);
}

bool isMark(UChar32 code) {
  const int type = u_charType(code);
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
}

// Where a mark goes on its base, by its canonical combining class: the
// positional classes say it (200 to 240), the fixed ones of Hebrew, Arabic,
// Thai, Lao and Tibetan by the mark they belong to; any other mark (class 0,
// viramas, ...) goes to the side of the baseline its own glyph is on.
enum class MarkPlace { above, below, overlay, ownSide };

MarkPlace placeOf(UChar32 code) {
  switch (u_getCombiningClass(code)) {
  case 1:  // overlays
  case 21: // Hebrew dagesh, inside the letter
    return MarkPlace::overlay;
  case 7: // nukta
  case 10:
  case 11:
  case 12:
  case 13:
  case 14:
  case 15:
  case 16:
  case 17:
  case 18:
  case 20:
  case 22:  // Hebrew points below (sheva to qamats, qubuts, meteg)
  case 29:  // Arabic kasratan
  case 32:  // Arabic kasra
  case 103: // Thai sara u, uu
  case 118: // Lao u, uu
  case 129: // Tibetan aa
  case 132: // Tibetan u
  case 200:
  case 202:
  case 204:
  case 218:
  case 220:
  case 222:
  case 233:
  case 240: return MarkPlace::below;
  case 19:
  case 23:
  case 24:
  case 25:
  case 26: // Hebrew holam, rafe, shin and sin dots, varika
  case 27:
  case 28:
  case 30:
  case 31:
  case 33:
  case 34:
  case 35:  // Arabic marks above
  case 36:  // Syriac superscript alaph
  case 107: // Thai tone marks
  case 122: // Lao tone marks
  case 130: // Tibetan i, e
  case 212:
  case 214:
  case 216:
  case 228:
  case 230:
  case 232:
  case 234: return MarkPlace::above;
  default: return MarkPlace::ownSide;
  }
}

// A bidi stand-in for a code above U+FFFF, one UTF-16 unit of the same class,
// so that a paragraph's clusters are one unit each for ubidi.
UChar standInFor(UCharDirection direction) {
  switch (direction) {
  case U_RIGHT_TO_LEFT: return 0x05D0;
  case U_RIGHT_TO_LEFT_ARABIC: return 0x0627;
  case U_EUROPEAN_NUMBER: return '0';
  case U_ARABIC_NUMBER: return 0x0660;
  case U_DIR_NON_SPACING_MARK: return 0x0300;
  case U_BOUNDARY_NEUTRAL: return 0x00AD;
  case U_OTHER_NEUTRAL: return '!';
  case U_WHITE_SPACE_NEUTRAL: return ' ';
  default: return 'a';
  }
}

bool needsReordering(UCharDirection direction) {
  switch (direction) {
  case U_RIGHT_TO_LEFT:
  case U_RIGHT_TO_LEFT_ARABIC:
  case U_ARABIC_NUMBER:
  case U_LEFT_TO_RIGHT_EMBEDDING:
  case U_LEFT_TO_RIGHT_OVERRIDE:
  case U_RIGHT_TO_LEFT_EMBEDDING:
  case U_RIGHT_TO_LEFT_OVERRIDE:
  case U_POP_DIRECTIONAL_FORMAT:
  case U_FIRST_STRONG_ISOLATE:
  case U_LEFT_TO_RIGHT_ISOLATE:
  case U_RIGHT_TO_LEFT_ISOLATE:
  case U_POP_DIRECTIONAL_ISOLATE: return true;
  default: return false;
  }
}

bool isArabic(UChar32 code) {
  return (code >= 0x0600 && code <= 0x06FF) || (code >= 0x0750 && code <= 0x077F) ||
         (code >= 0x08A0 && code <= 0x08FF);
}

bool isArabicPresentationForm(UChar32 code) {
  return (code >= 0xFB50 && code <= 0xFDFF) || (code >= 0xFE70 && code <= 0xFEFF);
}

const TxfGlyph* recordOf(const TxfFont* font, const TxfGlyphQuad* quad) {
  return quad ? font->glyphs + (quad - font->quads) : nullptr;
}

int floorHalf(int twice) {
  return twice >= 0 ? twice / 2 : -((1 - twice) / 2);
}

} // namespace

icu::BreakIterator* lineBreakIterator() {
  return threadIterator<&icu::BreakIterator::createLineInstance>();
}

icu::BreakIterator* clusterBreakIterator() {
  return threadIterator<&icu::BreakIterator::createCharacterInstance>();
}

// A cluster's codes after NFC, and how each is drawn.
enum class Role : std::uint8_t { base, spacing, mark };
struct Piece {
  UChar32 code;
  Role role;
};

struct Cluster {
  int begin, end;         // its bytes
  int firstPiece, pieces; // in Paragraph::pieces
  UChar32 joiner = 0;     // a ZWJ or ZWNJ among its codes, for Arabic joining
  std::uint8_t level = 0; // from the paragraph's bidi resolution
  bool invisible = false; // its first code has no ink and no advance
  bool absorbed = false;  // an alef drawn inside the lam-alef ligature before it
};

// What a thread keeps from paragraph to paragraph.
struct Scratch {
  Scratch() : paragraph(ubidi_open()), line(ubidi_open()) {}
  ~Scratch() {
    ubidi_close(line);
    ubidi_close(paragraph);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  UBiDi* paragraph;
  UBiDi* line;
  std::vector<Cluster> clusters;
  std::vector<Piece> pieces, decomposed;
  std::vector<UChar32> codes;
  std::vector<UChar> units, shaped;
  std::vector<int> unitOf, formOf;
  icu::UnicodeString segment, composed;
};

struct Shaper::Paragraph {
  const TxfFont* font;
  const char* text;
  int length;
  TxfDirection direction;
  Scratch& scratch;
  Utf8Text utf8;
  icu::BreakIterator* graphemes = nullptr;
  bool graphemesTried = false;
  bool rightToLeft = false;
  bool reorders = false;
  bool bidiSet = false; // scratch.paragraph holds this paragraph

  Paragraph(const TxfFont* font, const char* text, int length, TxfDirection direction)
      : font(font), text(text), length(length), direction(direction), scratch(threadScratch()),
        utf8(text, length) {}

  static Scratch& threadScratch() {
    thread_local Scratch scratch;
    return scratch;
  }

  void shape(int begin, int end, std::vector<TxfLayoutGlyph>& out) {
    scratch.clusters.clear();
    scratch.pieces.clear();
    rightToLeft = direction == TxfDirection::rightToLeft;
    reorders = false;
    bidiSet = false;
    findClusters(begin, end);
    resolveLevels();
    if (std::any_of(scratch.clusters.begin(), scratch.clusters.end(),
                    [&](const Cluster& c) { return isArabic(baseOf(c)); }))
      joinArabic();
    if (reorders)
      mirror();
    for (const Cluster& cluster : scratch.clusters)
      emit(cluster, out);
  }

  UChar32& baseOf(const Cluster& cluster) { return scratch.pieces[cluster.firstPiece].code; }

  // Step 1: clusters, each brought to NFC and its codes given their roles.
  void findClusters(int begin, int end) {
    if (!graphemesTried) {
      graphemesTried = true;
      graphemes = utf8.attach(clusterBreakIterator());
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    for (int at = begin; at < end;) {
      // ICU's boundary after `at`; one that falls inside a code (never, for
      // well-formed text) ends the cluster after that code.
      int boundary = at + 1;
      if (graphemes) {
        const int next = graphemes->current() == at ? graphemes->next() : graphemes->following(at);
        boundary = next == icu::BreakIterator::DONE ? end : std::min(next, end);
      }
      std::vector<UChar32>& codes = scratch.codes;
      codes.clear();
      int i = at;
      do {
        UChar32 code;
        U8_NEXT_OR_FFFD(bytes, i, end, code);
        codes.push_back(code);
      } while (i < boundary);
      Cluster cluster;
      cluster.begin = at;
      cluster.end = i;
      cluster.firstPiece = static_cast<int>(scratch.pieces.size());
      compose(codes);
      for (std::size_t k = 0; k < codes.size(); ++k) {
        const UChar32 code = codes[k];
        if (k == 0) {
          scratch.pieces.push_back({code, Role::base});
          cluster.invisible = isInvisible(code);
        } else if (isInvisible(code)) {
          if (code == 0x200C || code == 0x200D)
            cluster.joiner = code;
        } else {
          scratch.pieces.push_back({code, isMark(code) ? Role::mark : Role::spacing});
        }
      }
      cluster.pieces = static_cast<int>(scratch.pieces.size()) - cluster.firstPiece;
      scratch.clusters.push_back(cluster);
      at = i;
    }
  }

  // `codes` in NFC. A single code changes only when NFC's quick check says it
  // cannot stay (a singleton such as U+212B); a longer cluster is normalised.
  void compose(std::vector<UChar32>& codes) {
    const icu::Normalizer2* normaliser = nfc();
    if (!normaliser)
      return;
    if (codes.size() == 1 && u_getIntPropertyValue(codes[0], UCHAR_NFC_QUICK_CHECK) != UNORM_NO)
      return;
    icu::UnicodeString& segment = scratch.segment;
    segment.remove();
    for (const UChar32 code : codes)
      segment.append(code);
    UErrorCode status = U_ZERO_ERROR;
    if (normaliser->isNormalized(segment, status) || U_FAILURE(status))
      return;
    normaliser->normalize(segment, scratch.composed, status);
    if (U_FAILURE(status) || scratch.composed.isEmpty())
      return;
    codes.clear();
    for (int32_t i = 0; i < scratch.composed.length();) {
      const UChar32 code = scratch.composed.char32At(i);
      codes.push_back(code);
      i += U16_LENGTH(code);
    }
  }

  // Step 2: levels, when the paragraph is right to left or holds anything
  // that can reorder it; otherwise every cluster stays at level 0.
  void resolveLevels() {
    std::vector<Cluster>& clusters = scratch.clusters;
    const bool any = std::any_of(clusters.begin(), clusters.end(), [&](const Cluster& c) {
      return needsReordering(u_charDirection(baseOf(c)));
    });
    if (clusters.empty() || (!any && direction != TxfDirection::rightToLeft))
      return;
    std::vector<UChar>& units = scratch.units;
    units.clear();
    for (const Cluster& c : clusters) {
      const UChar32 code = baseOf(c);
      const UCharDirection type = u_charDirection(code);
      // A paragraph separator inside a paragraph (U+001C...) would split
      // ubidi's paragraph: it stands as white space.
      units.push_back(type == U_BLOCK_SEPARATOR ? UChar(' ')
                      : code > 0xFFFF           ? standInFor(type)
                                                : static_cast<UChar>(code));
    }
    UBiDiLevel base = 0;
    if (direction == TxfDirection::rightToLeft)
      base = 1;
    else if (direction == TxfDirection::automatic)
      base = UBIDI_DEFAULT_LTR;
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setPara(scratch.paragraph, units.data(), static_cast<int32_t>(units.size()), base,
                  nullptr, &status);
    const UBiDiLevel* levels =
        U_SUCCESS(status) ? ubidi_getLevels(scratch.paragraph, &status) : nullptr;
    if (U_FAILURE(status) || !levels)
      return;
    bidiSet = true;
    rightToLeft = (ubidi_getParaLevel(scratch.paragraph) & 1) != 0;
    for (std::size_t k = 0; k < clusters.size(); ++k) {
      clusters[k].level = levels[k];
      reorders = reorders || levels[k] > 0;
    }
  }

  // Step 3a: Arabic letters in their joining forms (ICU's shaping to the
  // presentation forms), where the font has the form; marks are transparent
  // to joining and stay as they are, ZWJ and ZWNJ join and part. A lam-alef
  // ligature goes to the lam, and its alef draws nothing, where the font has
  // the ligature; else both letters stay as they are.
  void joinArabic() {
    std::vector<Cluster>& clusters = scratch.clusters;
    std::vector<UChar>& units = scratch.units;
    std::vector<int>& unitOf = scratch.unitOf;
    units.clear();
    unitOf.clear();
    for (const Cluster& c : clusters) {
      const UChar32 code = baseOf(c);
      unitOf.push_back(static_cast<int>(units.size()));
      units.push_back(code > 0xFFFF ? UChar(0xFFFD) : static_cast<UChar>(code));
      if (c.joiner)
        units.push_back(static_cast<UChar>(c.joiner));
    }
    std::vector<UChar>& shaped = scratch.shaped;
    shaped.assign(units.size(), 0);
    UErrorCode status = U_ZERO_ERROR;
    // A lam-alef ligature takes one unit for the two letters; the other units
    // keep their order, so the two sequences are walked side by side.
    const int32_t written =
        u_shapeArabic(units.data(), static_cast<int32_t>(units.size()), shaped.data(),
                      static_cast<int32_t>(shaped.size()),
                      U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL, &status);
    if (U_FAILURE(status) || written < 0 || written > static_cast<int32_t>(units.size()))
      return;
    std::vector<int>& formOf = scratch.formOf; // each unit's in `shaped`, -1 for a ligature's alef
    formOf.assign(units.size(), -1);
    std::size_t j = 0;
    for (std::size_t i = 0; i < units.size(); ++i, ++j) {
      if (j >= static_cast<std::size_t>(written))
        return;
      formOf[i] = static_cast<int>(j);
      if (shaped[j] >= 0xFEF5 && shaped[j] <= 0xFEFC && units[i] == 0x0644)
        ++i; // the alef after the lam
    }
    if (j != static_cast<std::size_t>(written))
      return;
    for (std::size_t k = 0; k < clusters.size(); ++k) {
      const std::size_t unit = static_cast<std::size_t>(unitOf[k]);
      const UChar32 nominal = units[unit];
      if (formOf[unit] < 0) {
        // Drawn inside the ligature of the lam before, when the font has it.
        clusters[k].absorbed =
            k > 0 && baseOf(clusters[k - 1]) >= 0xFEF5 && baseOf(clusters[k - 1]) <= 0xFEFC;
        continue;
      }
      const UChar32 form = shaped[static_cast<std::size_t>(formOf[unit])];
      if (form != nominal && isArabicPresentationForm(form) && !isMark(nominal) &&
          lookUpQuad(font, form))
        baseOf(clusters[k]) = form;
    }
  }

  // Step 3b: brackets and the like in right-to-left runs face the other way,
  // where the font has the mirror image.
  void mirror() {
    for (Cluster& c : scratch.clusters) {
      if (!(c.level & 1))
        continue;
      UChar32& code = baseOf(c);
      const UChar32 mirrored = u_charMirror(code);
      if (mirrored != code && lookUpQuad(font, mirrored))
        code = mirrored;
    }
  }

  // Step 4: a cluster's entries. Its first code is drawn with its glyph or,
  // when the font lacks the composed code but has the first of its canonical
  // decomposition, as that decomposition, else with the replacement; further
  // codes only with glyphs of their own, spacing ones one after another, marks
  // over or under the spacing glyph before them.
  void emit(const Cluster& c, std::vector<TxfLayoutGlyph>& out) {
    const Piece* piece = &scratch.pieces[static_cast<std::size_t>(c.firstPiece)];
    int pieces = c.pieces;
    const TxfGlyphQuad* quad = nullptr;
    if (!c.invisible && !c.absorbed) {
      quad = lookUpQuad(font, piece[0].code);
      if (!quad && decompose(c)) {
        piece = scratch.decomposed.data();
        pieces = static_cast<int>(scratch.decomposed.size());
        quad = lookUpQuad(font, piece[0].code);
      }
      if (!quad)
        quad = replacementQuad(font);
    }
    out.push_back({piece[0].code, c.begin, c.end - c.begin, 0, 0, advanceOf(quad),
                   recordOf(font, quad), c.level});
    if (pieces == 1)
      return;
    Base base(out.back(), 0);
    GLfloat pen = advanceOf(quad);
    for (int k = 1; k < pieces; ++k) {
      // U+FFFD (an ill-formed sequence) after the first code is not drawn
      // either: a cluster shows one replacement at most, whatever the font.
      const TxfGlyphQuad* own =
          piece[k].code == replacementCharacter ? nullptr : lookUpQuad(font, piece[k].code);
      if (!own)
        continue;
      const TxfGlyph* record = recordOf(font, own);
      if (piece[k].role == Role::spacing) {
        out.push_back({piece[k].code, c.begin, 0, pen, 0, advanceOf(own), record, c.level});
        base = Base(out.back(), static_cast<int>(pen));
        pen += advanceOf(own);
        continue;
      }
      int x = 0, y = 0;
      base.place(*record, placeOf(piece[k].code), gap(), x, y);
      out.push_back({piece[k].code, c.begin, 0, static_cast<GLfloat>(x), static_cast<GLfloat>(y), 0,
                     record, c.level});
    }
  }

  // The cluster's codes in NFD into scratch.decomposed, when that gives a
  // first code the font has.
  bool decompose(const Cluster& c) {
    const icu::Normalizer2* normaliser = nfd();
    UChar32 first = 0;
    if (!normaliser ||
        !normaliser->getDecomposition(scratch.pieces[c.firstPiece].code, scratch.segment))
      return false;
    first = scratch.segment.char32At(0);
    if (!lookUpQuad(font, first))
      return false;
    for (int k = 1; k < c.pieces; ++k)
      scratch.segment.append(scratch.pieces[static_cast<std::size_t>(c.firstPiece + k)].code);
    UErrorCode status = U_ZERO_ERROR;
    normaliser->normalize(scratch.segment, scratch.composed, status);
    if (U_FAILURE(status) || scratch.composed.isEmpty())
      return false;
    scratch.decomposed.clear();
    for (int32_t i = 0; i < scratch.composed.length();) {
      const UChar32 code = scratch.composed.char32At(i);
      if (!isInvisible(code))
        scratch.decomposed.push_back({code, scratch.decomposed.empty() ? Role::base
                                            : isMark(code)             ? Role::mark
                                                                       : Role::spacing});
      i += U16_LENGTH(code);
    }
    return !scratch.decomposed.empty();
  }

  // The space between a base and a mark above or below it, and between
  // stacked marks: a sixteenth of the font's extent, at least a texel.
  int gap() const {
    const double extent = static_cast<double>(font->ascent) + font->descent;
    return static_cast<int>(std::clamp(extent / 16 + 0.5, 1.0, 64.0));
  }

  // The ink of the spacing glyph marks go on, and how far the marks stacked
  // on it so far reach up and down.
  struct Base {
    Base(const TxfLayoutGlyph& g, int pen) {
      inked = g.glyph && g.glyph->width > 0 && g.glyph->height > 0;
      if (inked) {
        left = pen + g.glyph->xOffset;
        width = g.glyph->width;
        bottom = g.glyph->yOffset;
        top = bottom + g.glyph->height;
      } else {
        left = pen;
        width = static_cast<int>(g.advance);
      }
    }

    // Where the record of a mark (its origin, x and y) puts it centred on this
    // base's ink, above or below it.
    void place(const TxfGlyph& mark, MarkPlace where, int gap, int& x, int& y) {
      x = floorHalf(2 * left + width - 2 * mark.xOffset - mark.width);
      const int markBottom = mark.yOffset, markTop = mark.yOffset + mark.height;
      if (where == MarkPlace::ownSide)
        where = 2 * markBottom + mark.height < 0 ? MarkPlace::below : MarkPlace::above;
      y = 0;
      if (!inked)
        return; // no ink to keep clear of: the mark's own height
      switch (where) {
      case MarkPlace::above:
        y = std::max(0, top + gap - markBottom);
        top = markTop + y;
        break;
      case MarkPlace::below:
        y = std::min(0, bottom - gap - markTop);
        bottom = markBottom + y;
        break;
      default: y = floorHalf(2 * bottom + (top - bottom) - 2 * markBottom - mark.height); break;
      }
    }

    bool inked;
    int left, width, bottom = 0, top = 0;
  };
};

Shaper::Shaper(const TxfFont* font, const char* text, int length, TxfDirection direction)
    : p_(std::make_unique<Paragraph>(font, text, length, direction)) {}

Shaper::~Shaper() = default;

void Shaper::shape(int begin, int end, std::vector<TxfLayoutGlyph>& out) {
  p_->shape(begin, end, out);
}

int Shaper::clusterCount() const {
  return static_cast<int>(p_->scratch.clusters.size());
}

bool Shaper::rightToLeft() const {
  return p_->rightToLeft;
}

bool Shaper::reorders() const {
  return p_->reorders;
}

void Shaper::orderLine(int first, int last, int* order, std::uint8_t* levels) {
  const int count = last - first;
  for (int i = 0; i < count; ++i) {
    order[i] = first + i;
    levels[i] = p_->scratch.clusters[static_cast<std::size_t>(first + i)].level;
  }
  if (!p_->reorders || !p_->bidiSet || count <= 0)
    return;
  UErrorCode status = U_ZERO_ERROR;
  ubidi_setLine(p_->scratch.paragraph, first, last, p_->scratch.line, &status);
  const UBiDiLevel* lineLevels =
      U_SUCCESS(status) ? ubidi_getLevels(p_->scratch.line, &status) : nullptr;
  if (U_FAILURE(status) || !lineLevels)
    return;
  ubidi_getVisualMap(p_->scratch.line, order, &status);
  if (U_FAILURE(status)) {
    for (int i = 0; i < count; ++i)
      order[i] = first + i;
    return;
  }
  for (int i = 0; i < count; ++i) {
    order[i] += first;
    levels[i] = lineLevels[i];
  }
}

void walkShapedUtf8(const TxfFont* font, const char* text, int length, ShapedVisit visit,
                    void* context) {
  thread_local std::vector<TxfLayoutGlyph> glyphs;
  thread_local std::vector<int> starts, order;
  thread_local std::vector<std::uint8_t> levels;
  Shaper shaper(font, text, length, TxfDirection::leftToRight);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  const TxfGlyphQuad* replacement = replacementQuad(font);
  for (int at = 0; at < length;) {
    // The paragraph up to the next mandatory break.
    int end = at, breakEnd = at;
    UChar32 breakCode = 0;
    while (end < length) {
      int i = end;
      UChar32 code;
      U8_NEXT_OR_FFFD(bytes, i, length, code);
      if (isMandatoryBreak(code)) {
        breakCode = code;
        breakEnd = i;
        break;
      }
      end = i;
    }
    glyphs.clear();
    shaper.shape(at, end, glyphs);
    starts.clear();
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
      if (glyphs[k].length > 0)
        starts.push_back(static_cast<int>(k));
    }
    const int clusters = static_cast<int>(starts.size());
    starts.push_back(static_cast<int>(glyphs.size()));
    order.resize(static_cast<std::size_t>(clusters));
    levels.resize(static_cast<std::size_t>(clusters));
    shaper.orderLine(0, clusters, order.data(), levels.data());
    for (const int cluster : order) {
      GLfloat pen = 0; // from the cluster's start
      for (int k = starts[static_cast<std::size_t>(cluster)];
           k < starts[static_cast<std::size_t>(cluster) + 1]; ++k) {
        const TxfLayoutGlyph& g = glyphs[static_cast<std::size_t>(k)];
        const TxfGlyphQuad* quad = g.glyph ? font->quads + (g.glyph - font->glyphs) : nullptr;
        const int begin = g.offset, clusterEnd = g.offset + glyphs[starts[cluster]].length;
        if (quad && (g.x != pen || g.y != 0 || g.advance != quad->advance)) {
          TxfGlyphQuad moved = *quad;
          for (TxfGlyphCorner& corner : moved.corners) {
            corner.position[0] = static_cast<GLshort>(corner.position[0] + g.x - pen);
            corner.position[1] = static_cast<GLshort>(corner.position[1] + g.y);
          }
          moved.advance = g.advance;
          visit(context, g.code, begin, clusterEnd, &moved);
        } else {
          visit(context, g.code, begin, clusterEnd, quad);
        }
        pen += g.advance;
      }
    }
    if (breakCode) {
      // CR LF is one cluster: one glyph for both.
      int i = breakEnd;
      if (breakCode == '\r' && i < length && bytes[i] == '\n')
        ++i;
      const TxfGlyphQuad* quad = lookUpQuad(font, breakCode);
      visit(context, breakCode, end, i, quad ? quad : replacement);
      breakEnd = i;
    }
    at = breakCode ? breakEnd : end;
  }
}

} // namespace txf_detail
