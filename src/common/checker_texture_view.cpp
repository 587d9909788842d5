/*
 * Makes one checkerboard texture and draws it on two squares. createCheckerTexture has to run in a
 * current GL context before the first display. loadCheckerTexture writes to whichever texture is
 * bound, and both creation and display leave checkerTexture bound, so a later reload reaches it.
 */
#include "checker_texture_view.h"

#include "hinged_squares.h"

#include <GL/glu.h>

GLuint checkerTexture = 0;

void createCheckerTexture(const CheckerRgbaImage& image) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &checkerTexture);
  glBindTexture(GL_TEXTURE_2D, checkerTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The default minifying filter needs mipmaps; with only level 0 loaded the texture would be
  // incomplete and the squares would be drawn untextured.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  loadCheckerTexture(image);
}

void loadCheckerTexture(const CheckerRgbaImage& image) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, checkerSize, checkerSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.data());
}

void checkerTextureDisplay() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  // Decal shows an opaque texel exactly as it is, whatever the current colour.
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  glBindTexture(GL_TEXTURE_2D, checkerTexture);

  glBegin(GL_QUADS);
  emitFacingSquare();
  emitTurnedSquare();
  glEnd();

  glFlush();
  glDisable(GL_TEXTURE_2D);
}

void checkerTextureReshape(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, static_cast<GLdouble>(w) / static_cast<GLdouble>(h), 1.0, 30.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -3.6f);
}
