// The machine diagram model: a box per VFSM and unit object, the connections by which machines
// meet (commands, machine references, shared objects) and one label per pair of machines.

#include "documents/PrjDoc.h"

#include "model/objects/FsmAttrib.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmElement.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

constexpr WORD kCmdIn = 20;
constexpr WORD kCmdOut = 21;

bool IsMachineRef(const CObjRef& ref) {
    return fsm_type_ids::IsVfsmOrUnitTypeId(ref.GetTypeId());
}

bool IsUnitElement(const CGenericElement* element) {
    const CGenericDict* dict = element != nullptr ? element->GetOwnerDict() : nullptr;
    return dict != nullptr && fsm_type_ids::IsUnitTypeId(dict->GetTypeId());
}

const CFsmElement* AsFsm(const CGenericElement* element) {
    return dynamic_cast<const CFsmElement*>(element);
}

} // namespace

BOOL CPrjDoc::IsSignalType(WORD typeId) {
    static constexpr std::array<WORD, 9> kSignalTypes{4, 5, 6, 7, 8, 11, 15, 18, 19};
    return std::find(kSignalTypes.begin(), kSignalTypes.end(), typeId) != kSignalTypes.end() ? TRUE : FALSE;
}

WORD CPrjDoc::AttribCode(const CFsmElement& element, WORD position) {
    const CFsmAttrib* attrib = element.GetAttrib(position);
    if (attrib == nullptr)
        return 0;
    if (attrib->m_nKind == kCmdOut && IsUnitElement(&element))
        return kCmdIn;
    return attrib->m_nKind;
}

void CPrjDoc::ClearDiagram() {
    // Everything goes: each connection is deleted once, from its source (an external input from its
    // box), without looking it up in the other end's list.
    std::vector<CVfsmConn*> conns;
    for (CGraphVfsm* item : m_items) {
        conns.insert(conns.end(), item->m_outgoing.begin(), item->m_outgoing.end());
        for (CVfsmConn* conn : item->m_incoming)
            if (conn->m_bExternal)
                conns.push_back(conn);
    }
    for (CGraphVfsm* item : m_items) {
        item->m_outgoing.clear();
        item->m_incoming.clear();
    }
    for (CVfsmConn* conn : conns)
        delete conn;
    for (CGraphVfsm* item : m_items)
        delete item;
    m_items.clear();
    m_labels.clear();
    m_boxIndex.clear();
    m_connections.clear();
    if (m_pLookup != nullptr) {
        m_pLookup->conns.Clear();
        m_pLookup->labels.Clear();
        m_pLookup->forgotten = false;
    }
    m_cmdIndex.clear();
    m_objectIndex.clear();
}

void CPrjDoc::IndexObjects() {
    for (WORD typeId = 0; typeId < m_types.GetSlotCount(); ++typeId) {
        const CGenericDict* dict = m_types.GetDict(typeId);
        if (dict == nullptr)
            continue;
        auto& index = dict->GetTypeId() == 2 ? m_cmdIndex : m_objectIndex;
        for (WORD p = 0; p < dict->GetCount(); ++p)
            if (CGenericElement* element = dict->GetElementSorted(p))
                index[element->GetRef().GetValue()] = element;
    }
}

CPrjDoc::CDiagramLookupScope::CDiagramLookupScope(CPrjDoc& doc) : m_doc(doc) {
    if (doc.m_pLookup != nullptr)
        return;
    m_own = std::make_unique<DiagramLookup>();
    // In the maps' order: the lists are sorted as they are made.
    for (const auto& [key, conn] : doc.m_connections)
        m_own->conns.Add(PackConnDesc(key), conn);
    // The map never holds a label for both directions of a pair: one is made only where neither is.
    for (const auto& [key, label] : doc.m_labels)
        m_own->labels.Add(PackConnDesc(key), label);
    // Labels made before may have lost their connections.
    m_own->forgotten = !doc.m_labels.empty();
    doc.m_pLookup = m_own.get();
}

CPrjDoc::CDiagramLookupScope::~CDiagramLookupScope() {
    if (m_own == nullptr)
        return;
    try {
        m_doc.EndDeferring();
    } catch (...) {
    }
    m_doc.m_pLookup = nullptr;
}

void CPrjDoc::EndDeferring() {
    if (m_pLookup == nullptr || !m_pLookup->deferring)
        return;
    // Done only when all are in: a flush that fails part way is tried again (an entry already there
    // stays as it is).
    for (const auto& entry : m_pLookup->conns.Sorted())
        m_connections.emplace_hint(m_connections.end(), UnpackConnDesc(entry.key), entry.value);
    for (const auto& entry : m_pLookup->labels.Sorted())
        m_labels.emplace_hint(m_labels.end(), UnpackConnDesc(entry.key), entry.value);
    m_pLookup->deferring = false;
}

void CPrjDoc::BuildSmsDiagram(BOOL resetView) {
    // Cleared first, so that a scope made here has nothing to copy.
    ClearDiagram();
    const CDiagramLookupScope lookup(*this);
    // The maps are empty now: every connection and label the build makes joins them at its end.
    // Should the build stop on an exception, what it made still joins the maps (the explicit call
    // below is the one that may report a failure).
    struct Deferring {
        CPrjDoc& doc;
        ~Deferring() {
            try {
                doc.EndDeferring();
            } catch (...) {
            }
        }
    } deferring{*this};
    m_pLookup->deferring = true;
    IndexObjects();
    int n = 0;
    for (CFsmTypesDict* set :
         {static_cast<CFsmTypesDict*>(&m_fsmTypes), static_cast<CFsmTypesDict*>(&m_unitTypes)}) {
        const BOOL unit = set == &m_unitTypes ? TRUE : FALSE;
        for (WORD i = 0; i < set->GetSize(); ++i) {
            const CFsmDict* dict = set->GetAt(i);
            if (dict == nullptr)
                continue;
            for (WORD p = 0; p < dict->GetCount(); ++p) {
                CGenericElement* element = dict->GetElementSorted(p);
                if (element == nullptr)
                    continue;
                CPoint at((n % 5) * 600 + 50, (n / 5) * 300 + 50);
                if (auto* fsm = dynamic_cast<CFsmElement*>(element); fsm != nullptr && fsm->m_bPosPending) {
                    at = fsm->m_importedPos;
                    fsm->m_bPosPending = 0;
                }
                AddNode(element, at.x, at.y, unit);
                ++n;
            }
        }
    }
    // The boxes do not change while the connections are made: one list serves every look-up.
    const std::vector<CGraphVfsm*> boxes = DiagramBoxes();
    struct BuildBoxes {
        const std::vector<CGraphVfsm*>*& slot;
        ~BuildBoxes() { slot = nullptr; }
    } scope{m_pBuildBoxes};
    m_pBuildBoxes = &boxes;
    BoxScan scan;
    ScanBoxes(boxes, scan);
    struct BuildScan {
        const BoxScan*& slot;
        ~BuildScan() { slot = nullptr; }
    } scanScope{m_pBuildScan};
    m_pBuildScan = &scan;
    // Labels made meanwhile are appended and visited too. The ports are laid out once at the end,
    // not at every box: with every box connected that would be cubic in the boxes.
    for (CGraphVfsm* item : m_items) {
        if (item->m_pElement != nullptr)
            BuildOutputConnections(item->m_pElement, FALSE);
        FollowWithOrigin(item->m_rect);
        SetModifiedFlag(TRUE);
    }
    RelayoutPortsOf(boxes);
    for (CGraphVfsm* box : boxes)
        BuildInputConnections(box->m_pElement, FALSE);
    m_pBuildBoxes = nullptr;
    m_pBuildScan = nullptr;
    EndDeferring();
    if (resetView)
        ResetDiagramView(TRUE);
}

CGraphVfsm* CPrjDoc::AddNode(CGenericElement* pElement, LONG x, LONG y, BOOL unit) {
    auto* box = new CGraphVfsm();
    box->m_bRounded = unit;
    box->m_pTypeDict = pElement->GetOwnerDict();
    box->m_pElement = pElement;
    box->m_rect = CRect(x, y, x + 300, y + 150);
    box->m_textRect = box->m_rect;
    m_items.push_front(box);
    m_boxIndex[pElement->GetRef().GetValue()] = box;
    return box;
}

void CPrjDoc::ScanBoxes(const std::vector<CGraphVfsm*>& boxes, BoxScan& scan) {
    scan.boxes = boxes;
    scan.machines.clear();
    scan.starts.clear();
    scan.values.clear();
    scan.places.clear();
    scan.places.reserve(boxes.size());
    scan.refs.clear();
    for (const CGraphVfsm* box : boxes) {
        scan.places.emplace(box, scan.machines.size());
        scan.refs.push_back(CConnDesc(box, nullptr).m_from);
        const CFsmElement* machine = AsFsm(box->m_pElement);
        scan.machines.push_back(machine);
        scan.starts.push_back(scan.values.size());
        const int count = machine != nullptr ? machine->GetAttribCount() : 0;
        for (int p = 0; p < count; ++p)
            scan.values.push_back(machine->GetAttribValue(static_cast<WORD>(p)).GetValue());
    }
    scan.starts.push_back(scan.values.size());
}

bool CPrjDoc::BoxScan::RefersTo(std::size_t box, DWORD value) const {
    return std::find(values.begin() + static_cast<std::ptrdiff_t>(starts[box]),
                     values.begin() + static_cast<std::ptrdiff_t>(starts[box + 1]), value) !=
           values.begin() + static_cast<std::ptrdiff_t>(starts[box + 1]);
}

std::vector<CGraphVfsm*> CPrjDoc::DiagramBoxes() const {
    std::vector<CGraphVfsm*> boxes;
    for (CGraphVfsm* item : m_items)
        if (item->GetType() == 0)
            boxes.push_back(item);
    return boxes;
}

const std::vector<CGraphVfsm*>& CPrjDoc::BoxesForConnections(std::vector<CGraphVfsm*>& scratch) const {
    if (m_pBuildBoxes != nullptr)
        return *m_pBuildBoxes;
    scratch = DiagramBoxes();
    return scratch;
}

void CPrjDoc::RelayoutPortsOf(const std::vector<CGraphVfsm*>& moved) const {
    // A box's own ports, its targets' inputs and its sources' outputs, as RelayoutPorts lays them
    // out; each array is sorted once with every box already in place. A box's outputs depend only
    // on where its targets are, its inputs only on where its sources are: the order of the boxes
    // does not matter.
    CFlatKeyTable<CGraphVfsm> inputs;
    CFlatKeyTable<CGraphVfsm> outputs;
    std::vector<CGraphVfsm*> inputOrder;
    std::vector<CGraphVfsm*> outputOrder;
    auto needInputs = [&](CGraphVfsm* box) {
        if (box != nullptr && inputs.Find(PackAddress(box)) == nullptr) {
            inputs.Insert(PackAddress(box), box);
            inputOrder.push_back(box);
        }
    };
    auto needOutputs = [&](CGraphVfsm* box) {
        if (box != nullptr && outputs.Find(PackAddress(box)) == nullptr) {
            outputs.Insert(PackAddress(box), box);
            outputOrder.push_back(box);
        }
    };
    for (CGraphVfsm* box : moved) {
        if (box->GetType() == 0) {
            needOutputs(box);
            needInputs(box);
        }
    }
    // When every box moved, every box's ports are laid out anyway: the ends of the connections
    // add none.
    const bool everyBox =
        outputOrder.size() == m_boxIndex.size() &&
        std::all_of(outputOrder.begin(), outputOrder.end(),
                    [this](const CGraphVfsm* box) { return FindNode(box->GetRef().GetValue()) == box; });
    for (CGraphVfsm* box : moved) {
        if (everyBox)
            break;
        if (box->GetType() != 0)
            continue;
        for (CVfsmConn* conn : box->m_outgoing)
            needInputs(conn->m_pTarget);
        for (CVfsmConn* conn : box->m_incoming)
            if (!conn->m_bExternal)
                needOutputs(conn->m_pSource);
    }
    for (CGraphVfsm* box : outputOrder)
        box->ArrangeOutputPorts();
    for (CGraphVfsm* box : inputOrder)
        box->ArrangeInputPorts();
}

CGraphVfsm* CPrjDoc::FindNode(DWORD ref) const {
    auto it = m_boxIndex.find(ref);
    return it != m_boxIndex.end() ? it->second : nullptr;
}

CGraphVfsm* CPrjDoc::RemoveNode(CObjRef ref) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        CGraphVfsm* box = *it;
        if (box->GetType() != 0 || !(box->GetRef() == ref))
            continue;
        std::vector<CConnDesc> removed;
        box->RemoveConnections(FALSE, &removed, TRUE);
        ForgetConnections(removed);
        m_items.erase(it);
        m_boxIndex.erase(ref.GetValue());
        return box;
    }
    return nullptr;
}

void CPrjDoc::ForgetConnections(const std::vector<CConnDesc>& keys) {
    for (const CConnDesc& key : keys) {
        m_connections.erase(key);
        if (m_pLookup != nullptr) {
            m_pLookup->conns.Erase(PackConnDesc(key));
            m_pLookup->forgotten = true;
        }
    }
}

CVfsmConn* CPrjDoc::FindConnection(const CConnDesc& key) const {
    if (m_pLookup != nullptr)
        return m_pLookup->conns.Find(PackConnDesc(key));
    auto it = m_connections.find(key);
    return it != m_connections.end() ? it->second : nullptr;
}

CVfsmLabel* CPrjDoc::FindLabel(const CConnDesc& key) const {
    if (m_pLookup != nullptr)
        return m_pLookup->labels.Find(PackConnDesc(key));
    auto it = m_labels.find(key);
    if (it == m_labels.end())
        it = m_labels.find(key.Reversed());
    return it != m_labels.end() ? it->second : nullptr;
}

namespace {

// Room for one more element, growing as push_back would, so that the push_back cannot fail.
void ReserveOneMore(std::vector<CVfsmConn*>& conns) {
    if (conns.size() == conns.capacity())
        conns.reserve(conns.empty() ? 4 : 2 * conns.size());
}

} // namespace

CVfsmConn* CPrjDoc::MakeConnection(const CConnDesc& key, CGraphVfsm* pSource, CGraphVfsm* pTarget,
                                   CVfsmLabel* label) {
    // Whatever may fail comes before the connection is tied to its boxes and its label: a failure
    // leaves the diagram as it was.
    auto conn = std::make_unique<CVfsmConn>();
    std::unique_ptr<CVfsmLabel> made;
    if (label == nullptr) {
        made = std::make_unique<CVfsmLabel>();
        CRect rect = pTarget->m_rect;
        rect.OffsetRect(-300, -150);
        made->m_rect = rect;
        made->m_textRect = rect;
    }
    ReserveOneMore(pTarget->m_incoming);
    if (pSource != nullptr)
        ReserveOneMore(pSource->m_outgoing);
    const std::uint64_t packed = PackConnDesc(key);
    const bool deferring = m_pLookup != nullptr && m_pLookup->deferring;
    bool connMapped = false;
    bool connIndexed = false;
    bool labelListed = false;
    bool labelIndexed = false;
    try {
        if (m_pLookup != nullptr) {
            // Without the lookup, AddConnection has the map's entry already.
            if (!deferring) {
                m_connections.emplace(key, conn.get());
                connMapped = true;
            }
            m_pLookup->conns.Add(packed, conn.get());
            connIndexed = true;
        }
        if (made != nullptr) {
            m_items.push_back(made.get());
            labelListed = true;
            if (m_pLookup != nullptr) {
                m_pLookup->labels.Add(packed, made.get());
                labelIndexed = true;
            }
            if (!deferring)
                m_labels.emplace(key, made.get()); // neither direction has a label yet
        }
    } catch (...) {
        if (labelIndexed)
            m_pLookup->labels.UndoAdd(packed);
        if (labelListed)
            m_items.pop_back();
        if (connIndexed)
            m_pLookup->conns.UndoAdd(packed);
        if (connMapped)
            m_connections.erase(key);
        throw;
    }
    if (made != nullptr)
        label = made.release();
    CVfsmConn* result = conn.release();
    result->m_pTarget = pTarget;
    if (pSource != nullptr) {
        result->m_pSource = pSource;
        pSource->ConnectTo(pTarget, result);
    } else {
        result->m_pSource = pTarget;
        result->m_bExternal = TRUE;
        pTarget->AddExternalInput(result);
    }
    label->SetConn(result, key);
    result->m_pLabel = label;
    return result;
}

CVfsmConn* CPrjDoc::AddConnection(CGraphVfsm* pSource, CGraphVfsm* pTarget, int kind, const CObjRef* pCmd) {
    const CConnDesc key(pSource, pTarget);
    CVfsmConn* conn = nullptr;
    if (m_pLookup != nullptr) {
        conn = m_pLookup->conns.Find(PackConnDesc(key));
        if (conn == nullptr)
            conn = MakeConnection(key, pSource, pTarget, FindLabel(key));
    } else {
        // One search of the map finds the connection or the place of a new one.
        const auto [slot, inserted] = m_connections.try_emplace(key, nullptr);
        if (inserted) {
            try {
                slot->second = MakeConnection(key, pSource, pTarget, FindLabel(key));
            } catch (...) {
                m_connections.erase(slot);
                throw;
            }
        }
        conn = slot->second;
    }
    conn->AddSignalKind(kind);
    if (conn->m_bExternal && pCmd != nullptr)
        conn->m_signals.push_back(*pCmd);
    return conn;
}

CGraphVfsm* CPrjDoc::MachineBox(CGenericElement* pElement, const CFsmElement*& element) const {
    element = AsFsm(pElement);
    return element != nullptr ? FindNode(element->GetRef().GetValue()) : nullptr;
}

void CPrjDoc::BuildOutputConnections(CGenericElement* pElement, BOOL withIncomingCommands) {
    const CFsmElement* element = nullptr;
    CGraphVfsm* box = MachineBox(pElement, element);
    if (box == nullptr)
        return;
    std::vector<CGraphVfsm*> scratch;
    const int count = element->GetAttribCount();
    for (int p = 0; p < count; ++p) {
        const auto position = static_cast<WORD>(p);
        const CObjRef value = element->GetAttribValue(position);
        if (value.IsNull())
            continue;
        if (IsMachineRef(value)) {
            if (CGraphVfsm* other = FindNode(value.GetValue()))
                AddConnection(box, other, SIGNAL_MACHINE_REFS);
            continue;
        }
        const WORD code = AttribCode(*element, position);
        if (code == kCmdOut) {
            for (CGraphVfsm* item : BoxesForConnections(scratch)) {
                const CFsmElement* other = AsFsm(item->m_pElement);
                if (other == nullptr || !other->RefersToObjectAs(value, kCmdIn))
                    continue;
                std::vector<CConnDesc> removed;
                item->RemoveSignal(value, &removed, TRUE);
                ForgetConnections(removed);
                AddConnection(box, item, SIGNAL_COMMANDS);
            }
        } else if (code == kCmdIn) {
            int senders = 0;
            for (CGraphVfsm* item : BoxesForConnections(scratch)) {
                const CFsmElement* other = AsFsm(item->m_pElement);
                if (other == nullptr || !other->RefersToObjectAs(value, kCmdOut))
                    continue;
                ++senders;
                if (withIncomingCommands)
                    AddConnection(item, box, SIGNAL_COMMANDS);
            }
            if (senders == 0)
                AddConnection(nullptr, box, SIGNAL_COMMANDS, &value);
        }
    }
}

void CPrjDoc::BuildInputConnections(CGenericElement* pElement, BOOL) {
    const CFsmElement* element = nullptr;
    CGraphVfsm* box = MachineBox(pElement, element);
    if (box == nullptr)
        return;
    const bool unit = IsUnitElement(element);
    BoxScan own;
    if (m_pBuildScan == nullptr)
        ScanBoxes(DiagramBoxes(), own);
    const BoxScan& scan = m_pBuildScan != nullptr ? *m_pBuildScan : own;
    const std::vector<CGraphVfsm*>& boxes = scan.boxes;
    // Per other box, its connection to this box (or the one this pass made between them): every
    // shared object meets the same boxes again. The connections into this box are all on its input
    // list; the pass makes no other one towards it.
    std::vector<CVfsmConn*> toBox(boxes.size(), nullptr);
    for (CVfsmConn* conn : box->m_incoming) {
        if (conn->m_bExternal)
            continue;
        auto place = scan.places.find(conn->m_pSource);
        if (place != scan.places.end())
            toBox[place->second] = conn;
    }
    // And its connection to each other box: while every label made since the diagram was cleared
    // still has its connections, the label of a pair is the one on the connection the other way.
    std::vector<CVfsmConn*> fromBox;
    const bool labelsOnConnections = m_pLookup != nullptr && !m_pLookup->forgotten;
    const DWORD boxRef = CConnDesc(box, nullptr).m_from;
    if (labelsOnConnections) {
        fromBox.assign(boxes.size(), nullptr);
        for (CVfsmConn* conn : box->m_outgoing) {
            auto place = scan.places.find(conn->m_pTarget);
            if (place != scan.places.end())
                fromBox[place->second] = conn;
        }
    }
    const int count = element->GetAttribCount();
    for (int p = 0; p < count; ++p) {
        const auto position = static_cast<WORD>(p);
        const CObjRef value = element->GetAttribValue(position);
        const WORD code = AttribCode(*element, position);
        if (value.IsNull() || IsMachineRef(value) || code == kCmdIn || code == kCmdOut)
            continue;
        for (std::size_t j = 0; j < boxes.size(); ++j) {
            CGraphVfsm* item = boxes[j];
            const CFsmElement* other = scan.machines[j];
            if (other == nullptr || other == element)
                continue;
            if (!box->m_bRounded && !item->m_bRounded && IsSignalType(value.GetTypeId()))
                continue;
            if (!scan.RefersTo(j, value.GetValue()))
                continue;
            if (CVfsmConn* conn = toBox[j]) {
                conn->AddSignalKind(SIGNAL_SHARED_OBJECTS);
            } else if (unit && !IsUnitElement(other)) {
                toBox[j] = AddConnection(box, item, SIGNAL_SHARED_OBJECTS);
            } else if (labelsOnConnections) {
                // None from the other box into this one: the list of inputs holds them all.
                const CVfsmConn* reverse = fromBox[j];
                toBox[j] = MakeConnection(CConnDesc(scan.refs[j], boxRef), item, box,
                                          reverse != nullptr ? reverse->m_pLabel : nullptr);
                toBox[j]->AddSignalKind(SIGNAL_SHARED_OBJECTS);
            } else {
                toBox[j] = AddConnection(item, box, SIGNAL_SHARED_OBJECTS);
            }
        }
    }
}

void CPrjDoc::UpdateNodeConnections(CGenericElement* pElement) {
    const CGenericDict* dict = pElement != nullptr ? pElement->GetOwnerDict() : nullptr;
    if (dict == nullptr || !fsm_type_ids::IsVfsmOrUnitTypeId(dict->GetTypeId())) {
        UpdateAllViews(HINT_PRJ_CONNECTIONS, nullptr);
        return;
    }
    CGraphVfsm* box = FindNode(pElement->GetRef().GetValue());
    if (box == nullptr)
        return;
    std::vector<CGenericElement*> targets;
    for (const CVfsmConn* conn : box->m_outgoing)
        if ((conn->GetSignalKinds() & (SIGNAL_COMMANDS | SIGNAL_SHARED_OBJECTS)) != 0 &&
            conn->m_pTarget != nullptr)
            targets.push_back(conn->m_pTarget->m_pElement);
    std::vector<CConnDesc> removed;
    box->RemoveConnections(TRUE, &removed, FALSE);
    ForgetConnections(removed);
    BuildOutputConnections(pElement, TRUE);
    for (CGenericElement* target : targets)
        BuildOutputConnections(target, TRUE);
    BuildInputConnections(pElement, TRUE);
    for (CGraphVfsm* item : m_items) {
        item->ArrangeInputPorts();
        item->ArrangeOutputPorts();
    }
    DropOrphanLabels();
    UpdateAllViews(HINT_PRJ_CONNECTIONS, nullptr);
}

void CPrjDoc::UpdateDictConnections(CGenericDict* pDict) {
    if (pDict == nullptr)
        return;
    // Each object is connected anew, so that connections the member no longer makes go and those
    // it still makes are not counted twice.
    for (WORD p = 0; p < pDict->GetCount(); ++p)
        UpdateNodeConnections(pDict->GetElementSorted(p));
    DropOrphanLabels();
    SetModifiedFlag(TRUE);
}

void CPrjDoc::DropOrphanLabels() {
    for (auto it = m_labels.begin(); it != m_labels.end();) {
        CVfsmLabel* label = it->second;
        if (label->m_pConn == nullptr) {
            // The two directions share a label: while the other one lives, the label is its.
            for (const auto& [key, conn] : m_connections)
                if (conn->m_pLabel == label) {
                    label->SetConn(conn);
                    break;
                }
        }
        if (label->m_pConn != nullptr) {
            ++it;
            continue;
        }
        m_items.remove(label);
        delete label;
        if (m_pLookup != nullptr)
            m_pLookup->labels.Erase(PackConnDesc(it->first));
        it = m_labels.erase(it);
    }
}

int CPrjDoc::GetConnectionObjects(const CVfsmConn& conn, std::vector<CGenericElement*>& out) const {
    out.clear();
    auto lookup = [](const std::map<DWORD, CGenericElement*>& index, const CObjRef& ref) -> CGenericElement* {
        auto it = index.find(ref.GetValue());
        return it != index.end() ? it->second : nullptr;
    };
    if (conn.m_bExternal) {
        for (const CObjRef& ref : conn.m_signals)
            if (CGenericElement* element = lookup(m_cmdIndex, ref))
                out.push_back(element);
        return static_cast<int>(out.size());
    }
    const CFsmElement* source = AsFsm(conn.m_pSource != nullptr ? conn.m_pSource->m_pElement : nullptr);
    const CFsmElement* target = AsFsm(conn.m_pTarget != nullptr ? conn.m_pTarget->m_pElement : nullptr);
    if (source == nullptr || target == nullptr)
        return 0;
    const WORD commandCode = IsUnitElement(target) ? kCmdOut : kCmdIn;
    const int count = target->GetAttribCount();
    for (int p = 0; p < count; ++p) {
        const auto position = static_cast<WORD>(p);
        const CObjRef value = target->GetAttribValue(position);
        if (value.IsNull())
            continue;
        const CFsmAttrib* attrib = target->GetAttrib(position);
        if (attrib != nullptr && attrib->m_nKind == commandCode) {
            if (source->RefersToObjectAs(value, kCmdOut))
                if (CGenericElement* element = lookup(m_cmdIndex, value))
                    out.push_back(element);
        } else if (source->RefersToObject(value)) {
            if (CGenericElement* element = lookup(m_objectIndex, value))
                out.push_back(element);
        }
    }
    return static_cast<int>(out.size());
}
