/*
 * Holds the values a device reports and looks them up by GetDeviceCaps index. One set, shared by
 * the whole program, describes the screen: it starts with the defaults, and a new setting also
 * shows through references handed out before.
 */
#include "platform/gdi/DeviceCaps.h"

namespace {

CDeviceCaps& ScreenCaps() {
    static CDeviceCaps caps;
    return caps;
}

} // namespace

CDeviceCaps CDeviceCaps::Printer(int dotsPerInch, int widthMm, int heightMm) {
    CDeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.logPixelsX = caps.logPixelsY = dotsPerInch;
    caps.horzSize = widthMm;
    caps.vertSize = heightMm;
    // Millimetres to pixels at 25.4 mm to the inch, in whole numbers and rounded down: 210 mm at
    // 600 dots per inch is 1260000 / 254 = 4960. The long long keeps large products from
    // overflowing.
    caps.horzRes = int((long long)widthMm * dotsPerInch * 10 / 254);
    caps.vertRes = int((long long)heightMm * dotsPerInch * 10 / 254);
    caps.physicalWidth = caps.horzRes;
    caps.physicalHeight = caps.vertRes;
    return caps;
}

int CDeviceCaps::Get(int index) const {
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return technology;
    case HORZSIZE:
        return horzSize;
    case VERTSIZE:
        return vertSize;
    case HORZRES:
        return horzRes;
    case VERTRES:
        return vertRes;
    case BITSPIXEL:
        return bitsPixel;
    case PLANES:
        return planes;
    case NUMCOLORS:
        return -1; // more than a palette holds
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
        return logPixelsX;
    case LOGPIXELSY:
        return logPixelsY;
    case PHYSICALWIDTH:
        return physicalWidth;
    case PHYSICALHEIGHT:
        return physicalHeight;
    case PHYSICALOFFSETX:
        return physicalOffsetX;
    case PHYSICALOFFSETY:
        return physicalOffsetY;
    default:
        return 0;
    }
}

const CDeviceCaps& GetScreenDeviceCaps() {
    return ScreenCaps();
}

void SetScreenDeviceCaps(const CDeviceCaps& caps) {
    ScreenCaps() = caps;
}
