#pragma once
// What a device context reports about its device (GetDeviceCaps), and the screen's values, which
// fonts made "for the screen" and pictures measured against the screen use.

enum : int {
    DRIVERVERSION = 0,
    TECHNOLOGY = 2,
    HORZSIZE = 4, // millimetres
    VERTSIZE = 6,
    HORZRES = 8, // pixels
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    ASPECTX = 40,
    ASPECTY = 42,
    ASPECTXY = 44,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110, // printers: the whole sheet in pixels, and the unprintable margin
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};

// Values of TECHNOLOGY.
enum : int { DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5 };

struct CDeviceCaps {
    // The default is a screen of exactly 96 pixels per inch.
    int technology = DT_RASDISPLAY;
    int horzRes = 1920;
    int vertRes = 1440;
    int horzSize = 508;
    int vertSize = 381;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int bitsPixel = 24;
    int planes = 1;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;

    // A printer page of the given size in millimetres at a resolution, without margins.
    static CDeviceCaps Printer(int dotsPerInch, int widthMm, int heightMm);

    // The value of a GetDeviceCaps index; 0 for an index it does not know.
    int Get(int index) const;
};

// Set once by the program at start-up from the real screen; the default values until then.
const CDeviceCaps& GetScreenDeviceCaps();
void SetScreenDeviceCaps(const CDeviceCaps& caps);
