#pragma once
// Mapping modes: how logical coordinates of the drawing code become device pixels, by a window
// (origin and extent in logical units) and a viewport (origin and extent in device units).

#include "platform/core/Types.h"
#include "platform/gdi/DeviceCaps.h"

enum : int {
    MM_TEXT = 1,      // one unit a pixel, y down
    MM_LOMETRIC = 2,  // 0.1 mm, y up
    MM_HIMETRIC = 3,  // 0.01 mm, y up
    MM_LOENGLISH = 4, // 0.01 inch, y up
    MM_HIENGLISH = 5, // 0.001 inch, y up
    MM_TWIPS = 6,     // 1/1440 inch, y up
    MM_ISOTROPIC = 7, // chosen extents, equal scale on both axes
    MM_ANISOTROPIC = 8,
};

// number * numerator / denominator with a 64-bit product, rounded half away from zero; -1 when the
// denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

class CMapping {
public:
    int GetMapMode() const { return m_mode; }
    // Returns the previous mode, or 0 (nothing changed) for a mode that names none. The fixed modes
    // take their extents from the device's size; the isotropic mode starts with those of MM_LOMETRIC.
    int SetMapMode(int mode, const CDeviceCaps& caps);

    CPoint GetWindowOrg() const { return m_windowOrg; }
    CPoint GetViewportOrg() const { return m_viewportOrg; }
    void SetWindowOrg(CPoint org) { m_windowOrg = org; }
    void SetViewportOrg(CPoint org) { m_viewportOrg = org; }

    CSize GetWindowExt() const { return m_windowExt; }
    CSize GetViewportExt() const { return m_viewportExt; }
    // Only in the isotropic and anisotropic modes, and never to a zero extent: false otherwise.
    bool SetWindowExt(CSize ext, const CDeviceCaps& caps);
    bool SetViewportExt(CSize ext, const CDeviceCaps& caps);

    // Results are rounded to the nearest unit and kept within the range of LONG.
    CPoint LPtoDP(CPoint p) const;
    CPoint DPtoLP(CPoint p) const;
    // Sizes are lengths: they keep their sign and scale by the magnitude of the ratio.
    CSize LPtoDP(CSize s) const;
    CSize DPtoLP(CSize s) const;

    friend bool operator==(const CMapping&, const CMapping&) = default;

private:
    void AdjustIsotropic(const CDeviceCaps& caps);

    int m_mode = MM_TEXT;
    CPoint m_windowOrg;
    CPoint m_viewportOrg;
    CSize m_windowExt{1, 1};
    CSize m_viewportExt{1, 1};
    // The exact ratio of the fixed modes, whose reported window extents are rounded.
    long long m_wx = 1, m_wy = 1, m_vx = 1, m_vy = 1;
};
