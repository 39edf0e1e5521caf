#pragma once
// Fonts as values: the logical-font description that drawing code and settings exchange, and the
// metrics a device context reports for the selected font.

#include "platform/core/Types.h"

#include <string>

class CDC;

constexpr int LF_FACESIZE = 32; // face names keep at most LF_FACESIZE - 1 bytes

enum : LONG {
    FW_DONTCARE = 0,
    FW_THIN = 100,
    FW_EXTRALIGHT = 200,
    FW_LIGHT = 300,
    FW_NORMAL = 400,
    FW_REGULAR = 400,
    FW_MEDIUM = 500,
    FW_SEMIBOLD = 600,
    FW_BOLD = 700,
    FW_EXTRABOLD = 800,
    FW_HEAVY = 900,
};

enum : BYTE {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    EASTEUROPE_CHARSET = 238,
    OEM_CHARSET = 255,
};

enum : BYTE {
    OUT_DEFAULT_PRECIS = 0,
    OUT_STRING_PRECIS = 1,
    OUT_CHARACTER_PRECIS = 2,
    OUT_STROKE_PRECIS = 3,
    OUT_TT_PRECIS = 4,
    OUT_DEVICE_PRECIS = 5,
    OUT_RASTER_PRECIS = 6,
    OUT_TT_ONLY_PRECIS = 7,
    OUT_OUTLINE_PRECIS = 8,
};

enum : BYTE {
    CLIP_DEFAULT_PRECIS = 0,
    CLIP_CHARACTER_PRECIS = 1,
    CLIP_STROKE_PRECIS = 2,
    CLIP_LH_ANGLES = 0x10,
};

enum : BYTE {
    DEFAULT_QUALITY = 0,
    DRAFT_QUALITY = 1,
    PROOF_QUALITY = 2,
    NONANTIALIASED_QUALITY = 3,
    ANTIALIASED_QUALITY = 4,
};

enum : BYTE {
    DEFAULT_PITCH = 0,
    FIXED_PITCH = 1,
    VARIABLE_PITCH = 2,
    FF_DONTCARE = 0x00,
    FF_ROMAN = 0x10,
    FF_SWISS = 0x20,
    FF_MODERN = 0x30,
    FF_SCRIPT = 0x40,
    FF_DECORATIVE = 0x50,
};

// lfHeight < 0: the character height (without internal leading), > 0: the cell height, 0: a default
// size; in logical units of the device context the font is used on. Escapement in tenths of a degree.
struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_DONTCARE;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = ANSI_CHARSET;
    BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
    BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
    BYTE lfQuality = DEFAULT_QUALITY;
    BYTE lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::string lfFaceName;
    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

// tmPitchAndFamily bits; note that TMPF_FIXED_PITCH set means a variable-pitch font.
enum : BYTE { TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08 };

// Metrics of the selected font, in logical units.
struct TEXTMETRIC {
    LONG tmHeight = 0; // ascent + descent; the line pitch without external leading
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 0;
    LONG tmDigitizedAspectY = 0;
    BYTE tmFirstChar = 0;
    BYTE tmLastChar = 0;
    BYTE tmDefaultChar = 0;
    BYTE tmBreakChar = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

class CGdiObject;

// A default-constructed font is not created: selecting it changes nothing.
class CFont {
public:
    CFont() = default;

    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const char* faceName);
    // A size in tenths of a point, made into a height for the device context (the screen when null).
    BOOL CreatePointFont(int pointSize, const char* faceName, CDC* pDC = nullptr);
    // As CreatePointFont, with lfHeight of the description in tenths of a point.
    BOOL CreatePointFontIndirect(const LOGFONT* logFont, CDC* pDC = nullptr);
    // SYSTEM_FONT, DEFAULT_GUI_FONT ...; FALSE for an index that names no font.
    BOOL CreateStockObject(int index);
    BOOL DeleteObject();

    bool IsCreated() const { return m_created; }
    int GetLogFont(LOGFONT* logFont) const;
    const LOGFONT& GetLog() const { return m_log; }
    int GetStockIndex() const { return m_stock; }

    friend bool operator==(const CFont&, const CFont&) = default;

private:
    friend CGdiObject GetStockObject(int index);
    LOGFONT m_log;
    bool m_created = false;
    int m_stock = -1;
};
