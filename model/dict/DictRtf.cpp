// The Rich Text tables of the four name dictionaries, and the row texts they share with the printed
// pages and the name dialogs.

#include "model/dict/DictRtf.h"

#include "model/ModelStrings.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdDict.h"
#include "model/dict/IdName.h"
#include "model/dict/InputDict.h"
#include "model/dict/OutName.h"
#include "model/dict/StateDict.h"
#include "model/services/AppServices.h"
#include "model/services/Template.h"
#include "model/support/StringTable.h"
#include "model/types/DictTypes.h"

#include <charconv>

namespace {

// Right edges in twips (1440 to the inch), measured from the left and not as widths: the second
// column is 6000 - 3300 = 2700 wide. A table with fewer cells uses the first edges only.
constexpr LONG kCellEdges[4] = {3300, 6000, 8000, 8800};

CIdName* ObjectOf(const CIdDict* ids, WORD slot) {
    return ids ? ids->GetIdAt(slot) : nullptr;
}

// The template a machine or command object's description names; null when none is loaded.
ITemplate* TemplateOf(const CIdName& object) {
    return object.GetDescription().empty() ? nullptr : FindTemplateByName(object.GetDescription());
}

// Positions count from 0 and the printed numbers from 1, so position 0 with the name "Start" gives
// "1 Start".
std::string NumberedName(WORD position, const std::string& name) {
    return FormatRowNumber(WORD(position + 1)) + " " + name;
}

} // namespace

void AppendRtfRowDef(std::string& rtf, WORD cells, BOOL topBorder, BOOL bottomBorder) {
    // \trowd drops the settings of the row before, so each definition starts afresh.
    rtf += "\\trowd\\trgaph108";
    // The second condition keeps k inside kCellEdges; cells beyond the fourth get no definition.
    for (WORD k = 0; k < cells && k < 4; ++k) {
        if (topBorder)
            rtf += "\\clbrdrt\\brdrs\\brdrw15";
        rtf += "\\clbrdrl\\brdrs\\brdrw15";
        if (bottomBorder)
            rtf += "\\clbrdrb\\brdrs\\brdrw15";
        // \cellx ends the definition of a cell, so all its borders have to be written before it.
        rtf += " \\clbrdrr\\brdrs\\brdrw15 \\cellx";
        rtf += std::to_string(kCellEdges[k]);
        rtf += ' ';
    }
}

std::string FormatRowNumber(WORD n) {
    char buffer[8];
    // The largest WORD, 65535, has five digits and fits the buffer. to_chars writes no terminating
    // null, so the string is built from the start and the returned end.
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

void AppendRtfText(std::string& rtf, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    for (char c : text) {
        // Where char is signed, a byte above 127 would be negative: the test below would miss it
        // and the shift would give a wrong index into hex. As unsigned, the byte 0xE4 comes out as
        // \'e4.
        const auto byte = (unsigned char)c;
        if (c == '\\' || c == '{' || c == '}') {
            rtf += '\\';
            rtf += c;
        } else if (byte > 127) {
            rtf += "\\'";
            rtf += hex[byte >> 4];
            rtf += hex[byte & 15];
        } else {
            rtf += c;
        }
    }
}

// Writes the title as a bold paragraph, then a fully bordered row definition and the head row.
// Rich Text keeps a row definition until the next \trowd, so body rows that append none of their
// own take this one. headIds must hold at least as many ids as cells says.
void AppendRtfTableHead(std::string& rtf, UINT titleId, const UINT* headIds, WORD cells) {
    rtf += "\\pard\\par{\\b ";
    AppendRtfText(rtf, GetString(titleId));
    rtf += "}\\par\\par\\pard ";
    AppendRtfRowDef(rtf, cells, TRUE, TRUE);
    rtf += kRtfRowStart;
    rtf += "{\\b ";
    for (WORD k = 0; k < cells; ++k)
        AppendRtfCell(rtf, GetString(headIds[k]));
    rtf += "}";
    rtf += kRtfRowEnd;
}

void AppendRtfCell(std::string& rtf, std::string_view text) {
    AppendRtfText(rtf, text);
    // The mark ends the cell even when the text is empty; without it the texts that follow would
    // move one column to the left.
    rtf += "\\cell ";
}

// --- the object ids

BOOL CIdDict::AppendRtf(std::string& rtf) const {
    // An empty dictionary adds nothing, not even a title, and still counts as success.
    if (GetCount() == 0)
        return TRUE;
    static const UINT heads[] = {IDS_RTF_ID_NAME, IDS_RTF_ID_TYPE, IDS_RTF_ID_DESCRIPTION};
    AppendRtfTableHead(rtf, IDS_RTF_ID_TITLE, heads, 3);
    for (WORD p = 0; p < GetCount(); ++p) {
        const auto* object = dynamic_cast<const CIdName*>(GetAtSorted(p));
        // A position without an object gets no row but keeps its number: with the second one
        // empty, the rows are numbered 1 and 3.
        if (!object)
            continue;
        rtf += kRtfRowStart;
        AppendRtfCell(rtf, NumberedName(p, object->GetName()));
        AppendRtfCell(rtf, g_DictTypes.GetType(object->GetType())->GetTypeName());
        AppendRtfCell(rtf, object->GetDescription());
        rtf += kRtfRowEnd;
    }
    rtf += kRtfTableEnd;
    return TRUE;
}

// --- the output names

void CIODict::GetRowTexts(WORD position, COutNameTexts* texts) const {
    *texts = COutNameTexts();
    // The texts were emptied first, so a caller that reuses one structure for all rows sees
    // nothing of the row before when this returns early.
    const auto* name = dynamic_cast<const COutName*>(GetAtSorted(position));
    if (!name)
        return;
    texts->name = name->GetName();
    // The text of a clearing output does not depend on its object, so it is set before the object
    // is looked up and stays when there is none.
    if (name->GetClearFlag()) {
        texts->valueText = g_DictTypes.GetCmdClearValues()->OutputValueToText(0);
    }
    const CIdName* object = ObjectOf(m_pIdDict, name->GetIdSlot());
    if (!object)
        return;
    texts->objectName = object->GetName();
    if (name->GetClearFlag())
        return;
    // A command object with a description takes its text from the template alone, and the text
    // stays empty when that is not found. Without a description the type descriptor supplies it,
    // as for the other types.
    if (object->GetType() == TYPE_CMD_OUT && !object->GetDescription().empty()) {
        if (const ITemplate* tmpl = TemplateOf(*object))
            texts->valueText = tmpl->GetCommandName(name->GetValue());
    } else {
        texts->valueText = g_DictTypes.GetType(object->GetType())->OutputValueToText(name->GetValue());
    }
}

BOOL CIODict::AppendRtf(std::string& rtf) const {
    if (GetCount() == 0)
        return TRUE;
    static const UINT heads[] = {IDS_RTF_OUT_NAME, IDS_RTF_OUT_OBJECT, IDS_RTF_OUT_VALUE};
    AppendRtfTableHead(rtf, IDS_RTF_OUT_TITLE, heads, 3);
    COutNameTexts texts;
    for (WORD p = 0; p < GetCount(); ++p) {
        GetRowTexts(p, &texts);
        rtf += kRtfRowStart;
        AppendRtfCell(rtf, NumberedName(p, texts.name));
        AppendRtfCell(rtf, texts.objectName);
        AppendRtfCell(rtf, texts.valueText);
        rtf += kRtfRowEnd;
    }
    rtf += kRtfTableEnd;
    return TRUE;
}

// --- the input names

BOOL CInputDict::GetRowTexts(std::string texts[4], WORD position, WORD pair) const {
    for (int i = 0; i < 4; ++i)
        texts[i].clear();
    const auto* name = dynamic_cast<const CInputName*>(GetAtSorted(position));
    // TRUE means that no further row follows for this position, which also lets a caller stepping
    // through the rows move on from an empty one.
    if (!name)
        return TRUE;
    // A plain input name has a single row, which is first and last at once. Only a name with a
    // list of pairs changes these flags.
    bool last = true, firstOfObject = true, nameRow = true;
    if (const auto* fsmName = dynamic_cast<const CFsmName*>(name)) {
        last = fsmName->IsLastPair(pair);
        firstOfObject = fsmName->IsFirstPairOfObject(pair);
        nameRow = pair == 0;
    }
    if (nameRow) {
        texts[0] = name->GetName();
        texts[3] = name->GetInit() ? "+" : "-";
    }
    // The first name ("always") stands for no object.
    if (position == 0)
        return TRUE;
    const CIdName* object = ObjectOf(GetIdDict(), name->GetIdSlotAt(pair));
    // The name and init texts are already set, and last still tells the caller whether more pairs
    // follow.
    if (!object)
        return last;
    // The object's name appears once for each run of its pairs: for the pairs (2,1), (2,4) and
    // (5,0), in the first and third rows.
    if (firstOfObject)
        texts[1] = object->GetName();
    const WORD value = name->GetValueAt(pair);
    // State names come from the template of the machine object; when it is not found, the value
    // text stays empty.
    if (object->GetType() == TYPE_VFSM) {
        if (const ITemplate* tmpl = TemplateOf(*object))
            texts[2] = tmpl->GetStateName(value);
    } else {
        texts[2] = g_DictTypes.GetType(object->GetType())->InputValueToText(value);
    }
    return last;
}

BOOL CInputDict::AppendRtf(std::string& rtf) const {
    if (GetCount() == 0)
        return TRUE;
    static const UINT heads[] = {IDS_RTF_IN_NAME, IDS_RTF_IN_OBJECT, IDS_RTF_IN_VALUE, IDS_RTF_IN_INIT};
    AppendRtfTableHead(rtf, IDS_RTF_IN_TITLE, heads, 4);
    std::string texts[4];
    for (WORD p = 0; p < GetCount(); ++p) {
        const auto* fsmName = dynamic_cast<const CFsmName*>(GetAtSorted(p));
        // A name whose list is empty still gets one row, so it does not vanish from the table.
        const WORD pairs = fsmName ? std::max<WORD>(fsmName->GetPairCount(), 1) : 1;
        for (WORD j = 0; j < pairs; ++j) {
            GetRowTexts(texts, p, j);
            // The pairs of one name form one bordered block.
            AppendRtfRowDef(rtf, 4, j == 0, j + 1 == pairs);
            rtf += kRtfRowStart;
            // Only the first row of a block carries the number, which counts names and not rows.
            AppendRtfCell(rtf, j == 0 ? NumberedName(p, texts[0]) : std::string());
            AppendRtfCell(rtf, texts[1]);
            AppendRtfCell(rtf, texts[2]);
            AppendRtfCell(rtf, texts[3]);
            rtf += kRtfRowEnd;
        }
    }
    rtf += kRtfTableEnd;
    return TRUE;
}

// --- the states

BOOL CStateDict::AppendRtf(std::string& rtf) const {
    if (GetCount() == 0)
        return TRUE;
    static const UINT heads[] = {IDS_RTF_STATE_NAME};
    AppendRtfTableHead(rtf, IDS_RTF_STATE_TITLE, heads, 1);
    for (WORD p = 0; p < GetCount(); ++p) {
        // A position without a name still gets its row, with the number alone.
        const std::string* name = GetNameAtSorted(p);
        rtf += kRtfRowStart;
        AppendRtfText(rtf, NumberedName(p, name ? *name : std::string()));
        rtf += "\\cell\\row";
    }
    rtf += kRtfTableEnd;
    return TRUE;
}
