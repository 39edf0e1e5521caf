#pragma once
// A VFSM object: one instance of a machine of the project, binding each attribute of its type (an
// object id of the machine) to an object of the project.

#include "model/objects/GenericElement.h"

#include <vector>

class CFsmAttrib;

// Attribute rows of the property grid sit above every fixed row id (the largest is 20106), so that
// a type with many object ids never gives an attribute row the id of "Phys Address" or another row.
inline constexpr UINT PROPID_ATTRIB_FIRST = 0x10000;
inline constexpr UINT AttribRowId(WORD position) {
    return PROPID_ATTRIB_FIRST + position;
}
class CFsmDict;
class IListBox;

class CFsmElement : public CGenericElement {
    DECLARE_STORABLE_CLASS(CFsmElement)
public:
    CFsmElement();
    explicit CFsmElement(std::string name);
    CFsmElement(const CFsmElement& other) = default;

    // The element record, then one stored reference per entry of the type's attribute array.
    void Serialize(CArchive& ar) override;
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;
    void CopyProperties(const CGenericElement& source) override;
    BOOL IsSame(const CGenericElement& other) const override;
    int Edit() override { return 1; }
    DWORD GetTypeCode() const override { return ELEMENT_FSM; }
    // Outside the type's archive the values are sized to the attributes and unbound.
    void SetOwnerDict(CGenericDict* pDict) override;
    void WriteConfig(CTextOutput& out) override;
    BOOL UsesObject(const CObjRef& ref) const override;
    void DropReference(const CObjRef& ref) override;
    // "Pos" when the machine diagram has a box for this object.
    void WriteXmlObjectAttrs(CXMLWriter& writer) override;
    void FillPropertyGrid(CPropCtrl& grid) override;
    BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId) override;

    CFsmDict* GetFsmDict() const;
    int GetAttribCount() const;
    WORD GetAttribIndex(WORD position) const;
    CFsmAttrib* GetAttrib(WORD position) const;
    CObjRef GetAttribValue(WORD position) const;
    // By attribute index.
    CObjRef GetValueAt(WORD index) const;
    void SetValueAt(WORD index, const CObjRef& ref);
    BOOL RefersToObject(const CObjRef& ref) const;
    // Whether an attribute of that kind binds the reference (the machine diagram's connections).
    BOOL RefersToObjectAs(const CObjRef& ref, WORD objectType) const;
    // New entries null, existing ones kept.
    void SizeAttribValues(int count);
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    BOOL AddAttribRow(WORD position, CPropCtrl& grid);
    BOOL FillAttribRow(WORD position, std::string* pLabel, IListBox* pCombo);

    // The box position read by the project's XML import, used once by the machine diagram.
    CPoint m_importedPos;
    BYTE m_bPosPending = 0;

protected:
    // The head line and the Type line ("VFSM" or "UNIT").
    void WriteConfigHead(CTextOutput& out, const char* keyword);
    void WriteConfigAttribs(CTextOutput& out);
    void WriteXmlAttribProperties(CXMLWriter& writer);
    void ReadXmlAttribProperties();
    void AddAttribRows(CPropCtrl& grid, bool sortChoices);

private:
    std::vector<DWORD> m_values; // by attribute index
};
