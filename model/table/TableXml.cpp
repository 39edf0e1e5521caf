// The "State" element of a table in the machine's XML: writing and reading.

#include "model/diagram/FsmGraphicObject.h"
#include "model/support/ParseNumber.h"
#include "model/support/TextHelpers.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Table.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kStateElement = "State";
constexpr const char* kDescription = "Description";
constexpr const char* kInputAction = "InputAction";
constexpr const char* kTransition = "Transition";
// A missing or unreadable priority sorts after every priority a writer gives.
constexpr int kUnknownPriority = 0xFFFFF;

std::string NameOf(const CXmlNode& node) {
    std::string name;
    node.GetName(name);
    return name;
}

// The Always table's comment carries the machine's description between "*** FSM Description" and a
// further "***"; its own text follows after that mark and one line end character.
std::string AlwaysOwnDescription(const std::string& comment) {
    if (comment.find("*** FSM Description") == std::string::npos)
        return comment;
    // Starting at 4 steps over the opening stars. In "*** FSM Description", LF, "abc", LF, "***",
    // LF, "own" the size is 31 and mark is 24, so keep is 31 - 24 - 4 = 3 and "own" is returned.
    const std::size_t mark = comment.find("***", 4);
    if (mark == std::string::npos || mark == 0)
        return comment;
    // The sizes are unsigned: without the test a comment ending right at the mark would wrap
    // around instead of keeping 0 characters.
    const std::size_t keep = comment.size() >= mark + 4 ? comment.size() - mark - 4 : 0;
    return comment.substr(comment.size() - keep);
}

// A cell is filled when its text has a character before its first LF, CR or blank.
bool IsFilled(const CField& field) {
    std::string text;
    field.GetText(text, 0);
    // "abc" gives npos, which is not 0 either, and counts as filled; " abc" gives 0 and does not.
    return !text.empty() && text.find_first_of("\n\r ") != 0;
}

} // namespace

// ---- the state tables

BOOL CTable::WriteXml(CXMLWriter& writer) {
    writer.StartElement(kStateElement);
    writer.AddAttributeInt("id", GetStateId());
    if (m_graphic != nullptr)
        AddPointAttribute(writer, m_graphic->m_position.x, m_graphic->m_position.y, "Pos");
    if (!m_comment->GetText().empty())
        writer.ElementCData(kDescription, m_comment->GetText());
    std::string name;
    GetStateName(name);
    writer.Element("Name", name);

    BOOL ok = TRUE;
    if (CState* state = GetStateRow())
        ok = state->GetStateField().WriteXml(writer);
    for (int i = 0; ok && i < m_inputCount; ++i)
        ok = GetInputRow(i)->WriteXml(writer);
    // Transitions are written only for a table that has a graphic.
    if (ok && m_graphic != nullptr) {
        const auto* node = dynamic_cast<const CFsmGraphicObjectState*>(m_graphic.get());
        for (int i = 0; ok && i < m_transCount; ++i) {
            CTrans* row = GetTransRow(i);
            // Priorities are renumbered from 1 in row order; ReadXml sorts by them to restore that
            // order.
            row->SetPriority(i + 1);
            // The row takes over its arrow's middle point just before it is written; without an
            // arrow it keeps its own position.
            if (const CFsmGraphicObjectTrans* arrow = node != nullptr ? node->FindTrans(row) : nullptr)
                row->SetPosition(arrow->m_middle);
            ok = row->WriteXml(writer);
        }
    }
    // Closed after a failure too, so that every started element has its end.
    writer.EndElement();
    return ok;
}

BOOL CTable::ReadXml(CXmlNode& node) {
    std::string pos;
    node.GetAttribute(pos, "Pos");
    if (!pos.empty() && m_graphic != nullptr)
        m_graphic->m_position = ReadPointText(pos);

    CXmlNode child;
    if (node.FindChild(kDescription, child)) {
        std::string text;
        child.GetText(text);
        RestoreLineEnds(text);
        m_comment->SetText(std::move(text));
    }
    if (CState* state = GetStateRow())
        state->GetStateField().ReadXml(node);

    if (node.FindChild(kInputAction, child)) {
        // The table must already have one input row: the first element fills it and the others
        // append new rows.
        GetInputRow(0)->ReadXml(child);
        // The walk ends at the first sibling of another name, so the input elements have to stand
        // together.
        while (child.GetNextSibling(child) && NameOf(child) == kInputAction) {
            auto row = MakeInputRow();
            row->ReadXml(child);
            AppendInputRow(std::move(row), nullptr);
        }
    }

    // Transitions in the order of their priorities; equal ones keep the order of the file.
    std::vector<std::pair<int, std::unique_ptr<CTrans>>> sorted;
    if (node.FindChild(kTransition, child)) {
        do {
            auto row = std::make_unique<CTrans>(m_owner);
            int priority = kUnknownPriority;
            CXmlNode priorityNode;
            if (child.FindChild("Priority", priorityNode)) {
                std::string text;
                priorityNode.GetText(text);
                if (!ParseInt(text, &priority))
                    priority = kUnknownPriority;
            }
            row->SetPriority(priority);
            row->ReadXml(child);
            // Priorities read as 2, none, 1 end up as 1, 2, none. The <= steps past equal ones,
            // which keeps them in file order.
            auto at = sorted.begin();
            while (at != sorted.end() && at->first <= priority)
                ++at;
            sorted.emplace(at, priority, std::move(row));
        } while (node.FindNextSibling(kTransition, child));
    }
    // Row order now carries the priority: rows read with 5 and 10 are written as 1 and 2 next
    // time.
    for (auto& entry : sorted)
        AppendTransRow(std::move(entry.second), nullptr);
    // Row 0 is the transition the table had before reading. Starting from one, two read make three
    // and row 0 goes; with none read the count is 1 and it stays, so the table keeps a transition
    // row.
    if (m_transCount > 1)
        DeleteTransRow(GetTransRow(0));
    return TRUE;
}

// ---- the "Always" table

BOOL CAlwaysTable::WriteXml(CXMLWriter& writer) {
    bool filled = false;
    for (int i = 0; !filled && i < m_inputCount; ++i) {
        const CInput* row = GetInputRow(i);
        filled = IsFilled(row->GetConditionField()) || IsFilled(row->GetActionField());
    }
    // With no filled cell no element is written at all, not even for a comment or a position, and
    // that counts as success.
    if (!filled)
        return TRUE;

    writer.StartElement(kStateElement);
    writer.AddAttribute("always", "true");
    if (m_graphic != nullptr)
        AddPointAttribute(writer, m_graphic->m_position.x, m_graphic->m_position.y, "Pos");
    if (!m_comment->GetText().empty())
        writer.Element(kDescription, AlwaysOwnDescription(m_comment->GetText()));
    BOOL ok = TRUE;
    for (int i = 0; ok && i < m_inputCount; ++i)
        ok = GetInputRow(i)->WriteXml(writer);
    writer.EndElement();
    return ok;
}

// Takes the position and the input rows; the Description element is not read here, so the comment
// stays as it was.
BOOL CAlwaysTable::ReadXml(CXmlNode& node) {
    std::string pos;
    node.GetAttribute(pos, "Pos");
    if (!pos.empty() && m_graphic != nullptr) {
        const CPoint at = ReadPointText(pos);
        m_graphic->m_position = at;
        // The box is shifted, not resized: with its left at 10 and the new x at 50 it moves by 40,
        // which puts its top left corner on the position read.
        if (auto* box = dynamic_cast<CFsmGraphicObjectAlways*>(m_graphic.get()))
            box->m_box.OffsetRect(at.x - box->m_box.left, at.y - box->m_box.top);
    }
    CXmlNode child;
    if (node.FindChild(kInputAction, child)) {
        GetInputRow(0)->ReadXml(child);
        while (node.FindNextSibling(kInputAction, child)) {
            auto row = MakeInputRow();
            row->ReadXml(child);
            AppendInputRow(std::move(row), nullptr);
        }
    }
    return TRUE;
}
