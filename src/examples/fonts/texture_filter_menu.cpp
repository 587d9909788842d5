/*
 * Carries a menu choice, as its GL enumerant, through filterMenuChoice to setMinificationFilter,
 * which other code may call directly.
 */
#include "texture_filter_menu.h"

#include <GL/freeglut.h>
#include <array>

namespace {

struct FilterEntry {
  const char* name;
  GLenum filter;
};

constexpr std::array<FilterEntry, 6> filterEntries = {{
    {"Nearest", GL_NEAREST},
    {"Linear", GL_LINEAR},
    {"Nearest mipmap nearest", GL_NEAREST_MIPMAP_NEAREST},
    {"Linear mipmap nearest", GL_LINEAR_MIPMAP_NEAREST},
    {"Nearest mipmap linear", GL_NEAREST_MIPMAP_LINEAR},
    {"Linear mipmap linear", GL_LINEAR_MIPMAP_LINEAR},
}};

void filterMenuChoice(int value) {
  setMinificationFilter(static_cast<GLenum>(value));
}

} // namespace

void setMinificationFilter(GLenum filter) {
  // The filter belongs to the bound texture object, so textures bound later keep their own.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(filter));
  glutPostRedisplay();
}

int createFilterMenu() {
  // The new menu becomes GLUT's current one, so the entries below land in it.
  const int menu = glutCreateMenu(filterMenuChoice);
  for (const FilterEntry& entry : filterEntries)
    glutAddMenuEntry(entry.name, static_cast<int>(entry.filter));
  return menu;
}
