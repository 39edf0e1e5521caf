// The machine's "vfsmml" XML: its file, its content (also written inside the project's XML), and
// the import that rebuilds a machine from it.

#include "documents/DocLock.h"
#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "documents/XmlSupport.h"
#include "model/dict/IdName.h"
#include "model/dict/StateName.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Field.h"
#include "model/table/Table.h"
#include "model/types/DictTypes.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"
#include "platform/core/UiServices.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kDescriptionHeader = "*** FSM Description";
constexpr const char* kInitName = "Init";

using xml_read::ChildText;
using xml_read::TextOf;

bool IsAlwaysElement(const CXmlNode& state) {
    std::string always;
    state.GetAttribute(always, "always");
    return EqualsNoCase(always, "true");
}

// The smallest integer whose square is not below n.
int CeilSqrt(int n) {
    int c = static_cast<int>(std::sqrt(static_cast<double>(std::max(n, 0))));
    while (c * c < n)
        ++c;
    while (c > 0 && (c - 1) * (c - 1) >= n)
        --c;
    return c;
}

// A command-input object other than the own one names files of the build: its name must stay a
// plain file name.
bool NamesAFileOutside(const std::string& name) {
    return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
           name.find("..") != std::string::npos;
}

// The content of CFsmDoc::WriteXml; FALSE when a table could not be written.
BOOL WriteMachineContent(CFsmDoc& doc, CXMLWriter& writer) {
    CDocLock lock(&doc.GetLock());
    CCurrentIdDictScope current(doc.GetIdDict());
    if (!doc.IsNestedXml()) {
        doc.WriteXmlDescription(writer);
        writer.Element("Prefix", doc.GetPrefix());
    }
    doc.GetAllDict().WriteXml(writer);
    writer.WriteLine({});
    BOOL ok = doc.GetAlwaysTable()->WriteXml(writer);

    // Every state of the dictionary once, in its order: its first table, or an empty one.
    std::unordered_map<std::string, CTable*> tableOf;
    std::string name;
    for (int i = 1; i < doc.GetTableCount(); ++i) {
        CTable* table = doc.GetTableAt(i);
        table->GetStateName(name);
        tableOf.emplace(name, table);
    }
    const CStateDict& states = doc.GetAllDict().GetStateDict();
    for (WORD position = 0; ok && position < states.GetCount(); ++position) {
        const std::string& stateName = *states.GetNameAtSorted(position);
        auto found = tableOf.find(stateName);
        if (found != tableOf.end()) {
            ok = found->second->WriteXml(writer);
        } else {
            CTable empty(&doc);
            empty.Init(&doc, &stateName);
            ok = empty.WriteXml(writer);
        }
    }
    return ok;
}

// The text of a cell without carriage returns, blanks and line feeds, as the diagram names it.
std::string CompactText(const CField& field) {
    std::string text;
    field.GetText(text, DRAW_NO_CURSOR_MARK);
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == ' ' || c == '\n'; }),
        text.end());
    return text;
}

// The arrows of the imported transitions, made as the diagram update makes them (one per target
// and label, bound to the last row that has both), but with the target found through an index of the node
// names: the update's own search walks every table for every arrow, which a large machine cannot afford.
void LinkTransitions(CFsmDoc& doc) {
    std::unordered_map<std::string, CTable*> byName;
    for (int i = 1; i < doc.GetTableCount(); ++i)
        if (auto* node = dynamic_cast<CFsmGraphicObjectState*>(doc.GetTableAt(i)->GetGraphicObject()))
            byName.emplace(node->m_name, doc.GetTableAt(i));
    for (int i = 1; i < doc.GetTableCount(); ++i) {
        CTable* table = doc.GetTableAt(i);
        auto* node = dynamic_cast<CFsmGraphicObjectState*>(table->GetGraphicObject());
        if (node == nullptr)
            continue;
        for (int r = 0; r < table->GetTransRowCount(); ++r) {
            CTrans* row = table->GetTransRow(r);
            const std::string target = CompactText(row->GetNextStateField());
            auto found = byName.find(target);
            if (target.empty() || found == byName.end())
                continue;
            // The tables are new: no arrow stands for one of their rows yet, and only an arrow to the
            // same target can share its label.
            std::string label;
            if (node->FindTransTo({}, target, TRUE) != nullptr) {
                for (const auto& other : node->GetOutgoing())
                    if (other->m_targetTable == found->second && other->m_row != nullptr)
                        other->m_label = CompactText(other->m_row->GetConditionField());
                label = CompactText(row->GetConditionField());
                if (node->FindTransTo(label, target, FALSE) != nullptr)
                    continue;
            }
            auto* targetNode = static_cast<CFsmGraphicObjectState*>(found->second->GetGraphicObject());
            auto trans = std::make_unique<CFsmGraphicObjectTrans>(std::string(), 2, node->m_position,
                                                                  targetNode->m_position);
            trans->m_selfLoop = target == node->m_name ? TRUE : FALSE;
            trans->m_sourceTable = table;
            trans->m_targetTable = found->second;
            trans->CalcEndPoints();
            trans->ResetMiddle();
            trans->CalcArrowHead();
            trans->m_row = row;
            trans->m_label = label;
            CFsmGraphicObjectTrans* arrow = trans.get();
            node->AddOutgoingTrans(std::move(trans));
            targetNode->AddIncomingTrans(arrow);
        }
    }
}

} // namespace

void CFsmDoc::WriteXml(CXMLWriter& writer) {
    WriteMachineContent(*this, writer);
}

void CFsmDoc::WriteXmlDescription(CXMLWriter& writer) {
    writer.StartElement("Description");
    std::string image = GetTitle();
    SetFileExtension(image, "jpg");
    writer.AddAttribute("image", "Graphics/" + image);
    // The "Always" comment may carry the machine's description between its header line and "***".
    std::string description = GetName();
    const std::size_t header = description.find(kDescriptionHeader);
    if (header != std::string::npos) {
        const std::size_t end = description.find("***", 4);
        if (end != std::string::npos && end > 0) {
            // The header line goes with its line end, whichever one the text has.
            std::size_t start = description.find_first_of("\r\n", header);
            if (start != std::string::npos && description[start] == '\r')
                ++start;
            if (start != std::string::npos && start < description.size() && description[start] == '\n')
                ++start;
            description = start != std::string::npos && end > start ? description.substr(start, end - start)
                                                                    : std::string();
        }
    }
    if (!description.empty())
        writer.WriteCData(description);
    writer.EndElement();
}

BOOL CFsmDoc::ExportXml() {
    const std::string base = GetOutputBasePath(TRUE);
    if (base.empty() || !EnsureFileDirectory(base))
        return FALSE;
    const std::string path = base + ".xml";
    std::string type;
    GetFileBaseName(path, type);
    CopyXmlSupportFilesFor(path);
    return WriteXmlFile(path, [&](CXMLWriter& writer) {
        WriteXmlFrameHead(writer);
        writer.StartElement("vfsmml");
        writer.StartElement("VFSM");
        writer.AddAttribute("type", "vfsm");
        AddPointAttribute(writer, m_refPoint.x, m_refPoint.y, "RefPoint");
        writer.Element("Type", type);
        return WriteMachineContent(*this, writer);
    });
}

BOOL CFsmDoc::ImportStates(CXmlNode& node) {
    if (m_statesImported)
        return TRUE;
    std::vector<CXmlNode> states = xml_read::ChildrenNamed(node, "State");
    if (states.empty())
        return FALSE;
    std::vector<std::pair<int, CXmlNode>> byId;
    for (const CXmlNode& state : states)
        byId.emplace_back(state.GetAttributeInt("id"), state);
    std::stable_sort(byId.begin(), byId.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    CStateDict& dict = m_dicts->GetStateDict();
    for (auto& [id, state] : byId) {
        const std::string name = ChildText(state, "Name");
        // An empty name would be a state that no cell can name.
        if (IsAlwaysElement(state) || name.empty() || EqualsNoCase(name, kInitName))
            continue;
        // Placed after the others: the order becomes the order of the slots, the file's.
        auto item = std::make_unique<CStateName>(name, static_cast<short>(-1));
        if (dict.InsertAt(dict.GetCount(), item.get()) != kNoSlot)
            item.release();
    }
    m_statesImported = TRUE;
    // The order of the file's ids is the order of the slots just handed out.
    WORD position = 0;
    for (WORD slot = 0; slot < dict.GetSlotCount(); ++slot) {
        if (dict.GetAt(slot) == nullptr)
            continue;
        if (dict.GetSlotAt(position) != slot)
            dict.MoveTo(slot, position);
        ++position;
    }
    return TRUE;
}

BOOL CFsmDoc::ReadXml(CXmlNode& node) {
    CDocLock lock(&GetLock());
    CCurrentIdDictScope current(GetIdDict());

    std::string refPoint;
    node.GetAttribute(refPoint, "RefPoint");
    if (!refPoint.empty())
        m_refPoint = ReadPointText(refPoint);
    SetTitle(ChildText(node, "Type"));
    // Inside a project's XML the machine's description is written by its type; it is read back
    // here too, so that a project keeps it through an export and import.
    CXmlNode descriptionNode;
    if (node.FindChild("Description", descriptionNode)) {
        std::string description = ReadBlockText(descriptionNode);
        RestoreLineEnds(description);
        GetAlwaysTable()->GetComment()->SetText(std::move(description));
    }
    SetPrefix(ChildText(node, "Prefix"));

    m_dicts->ReadXml(node);
    const CIdDict& ids = GetIdDictRef();
    for (WORD position = 0; position < ids.GetCount(); ++position) {
        const WORD slot = ids.GetSlotAt(position);
        const CIdName* object = ids.GetIdAt(slot);
        if (slot != 0 && object != nullptr && object->GetType() == TYPE_CMD_IN &&
            NamesAFileOutside(object->GetName())) {
            Ui().MessageBox(FormatString1(GetString(IDS_XML_BAD_FILE_NAME), object->GetName()),
                            MB_OK | MB_ICONSTOP);
            return FALSE;
        }
    }
    ImportStates(node);

    std::vector<CXmlNode> states = xml_read::ChildrenNamed(node, "State");
    if (states.empty())
        return FALSE;

    // First pass: the "Always" table and the initial state, which the new document already has.
    bool alwaysRead = false;
    bool initRead = false;
    for (CXmlNode state : states) {
        if (alwaysRead && initRead)
            break;
        if (!alwaysRead && IsAlwaysElement(state)) {
            GetAlwaysTable()->ReadXml(state);
            alwaysRead = true;
        } else if (!initRead) {
            bool hasName = false;
            const std::string name = ChildText(state, "Name", &hasName);
            if (!hasName)
                return FALSE;
            if (name == kInitName) {
                m_tables[1]->ReadXml(state);
                initRead = true;
            }
        }
    }

    // Second pass: a table per further state, its node on a grid. The tables join the list when all
    // are read: each name is checked against the others here, so that the name cells need not walk
    // the growing list.
    const int columns = CeilSqrt(m_dicts->GetStateDict().GetCount());
    int x = 250;
    int y = 60;
    bool alwaysSkipped = false;
    std::set<std::string> tableNames = {kInitName};
    std::vector<std::unique_ptr<CTable>> added;
    // Each state's element is freed once this pass is done with it: a large machine is never held
    // twice, as a tree and as tables.
    for (CXmlNode& state : states) {
        if (!alwaysSkipped && IsAlwaysElement(state)) {
            alwaysSkipped = true;
            state.ReleaseFromDocument();
            continue;
        }
        const std::string name = ChildText(state, "Name");
        if (name == kInitName) {
            state.ReleaseFromDocument();
            continue;
        }
        if (!tableNames.insert(name).second) {
            Ui().MessageBox(FormatString1(GetString(IDS_XML_STATE_DROPPED), name),
                            MB_OK | MB_ICONEXCLAMATION);
            state.ReleaseFromDocument();
            continue;
        }
        auto table = std::make_unique<CTable>(this);
        table->Init(this, nullptr);
        table->GetStateRow()->GetNameField().SetText(name, 0);
        table->SetGraphicObject(std::make_unique<CFsmGraphicObjectState>(name, table->GetStateId(),
                                                                         m_nextStateNumber++, CPoint(x, y)));
        table->ReadXml(state);
        state.ReleaseFromDocument();
        added.push_back(std::move(table));
        x += 250;
        if (x > columns * 250 + 200) {
            x = 250;
            y += 200;
        }
    }
    for (auto& table : added)
        m_tables.push_back(std::move(table));
    TablesChanged();

    m_nextStateNumber = GetTableCount();
    LinkTransitions(*this);
    UpdateStateGraphics(nullptr);
    m_diagramTable = nullptr;
    for (int i = 1; i < GetTableCount(); ++i) {
        CTable* table = m_tables[static_cast<std::size_t>(i)].get();
        auto* node = dynamic_cast<CFsmGraphicObjectState*>(table->GetGraphicObject());
        if (node == nullptr)
            continue;
        // The arrows that stand for this table's rows (the update has just bound them).
        for (const auto& arrow : node->GetOutgoing()) {
            if (arrow->m_row == nullptr || table->GetTransRowIndex(arrow->m_row) < 0)
                continue;
            arrow->m_middle = arrow->m_row->GetPosition();
            arrow->RecalcShape();
        }
    }
    return TRUE;
}
