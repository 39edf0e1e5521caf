/*
 * Gives digital inputs and outputs one implementation of the Invert property for archive, XML,
 * configuration file, grid, copying and comparing. The methods for these leave the common part to
 * CGenericElement and the property to m_invert, so a deriving class adds little more than its
 * constructors and its storable class declaration.
 */
#pragma once
// What digital inputs and outputs share: the Invert property in every form. The two types differ
// only in their class, type code and help topic.

#include "model/objects/GenericElement.h"
#include "model/objects/InvertProperty.h"
#include "model/services/PropCtrl.h"

// TSelf is the deriving class. The downcasts use it because the template declares no runtime class
// of its own, and it keeps inputs and outputs apart: copying an output into an input takes only
// the common properties, and the two never compare as the same.
template <class TSelf, DWORD TypeCode, UINT HelpId> class CDigitalElement : public CGenericElement {
public:
    CDigitalElement() = default;
    explicit CDigitalElement(std::string name) : CGenericElement(std::move(name)) {}

    void Serialize(CArchive& ar) override {
        CGenericElement::Serialize(ar);
        m_invert.Serialize(ar);
    }
    void WriteXml(CXMLWriter& writer) override {
        WriteXmlObjectHead(writer);
        m_invert.WriteXml(writer);
        WriteXmlObjectEnd(writer);
    }
    int ReadXml(CXmlNode& node) override {
        // The properties must be collected first, since m_invert.ReadXml is not given the node.
        CollectXmlProperties(node);
        m_invert.ReadXml();
        return 1;
    }
    void CopyProperties(const CGenericElement& source) override {
        CGenericElement::CopyProperties(source);
        if (const auto* pSource = DynamicDowncast<TSelf>(&source))
            m_invert = pSource->m_invert;
    }
    BOOL IsSame(const CGenericElement& other) const override {
        const auto* pOther = DynamicDowncast<TSelf>(&other);
        return pOther != nullptr && CGenericElement::IsSame(other) && m_invert == pOther->m_invert ? TRUE
                                                                                                   : FALSE;
    }
    int Edit() override { return 1; }
    DWORD GetTypeCode() const override { return TypeCode; }
    void WriteConfig(CTextOutput& out) override {
        CGenericElement::WriteConfig(out);
        m_invert.WriteConfig(out);
    }
    void FillPropertyGrid(CPropCtrl& grid) override {
        CGenericElement::FillPropertyGrid(grid);
        grid.SetHelpId(HelpId);
        m_invert.AddRow(grid);
    }
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override {
        if (!CGenericElement::ReadBackEdits(grid, pFailedId))
            return FALSE;
        m_invert.ReadRow(grid);
        return TRUE;
    }

    BOOL GetInvert() const { return m_invert.m_bInvert; }
    void SetInvert(BOOL invert) { m_invert.m_bInvert = invert; }

private:
    CInvertProperty m_invert;
};
