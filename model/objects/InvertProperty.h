#pragma once
// The one property of digital inputs and outputs: whether the signal is inverted.

#include "platform/core/Types.h"

class CArchive;
class CPropCtrl;
class CTextOutput;
class CXMLWriter;

enum : UINT { PROPID_INVERT = 288 };

struct CInvertProperty {
    BOOL m_bInvert = FALSE;

    // A 32-bit flag.
    void Serialize(CArchive& ar);
    // "Invert" = TRUE only when set; reading it back gives false when it is missing.
    void WriteXml(CXMLWriter& writer) const;
    void ReadXml();
    // "  Invert = 1" or "0", without a check.
    void WriteConfig(CTextOutput& out) const;
    void AddRow(CPropCtrl& grid) const;
    // A missing row leaves the flag as it is; never a failure.
    void ReadRow(const CPropCtrl& grid);
    friend bool operator==(const CInvertProperty&, const CInvertProperty&) = default;
};
