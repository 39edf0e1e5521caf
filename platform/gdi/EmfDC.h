#pragma once
// The enhanced-metafile back end of the device context: every drawing call and state change becomes
// an EMF record, so that the code that paints the screen writes the picture. Text is written as
// UTF-16 with the advance of each character; extents, text metrics and device caps come from a
// reference device context (the screen, or the recording one in tests), whose selected font and
// mapping follow this one's while the metafile is being drawn.

#include "platform/gdi/DC.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Record types written (the public EMF numbering).
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_ABORTPATH = 68,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_EXTCREATEPEN = 95,
};

class CEmfDC : public CDC {
public:
    // frame: the picture's frame in 0.01 mm; null: the bounds of what was drawn. description: the
    // program's name and the picture's, separated by '\0' ("Dornik\0GraphView"); empty: none.
    CEmfDC(CDC& reference, const CRect* frame, std::string_view description);

    // Ends the metafile and gives its bytes; the device context draws nothing afterwards.
    std::vector<std::uint8_t> Close();
    // Ends the metafile and writes it through the safe writer (the file is replaced only when it is
    // complete); throws CFileException.
    void CloseToFile(const std::string& path);

    // The drawing's bounds so far in device units, inclusive; false when nothing was drawn.
    bool GetBounds(CRect& bounds) const;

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
    void DoInvertRect(const CRect& rect) override;
    void DoDrawFocusRect(const CRect& rect) override;
    void DoTextOut(CPoint at, UINT align, UINT options, const CRect* rect, std::string_view text,
                   const int* dx) override;

    CSize DoGetTextExtent(std::string_view text) const override;
    void DoGetTextMetrics(TEXTMETRIC& metrics) const override;

private:
    struct CHandle {
        CGdiObject object;
        bool used = false;
    };
    // Advances of single characters of one font under one mapping, -1 where not asked yet.
    struct CWidths {
        CFont font;
        CMapping mapping;
        std::array<LONG, 256> width;
    };

    std::size_t Begin(std::uint32_t type);
    void End(std::size_t start);
    void Put(std::uint32_t value);
    void PutSigned(LONG value) { Put(std::uint32_t(value)); }
    void PutFloat(float value);
    void PutPoint(CPoint p);
    void PutRect(const CRect& r);
    void Bare(std::uint32_t type); // a record of type and size only
    void Simple(std::uint32_t type, std::uint32_t value);
    void PointRecord(std::uint32_t type, CPoint p);
    void RectRecord(std::uint32_t type, const CRect& rect);
    void PointsRecord(std::uint32_t type, const std::vector<CPoint>& points);

    // Bounds of what is drawn, from logical coordinates.
    void AddLogical(const CRect& rect, bool withPen);
    void AddPoints(const std::vector<CPoint>& points, bool withPen);
    void AddDevice(CRect rect);
    CRect DeviceBounds(const std::vector<CPoint>& points) const;
    LONG PenReach() const; // half the pen's width in device units

    // The handle of an object, creating it on first use.
    std::uint32_t HandleOf(const CGdiObject& object);
    void WriteCreate(std::uint32_t handle, const CGdiObject& object);
    void Select(const CGdiObject& object, std::uint32_t& selected);
    // The rectangle filled with a brush, as the fill of FillRect: right and bottom exclusive.
    void FillArea(const CRect& rect, const CBrush& brush);
    void Reselect();

    void SyncReference() const;
    // The widths of the current font, with those of the text's characters filled in.
    const CWidths& Widths(std::string_view text) const;

    CDC* m_reference;
    bool m_closed = false;
    bool m_hasFrame = false;
    CRect m_frame;
    std::u16string m_description;
    std::vector<std::uint8_t> m_data;
    std::uint32_t m_records = 0;
    bool m_hasBounds = false;
    CRect m_bounds;
    std::vector<CHandle> m_handles{CHandle{}}; // index 0 is reserved
    // What the player's device context has selected and set, as far as it is known (0 / -1: unknown).
    std::uint32_t m_pen = 0, m_brush = 0, m_font = 0;
    long long m_align = TA_LEFT | TA_TOP;
    bool m_positionKnown = true;
    CPoint m_position;
    int m_depth = 0;
    mutable bool m_referenceDirty = true;
    mutable std::vector<CWidths> m_widths;
    mutable std::size_t m_currentWidths = 0;
};

// The UTF-16 form of 8-bit model text (windows-1250), as the metafile's text records hold it.
std::u16string Utf16FromModelText(std::string_view text);
