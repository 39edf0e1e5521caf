#pragma once
// The object-id dictionary of a machine or unit: the I/O objects its names may refer to, each with
// its type. Slot 0 holds the machine's own command object, which always stands first; the others
// follow grouped by type in the object-type order, by name within a type.

#include "model/dict/Dict.h"

#include <string>

class CIdName;
class IListBox;

class CIdDict : public CDict {
    DECLARE_STORABLE_CLASS(CIdDict)
public:
    CIdDict();
    ~CIdDict() override;

    int Compare(const CDictItem* a, const CDictItem* b) const override;
    const CRuntimeClass* GetItemClass() const override;
    // One "IOid" element per object, numbered from 1 in sorted order.
    void WriteXml(CXMLWriter& writer) override;

    // 0 for the same slot, -1 when a's object stands before b's, else 1.
    int CompareSlots(WORD a, WORD b) const;

    // Names slot 0 after the template ("MyCmd" without one); 0 when another object has that name.
    int SetOwnCommandObject(const std::string& templateName);
    // The description of slot 0 in upper case; empty when slot 0 is empty.
    std::string GetTemplateName() const;

    CIdName* GetIdAt(WORD slot) const;
    bool IsVfsmObject(WORD slot) const;
    bool HasPlainValues(WORD slot) const;

    // Counting in sorted order over the objects that can be inputs (outputs) alone.
    WORD GetInputObjectSlot(WORD n) const;
    WORD GetOutputObjectSlot(WORD n) const;
    WORD GetInputObjectIndex(WORD slot) const;
    WORD GetOutputObjectIndex(WORD slot) const;
    CIdName* GetInputObjectAt(WORD n) const;
    CIdName* GetOutputObjectAt(WORD n) const;

    // Empty the box and add the names of the input-capable (output-capable, command) objects in
    // sorted order; the result is the dictionary's live count. Output lines carry the CmdClear
    // descriptor for a CMD-IN object, command lines the item itself.
    WORD FillInputObjectList(IListBox* pBox) const;
    WORD FillOutputObjectList(IListBox* pBox) const;
    WORD FillCommandObjectList(IListBox* pBox) const;

    int CopyFrom(const CIdDict& other);
    // Appends the dictionary's Rich Text table (nothing when it is empty); TRUE.
    BOOL AppendRtf(std::string& rtf) const;
    // One page of the printed table from the position (DictPrint.cpp).
    int PrintPage(CDC* pDC, CDictPrintPos* pPos) override;
};

// The object-id dictionary through which the XML of input and output names finds objects, types and
// template names. Its owner sets it and clears it; a dictionary clears it when it is destroyed.
void SetCurrentIdDict(CIdDict* pIdDict);
CIdDict* GetCurrentIdDict();

// Makes a dictionary the current one for a scope and puts the previous one back, unless that one
// was destroyed meanwhile (then none is current).
class CCurrentIdDictScope {
public:
    explicit CCurrentIdDictScope(CIdDict* pIdDict);
    ~CCurrentIdDictScope();
    CCurrentIdDictScope(const CCurrentIdDictScope&) = delete;
    CCurrentIdDictScope& operator=(const CCurrentIdDictScope&) = delete;

private:
    friend class CIdDict;
    CIdDict* m_pPrevious;
    CCurrentIdDictScope* m_pOuter;
};
