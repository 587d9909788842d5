// Fonts made at run time: the glyphs rendered by FreeType from the font's face
// or its fallback faces, packed into one image, entered into an ordinary
// TxfFont, kerned through HarfBuzz; and, for a font that grows, the maker
// kept behind the font (its FontGrowth) with the faces, the image's shelves
// and the codes already tried.
#include "txf/txf_make.h"

#include "txf/make/txf_atlas.h"
#include "txf/make/txf_face.h"
#include "txf/make/txf_kern.h"
#include "txf/read/txf_storage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace txf_make {

namespace {

constexpr int maxImageSide = 8192; // mktxf's, and what a 16-bit record position reaches with room
constexpr int maxGrowingSide = 4096;
constexpr int codeCount = 65536;
constexpr int replacementCode = 0xFFFD;

void check(bool ok, const std::string& what) {
  if (!ok)
    throw MakeError(what);
}

void checkOptions(const TxfMakeOptions& o) {
  auto range = [](const char* what, int value, int low, int high) {
    check(value >= low && value <= high, std::string(what) + " must be " + std::to_string(low) +
                                             " to " + std::to_string(high) + ", not " +
                                             std::to_string(value));
  };
  range("the pixel size", o.pixelSize, 1, 1000);
  range("the gap", o.gap, 0, 64);
  range("the threshold", o.threshold, 0, 255);
  if (o.kind == TxfFontKind::distanceField) {
    range("the spread", o.spread, 2, 32);
    check(o.threshold == 0, "a distance field is a byte image, not a bitmap");
  }
  check((o.atlasWidth == 0) == (o.atlasHeight == 0), "give both sides of the atlas, or neither");
  if (o.atlasWidth != 0) {
    range("the atlas width", o.atlasWidth, 1, maxImageSide);
    range("the atlas height", o.atlasHeight, 1, maxImageSide);
  }
  for (const TxfCodeRange& r : o.codes) {
    range("a character code", r.first, 0, 0xFFFF);
    range("a character code", r.last, 0, 0xFFFF);
    check(r.first <= r.last,
          "the range " + codeName(r.first) + "-" + codeName(r.last) + " runs backwards");
  }
}

// The side of a square image with room for about 500 glyphs of `cell` texels
// a side, as a power of two.
int growingSide(int cell) {
  int side = 16;
  while (side < maxGrowingSide && std::int64_t{side} * side < std::int64_t{500} * cell * cell)
    side *= 2;
  return side;
}

TxfGlyph recordOf(const RenderedGlyph& g) {
  TxfGlyph record{};
  record.code = static_cast<std::uint16_t>(g.code);
  record.width = static_cast<std::uint8_t>(g.width);
  record.height = static_cast<std::uint8_t>(g.height);
  record.xOffset = static_cast<std::int8_t>(g.xOffset);
  record.yOffset = static_cast<std::int8_t>(g.yOffset);
  record.advance = static_cast<std::int8_t>(g.advance);
  record.x = static_cast<std::int16_t>(g.x);
  record.y = static_cast<std::int16_t>(g.y);
  return record;
}

std::string tooLarge(int code, int pixelSize, const std::string& overflow) {
  return "the glyph of " + codeName(code) + " is too large for a TXF record at " +
         std::to_string(pixelSize) + " px (" + overflow + ")";
}

} // namespace

// The maker of one font: everything its glyphs come from, kept for as long as
// the font grows.
class Maker final : public txf_detail::FontGrowth {
public:
  Maker(const TxfMakeOptions& options, std::shared_ptr<FreeType> freeType,
        std::unique_ptr<Face> primary, std::unique_ptr<FallbackFaces> fallback)
      : options_(options), spread_(options.kind == TxfFontKind::distanceField ? options.spread : 0),
        freeType_(std::move(freeType)), primary_(std::move(primary)),
        fallback_(std::move(fallback)), tried_(codeCount, false) {}

  const Face& primary() const { return *primary_; }
  int spread() const { return spread_; }

  // The face `code` is taken from, or null when none has it.
  const Face* faceFor(int code) {
    if (primary_->has(code))
      return primary_.get();
    return fallback_ ? fallback_->faceFor(code) : nullptr;
  }

  // Renders the glyphs asked for when the font is made, noting the codes no
  // face has; throws on a glyph too large for its record.
  std::vector<RenderedGlyph> renderAsked(TxfMakeResult& result) {
    std::vector<RenderedGlyph> glyphs;
    std::vector<std::pair<const Face*, int>> asked;
    for (const TxfCodeRange& range : options_.codes)
      for (int code = range.first; code <= range.last; ++code) {
        if (tried_[code])
          continue;
        tried_[code] = true;
        const Face* face = faceFor(code);
        if (!face) {
          result.missing.push_back(code);
          continue;
        }
        asked.emplace_back(face, code);
      }
    for (const auto& [face, code] : asked) {
      RenderedGlyph glyph;
      face->render(code, spread_, glyph);
      const std::string overflow = recordOverflow(glyph);
      if (!overflow.empty()) {
        result.largestSize = largestSize(asked);
        throw MakeError(tooLarge(code, options_.pixelSize, overflow) + "; choose a smaller size" +
                        (result.largestSize > 0 ? ": " + std::to_string(result.largestSize) +
                                                      " px is the largest at which every glyph "
                                                      "asked for fits"
                                                : std::string()));
      }
      glyphs.push_back(std::move(glyph));
      faces_.push_back(face);
    }
    std::sort(result.missing.begin(), result.missing.end());
    if (options_.grow && !tried_[replacementCode]) {
      // What a layout draws for every code no face has, and for those that
      // find no room: the face's U+FFFD, a fallback's, else the face's own
      // missing-character symbol in its place.
      tried_[replacementCode] = true;
      const Face* face = faceFor(replacementCode);
      RenderedGlyph glyph;
      if (face)
        face->render(replacementCode, spread_, glyph);
      else
        glyph = primary_->renderMissingSymbol(replacementCode, spread_);
      if (recordOverflow(glyph).empty()) {
        glyphs.push_back(std::move(glyph));
        faces_.push_back(face ? face : primary_.get());
      }
    }
    return glyphs;
  }

  // Enters the glyphs, drawn at their places, into the font.
  void enter(TxfFont& font, const std::vector<RenderedGlyph>& glyphs) {
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const RenderedGlyph& glyph = glyphs[i];
      drawGlyph(glyph, font.image, font.imageWidth, font.imageTexelBytes, options_.threshold);
      txf_detail::appendGlyph(font, recordOf(glyph));
      codesOf_[faces_[i]].push_back(glyph.code);
    }
  }

  void kernAll(TxfFont& font) {
    if (!options_.kerning)
      return;
    for (const auto& [face, codes] : codesOf_)
      kerningOf(face).addPairs(codes, {}, font.storage->kerning);
    txf_detail::indexKerning(font);
  }

  void setAtlas(const ShelfAtlas& atlas) { atlas_ = atlas; }

  void grow(TxfFont& font, const int* codes, std::size_t count) noexcept override {
    if (!growing || !primary_)
      return;
    TxfFontStorage& store = *font.storage;
    int bandBegin = font.imageHeight, bandEnd = 0;
    try {
      std::map<const Face*, std::vector<int>> fresh;
      std::vector<int> noRoom;
      std::string tooLargeFor;
      bool tried = false;
      for (std::size_t i = 0; i < count; ++i) {
        const int code = codes[i];
        if (code < 0 || code >= codeCount || tried_[code])
          continue;
        tried_[code] = tried = true;
        const Face* face = faceFor(code);
        RenderedGlyph glyph;
        if (!face || !face->render(code, spread_, glyph))
          continue; // in no face: drawn as the replacement, and no failure
        const std::string overflow = recordOverflow(glyph);
        if (!overflow.empty()) {
          tooLargeFor = tooLarge(code, options_.pixelSize, overflow);
          continue;
        }
        if (glyph.width > 0 && glyph.height > 0) {
          if (!atlas_.place(glyph.width, glyph.height, glyph.x, glyph.y)) {
            noRoom.push_back(code);
            continue;
          }
          drawGlyph(glyph, font.image, font.imageWidth, font.imageTexelBytes, options_.threshold);
          bandBegin = std::min(bandBegin, glyph.y);
          bandEnd = std::max(bandEnd, glyph.y + glyph.height);
        } else {
          glyph.x = glyph.y = 0;
        }
        txf_detail::appendGlyph(font, recordOf(glyph));
        fresh[face].push_back(code);
      }
      if (tried)
        failure_.clear();
      if (!noRoom.empty())
        failure_ =
            "no room is left in the " + std::to_string(font.imageWidth) + "x" +
            std::to_string(font.imageHeight) + " image for " + codeName(noRoom.front()) +
            (noRoom.size() > 1 ? " (and " + std::to_string(noRoom.size() - 1) + " more codes)"
                               : std::string());
      else if (!tooLargeFor.empty())
        failure_ = tooLargeFor;
      if (bandBegin < bandEnd)
        store.imageChanges.push_back({bandBegin, bandEnd});
      bandBegin = font.imageHeight; // entered
      for (auto& [face, codesAdded] : fresh) {
        std::vector<int>& known = codesOf_[face];
        if (options_.kerning)
          kerningOf(face).addPairs(codesAdded, known, store.kerning);
        known.insert(known.end(), codesAdded.begin(), codesAdded.end());
      }
      if (!fresh.empty())
        txf_detail::indexKerning(font);
    } catch (const std::exception& error) {
      // FreeType failing on a glyph ("cannot render the glyph of code ..."),
      // or no memory: the glyphs entered so far stay, and reach the textures.
      try {
        failure_ = dynamic_cast<const MakeError*>(&error) ? error.what() : "out of memory.";
        if (bandBegin < bandEnd)
          store.imageChanges.push_back({bandBegin, bandEnd});
        txf_detail::indexKerning(font);
      } catch (const std::bad_alloc&) {
        store.kernSeconds.clear(); // kerning nothing rather than from a stale index
      }
    }
  }

  const char* failure() const { return failure_.empty() ? nullptr : failure_.c_str(); }

  void stop() {
    growing = false;
    kernings_.clear();
    fallback_.reset();
    primary_.reset();
    freeType_.reset();
    codesOf_.clear();
  }

private:
  FaceKerning& kerningOf(const Face* face) {
    std::unique_ptr<FaceKerning>& kerning = kernings_[face];
    if (!kerning)
      kerning = std::make_unique<FaceKerning>(*face);
    return *kerning;
  }

  // The largest pixel size, below the one asked for, at which each of the
  // glyphs fits its record; 0 when none does. Sizes are searched with the
  // glyphs measured from their outlines, and the answer made sure of by
  // rendering them at it and at the next size up.
  int largestSize(const std::vector<std::pair<const Face*, int>>& asked) const {
    auto fits = [&](int size, bool rendered) {
      try {
        std::map<const Face*, std::unique_ptr<Face>> resized;
        for (const auto& [face, code] : asked) {
          std::unique_ptr<Face>& at = resized[face];
          if (!at)
            at = std::make_unique<Face>(freeType_, face->path(), face->index(), size);
          RenderedGlyph glyph;
          if (!at->measure(code, spread_, glyph))
            continue;
          // Rendering gives the measured box, or one a texel or two away:
          // only glyphs that near a limit are rendered to make sure.
          if (rendered && recordMargin(glyph) <= 2)
            at->render(code, spread_, glyph);
          if (!recordOverflow(glyph).empty())
            return false;
        }
        return true;
      } catch (const MakeError&) {
        return false; // a size the face has no strike for, or a glyph it cannot render
      }
    };
    int low = 0, high = options_.pixelSize - 1; // `low` fits (0 standing for none)
    while (low < high) {
      const int middle = low + (high - low + 1) / 2;
      if (fits(middle, false))
        low = middle;
      else
        high = middle - 1;
    }
    while (low + 1 < options_.pixelSize && fits(low + 1, true))
      ++low;
    while (low > 0 && !fits(low, true))
      --low;
    return low;
  }

  TxfMakeOptions options_;
  int spread_;
  std::shared_ptr<FreeType> freeType_;
  std::unique_ptr<Face> primary_;
  std::unique_ptr<FallbackFaces> fallback_;
  ShelfAtlas atlas_;
  std::vector<bool> tried_;                         // codes asked for, found or not
  std::vector<const Face*> faces_;                  // of the glyphs first rendered
  std::map<const Face*, std::vector<int>> codesOf_; // the font's codes by face
  std::map<const Face*, std::unique_ptr<FaceKerning>> kernings_;
  std::string failure_;
};

namespace {

void makeInto(TxfMakeResult& result, const char* name, const TxfMakeOptions& options) {
  check(name && *name, "no font given: give a font file or a fontconfig name");
  checkOptions(options);
  auto freeType = std::make_shared<FreeType>();
  const bool field = options.kind == TxfFontKind::distanceField;
  if (field)
    freeType->spreadDistanceFields(options.spread);
  FontFile file = findFont(name, options.nearest);
  result.warning = file.warning;
  result.path = file.path;
  auto primary = std::make_unique<Face>(freeType, file.path, file.index, options.pixelSize);
  const bool byPath = file.description.empty();
  result.description = describe(file, *primary);
  auto fallback = options.fallbackFaces
                      ? std::make_unique<FallbackFaces>(freeType, *primary, byPath ? "" : name)
                      : nullptr;
  auto maker = std::make_unique<Maker>(options, freeType, std::move(primary), std::move(fallback));

  std::vector<RenderedGlyph> glyphs = maker->renderAsked(result);
  check(!glyphs.empty() || options.grow || options.codes.empty(),
        "the font has none of the characters asked for");

  ShelfAtlas atlas;
  if (options.atlasWidth > 0 || !options.grow) {
    atlas = packGlyphs(glyphs, options.gap, options.atlasWidth, options.atlasHeight, maxImageSide);
  } else {
    // Room to grow into, unless the glyphs asked for fill more already.
    const int side = growingSide(options.pixelSize + 2 * maker->spread() + options.gap);
    try {
      atlas = packGlyphs(glyphs, options.gap, side, side, maxImageSide);
    } catch (const MakeError&) {
      atlas = packGlyphs(glyphs, options.gap, 0, 0, maxImageSide);
    }
  }

  std::unique_ptr<TxfFont> font(new TxfFont);
  if (!font->storage || !txf_detail::makeGrowableTables(*font))
    throw std::bad_alloc();
  TxfFontStorage& store = *font->storage;
  const std::size_t texels = std::size_t(atlas.width()) * std::size_t(atlas.height());
  store.image.reset(new GLubyte[texels]());
  font->image = store.image.get();
  font->imageTexelBytes = 1;
  font->imageWidth = atlas.width();
  font->imageHeight = atlas.height();
  font->ascent = maker->primary().ascent();
  font->descent = maker->primary().descent();
  maker->enter(*font, glyphs);
  maker->kernAll(*font);

  txf_detail::FontRecord& record = store.record;
  record.kindRecorded = true;
  record.kind = options.kind;
  record.spread = maker->spread();
  record.pixelSize = options.pixelSize;
  record.family = maker->primary().family();
  record.style = maker->primary().style();
  if (options.grow) {
    maker->setAtlas(atlas);
    store.growth = std::move(maker);
  }
  result.font = font.release();
}

const Maker* makerOf(const TxfFont* font) {
  return font && font->storage ? dynamic_cast<const Maker*>(font->storage->growth.get()) : nullptr;
}

} // namespace

} // namespace txf_make

TxfMakeResult makeTxfFont(const char* font, const TxfMakeOptions& options) {
  TxfMakeResult result;
  try {
    txf_make::makeInto(result, font, options);
  } catch (const std::bad_alloc&) {
    result.failure = "out of memory.";
  } catch (const std::exception& error) {
    result.failure = error.what();
  }
  if (!result.failure.empty() && result.font) {
    releaseTxfFont(result.font);
    result.font = nullptr;
  }
  return result;
}

int prepareTxfGlyphs(TxfFont* font, const char* utf8, int length) {
  if (!font || !utf8 || length <= 0)
    return 0;
  txf_detail::growForText(font, utf8, length);
  try {
    return static_cast<int>(txf_detail::missingCodes(*font, utf8, length).size());
  } catch (const std::bad_alloc&) {
    return length; // no memory to count with: as if nothing were there
  }
}

const char* txfGrowthFailure(const TxfFont* font) {
  const txf_make::Maker* maker = txf_make::makerOf(font);
  return maker ? maker->failure() : nullptr;
}

void stopTxfFontGrowth(TxfFont* font) {
  if (auto* maker = const_cast<txf_make::Maker*>(txf_make::makerOf(font)))
    maker->stop();
}
