/*
 * Ends a frame with one call, since glutSwapBuffers flushes implicitly.
 */
#include "frame_end.h"

#include <GL/freeglut.h>

void endFrame(bool doubleBuffered) {
  if (doubleBuffered)
    glutSwapBuffers();
  else
    glFlush();
}
