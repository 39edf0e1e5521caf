/*
 * Converts between logical and device coordinates. Each axis keeps a window factor and a viewport
 * factor, and a conversion multiplies by one and divides by the other, so neither may be zero.
 * SetMapMode derives the factors from the device's size and resolution, while the extent setters
 * replace them in the isotropic and anisotropic modes. Points also take the origins into account
 * and sizes do not. Intermediate values are 128-bit, and results are clamped to the 32-bit range.
 */
#include "platform/gdi/Mapping.h"

#include <cstdint>
#include <cstdlib>

namespace {

__extension__ typedef __int128 Wide;

LONG Saturate(Wide v) {
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return LONG(v);
}

// floor(num / den + 1/2) for den != 0.
Wide RoundDiv(Wide num, Wide den) {
    // With the sign moved to the numerator, the correction below has one case to handle.
    if (den < 0)
        num = -num, den = -den;
    Wide twice = 2 * num + den;
    Wide q = twice / (2 * den);
    // Division truncates toward zero, so a negative inexact quotient is lowered to get the floor:
    // -5/4 gives twice = -6 over 8, which truncates to 0 and becomes -1. Halves thus go upward on
    // both sides of zero, -3/2 giving -1.
    if (twice % (2 * den) != 0 && twice < 0)
        --q;
    return q;
}

// Rounded half away from zero, for lengths.
Wide RoundDivAway(Wide num, Wide den) {
    if (den < 0)
        num = -num, den = -den;
    // Here -3/2 gives -2, the mirror of 3/2 giving 2, so a length's size does not depend on its
    // sign.
    const Wide half = den / 2;
    return num >= 0 ? (num + half) / den : -((-num + half) / den);
}

// Keeps a zero or negative device capability from becoming a zero divisor or flipping an axis.
long long Positive(int v) {
    return v > 0 ? v : 1;
}

} // namespace

// A result of -1 is ambiguous: it can be a true quotient, a zero denominator or a quotient outside
// the int range.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    const Wide r = RoundDivAway(Wide(number) * numerator, denominator);
    if (r > INT32_MAX || r < INT32_MIN)
        return -1;
    return int(r);
}

int CMapping::SetMapMode(int mode, const CDeviceCaps& caps) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = m_mode;
    m_mode = mode;
    const long long hs = Positive(caps.horzSize), vs = Positive(caps.vertSize);
    const long long hr = Positive(caps.horzRes), vr = Positive(caps.vertRes);
    // Window units per millimetre as a fraction num / den.
    long long num = 0, den = 1;
    switch (mode) {
    case MM_TEXT:
        m_wx = m_wy = m_vx = m_vy = 1;
        m_windowExt = m_viewportExt = CSize(1, 1);
        return previous;
    case MM_ANISOTROPIC:
        return previous; // keeps the extents it had
    case MM_LOMETRIC:
    case MM_ISOTROPIC:
        num = 10;
        break;
    case MM_HIMETRIC:
        num = 100;
        break;
    // An inch is 25.4 mm, so 100 units per inch is 1000/254 per millimetre, kept as whole numbers.
    case MM_LOENGLISH:
        num = 1000, den = 254;
        break;
    case MM_HIENGLISH:
        num = 10000, den = 254;
        break;
    case MM_TWIPS:
        num = 14400, den = 254;
        break;
    }
    // The factors keep the exact ratio, while the extents stored below are rounded. With 320 mm
    // across 1920 pixels, MM_LOMETRIC gives 3200 to 1920, so 100 units become 60 pixels.
    m_wx = hs * num;
    m_wy = vs * num;
    m_vx = hr * den;
    // Negative, so that logical y grows upward while device y grows downward.
    m_vy = -vr * den;
    m_windowExt =
        CSize(Saturate(RoundDivAway(Wide(hs) * num, den)), Saturate(RoundDivAway(Wide(vs) * num, den)));
    m_viewportExt = CSize(Saturate(hr), -Saturate(vr));
    return previous;
}

// Extents of zero are refused because they would become divisors. In MM_ISOTROPIC the viewport
// extent used here may already have been shrunk by an earlier adjustment, so set the window extent
// before the viewport extent.
bool CMapping::SetWindowExt(CSize ext, const CDeviceCaps& caps) {
    if ((m_mode != MM_ISOTROPIC && m_mode != MM_ANISOTROPIC) || ext.cx == 0 || ext.cy == 0)
        return false;
    m_windowExt = ext;
    m_wx = ext.cx, m_wy = ext.cy;
    m_vx = m_viewportExt.cx, m_vy = m_viewportExt.cy;
    if (m_mode == MM_ISOTROPIC)
        AdjustIsotropic(caps);
    return true;
}

bool CMapping::SetViewportExt(CSize ext, const CDeviceCaps& caps) {
    if ((m_mode != MM_ISOTROPIC && m_mode != MM_ANISOTROPIC) || ext.cx == 0 || ext.cy == 0)
        return false;
    m_viewportExt = ext;
    m_wx = m_windowExt.cx, m_wy = m_windowExt.cy;
    m_vx = ext.cx, m_vy = ext.cy;
    if (m_mode == MM_ISOTROPIC)
        AdjustIsotropic(caps);
    return true;
}

// Shrinks the viewport extent on the axis whose unit is physically larger, so that a logical unit
// has the same length on both axes; the signs stay as given.
void CMapping::AdjustIsotropic(const CDeviceCaps& caps) {
    const Wide ppx = Positive(caps.logPixelsX), ppy = Positive(caps.logPixelsY);
    // Both lengths are multiplied by wx * ppx * wy * ppy, which compares them without division or
    // rounding. A 100 by 100 window on a 200 by 100 viewport at equal dpi has x twice as long, so
    // the viewport becomes 100 by 100.
    const Wide vx = std::llabs(m_vx), vy = std::llabs(m_vy), wx = std::llabs(m_wx), wy = std::llabs(m_wy);
    // Unit length on x is vx / (wx * ppx) inches, on y vy / (wy * ppy).
    const Wide lengthX = vx * wy * ppy, lengthY = vy * wx * ppx;
    if (lengthX > lengthY) {
        const Wide nx = RoundDivAway(vy * wx * ppx, wy * ppy);
        m_vx = (long long)(m_vx < 0 ? -nx : nx);
    } else if (lengthY > lengthX) {
        const Wide ny = RoundDivAway(vx * wy * ppy, wx * ppx);
        m_vy = (long long)(m_vy < 0 ? -ny : ny);
    }
    // Shrinking can round a factor down to 0, which DPtoLP would then divide by.
    if (m_vx == 0)
        m_vx = 1;
    if (m_vy == 0)
        m_vy = 1;
    m_viewportExt = CSize(Saturate(m_vx), Saturate(m_vy));
}

// The origin is subtracted in the wide type, so distant coordinates do not overflow, and clamping
// comes after the viewport origin is added.
CPoint CMapping::LPtoDP(CPoint p) const {
    return {Saturate(RoundDiv((Wide(p.x) - m_windowOrg.x) * m_vx, m_wx) + m_viewportOrg.x),
            Saturate(RoundDiv((Wide(p.y) - m_windowOrg.y) * m_vy, m_wy) + m_viewportOrg.y)};
}

CPoint CMapping::DPtoLP(CPoint p) const {
    return {Saturate(RoundDiv((Wide(p.x) - m_viewportOrg.x) * m_wx, m_vx) + m_windowOrg.x),
            Saturate(RoundDiv((Wide(p.y) - m_viewportOrg.y) * m_wy, m_vy) + m_windowOrg.y)};
}

// Absolute factors keep the sign of the size even where the y axis is flipped.
CSize CMapping::LPtoDP(CSize s) const {
    return {Saturate(RoundDivAway(Wide(s.cx) * std::llabs(m_vx), std::llabs(m_wx))),
            Saturate(RoundDivAway(Wide(s.cy) * std::llabs(m_vy), std::llabs(m_wy)))};
}

CSize CMapping::DPtoLP(CSize s) const {
    return {Saturate(RoundDivAway(Wide(s.cx) * std::llabs(m_wx), std::llabs(m_vx))),
            Saturate(RoundDivAway(Wide(s.cy) * std::llabs(m_wy), std::llabs(m_vy)))};
}
