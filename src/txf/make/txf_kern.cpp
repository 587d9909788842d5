// Kerning pairs found by shaping: instead of one shaping a pair, codes are
// shaped in long runs in which every pair to be found stands side by side
// once (a b a c a d ... a, then b c b d ... b, ...), and each glyph's advance
// beyond its own is the pair it forms with the next. Only 'kern' is applied:
// the substitutions that would join or split codes are off, so that glyph k of
// the run is code k.
#include "txf/make/txf_kern.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>
#include <map>

namespace txf_make {

namespace {

constexpr hb_tag_t kernTag = HB_TAG('k', 'e', 'r', 'n');

// 'kern' on; every substitution that could make glyph k something other than
// code k off, and the positioning that is not pair kerning.
const hb_feature_t shapingFeatures[] = {
    {kernTag, 1, 0, ~0u},
    {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u},
    {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u},
    {HB_TAG('d', 'l', 'i', 'g'), 0, 0, ~0u},
    {HB_TAG('c', 'a', 'l', 't'), 0, 0, ~0u},
    {HB_TAG('r', 'l', 'i', 'g'), 0, 0, ~0u},
    {HB_TAG('r', 'c', 'l', 't'), 0, 0, ~0u},
    {HB_TAG('c', 'c', 'm', 'p'), 0, 0, ~0u},
    {HB_TAG('l', 'o', 'c', 'l'), 0, 0, ~0u},
    {HB_TAG('i', 'n', 'i', 't'), 0, 0, ~0u},
    {HB_TAG('m', 'e', 'd', 'i'), 0, 0, ~0u},
    {HB_TAG('f', 'i', 'n', 'a'), 0, 0, ~0u},
    {HB_TAG('i', 's', 'o', 'l'), 0, 0, ~0u},
    {HB_TAG('m', 'a', 'r', 'k'), 0, 0, ~0u},
    {HB_TAG('m', 'k', 'm', 'k'), 0, 0, ~0u},
    {HB_TAG('c', 'u', 'r', 's'), 0, 0, ~0u},
};

// Codes a run holds before it is shaped.
constexpr std::size_t runLength = 2048;

bool isCommon(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

} // namespace

FaceKerning::FaceKerning(const Face& face) : face_(face) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.path().c_str());
  if (blob) {
    hbFace_ = hb_face_create(blob, static_cast<unsigned>(face.index()));
    hb_blob_destroy(blob);
  }
  if (hbFace_) {
    // GPOS pair kerning: the glyphs its lookups cover are all that can kern.
    const hb_tag_t features[] = {kernTag, HB_TAG_NONE};
    hb_set_t* lookups = hb_set_create();
    hb_ot_layout_collect_lookups(hbFace_, HB_OT_TAG_GPOS, nullptr, nullptr, features, lookups);
    if (!hb_set_is_empty(lookups)) {
      source_ = Source::shaping;
      kerned_ = hb_set_create();
      for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups, &lookup);)
        hb_ot_layout_lookup_collect_glyphs(hbFace_, HB_OT_TAG_GPOS, lookup, nullptr, kerned_,
                                           nullptr, nullptr);
    } else {
      // An old 'kern' table, which shaping applies where GPOS kerns nothing.
      hb_blob_t* kern = hb_face_reference_table(hbFace_, kernTag);
      if (hb_blob_get_length(kern) > 0)
        source_ = Source::shaping;
      hb_blob_destroy(kern);
    }
    hb_set_destroy(lookups);
  }
  if (source_ == Source::shaping) {
    hbFont_ = hb_font_create(hbFace_);
    const int scale = 64 * face.pixelSize(); // positions in 1/64 texels
    hb_font_set_scale(hbFont_, scale, scale);
    hb_font_set_ppem(hbFont_, static_cast<unsigned>(face.pixelSize()),
                     static_cast<unsigned>(face.pixelSize()));
    buffer_ = hb_buffer_create();
  } else if (FT_HAS_KERNING(face.face())) {
    source_ = Source::freeType;
  }
}

FaceKerning::~FaceKerning() {
  hb_set_destroy(kerned_);
  hb_buffer_destroy(buffer_);
  hb_font_destroy(hbFont_);
  hb_face_destroy(hbFace_);
}

bool FaceKerning::mayKern(int code) const {
  if (!kerned_)
    return true;
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(hbFont_, static_cast<hb_codepoint_t>(code), &glyph) &&
         hb_set_has(kerned_, glyph);
}

void FaceKerning::addPairs(const std::vector<int>& fresh, const std::vector<int>& known,
                           txf_detail::KerningTable& table) {
  if (source_ == Source::none || fresh.empty())
    return;
  if (source_ == Source::freeType) {
    FT_Face face = face_.face();
    auto pair = [&](int a, int b) {
      FT_Vector delta{};
      if (FT_Get_Kerning(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(a)),
                         FT_Get_Char_Index(face, static_cast<FT_ULong>(b)), FT_KERNING_UNFITTED,
                         &delta) == 0)
        table.set(a, b, static_cast<int>(delta.x));
    };
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      for (std::size_t j = i; j < fresh.size(); ++j) {
        pair(fresh[i], fresh[j]);
        if (j != i)
          pair(fresh[j], fresh[i]);
      }
      for (int other : known) {
        pair(fresh[i], other);
        pair(other, fresh[i]);
      }
    }
    return;
  }
  // By script: a run is shaped in one script, and its Common codes go with
  // every script's.
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  struct Group {
    std::vector<int> fresh, known;
  };
  std::map<unsigned, Group> groups;
  Group common;
  auto sort = [&](const std::vector<int>& codes, bool isFresh) {
    for (int code : codes) {
      if (!mayKern(code))
        continue;
      const hb_script_t script = hb_unicode_script(unicode, static_cast<hb_codepoint_t>(code));
      Group& group = isCommon(script) ? common : groups[script];
      (isFresh ? group.fresh : group.known).push_back(code);
    }
  };
  sort(fresh, true);
  sort(known, false);
  if (groups.empty())
    groups[HB_SCRIPT_LATIN];
  for (auto& [script, group] : groups) {
    group.fresh.insert(group.fresh.end(), common.fresh.begin(), common.fresh.end());
    group.known.insert(group.known.end(), common.known.begin(), common.known.end());
    shapeGroup(group.fresh, group.known, script, table);
  }
}

void FaceKerning::shapeGroup(const std::vector<int>& fresh, const std::vector<int>& known,
                             unsigned script, txf_detail::KerningTable& table) {
  std::vector<int> run;
  run.reserve(runLength);
  // A full run is shaped and the next begins with its last code, so that the
  // pair across the cut is found too.
  auto add = [&](int code) {
    run.push_back(code);
    if (run.size() == runLength) {
      shape(run, script, table);
      run.erase(run.begin(), run.end() - 1);
    }
  };
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    const int a = fresh[i];
    add(a);
    add(a);
    for (std::size_t j = i + 1; j < fresh.size(); ++j) {
      add(fresh[j]);
      add(a);
    }
    for (int other : known) {
      add(other);
      add(a);
    }
  }
  if (run.size() > 1)
    shape(run, script, table);
}

void FaceKerning::shape(const std::vector<int>& codes, unsigned script,
                        txf_detail::KerningTable& table) {
  hb_buffer_clear_contents(buffer_);
  // Each code its own cluster, numbered by its place in the run.
  static_assert(sizeof(int) == sizeof(hb_codepoint_t), "codes are handed over as they are");
  hb_buffer_add_codepoints(buffer_, reinterpret_cast<const hb_codepoint_t*>(codes.data()),
                           static_cast<int>(codes.size()), 0, static_cast<int>(codes.size()));
  hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer_, static_cast<hb_script_t>(script));
  hb_shape(hbFont_, buffer_, shapingFeatures, std::size(shapingFeatures));
  unsigned count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, nullptr);
  if (count != codes.size()) {
    // Something joined or split codes after all: pair by pair instead.
    if (codes.size() > 2)
      for (std::size_t i = 0; i + 1 < codes.size(); ++i)
        shape({codes[i], codes[i + 1]}, script, table);
    return;
  }
  for (unsigned i = 0; i + 1 < count; ++i) {
    if (glyphs[i].cluster != i)
      continue;
    const int own = hb_font_get_glyph_h_advance(hbFont_, glyphs[i].codepoint);
    table.set(codes[i], codes[i + 1], positions[i].x_advance - own);
  }
}

} // namespace txf_make
