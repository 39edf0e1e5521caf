#pragma once
// The scales of pictures: a metafile fitted to a printable page, and a bitmap kept below sixteen
// screens of pixels.

#include "platform/gdi/DeviceCaps.h"
#include "platform/core/Types.h"

#include <functional>

// The largest factor that fits cx x cy (0.01 mm) into 20000 x 28700, a 200 x 287 mm area.
double CalcPictureScale(int cx, int cy);

// The screen's pixels per inch, cut to an integer, plus one: the scale of a picture "at the screen's
// resolution".
int ScreenPictureScale(const CDeviceCaps& screen);

// Lowers the scale by 10 % at a time while the bitmap that sizeAt gives for it has more than
// screens x the screen's pixels + 1; never below 1. The scale reached and its size.
int FitPictureScale(int scale, const std::function<CSize(int)>& sizeAt, const CDeviceCaps& screen,
                    CSize* size, int screens = 16);
