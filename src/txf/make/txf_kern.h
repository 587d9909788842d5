// A face's kerning pairs, at the face's pixel size, in 1/64 texels: what
// HarfBuzz's shaping moves between two codes (the face's GPOS pair
// adjustments, or its 'kern' table where that is all it has), or FreeType's
// kerning for a face that is no OpenType font. Private to the make layer.
#pragma once

#include "txf/make/txf_face.h"
#include "txf/read/txf_kerning.h"

#include <vector>

struct hb_face_t;
struct hb_font_t;
struct hb_buffer_t;
struct hb_set_t;

namespace txf_make {

class FaceKerning {
public:
  explicit FaceKerning(const Face& face);
  ~FaceKerning();
  FaceKerning(const FaceKerning&) = delete;
  FaceKerning& operator=(const FaceKerning&) = delete;

  // Whether the face kerns at all.
  bool kerns() const { return source_ != Source::none; }

  // Enters into `table` every pair of codes of this face that kerns, of those
  // with a `fresh` code on either side and a fresh or `known` code on the
  // other, each way: so fresh codes added to a font meet all it had before.
  // Pairs of codes in different scripts (Common and Inherited codes, digits
  // and punctuation, go with every script) are not kerned. Cost: one shaping
  // of about 2 x |fresh| x (|fresh| / 2 + |known|) codes, in pieces.
  void addPairs(const std::vector<int>& fresh, const std::vector<int>& known,
                txf_detail::KerningTable& table);

private:
  enum class Source { none, shaping, freeType };
  void shapeGroup(const std::vector<int>& fresh, const std::vector<int>& known, unsigned script,
                  txf_detail::KerningTable& table);
  void shape(const std::vector<int>& codes, unsigned script, txf_detail::KerningTable& table);
  bool mayKern(int code) const;

  const Face& face_;
  Source source_ = Source::none;
  hb_face_t* hbFace_ = nullptr;
  hb_font_t* hbFont_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  hb_set_t* kerned_ = nullptr; // glyphs the kerning lookups cover; null: any
};

} // namespace txf_make
