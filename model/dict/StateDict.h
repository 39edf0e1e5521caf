#pragma once
// The state names of a machine (or a template). The first states keep a fixed order: the init state
// and the states taken over from the template; every other state sorts by name after them. Slot 0
// holds the init state.

#include "model/dict/Dict.h"

#include <string>

class CStateName;
class IIdDictOwner;

inline constexpr const char* kInitStateName = "Init";

class CStateDict : public CDict {
    DECLARE_STORABLE_CLASS(CStateDict)
public:
    CStateDict();

    void Serialize(CArchive& ar) override;
    int Compare(const CDictItem* a, const CDictItem* b) const override;
    // Keeps the init-state name the name of slot 0.
    int Modify(WORD slot, const CDictItem& source) override;
    const CRuntimeClass* GetItemClass() const override;

    WORD GetFixedCount() const { return m_nFixedCount; }
    void SetFixedCount(WORD count) { m_nFixedCount = count; }
    void SetOwnerDoc(IIdDictOwner* pOwner) { m_pOwnerDoc = pOwner; }
    IIdDictOwner* GetOwnerDoc() const { return m_pOwnerDoc; }
    const std::string& GetInitStateName() const { return m_strInitState; }
    CStateName* GetStateAt(WORD slot) const;

    // Puts the init state at position 0 and makes it fixed; its slot, or kNoSlot.
    WORD AddInitState();
    // Copies the template's states, in its order, as the fixed states.
    void InitFromTemplate(const CDict& templateStates);
    // Only the init state stays fixed; no state refers to the template any more.
    void DetachTemplate();
    // 0 no template, 1 done (something changed or the template has states), 2 template not loaded.
    int SyncWithTemplate();
    // After loading a file older than 0.97: the init state is made.
    int ConvertOldInitState();
    int CopyFrom(const CStateDict& other);
    // Appends the dictionary's Rich Text table (nothing when it is empty); TRUE.
    BOOL AppendRtf(std::string& rtf) const;
    // One page of the printed table from the position (DictPrint.cpp).
    int PrintPage(CDC* pDC, CDictPrintPos* pPos) override;

private:
    IIdDictOwner* m_pOwnerDoc = nullptr; // not owned
    WORD m_nFixedCount = 0;
    std::string m_strInitState = kInitStateName;

    void TakeInitNameFromSlot0();
};
