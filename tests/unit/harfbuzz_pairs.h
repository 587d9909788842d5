// HarfBuzz's own answer to where a pair of codes stands: the face shaped at a
// pixel size by HarfBuzz's FreeType font, as a program that shapes with
// HarfBuzz gets it. The tests of kerning hold the library to it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>
#include <string>

class HarfBuzzPairs {
public:
  // With `hinted`, the glyphs' advances are FreeType's hinted ones, as this
  // library renders coverage fonts; else HarfBuzz's default, unhinted.
  HarfBuzzPairs(const std::string& path, int pixelSize, bool hinted) {
    FT_Init_FreeType(&library_);
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
      ADD_FAILURE() << "FreeType cannot open " << path;
      face_ = nullptr;
      return;
    }
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    font_ = hb_ft_font_create_referenced(face_);
    if (hinted)
      hb_ft_font_set_load_flags(font_, FT_LOAD_DEFAULT);
    buffer_ = hb_buffer_create();
  }
  ~HarfBuzzPairs() {
    hb_buffer_destroy(buffer_);
    hb_font_destroy(font_);
    if (face_)
      FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  HarfBuzzPairs(const HarfBuzzPairs&) = delete;
  HarfBuzzPairs& operator=(const HarfBuzzPairs&) = delete;

  // The second code's pen position and the first's own advance, in 1/64
  // pixels; false for codes shaped into other than two glyphs.
  bool pair(int first, int second, int& position, int& advance) {
    if (!font_)
      return false;
    const hb_codepoint_t codes[] = {hb_codepoint_t(first), hb_codepoint_t(second)};
    hb_buffer_clear_contents(buffer_);
    hb_buffer_add_codepoints(buffer_, codes, 2, 0, 2);
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(font_, buffer_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, nullptr);
    if (count != 2)
      return false;
    position = positions[0].x_advance + positions[1].x_offset;
    advance = hb_font_get_glyph_h_advance(font_, glyphs[0].codepoint);
    return true;
  }

  // How much further the second code stands than the first's advance.
  int kerning(int first, int second) {
    int position = 0, advance = 0;
    return pair(first, second, position, advance) ? position - advance : 0;
  }

private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  hb_font_t* font_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
};
