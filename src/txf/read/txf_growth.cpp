// The base library's side of a font that grows: the lookups that ask the
// font's maker for a code while a layout is made. (The codes of a text are
// found in text/txf_grow_text.cpp, which decodes UTF-8 with ICU.)
#include "txf/read/txf_storage.h"

namespace {

// The font that lookups on this thread grow, while a GrowingLookups lives.
thread_local const TxfFont* growingFont = nullptr;

} // namespace

txf_detail::GrowingLookups::GrowingLookups(const TxfFont* font) : saved_(growingFont) {
  const FontGrowth* growth = font && font->storage ? font->storage->growth.get() : nullptr;
  growingFont = growth && growth->growing ? font : nullptr;
}

txf_detail::GrowingLookups::~GrowingLookups() {
  growingFont = saved_;
}

void txf_detail::growForLookup(const TxfFont* font, int code) {
  if (font != growingFont || !font || code < 0 || code > 0xFFFF)
    return;
  FontGrowth* growth = font->storage->growth.get();
  if (growth && growth->growing)
    growth->grow(const_cast<TxfFont&>(*font), &code, 1);
}
