/*
 * Computes picture scales from page limits and screen measurements, without drawing anything
 * itself.
 */
#include "export/PictureScale.h"

double CalcPictureScale(int cx, int cy) {
    if (cx <= 0 || cy <= 0)
        return 1.0; // nothing to fit
    // The width sets the factor and the height may lower it: 10000 x 28700 gives 2 first, but
    // 57400 is too high, so the result is 1.
    double s = 20000.0 / cx;
    if (28700.0 < cy * s)
        s = 28700.0 / cy;
    return s;
}

int ScreenPictureScale(const CDeviceCaps& screen) {
    const double inches = screen.horzSize / 25.4;
    return inches > 0 ? int(screen.horzRes / inches) + 1 : 97;
}

int FitPictureScale(int scale, const std::function<CSize(int)>& sizeAt, const CDeviceCaps& screen,
                    CSize* size, int screens) {
    // The product is formed in long long, since pixel counts can exceed an int.
    const long long limit = (long long)screens * screen.horzRes * screen.vertRes + 1;
    scale = scale < 1 ? 1 : scale;
    CSize s = sizeAt(scale);
    // At scale 1 a further step would give 0: the loop ends there.
    while ((long long)s.cx * s.cy > limit && scale > 1) {
        scale = int(scale * 0.9);
        if (scale < 1)
            scale = 1;
        s = sizeAt(scale);
    }
    if (size != nullptr)
        *size = s;
    return scale;
}
