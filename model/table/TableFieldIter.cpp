/*
 * Gathers pointers to a table's cells when an iterator is built, then hands them out one by one.
 * The list is a snapshot and owns nothing: rows added later are not visited, and the rows must
 * outlive the walk. Both constructors share AddRowFields.
 */
#include "model/table/TableFieldIter.h"

#include "model/table/Table.h"

namespace {

void AddRowFields(const CTable& table, std::vector<CField*>& out) {
    for (int i = 0; i < table.GetInputRowCount(); ++i) {
        const CInput* row = table.GetInputRow(i);
        out.push_back(&row->GetConditionField());
        out.push_back(&row->GetActionField());
    }
    for (int i = 0; i < table.GetTransRowCount(); ++i) {
        const CTrans* row = table.GetTransRow(i);
        if (row == nullptr)
            break;
        out.push_back(&row->GetNextStateField());
        out.push_back(&row->GetConditionField());
    }
}

} // namespace

CTableFieldIter::CTableFieldIter(const CTable* table) {
    if (table == nullptr)
        return;
    if (const CState* state = table->GetStateRow()) {
        m_fields.push_back(&state->GetNameField());
        for (int i : {CStateField::ENTRY, CStateField::CLEAR, CStateField::EXIT})
            m_fields.push_back(&state->GetStateField().GetSubField(i));
    }
    AddRowFields(*table, m_fields);
}

// The base's default constructor adds no cells, so the state row's never get in.
CAlwaysTableFieldIter::CAlwaysTableFieldIter(const CTable* table) {
    if (table != nullptr)
        AddRowFields(*table, m_fields);
}

CField* CTableFieldIter::Next() {
    // m_next stops at the size, so further calls keep giving null.
    return m_next < m_fields.size() ? m_fields[m_next++] : nullptr;
}
