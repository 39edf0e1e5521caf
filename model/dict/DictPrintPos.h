#pragma once
// Where a print job stands in the dictionaries of a machine: which dictionary, which item, which line
// of it, and the area of the current page.

#include "platform/core/Types.h"

struct CDictPrintPos {
    WORD m_nDict = 0; // 0 object ids, 1 input names, 2 output names, 3 state names
    WORD m_nItem = 0;
    WORD m_nLine = 0;
    CRect m_rcPage;

    void SetPageRect(const CRect& rect) { m_rcPage = rect; }
    void ResetItem() { m_nItem = m_nLine = 0; }
};
