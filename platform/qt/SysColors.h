#pragma once
// The system colours of the drawing code taken from the desktop's palette.

class QPalette;

// The colour of each system colour index that the palette has a role for.
void ApplyPaletteSysColors(const QPalette& palette);
