#pragma once
// The base of every I/O object of a project: a named dictionary item with a description and a link,
// living in the object dictionary of its type. The virtual operations carry what varies by type:
// copying, comparing, the archive record, XML, the configuration lines, the property-grid rows and
// the references to other objects.

#include "model/dict/DictItem.h"
#include "model/messages/MessageElement.h"
#include "model/messages/ObjRef.h"
#include "platform/core/Types.h"

#include <map>
#include <string>

class CGenericDict;
class CPropCtrl;
class CPropInfo;
class CTextOutput;
class CXMLWriter;
class CXmlNode;

// Row ids of the element base.
enum : UINT {
    PROPID_GROUP = static_cast<UINT>(-1), // group headers and rows without a property of their own
    PROPID_LIST = static_cast<UINT>(-2),  // list rows
    PROPID_NAME = 20106,
    PROPID_DESCRIPTION = 7046,
    PROPID_LINK = 7047,
};

// Element type codes (GetTypeCode): the property window's page per code.
enum : DWORD {
    ELEMENT_GENERIC = 0,
    ELEMENT_CNT = 1, // also Ti and Ecnt
    ELEMENT_AL = 2,
    ELEMENT_DI = 3,
    ELEMENT_DO = 4,
    ELEMENT_PAR = 5,
    ELEMENT_NO = 6,
    ELEMENT_NI = 7,
    ELEMENT_SWIP = 8,
    ELEMENT_CMD = 9,
    ELEMENT_XDA = 10,
    ELEMENT_OFUN = 11,
    ELEMENT_DAT = 12,
    ELEMENT_UDC = 13,
    ELEMENT_TAB = 14,
    ELEMENT_UNIT = 15,
    ELEMENT_FSM = 16,
    ELEMENT_STR = 17,
};

class CGenericElement : public CDictItem, public IMessageElement {
    DECLARE_STORABLE_CLASS(CGenericElement)
public:
    // The name the framework creates it with ("Generic"); the record read next replaces it.
    CGenericElement();
    explicit CGenericElement(std::string name);
    // Copies the data, never the owner.
    CGenericElement(const CGenericElement& other);
    ~CGenericElement() override = default;

    // The name; Description and Link from project files of 0.13 on.
    void Serialize(CArchive& ar) override;
    // CopyProperties from a source element (the dictionary's Modify).
    void Assign(const CDictItem& source) override;
    // The base writes and reads nothing; each class writes its whole Object element.
    void WriteXml(CXMLWriter& writer) override;
    int ReadXml(CXmlNode& node) override;

    // CopyProperties, then the source's owner.
    virtual void CopyFrom(const CGenericElement& source);
    // Name, Description and Link; each class adds its fields (when the source is of its class).
    virtual void CopyProperties(const CGenericElement& source);
    // The names equal (case-sensitive); each class adds its fields.
    virtual BOOL IsSame(const CGenericElement& other) const;
    // The generic dialog on the name; 1. The typed classes return 1 at once.
    virtual int Edit();
    virtual WORD ValueToIndex(WORD value) const;
    virtual DWORD GetTypeCode() const { return ELEMENT_GENERIC; }
    virtual void SetOwnerDict(CGenericDict* pDict);
    // The head line; each class appends its property lines.
    virtual void WriteConfig(CTextOutput& out);
    virtual BOOL UsesObject(const CObjRef& ref) const;
    virtual void DropReference(const CObjRef& ref);
    // Empty; numeric objects, parameters and data return their format.
    virtual std::string GetFormat() const { return {}; }
    // Opens Object and writes its attributes, Name and Description; the Object stays open.
    virtual void WriteXmlObjectHead(CXMLWriter& writer);
    virtual void WriteXmlObjectAttrs(CXMLWriter& writer);
    virtual void WriteXmlObjectEnd(CXMLWriter& writer);
    // The Name row is checked (the text is trimmed in place); every other row passes.
    virtual BOOL ValidateEdit(CPropCtrl& grid, UINT rowId, std::string& text);
    // Empties the grid and adds the base rows.
    virtual void FillPropertyGrid(CPropCtrl& grid);
    // Takes over a changed name; every other row gives TRUE.
    virtual BOOL ApplyEdit(CPropCtrl& grid, UINT rowId, const std::string& newText);
    // Description and Link; TRUE.
    virtual BOOL ReadBackEdits(CPropCtrl& grid, int* pFailedId);
    // The format checks, each failure with its message box.
    virtual BOOL ValidateValue(const std::string& text, const std::string& formatName);
    // TRUE; string and table objects open their list editors.
    virtual BOOL EditExtra(CPropCtrl& grid, UINT rowId);

    // IMessageElement.
    std::string GetMessageName() const override { return GetName(); }
    // (owner's type id, slot); null without owner.
    CObjRef GetRef() const override;

    CGenericDict* GetOwnerDict() const { return m_pOwnerDict; }
    WORD GetSlot() const;
    // (owner's type id, position in the owner's name order): the archive form of a reference to it.
    CObjRef GetSortedRef() const;
    // The object of a reference in the current project's table; null without owner.
    CGenericElement* ResolveRef(const CObjRef& ref) const;
    WORD IndexToValue(WORD index) const;
    BOOL HasPlainValues() const;

    const std::string& GetDescription() const { return m_strDescription; }
    const std::string& GetLink() const { return m_strLink; }
    void SetDescription(std::string text) { m_strDescription = std::move(text); }
    void SetLink(std::string text) { m_strLink = std::move(text); }

    // --- XML building blocks ---
    static void WriteXmlTextProperty(CXMLWriter& writer, const std::string& name, const std::string& text);
    static void WriteXmlIntProperty(CXMLWriter& writer, const std::string& name, int value);
    // The shortest text that reads back to the same float.
    static void WriteXmlFloatProperty(CXMLWriter& writer, const std::string& name, double value);
    static void WriteXmlBoolProperty(CXMLWriter& writer, const std::string& name, BOOL flag);
    // Fills the shared property table from the Property children of the node (name, value by position).
    static void CollectXmlProperties(CXmlNode& objectNode);
    static BOOL GetXmlTextProperty(const std::string& name, std::string& out);
    static BOOL GetXmlIntProperty(const std::string& name, int* out);
    static BOOL GetXmlFloatProperty(const std::string& name, float* out);
    static BOOL GetXmlBoolProperty(const std::string& name, BYTE* out);
    // A whole number stored in a narrower field: a value outside min..max keeps out as it is and
    // adds a warning about this object and property to the current project's messages. FALSE when
    // the property is missing or out of range.
    BOOL GetXmlRangedProperty(const std::string& name, long long minValue, long long maxValue, long long* out,
                              UINT propertyId) const;
    BOOL GetXmlWordProperty(const std::string& name, WORD* out, UINT propertyId) const;
    BOOL GetXmlShortProperty(const std::string& name, short* out, UINT propertyId) const;
    BOOL GetXmlByteProperty(const std::string& name, BYTE* out, UINT propertyId) const;
    // The shared table itself (the project's import and the list readers).
    static const std::map<std::string, std::string>& XmlProperties();
    void ReadXmlDescription(CXmlNode& objectNode);

    // --- property-grid rows ---
    // A row whose text is the referenced object's name and whose integer is the reference.
    CPropInfo* AddObjectRefRow(CPropCtrl& grid, UINT rowId, const std::string& rowName, const CObjRef& ref,
                               int rowType);
    // Every object of the type's dictionary as an object choice, in name order.
    void AddTypeChoices(CPropInfo* pRow, WORD typeId);
    // The row's choices: the non-empty value names of this object's type.
    void FillValueChoices(CPropInfo* pRow);
    BOOL ReadByValueOrObject(CPropCtrl& grid, BOOL byValue, UINT valueRowId, float* pValue, UINT objectRowId,
                             CObjRef* pRef, int* pFailedId);
    void SetupValueRow(CPropCtrl& grid, const CObjRef& input, UINT choiceId, UINT numberId, WORD valueIndex);
    void FillValueRow(CPropCtrl& grid, UINT choiceId, UINT numberId, const CObjRef& input, WORD valueIndex);
    BOOL ReadValueRow(CPropCtrl& grid, UINT choiceId, UINT numberId, const CObjRef& input, WORD* pValue);

    // Row readers: on failure a message box (stop icon), the row id into pFailedId, FALSE.
    static BOOL ReadRefRow(CPropCtrl& grid, UINT rowId, CObjRef* pRef, int* pFailedId);
    static BOOL ReadTextRow(CPropCtrl& grid, UINT rowId, std::string* pText, int* pFailedId);
    static BOOL ReadFloatRow(CPropCtrl& grid, UINT rowId, float* pValue, int* pFailedId);
    static BOOL ReadUIntRow(CPropCtrl& grid, UINT rowId, unsigned* pValue, int* pFailedId);
    static BOOL ReadIntRow(CPropCtrl& grid, UINT rowId, int* pValue, int* pFailedId);
    static BOOL ReadUShortRow(CPropCtrl& grid, UINT rowId, WORD* pValue, int* pFailedId);
    static BOOL ReadShortRow(CPropCtrl& grid, UINT rowId, short* pValue, int* pFailedId);
    static BOOL ReadBoolRow(CPropCtrl& grid, UINT rowId, DWORD* pFlag, int* pFailedId);
    BOOL ReadCharRow(CPropCtrl& grid, UINT rowId, std::string* pText, int* pFailedId);
    // TRUE for an empty text or an unsigned 16-bit number; otherwise message 2163 and FALSE.
    static BOOL ValidateUShortText(const std::string& text);

protected:
    // Upper-cased for the fixed types; VFSM and unit type names keep their case.
    std::string GetTypeRowText() const;

private:
    CGenericDict* m_pOwnerDict = nullptr; // not owned
    std::string m_strDescription;         // may hold CR LF
    std::string m_strLink;
};

// Enables the value row and disables the object row when by value, the reverse otherwise.
void EnableByValuePair(CPropCtrl& grid, BOOL byValue, UINT valueRowId, UINT objectRowId);
// Text the number in decimal, integer the number.
void SetValueRowNumber(CPropInfo* pRow, int number);
// Text the referenced object's name and integer the reference; empty and -1 when no object has it.
void SetRowToObject(CPropInfo* pRow, const CObjRef& ref);
// The name of the referenced object in the current project; empty when none.
std::string GetObjectName(const CObjRef& ref);
