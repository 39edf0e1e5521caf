#pragma once
// A machine with a few names, and a recording device context with the fixed metrics the table
// tests measure against: every character 8 pixels wide (so a grid cell of 9), lines 16 high.

#include "TokenFixture.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Table.h"
#include "platform/gdi/RecordingDC.h"

#include <memory>
#include <string>
#include <vector>

namespace table_fixture {

// The grid of the fixed metrics: GetCharCellWidth gives 9 (a fixed-pitch font), GetTextHeight 16.
inline constexpr CSize kCell(9, 16);

inline std::unique_ptr<CRecordingDC> MakeRecordingDC() {
    auto dc = std::make_unique<CRecordingDC>();
    CFixedFontMetrics metrics;
    metrics.charWidth = 8;
    metrics.height = 16;
    metrics.ascent = 13;
    dc->SetFontMetrics(metrics);
    return dc;
}

class CTableMachine : public CFakeMachine {
public:
    CTableMachine() {
        AddNames(0, {"a", "b", "c", "go", "stop"});
        AddNames(1, {"x", "y", "z", "motor_on"});
        AddNames(2, {"S1", "S2", "S3"});
    }
};

// The text of a cell.
inline std::string TextOf(const CField& field, UINT flags = 0) {
    std::string text;
    field.GetText(text, flags);
    return text;
}

inline std::string CursorText(const CTable& table) {
    std::string text;
    table.GetCursorText(text, 0);
    return text;
}

// The number of selected cells of a table (the comment counts as one).
inline int CountSelected(const CTable& table) {
    int n = table.GetComment()->IsSelected() ? 1 : 0;
    for (const auto& row : table.GetRowList()) {
        if (const auto* state = DynamicDowncast<CState>(row.get())) {
            n += state->GetNameField().IsSelected();
            for (int i = 0; i < 3; ++i)
                n += state->GetStateField().GetSubField(i).IsSelected();
        } else if (const auto* input = DynamicDowncast<CInput>(row.get())) {
            n += input->GetConditionField().IsSelected() + input->GetActionField().IsSelected();
        } else if (const auto* trans = DynamicDowncast<CTrans>(row.get())) {
            n += trans->GetNextStateField().IsSelected() + trans->GetConditionField().IsSelected();
        }
    }
    return n;
}

// A state table of the machine with the given number of input and transition rows.
inline std::unique_ptr<CTable> MakeTable(IMachineContext* machine, int inputs = 1, int transitions = 1,
                                         const char* name = "S1") {
    auto table = std::make_unique<CTable>(machine);
    const std::string stateName = name ? name : "";
    table->Init(machine, name ? &stateName : nullptr);
    for (int i = 1; i < inputs; ++i)
        table->AppendInputRow(std::make_unique<CInput>(machine), nullptr);
    for (int i = 1; i < transitions; ++i)
        table->AppendTransRow(std::make_unique<CTrans>(machine), nullptr);
    return table;
}

} // namespace table_fixture

using namespace table_fixture;
