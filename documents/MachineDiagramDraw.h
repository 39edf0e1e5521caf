#pragma once
// The pens, brushes and fonts the machine diagram's items draw with. A view makes one set and hands
// it to every drawing call; the fill colours are the user's diagram colours at the time it is made.

#include "platform/gdi/Brush.h"
#include "platform/gdi/Colors.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"

class CVfsmDrawSet {
public:
    // Fonts are sized in diagram units (tenths of a millimetre), so that text follows the zoom.
    void Create();
    bool IsCreated() const { return m_boxFont.IsCreated(); }

    CFont m_boxFont;
    CBrush m_boxFill;
    CBrush m_shadowFill;
    CBrush m_selectedBoxFill;
    CPen m_highlightPen;
    CPen m_boxPen;
    CPen m_ghostPen;
    COLORREF m_textColor = RGB(0, 0, 0);
    CPen m_portPen;
    CPen m_connPen;
    CPen m_highlightedConnPen;
    CBrush m_portFill;
    CBrush m_labelFill;
    CBrush m_selectedLabelFill;
    CPen m_labelPen;
    CPen m_highlightedLabelPen;
    CFont m_labelFont;
};
