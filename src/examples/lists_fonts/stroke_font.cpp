/*
 * Supplies letter shapes as flat point lists and cuts such a list into separate line strips. The
 * kind stored with each point decides whether its strip goes on, closes, or ends the letter.
 */
#include "stroke_font.h"

const std::vector<StrokeLetter>& strokeLetters() {
  static const std::vector<StrokeLetter> letters = {
      {'A',
       {{0, 0, 1}, {0, 9, 1}, {1, 10, 1}, {4, 10, 1}, {5, 9, 1}, {5, 0, 2}, {0, 5, 1}, {5, 5, 3}}},
      {'E', {{5, 0, 1}, {0, 0, 1}, {0, 10, 1}, {5, 10, 2}, {0, 5, 1}, {4, 5, 3}}},
      {'P', {{0, 0, 1}, {0, 10, 1}, {4, 10, 1}, {5, 9, 1}, {5, 6, 1}, {4, 5, 1}, {0, 5, 3}}},
      {'R',
       {{0, 0, 1},
        {0, 10, 1},
        {4, 10, 1},
        {5, 9, 1},
        {5, 6, 1},
        {4, 5, 1},
        {0, 5, 2},
        {3, 5, 1},
        {5, 0, 3}}},
      {'S',
       {{0, 1, 1},
        {1, 0, 1},
        {4, 0, 1},
        {5, 1, 1},
        {5, 4, 1},
        {4, 5, 1},
        {1, 5, 1},
        {0, 6, 1},
        {0, 9, 1},
        {1, 10, 1},
        {4, 10, 1},
        {5, 9, 3}}},
  };
  return letters;
}

// For 'A', the stroke end at (5, 0) closes a strip of six points, and the crossbar becomes a
// second strip of two.
StrokeOutline strokeOutline(const std::vector<StrokePoint>& points) {
  StrokeOutline outline;
  // One strip is kept open from the start, so back() is valid for the first point and for an empty
  // list.
  outline.strips.emplace_back();
  for (const StrokePoint& p : points) {
    if (p.kind != strokePoint && p.kind != strokeEnd && p.kind != strokeCharacterEnd)
      continue;
    outline.strips.back().push_back(p);
    if (p.kind == strokeEnd) {
      outline.strips.emplace_back();
    } else if (p.kind == strokeCharacterEnd) {
      outline.advances = true;
      break;
    }
  }
  // A stroke end as the last point leaves a strip that never got a vertex.
  if (outline.strips.back().empty())
    outline.strips.pop_back();
  return outline;
}
