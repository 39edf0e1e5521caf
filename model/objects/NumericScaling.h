#pragma once
// What numeric outputs and inputs share: format, unit and the scaling of the value. Their grid
// rows are numbered from a first id: format, unit, scale mode, scale factor, offset, and the
// type's own row after them (Out Data or Threshold).

#include "platform/core/Types.h"

#include <string>

class CArchive;
class CGenericElement;
class CPropCtrl;
class CTextOutput;
class CXMLWriter;

struct CNumericScaling {
    // Row offsets from the first id.
    static constexpr UINT Format = 0, Unit = 1, ScaleMode = 2, ScaleFactor = 3, Offset = 4, Own = 5;

    std::string m_strFormat;
    std::string m_strUnit;
    std::string m_strScaleMode;
    float m_fScaleFactor = 1.0f;
    float m_fOffset = 0.0f;

    // Format, Unit, ScaleMode, ScaleFactor, Offset; loading replaces the legacy format names.
    void Serialize(CArchive& ar);
    // The properties in that order; the format as given (a No writes "string" as empty).
    void WriteXml(CXMLWriter& writer, const std::string& formatText) const;
    // Texts empty when missing, the unit by the XML unit rule, the floats only when present.
    void ReadXml();
    void WriteConfigFormatUnit(CTextOutput& out, UINT firstId, const CGenericElement& element) const;
    void WriteConfigScaling(CTextOutput& out, UINT firstId, const CGenericElement& element) const;
    // The five rows; the scaling rows start disabled for a text format.
    void AddRows(CPropCtrl& grid, UINT firstId) const;
    // The scaling rows (and the own row when it is part of them) follow a new format text.
    static void EnableScalingRows(CPropCtrl& grid, UINT firstId, const std::string& format, bool ownRowToo);
    // Format, Unit, ScaleMode; for a numeric format the two floats. FALSE with the failed id.
    BOOL ReadRows(CPropCtrl& grid, UINT firstId, int* pFailedId);
    // The check of a float row of these ("pfloat" for the factor); nullptr for a row it does not know.
    static const char* RowFormat(UINT row);

    bool HasTextFormat() const;
    friend bool operator==(const CNumericScaling&, const CNumericScaling&) = default;
};
