// The stroke font of example 20: five capital letters drawn as line strips in
// a cell 5 units wide and 10 high, with the pen advancing 8 units a letter.
#pragma once

#include <string_view>
#include <vector>

// What a point does besides being a vertex.
enum StrokeKind : int {
  strokePoint = 1,        // an inner point of the current stroke
  strokeEnd = 2,          // the last point of a stroke; a new one follows
  strokeCharacterEnd = 3, // the last point of the letter
};

struct StrokePoint {
  float x, y;
  int kind;
};

struct StrokeLetter {
  char code;
  std::vector<StrokePoint> points;
};

// A, E, P, R and S, in that order.
const std::vector<StrokeLetter>& strokeLetters();

// A letter's point list cut into its line strips, in drawing order.
struct StrokeOutline {
  std::vector<std::vector<StrokePoint>> strips;
  // The list ends with the translation to the next cell: the points reached a
  // character end. Without one the walk stops at the end of the points and the
  // pen does not move.
  bool advances = false;
};

// Walks the points from the start: every point of a known kind is a vertex,
// a stroke end closes the strip, a character end closes it and stops the walk.
// Points of any other kind are skipped.
StrokeOutline strokeOutline(const std::vector<StrokePoint>& points);

// Pen advance per character, in character units.
constexpr float strokePenAdvance = 8.0f;
