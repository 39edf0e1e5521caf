// The records of the diagram objects in a machine file, and the fix-up of a transition's links.

#include "model/diagram/FsmGraphicRecords.h"

#include "model/diagram/FsmGraphicObject.h"
#include "model/support/ArchiveFields.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "platform/core/Archive.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string>

namespace {

constexpr int kExtraPointsFlag = 0x40;
constexpr int kShapeMask = 0x1F;

CFsmGraphicLoad* g_currentLoad = nullptr;
CFsmGraphicStore* g_currentStore = nullptr;

[[noreturn]] void Damaged() {
    throw CArchiveException(CArchiveException::badIndex);
}

// The number at the start of the text as the C library's string-to-integer conversion reads it
// (blanks, a sign, digits), kept inside the range of an int.
int LeadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t(INT_MAX) + 1)
            value = std::int64_t(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

// The fixed part of a transition record: 7 points and 3 ints.
constexpr std::size_t kFixedFields = 7 * 2 + 3;

std::uint8_t* PutInt(std::uint8_t* p, int value) {
    const auto v = static_cast<std::uint32_t>(value);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
    return p + 4;
}
std::uint8_t* PutPoint(std::uint8_t* p, const CPoint& point) {
    return PutInt(PutInt(p, point.x), point.y);
}
const std::uint8_t* GetInt(const std::uint8_t* p, int& value) {
    value = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                      std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    return p + 4;
}
const std::uint8_t* GetPoint(const std::uint8_t* p, CPoint& point) {
    int x = 0;
    int y = 0;
    p = GetInt(GetInt(p, x), y);
    point = CPoint(x, y);
    return p;
}

template <class T> void SerializeValue(CArchive& ar, T& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

} // namespace

// ---- the load in progress

CFsmGraphicLoad::CFsmGraphicLoad(IFsmDiagramDoc* doc) : m_doc(doc), m_outer(g_currentLoad) {
    g_currentLoad = this;
}

CFsmGraphicLoad::~CFsmGraphicLoad() {
    // Also after a failure: no arrow may stay outside its target's incoming list, nor unowned.
    Finish();
    g_currentLoad = m_outer;
}

CFsmGraphicLoad* CFsmGraphicLoad::Current() {
    return g_currentLoad;
}

bool CFsmGraphicLoad::Meet(CFsmGraphicObjectTrans* trans) {
    if (trans->m_loadSeen)
        return false;
    trans->m_loadSeen = true;
    trans->m_loadPending = m_pending.size();
    m_pending.emplace_back(trans); // the load owns it from here, whatever follows
    ++m_unclaimed;
    // Its indexes are read: the links follow from them, the same for both of its lists.
    trans->FixupLinks(1, m_doc);
    return true;
}

bool CFsmGraphicLoad::HasUnclaimed() const {
    return m_unclaimed != 0;
}

int CFsmGraphicLoad::IndexOfNode(const CFsmGraphicObjectState* node) {
    if (m_doc == nullptr)
        return -1;
    const int count = m_doc->GetTableCount();
    auto holds = [&](int i) {
        const CTable* table = m_doc->GetTableAt(i);
        return table != nullptr && table->GetGraphicObject() == node;
    };
    int found = -1;
    if (m_nextIndex < count && holds(m_nextIndex))
        found = m_nextIndex;
    for (int i = 0; found < 0 && i < count; ++i)
        if (holds(i))
            found = i;
    if (found >= 0)
        m_nextIndex = found + 1;
    return found;
}

void CFsmGraphicLoad::TakeOutgoing(CFsmGraphicObjectState* node, int index, CFsmGraphicObjectTrans* trans) {
    if (trans == nullptr)
        Damaged();
    Meet(trans);
    if (trans->m_loadOwned)
        Damaged(); // a second owner, or twice in one list
    if (trans->m_sourceIndex != index)
        Damaged();
    if (trans->m_loadPending >= m_pending.size() || m_pending[trans->m_loadPending].get() != trans)
        Damaged(); // met by another load
    std::unique_ptr<CFsmGraphicObjectTrans>& pending = m_pending[trans->m_loadPending];
    trans->m_loadOwned = true;
    --m_unclaimed;
    node->AddOutgoingTrans(std::move(pending));
    if (trans->m_loadHolder == nullptr)
        m_withoutHolder.push_back(trans);
}

void CFsmGraphicLoad::TakeIncoming(CFsmGraphicObjectState* node, int index, CFsmGraphicObjectTrans* trans) {
    if (trans == nullptr)
        Damaged();
    Meet(trans);
    if (trans->m_loadHolder != nullptr)
        Damaged();
    if (trans->m_targetIndex != index)
        Damaged();
    node->AddIncomingTrans(trans);
    trans->m_loadHolder = node;
}

void CFsmGraphicLoad::DropPending() {
    for (std::unique_ptr<CFsmGraphicObjectTrans>& trans : m_pending)
        if (trans != nullptr && trans->m_loadHolder != nullptr)
            trans->m_loadHolder->RemoveIncoming(trans.get());
    m_pending.clear();
    m_unclaimed = 0;
}

void CFsmGraphicLoad::Finish() {
    for (CFsmGraphicObjectTrans* trans : m_withoutHolder) {
        if (trans->m_loadHolder != nullptr)
            continue;
        if (CFsmGraphicObjectState* target = trans->GetTargetNode()) {
            target->AddIncomingTrans(trans);
            trans->m_loadHolder = target;
        }
    }
    m_withoutHolder.clear();
    DropPending();
}

// ---- the store in progress

CFsmGraphicStore::CFsmGraphicStore(IFsmDiagramDoc* doc) : m_doc(doc), m_outer(g_currentStore) {
    static unsigned s_lastPass = 0;
    m_pass = ++s_lastPass;
    if (m_pass == 0) // after four billion stores the numbers wrap: 0 is "never"
        m_pass = ++s_lastPass;
    g_currentStore = this;
}

void CFsmGraphicStore::Fix(CFsmGraphicObjectTrans* trans) {
    if (trans->m_storePass == m_pass)
        return;
    trans->FixupLinks(0, m_doc);
    trans->m_storePass = m_pass;
}

CFsmGraphicStore::~CFsmGraphicStore() {
    g_currentStore = m_outer;
}

CFsmGraphicStore* CFsmGraphicStore::CurrentFor(const IFsmDiagramDoc* doc) {
    for (CFsmGraphicStore* store = g_currentStore; store != nullptr; store = store->m_outer)
        if (store->m_doc == doc)
            return store;
    return nullptr;
}

// ---- the document's default

int IFsmDiagramDoc::GetTableIndex(const CTable* table) const {
    if (table == nullptr)
        return -1;
    for (int i = 0; i < GetTableCount(); ++i)
        if (GetTableAt(i) == table)
            return i;
    return -1;
}

// ---- records

void CFsmGraphicObject::SerializeGraphic(CArchive&, IFsmDiagramDoc*) {}

void CFsmGraphicObjectAlways::SerializeGraphic(CArchive& ar, IFsmDiagramDoc*) {
    SerializeValue(ar, m_position);
    SerializeInt(ar, m_kindTag);
    SerializeValue(ar, m_text);
    SerializeValue(ar, m_box);
    if (ar.IsLoading())
        m_position = m_box.TopLeft();
}

void CFsmGraphicObjectTrans::Serialize(CArchive& ar) {
    // Fields 1 to 10 have a fixed size: they travel as one block (ints little-endian).
    std::uint8_t block[kFixedFields * 4];
    CPoint* points[] = {&m_start, &m_end, &m_arrow1, &m_arrow2};
    CPoint* centres[] = {&m_sourceCentre, &m_targetCentre, &m_middle};
    if (ar.IsStoring()) {
        const bool extra = !m_extraPoints.empty();
        std::uint8_t* p = block;
        for (const CPoint* point : points)
            p = PutPoint(p, *point);
        p = PutInt(p, m_sourceIndex);
        p = PutInt(p, m_targetIndex);
        for (const CPoint* point : centres)
            p = PutPoint(p, *point);
        PutInt(p, extra ? (m_shape | kExtraPointsFlag) : m_shape);
        ar.Write(block, sizeof block);
        if (extra) {
            ar << static_cast<std::int32_t>(m_extraPoints.size());
            for (const CPoint& point : m_extraPoints)
                ar << point;
        }
        // One text buffer serves every record.
        static thread_local std::string text;
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, m_rowIndex).ptr;
        text.assign(m_label).append(1, '@').append(digits, end);
        ar << text;
        return;
    }

    ar.Read(block, sizeof block);
    const std::uint8_t* p = block;
    for (CPoint* point : points)
        p = GetPoint(p, *point);
    p = GetInt(p, m_sourceIndex);
    p = GetInt(p, m_targetIndex);
    for (CPoint* point : centres)
        p = GetPoint(p, *point);
    int shape = 0;
    GetInt(p, shape);
    m_selfLoop = m_sourceIndex == m_targetIndex ? TRUE : FALSE;
    m_extraPoints.clear();
    if ((shape & kExtraPointsFlag) != 0) {
        m_shape = shape & kShapeMask;
        int count = 0;
        SerializeInt(ar, count);
        // A count the file cannot hold is a damaged file, not a reason to allocate.
        if (count < 0 || std::uint64_t(count) > ar.BytesLeft() / 8)
            throw CArchiveException(CArchiveException::endOfFile);
        m_extraPoints.resize(static_cast<std::size_t>(count));
        for (CPoint& point : m_extraPoints)
            ar >> point;
    } else {
        m_shape = shape;
    }
    std::string text;
    ar >> text;
    const std::size_t at = text.find('@');
    if (at == std::string::npos) {
        m_label = std::move(text);
        m_rowIndex = -1;
    } else {
        m_rowIndex = LeadingInt(text.substr(at + 1));
        text.resize(at);
        m_label = std::move(text);
    }
}

void CFsmGraphicObjectTrans::FixupLinks(int direction, IFsmDiagramDoc* doc) {
    if (doc == nullptr)
        return;
    if (direction == 0) {
        m_sourceIndex = doc->GetTableIndex(m_sourceTable);
        m_targetIndex = doc->GetTableIndex(m_targetTable);
        m_rowIndex =
            (m_sourceTable != nullptr && m_row != nullptr) ? m_sourceTable->GetTransRowIndex(m_row) : -1;
        return;
    }
    // Only state tables have nodes that arrows join.
    const int count = doc->GetTableCount();
    if (m_sourceIndex < 1 || m_sourceIndex >= count || m_targetIndex < 1 || m_targetIndex >= count)
        Damaged();
    m_sourceTable = doc->GetTableAt(m_sourceIndex);
    m_targetTable = doc->GetTableAt(m_targetIndex);
    if (m_sourceTable == nullptr || m_targetTable == nullptr)
        Damaged();
    CTrans* row = m_sourceTable->GetTransRow(m_rowIndex);
    if (row == nullptr && m_row == nullptr) {
        std::string targetName;
        m_targetTable->GetStateName(targetName);
        row = m_sourceTable->FindTransRow(targetName, m_label);
    }
    if (row != nullptr)
        m_row = row;
}

void CFsmGraphicObjectState::SerializeGraphic(CArchive& ar, IFsmDiagramDoc* doc) {
    SerializeValue(ar, m_name);
    SerializeInt(ar, m_kindTag);
    SerializeValue(ar, m_position);
    SerializeInt(ar, m_radius);
    SerializeValue(ar, m_entryText);
    SerializeValue(ar, m_inputText);
    SerializeValue(ar, m_exitText);

    if (ar.IsStoring()) {
        // A record stored on its own is a store of its own.
        std::unique_ptr<CFsmGraphicStore> ownStore;
        CFsmGraphicStore* store = CFsmGraphicStore::CurrentFor(doc);
        if (store == nullptr) {
            ownStore = std::make_unique<CFsmGraphicStore>(doc);
            store = ownStore.get();
        }
        for (const auto& trans : m_outgoing)
            store->Fix(trans.get());
        for (CFsmGraphicObjectTrans* trans : m_incoming)
            store->Fix(trans);
        ar.SerializeObjects(m_outgoing);
        ar.WriteCount(m_incoming.size());
        for (CFsmGraphicObjectTrans* trans : m_incoming)
            ar.WriteObject(trans);
        return;
    }

    // A record read on its own (outside a document's diagram part) is a load of its own.
    std::unique_ptr<CFsmGraphicLoad> ownLoad;
    CFsmGraphicLoad* load = CFsmGraphicLoad::Current();
    if (load == nullptr || load->GetDoc() != doc) {
        ownLoad = std::make_unique<CFsmGraphicLoad>(doc);
        load = ownLoad.get();
    }
    const int index = load->IndexOfNode(this);
    for (int list = 0; list < 2; ++list) {
        // Each element takes at least a two-byte tag.
        const std::size_t n = ar.ReadCount(2);
        if (n != 0 && index < 1)
            Damaged(); // links of a node that is no state table's cannot be checked
        // Room for the usual lists at once; a count the file only claims costs little.
        const std::size_t room = std::min<std::size_t>(n, 256);
        if (list == 0)
            m_outgoing.reserve(room);
        else
            m_incoming.reserve(room);
        for (std::size_t i = 0; i < n; ++i) {
            auto* trans = ar.ReadRef<CFsmGraphicObjectTrans>();
            if (list == 0)
                load->TakeOutgoing(this, index, trans);
            else
                load->TakeIncoming(this, index, trans);
        }
    }
    if (ownLoad != nullptr) {
        // On its own, a record cannot leave arrows for later records to claim: the archive could
        // still refer to them after this load is gone.
        if (ownLoad->HasUnclaimed())
            Damaged();
        ownLoad->Finish();
    }
}
