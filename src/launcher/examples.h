// Entry functions of the forty examples, one per catalogue number.
//
// Each takes the argument count and the null-terminated argument vector built
// by the launcher: element 0 is the program's base name, the rest are the
// arguments that followed the example number. An entry runs the GLUT main loop
// and normally ends the process itself; it returns 0 should the loop return.
#pragma once

int main2(int argc, char** argv);           // 1  lines and line styles
int main3(int argc, char** argv);           // 2  simple projected cube
int main35(int argc, char** argv);          // 3  quarter of a wire sphere (clip planes)
int main36(int argc, char** argv);          // 4  planet around the sun
int main_dbl_tris(int argc, char** argv);   // 5  rotating triangle
int main37(int argc, char** argv);          // 6  robot arm
int main38(int argc, char** argv);          // 7  mouse position and unprojection
int main41(int argc, char** argv);          // 8  smooth-shaded triangle
int main51(int argc, char** argv);          // 9  lit sphere, moving light
int main56(int argc, char** argv);          // 10 torus with a positional light
int main59(int argc, char** argv);          // 11 colour material on clicks
int main61(int argc, char** argv);          // 12 blended triangles
int main62(int argc, char** argv);          // 13 sphere in front of a translucent cube
int main63(int argc, char** argv);          // 14 antialiased lines
int main64(int argc, char** argv);          // 15 antialiasing in colour-index mode
int main65(int argc, char** argv);          // 16 polygon smoothing
int main66(int argc, char** argv);          // 17 fog
int main71(int argc, char** argv);          // 18 torus display list
int main72(int argc, char** argv);          // 19 display list of triangles
int main75(int argc, char** argv);          // 20 stroked font
int main82(int argc, char** argv);          // 21 raster font
int main84(int argc, char** argv);          // 22 image copy and zoom
int main91(int argc, char** argv);          // 23 checkerboard texture
int main93(int argc, char** argv);          // 24 checkerboard texture with a sub-image
int main94(int argc, char** argv);          // 25 mipmaps
int main95(int argc, char** argv);          // 26 texture objects
int main96(int argc, char** argv);          // 27 texture-coordinate generation
int main101(int argc, char** argv);         // 28 stencil mask
int main103(int argc, char** argv);         // 29 accumulation-buffer antialiasing
int main105(int argc, char** argv);         // 30 depth of field
int main114(int argc, char** argv);         // 31 quadrics
int main82b(int argc, char** argv);         // 32 PLIB texture fonts
int glut_main33(int argc, char** argv);     // 33 GLUT bitmap fonts
int main_Koch(int argc, char** argv);       // 34 Koch snowflake
int main_polar(int argc, char** argv);      // 35 polar view
int glut_main16(int argc, char** argv);     // 36 surface grid on a torus
int glut_main37(int argc, char** argv);     // 37 font file probe
int main_textfont01(int argc, char** argv); // 38 TXF viewer
int main_tex02(int argc, char** argv);      // 39 text cube with menus
int main_tex03(int argc, char** argv);      // 40 rotating texture-font text
