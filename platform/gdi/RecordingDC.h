#pragma once
// A device context that paints nothing and records every call that draws or changes the state, as
// a readable line ("TextOut 10,20 \"abc\"") and as structured fields, with fixed font metrics, so
// that tests can check drawing exactly. Queries (extents, metrics, visibility, DT_CALCRECT) are
// answered and not recorded.

#include "platform/gdi/DC.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Metrics in logical units, the same whatever the mapping.
struct CFixedFontMetrics {
    LONG charWidth = 8; // advance of every character not listed in charWidths; the average width
    LONG height = 16;
    LONG ascent = 13;
    LONG internalLeading = 0;
    LONG externalLeading = 0;
    LONG maxCharWidth = 0; // 0: the widest advance
    std::map<unsigned char, LONG> charWidths;
};

struct CDrawRecord {
    std::string op;             // "TextOut", "Rectangle", "SelectObject", "SetBkMode", ...
    std::vector<CPoint> points; // the points of the call; LineTo: from and to
    CRect rect;                 // the rectangle of the call; TextOut and ExtTextOut: where the text lies
    CRect clipRect;             // ExtTextOut: its rectangle
    std::string text;
    UINT flags = 0;               // DrawText: format; TextOut, ExtTextOut: alignment
    UINT options = 0;             // ExtTextOut: ETO_ options
    std::vector<CTextLine> lines; // DrawText: the lines as laid out
    CBrush fill;                  // FillRect, FrameRect: the brush of the call
    COLORREF color = 0;           // FillSolidRect: the colour of the call
    // The state when the call was made.
    CPen pen;
    CBrush brush;
    CFont font;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    int rop2 = 0;
    std::string line; // the readable form
};

class CRecordingDC : public CDC {
public:
    // A screen of 96 pixels per inch by default; printing says what IsPrinting answers.
    explicit CRecordingDC(const CDeviceCaps& caps = CDeviceCaps(), bool printing = false);

    // The metrics of every font, or of each font by its description.
    void SetFontMetrics(const CFixedFontMetrics& metrics);
    void SetFontMetrics(std::function<CFixedFontMetrics(const LOGFONT&)> provider);
    // The selected font's metrics as used (after bringing nonsense values into range).
    CFixedFontMetrics GetFontMetrics() const;

    void SetPrinting(bool printing) { CDC::SetPrinting(printing); }
    // The drawable area in device units (a window's client area), which RectVisible tests against
    // besides the clip; none by default: everything is visible.
    void SetVisibleArea(const CRect& deviceArea) { SetDeviceArea(&deviceArea); }
    void ClearVisibleArea() { SetDeviceArea(nullptr); }

    const std::vector<CDrawRecord>& Records() const { return m_records; }
    std::vector<std::string> Lines() const;
    std::vector<std::string> Lines(std::string_view op) const; // only the records of one operation
    std::vector<const CDrawRecord*> Find(std::string_view op) const;
    void Clear() { m_records.clear(); }

protected:
    void OnSelect(const CGdiObject& object) override;
    void OnChange(Change what) override;
    void OnIntersectClipRect(const CRect& rect) override;
    void OnSelectClipRgn(const CRgn* rgn) override;
    void OnSaveDC(int level) override;
    void OnRestoreDC(int savedDC) override;
    void OnPath(PathCall call) override;

    void DoMoveTo(CPoint to) override;
    void DoLineTo(CPoint from, CPoint to) override;
    void DoRectangle(const CRect& rect) override;
    void DoRoundRect(const CRect& rect, CSize corner) override;
    void DoEllipse(const CRect& rect) override;
    void DoPolygon(const std::vector<CPoint>& points) override;
    void DoPolyline(const std::vector<CPoint>& points) override;
    void DoPolyBezier(const std::vector<CPoint>& points) override;
    void DoFillRect(const CRect& rect, const CBrush& brush) override;
    void DoFrameRect(const CRect& rect, const CBrush& brush) override;
    void DoFillSolidRect(const CRect& rect, COLORREF color) override;
    void DoInvertRect(const CRect& rect) override;
    void DoDrawFocusRect(const CRect& rect) override;
    void DoTextOut(CPoint at, UINT align, UINT options, const CRect* rect, std::string_view text,
                   const int* dx) override;
    void DoDrawText(const CRect& rect, UINT format, std::string_view text,
                    const std::vector<CTextLine>& lines) override;
    int DoStartDoc(const DOCINFO& info) override;
    int DoStartPage() override;
    int DoEndPage() override;
    int DoEndDoc() override;
    void DoAbortDoc() override;

    CSize DoGetTextExtent(std::string_view text) const override;
    void DoGetTextMetrics(TEXTMETRIC& metrics) const override;

private:
    CDrawRecord& Add(std::string op, std::string line);

    CFixedFontMetrics m_metrics; // brought into range when set
    std::function<CFixedFontMetrics(const LOGFONT&)> m_provider;
    std::vector<CDrawRecord> m_records;
};

// The readable forms the records use, for messages of tests and tools.
std::string DescribeColor(COLORREF color);      // "#rrggbb"
std::string DescribePen(const CPen& pen);       // "PS_SOLID 1 #000000", "NULL_PEN"
std::string DescribeBrush(const CBrush& brush); // "BS_SOLID #d4d0c8", "NULL_BRUSH"
std::string DescribeFont(const CFont& font);    // "\"Arial\" -13 400 italic", "SYSTEM_FONT"
std::string QuoteText(std::string_view text);   // in double quotes, with \" \\ \r \n \t \xNN
