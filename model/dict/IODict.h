#pragma once
// The output names of a machine, and the base of its input names: names of the objects of the
// machine's object-id dictionary, grouped by object in the object order and by name within one.

#include "model/dict/Dict.h"

class CIdDict;
class COutName;
struct COutNameTexts;

class CIODict : public CDict {
    DECLARE_STORABLE_CLASS(CIODict)
public:
    CIODict();

    // Makes the own object-id dictionary the current one while the names are loaded or stored.
    void Serialize(CArchive& ar) override;
    int Compare(const CDictItem* a, const CDictItem* b) const override;
    const CRuntimeClass* GetItemClass() const override;

    // 1 output names; the input dictionary says 0.
    virtual WORD GetKind() const { return 1; }
    // Moves the values of names read from old files to their present meaning.
    virtual void ConvertOldValues();

    void SetIdDict(CIdDict* pIdDict) { m_pIdDict = pIdDict; }
    CIdDict* GetIdDict() const { return m_pIdDict; }

    bool IsIdUsed(WORD idSlot) const;
    WORD CountIdUses(WORD idSlot) const;
    // Another name (not exceptSlot) with the same object, value and negated flag, or kNoSlot.
    WORD FindSameAssignment(WORD idSlot, WORD value, WORD exceptSlot, BOOL negated) const;
    void ResortAndRefresh();
    int CopyFrom(const CIODict& other);
    // Appends the dictionary's Rich Text table (nothing when it is empty); TRUE.
    virtual BOOL AppendRtf(std::string& rtf) const;
    // One page of the printed table from the position (DictPrint.cpp).
    int PrintPage(CDC* pDC, CDictPrintPos* pPos) override;
    // The texts of the row at a sorted position: name, object name and value text (all empty when
    // there is no entry).
    void GetRowTexts(WORD position, COutNameTexts* texts) const;

protected:
    // Objects by their place in the object order; names on the same object by name.
    int CompareByObject(const COutName& a, const COutName& b) const;
    WORD ObjectType(WORD idSlot) const; // 0xFFFF when the object is not there

private:
    CIdDict* m_pIdDict = nullptr; // not owned
};
