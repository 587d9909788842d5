// The keyboard callback shared by the examples whose only keys are the exit keys.
#pragma once

// Ends the process with status 0 on ESC, 'Q' or 'q'; every other key is ignored.
// Registered directly with glutKeyboardFunc.
void exitKeyHandler(unsigned char key, int x, int y);

// True for the three bytes that end every example: ESC (27), 'Q' and 'q'.
constexpr bool isExitKey(unsigned char key) {
  return key == 27 || key == 'Q' || key == 'q';
}
