#pragma once
// The declarations every I/O object type shares: its run-time class, its constructors and the
// operations each type overrides (record, XML, copy, comparison, configuration lines, grid rows
// and their read-back). Objects are edited in the property grid, so Edit does nothing.

#include "model/objects/GenericElement.h"

#include <string>

#define DECLARE_ELEMENT_TYPE(cls, base)                                                                      \
    DECLARE_STORABLE_CLASS(cls)                                                                              \
public:                                                                                                      \
    cls() = default;                                                                                         \
    explicit cls(std::string name) : base(std::move(name)) {}                                                \
    void Serialize(CArchive& ar) override;                                                                   \
    void WriteXml(CXMLWriter& writer) override;                                                              \
    int ReadXml(CXmlNode& node) override;                                                                    \
    void CopyProperties(const CGenericElement& source) override;                                             \
    BOOL IsSame(const CGenericElement& other) const override;                                                \
    int Edit() override {                                                                                    \
        return 1;                                                                                            \
    }                                                                                                        \
    void WriteConfig(CTextOutput& out) override;                                                             \
    void FillPropertyGrid(CPropCtrl& grid) override;                                                         \
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;
