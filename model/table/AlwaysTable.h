#pragma once
// The "Always" table: the input actions that hold in every state. Its row list holds only
// CAlwaysInput rows, numbered from 0 by the cursor; it has no state row and no transition rows.

#include "model/table/Table.h"

class CAlwaysTable : public CTable {
    DECLARE_STORABLE_CLASS(CAlwaysTable)
public:
    CAlwaysTable() = default;
    explicit CAlwaysTable(IMachineContext* owner) : CTable(owner) {}
    CAlwaysTable& operator=(const CAlwaysTable& source);

    // The comment, the row count and every row.
    void Serialize(CArchive& ar) override;
    // One row, the cursor on the comment (the document calls this instead of CTable::Init).
    void Init(IMachineContext* owner);
    // The same; an "Always" table has no state name.
    void Init(IMachineContext* owner, const std::string* stateName) override;
    void CopyStateNameFrom(const CTable* other) override;
    // Nothing while every cell is empty; the description without the machine's part.
    BOOL WriteXml(CXMLWriter& writer) override;
    // The rows and the box position; the description is the document's.
    BOOL ReadXml(CXmlNode& node) override;

    int InsertTransRow(std::unique_ptr<CTrans> row, CTableItem* before) override;
    int AppendTransRow(std::unique_ptr<CTrans> row, CTableItem* after) override;
    BOOL DeleteTransRow(CTableItem* position) override;
    BOOL MoveTransRowUp() override { return TRUE; }
    BOOL MoveTransRowDown() override { return TRUE; }

    CState* GetStateRow() const override { return nullptr; }
    CTrans* GetTransRow(int) const override { return nullptr; }
    int GetTransRowIndex(const CTrans*) const override { return -1; }
    int GetTransRowCellIndex(const CTrans*) const override { return -1; }
    CTrans* FindTransRow(const std::string&, const std::string&) const override { return nullptr; }
    void GetStateName(std::string& out) const override;
    int GetStateId() const override { return -1; }
    int GetStateKind() const override { return STATE_ALWAYS; }
    void GetTokenLists(std::vector<CTokenList*>& out, int& inputCount, int& transCount) const override;
    void GetDiagramLinks(std::vector<CTable*>& out) const override { out.clear(); }
    // Each row's condition, " / " and action, rows separated by "\n" (the diagram's Always box).
    void GetRowsText(std::string& out) const;

    int GetCursorCellIndex() const override;
    int GetCursorLineInRow() const override { return 0; }

protected:
    int FirstInputIndex() const override { return 0; }
    std::unique_ptr<CInput> MakeInputRow() const override;
    void GetHitRegions(std::vector<HitRegion>& out, int line, int column, const CSize* cell) const override;
};
