/* The GLUT interface of the browser tour: the calls and constants of the
 * freeglut API that the examples use, with freeglut's values, implemented in
 * src/web/glut/ over a canvas and the software renderer. A program written
 * against freeglut compiles against this header unchanged as long as it
 * keeps to these calls. */
#ifndef GLTOUR_WEB_FREEGLUT_H
#define GLTOUR_WEB_FREEGLUT_H

#include <GL/gl.h>
#include <GL/glu.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FREEGLUT 1
#define GLUT_API_VERSION 4

/* Display modes */
#define GLUT_RGB 0
/* The zero values are defaults and not bits: GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH is 0 | 2 | 16 =
   18, and mode & GLUT_SINGLE is 0 whatever the mode. RGBA shows as the absence of GLUT_INDEX, a
   single buffer as the absence of GLUT_DOUBLE. */
#define GLUT_RGBA 0
#define GLUT_INDEX 1
#define GLUT_SINGLE 0
#define GLUT_DOUBLE 2
#define GLUT_ACCUM 4
#define GLUT_ALPHA 8
#define GLUT_DEPTH 16
#define GLUT_STENCIL 32
#define GLUT_MULTISAMPLE 128

/* Mouse */
#define GLUT_LEFT_BUTTON 0
#define GLUT_MIDDLE_BUTTON 1
#define GLUT_RIGHT_BUTTON 2
/* A press is 0, so a mouse callback has to compare its state with these names; taken as a truth
   value, a press would read as false. */
#define GLUT_DOWN 0
#define GLUT_UP 1

/* Special keys */
#define GLUT_KEY_F1 1
#define GLUT_KEY_F2 2
#define GLUT_KEY_F3 3
#define GLUT_KEY_F4 4
#define GLUT_KEY_F5 5
#define GLUT_KEY_F6 6
#define GLUT_KEY_F7 7
#define GLUT_KEY_F8 8
#define GLUT_KEY_F9 9
#define GLUT_KEY_F10 10
#define GLUT_KEY_F11 11
#define GLUT_KEY_F12 12
/* These codes overlap with characters: 100 is both GLUT_KEY_LEFT and 'd'. Special keys therefore
   have callbacks of their own, and keyEvent in platform.h takes a flag beside the number. */
#define GLUT_KEY_LEFT 100
#define GLUT_KEY_UP 101
#define GLUT_KEY_RIGHT 102
#define GLUT_KEY_DOWN 103
#define GLUT_KEY_PAGE_UP 104
#define GLUT_KEY_PAGE_DOWN 105
#define GLUT_KEY_HOME 106
#define GLUT_KEY_END 107
#define GLUT_KEY_INSERT 108

/* Modifiers */
#define GLUT_ACTIVE_SHIFT 1
/* Modifiers are bits that combine: Shift with Ctrl is 1 | 2 = 3, so test each one with & and not
   with ==. */
#define GLUT_ACTIVE_CTRL 2
#define GLUT_ACTIVE_ALT 4

/* Visibility and window status */
#define GLUT_NOT_VISIBLE 0
#define GLUT_VISIBLE 1
#define GLUT_HIDDEN 0
/* Window status and visibility share numbers: 1 is GLUT_VISIBLE to a visibility callback and
   GLUT_FULLY_RETAINED to a window status callback, so the callback that receives a state decides
   its meaning. */
#define GLUT_FULLY_RETAINED 1
#define GLUT_PARTIALLY_RETAINED 2
#define GLUT_FULLY_COVERED 3

/* glutGet */
#define GLUT_WINDOW_X 100
#define GLUT_WINDOW_Y 101
#define GLUT_WINDOW_WIDTH 102
#define GLUT_WINDOW_HEIGHT 103
#define GLUT_WINDOW_BUFFER_SIZE 104
#define GLUT_WINDOW_STENCIL_SIZE 105
#define GLUT_WINDOW_DEPTH_SIZE 106
#define GLUT_WINDOW_DOUBLEBUFFER 115
#define GLUT_WINDOW_RGBA 116
#define GLUT_SCREEN_WIDTH 200
#define GLUT_SCREEN_HEIGHT 201
#define GLUT_DISPLAY_MODE_POSSIBLE 400
#define GLUT_INIT_WINDOW_X 500
#define GLUT_INIT_WINDOW_Y 501
#define GLUT_INIT_WINDOW_WIDTH 502
#define GLUT_INIT_WINDOW_HEIGHT 503
#define GLUT_INIT_DISPLAY_MODE 504
#define GLUT_ELAPSED_TIME 700

/* Game mode */
#define GLUT_GAME_MODE_ACTIVE 0
/* These selectors belong to glutGameModeGet; glutGet has a numbering of its own. */
#define GLUT_GAME_MODE_POSSIBLE 1
#define GLUT_GAME_MODE_WIDTH 2
#define GLUT_GAME_MODE_HEIGHT 3

/* Bitmap fonts: each a table of glyphs made from freeglut's own. */
struct WebGlutBitmapFont;
extern const struct WebGlutBitmapFont webglutBitmap9By15;
extern const struct WebGlutBitmapFont webglutBitmap8By13;
extern const struct WebGlutBitmapFont webglutBitmapTimesRoman10;
extern const struct WebGlutBitmapFont webglutBitmapTimesRoman24;
extern const struct WebGlutBitmapFont webglutBitmapHelvetica10;
extern const struct WebGlutBitmapFont webglutBitmapHelvetica12;
extern const struct WebGlutBitmapFont webglutBitmapHelvetica18;
/* The cast drops the table's const because the font calls take a plain void*; code that receives
   the pointer must still treat the glyphs as read-only. */
#define GLUT_BITMAP_9_BY_15 ((void*)&webglutBitmap9By15)
#define GLUT_BITMAP_8_BY_13 ((void*)&webglutBitmap8By13)
#define GLUT_BITMAP_TIMES_ROMAN_10 ((void*)&webglutBitmapTimesRoman10)
#define GLUT_BITMAP_TIMES_ROMAN_24 ((void*)&webglutBitmapTimesRoman24)
#define GLUT_BITMAP_HELVETICA_10 ((void*)&webglutBitmapHelvetica10)
#define GLUT_BITMAP_HELVETICA_12 ((void*)&webglutBitmapHelvetica12)
#define GLUT_BITMAP_HELVETICA_18 ((void*)&webglutBitmapHelvetica18)

/* Initialisation and windows */
void glutInit(int* argc, char** argv);
void glutInitDisplayMode(unsigned int mode);
void glutInitWindowSize(int width, int height);
void glutInitWindowPosition(int x, int y);
int glutCreateWindow(const char* title);
void glutDestroyWindow(int window);
int glutGetWindow(void);
void glutSetWindow(int window);
void glutSetWindowTitle(const char* title);
void glutReshapeWindow(int width, int height);
void glutPositionWindow(int x, int y);
void glutFullScreen(void);
/* Requests a redraw without drawing: the display callback runs in a later turn of the main loop,
   so several requests before that turn lead to one redraw. */
void glutPostRedisplay(void);
void glutSwapBuffers(void);
/* The loop runs from the browser's callbacks with the caller's stack unwound (see runLoop in
   platform.h), so callbacks must not hold pointers to local variables of main. */
void glutMainLoop(void);
void glutLeaveMainLoop(void);

/* Callbacks */
void glutDisplayFunc(void (*callback)(void));
void glutReshapeFunc(void (*callback)(int width, int height));
void glutKeyboardFunc(void (*callback)(unsigned char key, int x, int y));
void glutKeyboardUpFunc(void (*callback)(unsigned char key, int x, int y));
void glutSpecialFunc(void (*callback)(int key, int x, int y));
void glutSpecialUpFunc(void (*callback)(int key, int x, int y));
void glutMouseFunc(void (*callback)(int button, int state, int x, int y));
void glutMotionFunc(void (*callback)(int x, int y));
void glutPassiveMotionFunc(void (*callback)(int x, int y));
void glutIdleFunc(void (*callback)(void));
void glutVisibilityFunc(void (*callback)(int state));
void glutWindowStatusFunc(void (*callback)(int state));
void glutEntryFunc(void (*callback)(int state));
/* A timer fires once; a callback that wants to repeat has to ask again. `value` is handed back to
   it and can tell several timers apart. */
void glutTimerFunc(unsigned int milliseconds, void (*callback)(int value), int value);

/* Menus */
int glutCreateMenu(void (*callback)(int value));
void glutDestroyMenu(int menu);
int glutGetMenu(void);
void glutSetMenu(int menu);
void glutAddMenuEntry(const char* label, int value);
/* Entries go to the current menu, and creating a menu makes it current. Build the submenu first
   and keep its number, then create the parent or return to it with glutSetMenu. */
void glutAddSubMenu(const char* label, int submenu);
void glutAttachMenu(int button);
void glutDetachMenu(int button);

/* State */
int glutGet(GLenum what);
int glutGetModifiers(void);
void glutSetColor(int index, GLfloat red, GLfloat green, GLfloat blue);

/* Game mode */
void glutGameModeString(const char* mode);
int glutEnterGameMode(void);
void glutLeaveGameMode(void);
int glutGameModeGet(GLenum what);

/* Fonts */
void glutBitmapCharacter(void* font, int character);
/* Text starts at the current raster position, which also fixes its colour: glColor has to come
   before glRasterPos to take effect. */
void glutBitmapString(void* font, const unsigned char* string);
int glutBitmapWidth(void* font, int character);
int glutBitmapLength(void* font, const unsigned char* string);
int glutBitmapHeight(void* font);

/* Shapes */
void glutWireCube(GLdouble size);
void glutSolidCube(GLdouble size);
void glutWireSphere(GLdouble radius, GLint slices, GLint stacks);
void glutSolidSphere(GLdouble radius, GLint slices, GLint stacks);
/* innerRadius is the radius of the tube, outerRadius the distance from the middle of the ring to
   the middle of the tube: 1 and 3 give a ring from 2 to 4. */
void glutWireTorus(GLdouble innerRadius, GLdouble outerRadius, GLint sides, GLint rings);
void glutSolidTorus(GLdouble innerRadius, GLdouble outerRadius, GLint sides, GLint rings);
void glutWireOctahedron(void);
void glutSolidOctahedron(void);
void glutWireTeapot(GLdouble size);
void glutSolidTeapot(GLdouble size);

#ifdef __cplusplus
}
#endif

#endif
