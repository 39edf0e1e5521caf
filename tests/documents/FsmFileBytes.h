#pragma once
// A writer of machine files for the tests, independent of the code under test: archive values,
// strings and object tags, and the records of the dictionaries, tables and diagram objects written
// from their published layouts. A mistake in the program's records is therefore not mirrored here.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fsmfile {

class Bytes {
public:
    Bytes& U8(std::uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    Bytes& U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    Bytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Bytes& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    Bytes& Point(std::int32_t x, std::int32_t y) { return I32(x).I32(y); }
    Bytes& Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        return I32(l).I32(t).I32(r).I32(b);
    }
    Bytes& Raw(const std::string& s) {
        for (char c : s)
            U8(static_cast<std::uint8_t>(c));
        return *this;
    }
    Bytes& Str(const std::string& s) {
        if (s.size() < 255) {
            U8(static_cast<std::uint8_t>(s.size()));
        } else {
            U8(0xFF);
            U16(static_cast<std::uint16_t>(s.size()));
        }
        return Raw(s);
    }

    // Object tags. The archive numbers classes and objects from 1 in the order they first appear.
    // Returns the new object's index.
    int NewObject(const std::string& className) {
        auto it = m_classes.find(className);
        if (it == m_classes.end()) {
            U16(0xFFFF).U16(0).U16(static_cast<std::uint16_t>(className.size())).Raw(className);
            m_classes[className] = m_next++;
        } else {
            U16(static_cast<std::uint16_t>(0x8000 | it->second));
        }
        return m_next++;
    }
    Bytes& BackRef(int index) { return U16(static_cast<std::uint16_t>(index)); }

    const std::vector<std::uint8_t>& Data() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::map<std::string, int> m_classes;
    int m_next = 1;
};

// Token codes: type in bits 0-7, dictionary in bits 8-15, value in bits 16-31.
inline std::uint32_t Name(int dict, int slot) {
    return 1u | (std::uint32_t(dict) << 8) | (std::uint32_t(slot) << 16);
}
inline std::uint32_t Space() {
    return 4u | (std::uint32_t(' ') << 16);
}
inline std::uint32_t Op(char c) {
    return 2u | (std::uint32_t(static_cast<unsigned char>(c)) << 16);
}

// Cell kinds of the token lists.
enum Kind : std::uint16_t {
    STATE_NAME = 0,
    ENTRY = 1,
    CLEAR = 2,
    EXIT = 3,
    IN_COND = 4,
    IN_ACTION = 5,
    NEXT = 6,
    TR_COND = 7
};

struct Id {
    int slot;
    std::string name;
    int type;
    std::string description;
};
struct StateName {
    int slot;
    int templateValue; // -1 for none
    std::string name;
};
struct InputName {
    int slot;
    std::string name;
    int object;
    int value;
    int flags; // bit 0 init, bit 1 negated
};
struct OutName {
    int slot;
    std::string name;
    int object;
    int value;
};
struct InputRow {
    std::vector<std::uint32_t> condition;
    std::vector<std::uint32_t> action;
};
struct TransRow {
    std::vector<std::uint32_t> next;
    std::vector<std::uint32_t> condition;
};
struct StateTable {
    std::string comment;
    std::vector<std::uint32_t> name;
    std::vector<std::uint32_t> entry, clear, exit;
    std::vector<InputRow> inputs{InputRow{}};
    std::vector<TransRow> transitions{TransRow{}};
};
struct TransRecord {
    std::int32_t start[2] = {0, 0}, end[2] = {0, 0}, arrow1[2] = {0, 0}, arrow2[2] = {0, 0};
    std::int32_t source = 1, target = 1;
    std::int32_t sourceCentre[2] = {0, 0}, targetCentre[2] = {0, 0}, middle[2] = {0, 0};
    std::int32_t shape = 0; // with 0x40 when extra points follow
    std::vector<std::pair<std::int32_t, std::int32_t>> extra;
    std::int32_t pointCount = -1; // the point count written, when it is not the points' number
    std::string labelAndRow = "@0";
};
// An element of a state record's list: a new transition, or a back reference to an object index.
struct ListItem {
    const TransRecord* record = nullptr;
    int backRef = 0;
    int madeHere = -1; // a back reference to the n-th new transition of the same record
};

class FsmFile : public Bytes {
public:
    // The header: signature and, from 0.94 on, the three prefix bytes.
    FsmFile& Header(const std::string& signature, const std::string& prefix = "ABC") {
        Str(signature);
        std::string p = prefix;
        p.resize(3, '\0');
        Raw(p);
        return *this;
    }
    // The dictionary record with slots: next free slot, count, then per sorted entry slot and item.
    FsmFile& IdDict(int nextFree, const std::vector<Id>& ids) {
        U16(static_cast<std::uint16_t>(nextFree)).U16(static_cast<std::uint16_t>(ids.size()));
        for (const Id& id : ids) {
            U16(static_cast<std::uint16_t>(id.slot));
            NewObject("CIdName");
            Str(id.name).U16(static_cast<std::uint16_t>(id.type)).Str(id.description);
        }
        return *this;
    }
    FsmFile& StateDict(int fixedCount, int nextFree, const std::vector<StateName>& states) {
        U16(static_cast<std::uint16_t>(fixedCount));
        U16(static_cast<std::uint16_t>(nextFree)).U16(static_cast<std::uint16_t>(states.size()));
        for (const StateName& s : states) {
            U16(static_cast<std::uint16_t>(s.slot));
            NewObject("CStateName");
            U16(static_cast<std::uint16_t>(s.templateValue)).Str(s.name);
        }
        return *this;
    }
    FsmFile& InputDict(int templateCommands, int nextFree, const std::vector<InputName>& inputs) {
        U16(static_cast<std::uint16_t>(templateCommands));
        U16(static_cast<std::uint16_t>(nextFree)).U16(static_cast<std::uint16_t>(inputs.size()));
        for (const InputName& n : inputs) {
            U16(static_cast<std::uint16_t>(n.slot));
            NewObject("CInputName");
            Str(n.name).U16(static_cast<std::uint16_t>(n.object)).U16(static_cast<std::uint16_t>(n.value));
            U8(static_cast<std::uint8_t>(n.flags));
        }
        return *this;
    }
    FsmFile& OutputDict(int nextFree, const std::vector<OutName>& outputs) {
        U16(static_cast<std::uint16_t>(nextFree)).U16(static_cast<std::uint16_t>(outputs.size()));
        for (const OutName& n : outputs) {
            U16(static_cast<std::uint16_t>(n.slot));
            NewObject("COutName");
            Str(n.name).U16(static_cast<std::uint16_t>(n.object)).U16(static_cast<std::uint16_t>(n.value));
        }
        return *this;
    }
    FsmFile& Cell(std::uint16_t kind, const std::vector<std::uint32_t>& tokens, std::uint16_t height = 1) {
        U16(height).U16(kind).U16(static_cast<std::uint16_t>(tokens.size()));
        for (std::uint32_t t : tokens)
            U32(t);
        return *this;
    }
    FsmFile& Comment(const std::string& text, std::uint16_t height = 1) {
        U16(height).Str(text);
        return *this;
    }
    FsmFile& AlwaysTable(const std::vector<InputRow>& rows, const std::string& comment = {}) {
        Comment(comment);
        U16(static_cast<std::uint16_t>(rows.size()));
        for (const InputRow& row : rows) {
            U16(1);
            Cell(IN_COND, row.condition);
            Cell(IN_ACTION, row.action);
        }
        return *this;
    }
    FsmFile& Table(const StateTable& t) {
        Comment(t.comment);
        U16(static_cast<std::uint16_t>(t.inputs.size()))
            .U16(static_cast<std::uint16_t>(t.transitions.size()));
        U16(1); // state row height
        Cell(STATE_NAME, t.name);
        U16(3).U16(1); // state field: total height, cell height
        Cell(ENTRY, t.entry);
        Cell(CLEAR, t.clear);
        Cell(EXIT, t.exit);
        for (const InputRow& row : t.inputs) {
            U16(1);
            Cell(IN_COND, row.condition);
            Cell(IN_ACTION, row.action);
        }
        for (const TransRow& row : t.transitions) {
            U16(1);
            Cell(NEXT, row.next);
            Cell(TR_COND, row.condition);
        }
        return *this;
    }

    // The diagram part.
    FsmFile& Marker(const std::string& text = "--[GraphicPart]--") {
        Str(text);
        return *this;
    }
    FsmFile& AlwaysRecord(std::int32_t l = 20, std::int32_t t = 40, std::int32_t r = 110,
                          std::int32_t b = 70) {
        Point(l, t).I32(0).Str("Always").Rect(l, t, r, b);
        return *this;
    }
    // Returns the object indexes of the new transitions of both lists, in writing order.
    std::vector<int> StateRecord(const std::string& name, std::int32_t x, std::int32_t y,
                                 const std::vector<ListItem>& outgoing = {},
                                 const std::vector<ListItem>& incoming = {}, std::int32_t kindTag = 2,
                                 const std::string& entry = {}, const std::string& input = {},
                                 const std::string& exit = {}) {
        Str(name).I32(kindTag).Point(x, y).I32(50).Str(entry).Str(input).Str(exit);
        std::vector<int> made;
        for (const auto* list : {&outgoing, &incoming}) {
            U16(static_cast<std::uint16_t>(list->size()));
            for (const ListItem& item : *list) {
                if (item.madeHere >= 0) {
                    BackRef(made.at(static_cast<std::size_t>(item.madeHere)));
                    continue;
                }
                if (item.record == nullptr) {
                    BackRef(item.backRef);
                    continue;
                }
                made.push_back(NewObject("CFsmGraphicObjectTrans"));
                Trans(*item.record);
            }
        }
        return made;
    }
    FsmFile& Trans(const TransRecord& r) {
        Point(r.start[0], r.start[1]).Point(r.end[0], r.end[1]);
        Point(r.arrow1[0], r.arrow1[1]).Point(r.arrow2[0], r.arrow2[1]);
        I32(r.source).I32(r.target);
        Point(r.sourceCentre[0], r.sourceCentre[1]).Point(r.targetCentre[0], r.targetCentre[1]);
        Point(r.middle[0], r.middle[1]);
        I32(r.shape);
        if (r.shape & 0x40) {
            I32(r.pointCount >= 0 ? r.pointCount : static_cast<std::int32_t>(r.extra.size()));
            for (const auto& [x, y] : r.extra)
                Point(x, y);
        }
        Str(r.labelAndRow);
        return *this;
    }
    // The 100 bytes of view and print settings, in the file's order, each value given.
    FsmFile& ViewSettings(const std::vector<std::int32_t>& values) {
        for (std::int32_t v : values)
            I32(v);
        return *this;
    }
};

// Distinct values for the 25 numbers of the view settings, so that an order mistake shows.
inline std::vector<std::int32_t> SampleViewSettings() {
    std::vector<std::int32_t> v;
    for (int i = 0; i < 25; ++i)
        v.push_back(1000 + i);
    return v;
}

} // namespace fsmfile
