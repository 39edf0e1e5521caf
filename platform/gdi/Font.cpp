/*
 * Builds font values from a description, from separate fields, from a point size or from a stock
 * index. The first three routes end in CreateFontIndirect, which stores a copy and marks the font
 * created; a point size first goes through the device context's resolution and mapping to become a
 * logical height. The stock route instead copies a whole ready-made font over this one.
 */
#include "platform/gdi/Font.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/DeviceCaps.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Mapping.h"

#include <cstdlib>

// Null leaves the font as it was, still created if it was created before.
BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont)
        return FALSE;
    m_log = *logFont;
    // A name of 40 bytes keeps its first 31.
    if (m_log.lfFaceName.size() >= std::size_t(LF_FACESIZE))
        m_log.lfFaceName.resize(LF_FACESIZE - 1);
    // A face name ends at its first zero byte, as a fixed-size name field does.
    if (const auto zero = m_log.lfFaceName.find('\0'); zero != std::string::npos)
        m_log.lfFaceName.resize(zero);
    m_created = true;
    // Comparison includes the stock index, so a font made here differs from a stock font with the
    // same description.
    m_stock = -1;
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName) {
    LOGFONT log;
    log.lfHeight = height;
    log.lfWidth = width;
    log.lfEscapement = escapement;
    log.lfOrientation = orientation;
    log.lfWeight = weight;
    log.lfItalic = italic;
    log.lfUnderline = underline;
    log.lfStrikeOut = strikeOut;
    log.lfCharSet = charSet;
    log.lfOutPrecision = outPrecision;
    log.lfClipPrecision = clipPrecision;
    log.lfQuality = quality;
    log.lfPitchAndFamily = pitchAndFamily;
    log.lfFaceName = faceName ? faceName : "";
    return CreateFontIndirect(&log);
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName, CDC* pDC) {
    LOGFONT log;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfHeight = pointSize;
    log.lfFaceName = faceName ? faceName : "";
    return CreatePointFontIndirect(&log, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC* pDC) {
    if (!logFont)
        return FALSE;
    LOGFONT log = *logFont;
    const int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : GetScreenDeviceCaps().logPixelsY;
    // Tenths of a point to device pixels, then to the context's logical units.
    CPoint size(0, MulDiv(dpi, log.lfHeight, 720));
    // The origin is converted too, so that subtracting it leaves a length free of window and
    // viewport offsets.
    CPoint origin(0, 0);
    if (pDC) {
        pDC->DPtoLP(&size);
        pDC->DPtoLP(&origin);
    }
    // The absolute value is needed because the logical y axis may point up. The minus sign then
    // asks for character height: 90 tenths of a point at 96 dpi give 12 pixels, stored as -12 in
    // MM_TEXT.
    const long long height = std::llabs((long long)size.y - origin.y);
    log.lfHeight = -LONG(height > 0x7FFFFFFF ? 0x7FFFFFFF : height);
    return CreateFontIndirect(&log);
}

BOOL CFont::CreateStockObject(int index) {
    return CreateStockObjectOf(*this, index);
}

BOOL CFont::DeleteObject() {
    return DeleteGdiObject(*this);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
    return CopyLogOut(m_created, m_log, logFont);
}
