#pragma once
// The device context: the one interface that all drawing code draws on (screen, printer, pictures,
// metafiles, tests), shaped like the system's GDI so that drawing code reads the same as for GDI.
// This base keeps the whole state (selected objects, colours and modes, mapping, clip, saved states,
// path, print job) and lays out DrawText; a back end implements the output of the primitives and the
// metrics of the selected font. Coordinates of the operations and of the hooks are logical units,
// except where a comment says device units.

#include "platform/core/Types.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Colors.h"
#include "platform/gdi/DeviceCaps.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Mapping.h"
#include "platform/gdi/Path.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rgn.h"
#include "platform/gdi/TextLayout.h"

#include <string>
#include <string_view>
#include <vector>

// Background modes of text and dashed lines.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// Text alignment: one horizontal and one vertical value, plus whether the current position is used.
enum : UINT {
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
    TA_RTLREADING = 256,
    TA_HORIZONTAL_MASK = TA_CENTER, // not a system value: the bits of the horizontal choice
    TA_VERTICAL_MASK = TA_BASELINE, // not a system value: the bits of the vertical choice
};

enum : UINT { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };

// Raster operations of pens.
enum : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

// Failure of the print-job operations.
enum : int { SP_ERROR = -1 };

struct DOCINFO {
    std::string lpszDocName; // the job's name
    std::string lpszOutput;  // a file to print into; empty: the device
};

class CDC {
public:
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Selected objects. Each selection returns the object it replaced; an object that is not created
    // changes nothing and gives a not-created object back, so that putting it back is harmless.
    CPen SelectObject(const CPen& pen);
    CBrush SelectObject(const CBrush& brush);
    CFont SelectObject(const CFont& font);
    CGdiObject SelectObject(const CGdiObject& object);
    // Nothing changes, and nothing comes back, for an index that names no stock object.
    CGdiObject SelectStockObject(int index);
    const CPen& GetCurrentPen() const { return m_state.pen; }
    const CBrush& GetCurrentBrush() const { return m_state.brush; }
    const CFont& GetCurrentFont() const { return m_state.font; }

    // Colours and modes; each returns the previous value, or 0 for a mode that names none.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const { return m_state.textAlign; }
    int SetROP2(int rop);
    int GetROP2() const { return m_state.rop2; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_state.polyFillMode; }

    // Mapping; the setters return the previous value.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapping.GetMapMode(); }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(CPoint org) { return SetWindowOrg(org.x, org.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint GetWindowOrg() const { return m_state.mapping.GetWindowOrg(); }
    CPoint SetViewportOrg(int x, int y); // device units
    CPoint SetViewportOrg(CPoint org) { return SetViewportOrg(org.x, org.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const { return m_state.mapping.GetViewportOrg(); }
    // Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC, and never to 0.
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(CSize ext) { return SetWindowExt(ext.cx, ext.cy); }
    CSize GetWindowExt() const { return m_state.mapping.GetWindowExt(); }
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(CSize ext) { return SetViewportExt(ext.cx, ext.cy); }
    CSize GetViewportExt() const { return m_state.mapping.GetViewportExt(); }
    const CMapping& GetMapping() const { return m_state.mapping; }
    void LPtoDP(CPoint* points, int count = 1) const;
    void LPtoDP(CRect* rect) const;
    void LPtoDP(CSize* size) const;
    void DPtoLP(CPoint* points, int count = 1) const;
    void DPtoLP(CRect* rect) const;
    void DPtoLP(CSize* size) const;
    int GetDeviceCaps(int index) const { return m_caps.Get(index); }

    // Clipping: one rectangle in device units, or none. Results are NULLREGION, SIMPLEREGION or
    // RGN_ERROR (a region that is not one rectangle is refused and the clip stays as it was).
    int SelectClipRgn(const CRgn* rgn); // null: no clipping
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const CRect& rect) {
        return IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom);
    }
    int IntersectClipRect(const CRect* rect);
    // The part of the device that can be drawn on, in logical units.
    int GetClipBox(CRect* rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(CPoint p) const { return PtVisible(p.x, p.y); }
    BOOL RectVisible(const CRect& rect) const;
    BOOL RectVisible(const CRect* rect) const { return rect ? RectVisible(*rect) : FALSE; }

    // Saved states: SaveDC gives the level (1, 2, ...); RestoreDC takes a level, or -n for the n-th
    // latest, and drops the states saved after it. FALSE for a level that was not saved.
    int SaveDC();
    BOOL RestoreDC(int savedDC);
    BOOL IsPrinting() const { return m_printing; }

    // Lines and shapes with the selected pen (outline) and brush (inside).
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_state.position; }
    BOOL LineTo(int x, int y);
    BOOL LineTo(CPoint p) { return LineTo(p.x, p.y); }
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const CRect& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    BOOL Rectangle(const CRect* rect) { return rect ? Rectangle(*rect) : FALSE; }
    // corner: width and height of the ellipse that rounds the corners.
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
    BOOL RoundRect(const CRect& rect, CPoint corner);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const CRect& rect) { return Ellipse(rect.left, rect.top, rect.right, rect.bottom); }
    BOOL Ellipse(const CRect* rect) { return rect ? Ellipse(*rect) : FALSE; }
    BOOL Polygon(const CPoint* points, int count);    // at least 2 points, closed
    BOOL Polyline(const CPoint* points, int count);   // at least 2 points
    BOOL PolyBezier(const CPoint* points, int count); // a start point and 3 per curve
    // Fills and frames with a brush of the caller; the selected pen and brush are not used.
    void FillRect(const CRect& rect, const CBrush* brush);
    void FillRect(const CRect* rect, const CBrush* brush);
    void FrameRect(const CRect& rect, const CBrush* brush);
    void FrameRect(const CRect* rect, const CBrush* brush);
    // Unlike the framework's form, it leaves the background colour as it was.
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FillSolidRect(const CRect* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void InvertRect(const CRect& rect);
    void InvertRect(const CRect* rect);
    // A dotted frame drawn by inverting, so that drawing it twice removes it.
    void DrawFocusRect(const CRect& rect);
    void DrawFocusRect(const CRect* rect);

    // Paths: between BeginPath and EndPath the lines and shapes only build the path; stroking or
    // filling it draws and discards it. FALSE when no path is open (or, for the last three and for
    // CRgn::CreateFromPath, when none is finished).
    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL StrokePath();
    BOOL FillPath();
    BOOL StrokeAndFillPath();
    const CPathData& GetPath() const { return m_path; }
    // Hands over a finished path and discards it here; used by CRgn::CreateFromPath.
    bool TakeFinishedPath(CPathData& path);

    // Text in the selected font and text colour; the background mode says whether the background
    // colour fills behind it. TextOut places the text by the text alignment.
    BOOL TextOut(int x, int y, std::string_view text);
    BOOL TextOut(int x, int y, const char* text, int count);
    // options: ETO_OPAQUE fills rect with the background colour, ETO_CLIPPED clips to it; dx: null,
    // or the advance of each character.
    BOOL ExtTextOut(int x, int y, UINT options, const CRect* rect, std::string_view text,
                    const int* dx = nullptr);
    // Draws or, with DT_CALCRECT, measures the text in rect; returns the height of the text (0 for a
    // null rectangle). The text alignment is not used.
    int DrawText(std::string_view text, CRect* rect, UINT format);
    int DrawText(const char* text, int count, CRect* rect, UINT format); // count -1: up to the zero byte
    CSize GetTextExtent(std::string_view text) const;
    CSize GetTextExtent(const char* text, int count) const;
    // The width of each prefix of the text: element i is the extent of its first i + 1 characters,
    // measured in one pass as the text would be drawn.
    std::vector<LONG> GetPartialExtents(std::string_view text) const { return DoGetPartialExtents(text); }
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

    // Print job: positive values on success, SP_ERROR out of order or where the device prints nothing.
    int StartDoc(const DOCINFO* info);
    int StartDoc(const char* docName);
    int StartPage();
    int EndPage();
    int EndDoc(); // ends an open page first
    int AbortDoc();

protected:
    CDC(const CDeviceCaps& caps, bool printing);

    // What a state hook reports; the back end reads the new value through the getters.
    enum class Change {
        TextColor,
        BkColor,
        BkMode,
        TextAlign,
        ROP2,
        PolyFillMode,
        MapMode,
        WindowOrg,
        WindowExt,
        ViewportOrg,
        ViewportExt
    };
    enum class PathCall { Begin, End, Abort, CloseFigure, Stroke, Fill, StrokeAndFill };

    // State hooks, called after the state changed.
    virtual void OnSelect(const CGdiObject&) {}
    virtual void OnChange(Change) {}
    virtual void OnIntersectClipRect(const CRect& /*logical*/) {}
    virtual void OnSelectClipRgn(const CRgn*) {}
    virtual void OnSaveDC(int /*level*/) {}
    virtual void OnRestoreDC(int /*savedDC*/) {}
    // For Stroke, Fill and StrokeAndFill the figures are still in GetPath().
    virtual void OnPath(PathCall) {}

    // Output hooks. They are called also while a path is open (IsPathOpen), when the call only adds
    // to the path: a back end that paints does nothing then.
    virtual void DoMoveTo(CPoint) {}
    virtual void DoLineTo(CPoint from, CPoint to) = 0;
    virtual void DoRectangle(const CRect& rect) = 0;
    virtual void DoRoundRect(const CRect& rect, CSize corner) = 0;
    virtual void DoEllipse(const CRect& rect) = 0;
    virtual void DoPolygon(const std::vector<CPoint>& points) = 0;
    virtual void DoPolyline(const std::vector<CPoint>& points) = 0;
    virtual void DoPolyBezier(const std::vector<CPoint>& points) = 0;
    virtual void DoFillRect(const CRect& rect, const CBrush& brush) = 0;
    virtual void DoFrameRect(const CRect& rect, const CBrush& brush) = 0;
    virtual void DoFillSolidRect(const CRect& rect, COLORREF color) { DoFillRect(rect, CBrush(color)); }
    virtual void DoInvertRect(const CRect& rect) = 0;
    virtual void DoDrawFocusRect(const CRect& rect) = 0;
    // The text at a point with an explicit alignment (TA_ values); rect is null unless options ask
    // for it; dx is null or holds one advance per character.
    virtual void DoTextOut(CPoint at, UINT align, UINT options, const CRect* rect, std::string_view text,
                           const int* dx) = 0;
    // DrawText after its layout; the default draws each line with DoTextOut at its top-left corner,
    // clipped to rect unless DT_NOCLIP is given.
    virtual void DoDrawText(const CRect& rect, UINT format, std::string_view text,
                            const std::vector<CTextLine>& lines);
    virtual int DoStartDoc(const DOCINFO&) { return SP_ERROR; }
    virtual int DoStartPage() { return SP_ERROR; }
    virtual int DoEndPage() { return SP_ERROR; }
    virtual int DoEndDoc() { return SP_ERROR; }
    virtual void DoAbortDoc() {}

    // Metrics of the selected font, in logical units.
    virtual CSize DoGetTextExtent(std::string_view text) const = 0;
    virtual void DoGetTextMetrics(TEXTMETRIC& metrics) const = 0;
    // By default the sum of the characters' own extents.
    virtual std::vector<LONG> DoGetPartialExtents(std::string_view text) const;

    bool IsPathOpen() const { return m_pathState == PathState::Open; }
    void SetPrinting(bool printing) { m_printing = printing; }
    // The device's drawable area in device units (a window's client area, a bitmap, a page); null:
    // unbounded, as a metafile is.
    void SetDeviceArea(const CRect* area);
    // Where text drawn at a point with an alignment lies (y down; y up where the mapping says so).
    CRect TextBox(CPoint at, UINT align, std::string_view text) const;
    // Whether logical y grows upward on the device.
    bool YGrowsUp() const;
    // The clip and the device area in device units; false when nothing limits drawing.
    bool GetDeviceClip(CRect& rect) const { return VisibleDeviceRect(rect); }

private:
    struct CDCState {
        CPen pen;
        CBrush brush;
        CFont font;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        UINT textAlign = TA_LEFT | TA_TOP;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        CMapping mapping;
        bool clipped = false;
        CRect clip; // device units
        CPoint position;
    };
    enum class PathState { None, Open, Finished };

    // The visible part of the device in device units: the clip and the device area; false when
    // everything is visible.
    bool VisibleDeviceRect(CRect& rect) const;
    BOOL EndPathUse(PathCall call);

    CDeviceCaps m_caps;
    bool m_printing;
    bool m_hasArea = false;
    CRect m_area;
    CDCState m_state;
    std::vector<CDCState> m_saved;
    CPathData m_path;
    PathState m_pathState = PathState::None;
    bool m_docOpen = false;
    bool m_pageOpen = false;
};
