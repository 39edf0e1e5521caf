#pragma once
// The input names of a machine: "always" first, then the commands taken over from the template, then
// every other name grouped by object. Names on a machine object are CFsmNames whose (object, state)
// pairs may, with the "ComplexExpression" setting, cover several states.
//
// Results that carry a slot and a second number put the slot in the low 16 bits.

#include "model/dict/IODict.h"

class CInputName;

inline constexpr const char* kAlwaysName = "always";

// The 32-bit results of the name operations: high word, low word.
inline LONG MakeInputResult(WORD high, WORD low) {
    return static_cast<LONG>(static_cast<DWORD>(high) << 16 | low);
}
inline WORD ResultLow(LONG result) {
    return static_cast<WORD>(static_cast<DWORD>(result) & 0xFFFF);
}
inline WORD ResultHigh(LONG result) {
    return static_cast<WORD>(static_cast<DWORD>(result) >> 16);
}

class CInputDict : public CIODict {
    DECLARE_STORABLE_CLASS(CInputDict)
public:
    CInputDict() = default;

    void Serialize(CArchive& ar) override;
    int Compare(const CDictItem* a, const CDictItem* b) const override;
    const CRuntimeClass* GetItemClass() const override;
    WORD GetKind() const override { return 0; }
    void ConvertOldValues() override;

    CInputName* GetInputAt(WORD slot) const;
    WORD GetTmplCmdCount() const { return m_nTmplCmdCount; }
    void SetTmplCmdCount(WORD count) { m_nTmplCmdCount = count; }

    // Slot and pair index (0xFFFF for a name not on a machine object), or -1. The caller keeps the
    // source.
    LONG AddInputName(const CInputName& source);
    // slotAndPair: the slot, and the pair index in the high word (0xFFFF: the whole name). The
    // result has the slot in the low word (0xFFFF when refused) and in the high word the new pair
    // index, or the refusal status: 0 refused, 1 the pair exists, 2 the user cancelled.
    LONG ReplaceInputName(DWORD slotAndPair, const CInputName& source);
    // -2 empty slot; 2 only the pair was removed; -1 the pair-only flag kept the last pair; 1 removed.
    int DeleteNameOrPair(WORD slot, WORD pairIndex, BOOL pairOnly);
    // The row of the name (and pair) in the list of the name dialogs, which starts after "always".
    WORD GetListRow(WORD slot, WORD pairIndex) const;

    // 0 no template, 1 a command was renamed or turned into a plain name, 2 template not loaded.
    int UpdateCommandsFromTemplate();
    void DetachTemplateCommands();
    // 0 none; 1 template not loaded; 2 two commands of the machine share a value (both slots out);
    // 3 an own command has the value of a template command (template slot, own slot).
    int FindCommandValueConflict(WORD& outA, WORD& outB) const;
    int CopyFrom(const CInputDict& other);
    BOOL AppendRtf(std::string& rtf) const override;
    // One page of the printed table from the position (DictPrint.cpp).
    int PrintPage(CDC* pDC, CDictPrintPos* pPos) override;
    // Name, object name, value text and init text of one (object, value) pair of the entry at a
    // sorted position; TRUE when the pair is the entry's last.
    BOOL GetRowTexts(std::string texts[4], WORD position, WORD pair) const;

private:
    WORD m_nTmplCmdCount = 0;

    bool IsMachineObject(WORD idSlot) const;
    // A new item for the name's source: a CFsmName on a machine object, else a CInputName.
    CInputName* MakeItem(const CInputName& source) const;
};
