#pragma once
// A state of a machine, with the slot of the same state in the machine's template (-1: none).

#include "model/dict/DictItem.h"

class CStateName : public CDictItem {
    DECLARE_STORABLE_CLASS(CStateName)
public:
    CStateName() = default;
    CStateName(std::string name, short templateValue);
    CStateName(const CStateName& other) = default;

    void Serialize(CArchive& ar) override;
    void Assign(const CDictItem& source) override;

    short GetValue() const { return m_nValue; }
    void SetValue(short value) { m_nValue = value; }

private:
    short m_nValue = -1;
};
