// Two textured 2 x 2 squares side by side (examples 23, 24 and 26): one in the
// plane z = 0 facing the viewer, and one hinged on the line x = 1, z = 0 and
// turned 45 degrees away. Each vertex is preceded by its texture coordinate,
// s running left to right and t bottom to top over the whole texture.
//
// Only vertices are emitted: the caller opens and closes the GL_QUADS
// primitive, so it can bind another texture between the two squares.
#pragma once

void emitFacingSquare();
void emitTurnedSquare();
