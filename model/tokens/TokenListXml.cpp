// The XML elements of a token list: writing (with the prefix form of a condition) and reading.

#include "model/ModelStrings.h"
#include "model/dict/Dict.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/tokens/Stack.h"
#include "model/tokens/TokenList.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlNode.h"
#include "platform/core/UiServices.h"

#include <algorithm>
#include <deque>
#include <string_view>

namespace {
// One unit of a list as its XML sees it: an operand (a name, the keyword, or a run of raw
// characters, which stays one word), an operator or a bracket. The text is the dictionary's own
// name, a fixed word or a run kept in the scratch below: none of them moves while a list is written.
struct XmlItem {
    CToken token;
    std::string_view text;
    bool IsOperand() const { return token.IsName() || token.IsKeyword() || token.IsRaw(); }
};

// The text of a name or the keyword, as CTokenList::GetTokenText gives it.
std::string_view WordOf(const CTokenList& list, CToken token) {
    if (token.IsKeyword())
        return g_szIgnoreKeyword;
    const CDict* dict = list.GetDictionary();
    const CDictItem* item = dict != nullptr ? dict->GetAt(token.GetValue()) : nullptr;
    return item != nullptr ? std::string_view(item->GetName()) : std::string_view(CTokenList::kBadTokenText);
}

// raws: the runs of raw characters, one string each; kept by the caller from one list to the next.
void CollectItems(const CTokenList& list, std::vector<XmlItem>& items, std::deque<std::string>& raws) {
    items.clear();
    raws.clear();
    std::vector<std::size_t> rawItems; // the items that stand for raws, in order
    bool inRaw = false;
    for (DWORD code : list.GetData()) {
        const CToken token(code);
        if (token.IsRaw()) {
            if (!inRaw) {
                items.push_back({token, {}});
                raws.emplace_back();
                rawItems.push_back(items.size() - 1);
            }
            raws.back() += token.GetChar();
            inRaw = true;
            continue;
        }
        inRaw = false;
        if (token.IsName() || token.IsKeyword())
            items.push_back({token, WordOf(list, token)});
        else if (token.IsOperator() || token.IsBracket())
            items.push_back({token, {}});
    }
    for (std::size_t i = 0; i < rawItems.size(); ++i)
        items[rawItems[i]].text = raws[i];
}

struct Level {
    CToken op;
    int expected;
    int count;
};

// The lists a write works in, kept from one cell to the next: writing a machine would otherwise
// allocate them anew for every cell.
struct XmlScratch {
    std::vector<XmlItem> items;
    std::deque<std::string> raws;
    std::vector<XmlItem> prefix;
    std::vector<Level> levels;
    CStack stack;
};

XmlScratch& Scratch() {
    thread_local XmlScratch scratch;
    return scratch;
}

// Prefix order by a walk from the last item to the first. False for a "(" without its ")".
bool ConvertToPrefix(const std::vector<XmlItem>& items, std::vector<XmlItem>& output, CStack& stack) {
    output.clear();
    while (!stack.IsEmpty()) // left over from a condition refused half-way
        stack.Pop();
    auto toOutput = [&](CToken token) { output.push_back({token, {}}); };
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->IsOperand()) {
            output.push_back(*it);
        } else if (it->token.IsOperator()) {
            while (!stack.IsEmpty() && GetOperatorPrecedence(stack.Top()) > GetOperatorPrecedence(it->token))
                toOutput(stack.Pop());
            stack.Push(it->token);
        } else if (it->token.IsRightBracket()) {
            stack.Push(it->token);
        } else if (it->token.IsLeftBracket()) {
            for (;;) {
                if (stack.IsEmpty())
                    return false;
                CToken top = stack.Pop();
                if (top.IsBracket())
                    break;
                toOutput(top);
            }
        }
    }
    while (!stack.IsEmpty())
        toOutput(stack.Pop());
    std::reverse(output.begin(), output.end());
    return true;
}

// The elements of a condition's prefix form in order: an "apply" with its operator, an operand, the
// end of an "apply". A run of one operator is one element.
template <class Visitor>
void VisitApplies(const std::vector<XmlItem>& prefix, std::vector<Level>& levels, Visitor& visitor) {
    levels.clear();
    levels.push_back({CToken(), 2, 0});
    for (const XmlItem& item : prefix) {
        if (item.token.IsOperator()) {
            if (levels.size() > 1 && item.token == levels.back().op) {
                ++levels.back().expected;
                continue;
            }
            visitor.Apply(item.token);
            ++levels.back().count;
            levels.push_back({item.token, 2, 0});
        } else if (item.IsOperand()) {
            visitor.Operand(item.text);
            ++levels.back().count;
            // Level 0 is the condition itself, closed by the caller; a malformed condition can give
            // it more operands than it expects.
            while (levels.size() > 1 && levels.back().count == levels.back().expected) {
                visitor.End();
                levels.pop_back();
            }
        }
    }
    for (std::size_t open = levels.size(); open > 1; --open)
        visitor.End();
}

struct ApplyDepth {
    std::size_t open = 0;
    std::size_t deepest = 0;
    void Apply(CToken) { deepest = std::max(deepest, ++open); }
    void Operand(std::string_view) {}
    void End() { --open; }
};

struct ApplyWriter {
    CXMLWriter& writer;
    void Apply(CToken op) {
        writer.StartElement("apply");
        writer.StartElement(op.IsAnd() ? "and" : "or");
        writer.EndElement();
    }
    void Operand(std::string_view text) { writer.Element("ci", text); }
    void End() { writer.EndElement(); }
};

std::string NodeName(CXmlNode& node) {
    std::string name;
    node.GetName(name);
    return name;
}

std::string NodeText(CXmlNode& node) {
    std::string text;
    node.GetText(text);
    return text;
}

// The texts of the first child of that name and of the siblings after it; with sameName only as long
// as they keep that name.
bool JoinChildTexts(CXmlNode& node, const char* name, bool sameName, const char* separator,
                    std::string& out) {
    CXmlNode child;
    if (!node.FindChild(name, child))
        return false;
    out = NodeText(child);
    while (child.GetNextSibling(child)) {
        if (sameName && NodeName(child) != name)
            break;
        out += separator;
        out += NodeText(child);
    }
    return true;
}

void ReadXmlApply(CXmlNode& apply, std::string& text) {
    text += "( ";
    CXmlNode child;
    if (apply.GetFirstChild(child)) {
        const std::string opName = NodeName(child);
        const char* op = opName == "or" ? " | " : opName == "and" ? " & " : "";
        bool first = true;
        while (child.GetNextSibling(child)) {
            const std::string name = NodeName(child);
            if (name == "apply") {
                if (!first)
                    text += op;
                CXmlNode nested = child;
                ReadXmlApply(nested, text);
                first = false;
            } else if (name == "ci") {
                text += first ? " " : op;
                text += NodeText(child);
                first = false;
            }
        }
    }
    text += " )";
}

} // namespace

int GetOperatorPrecedence(CToken token) {
    if (token.IsAnd())
        return 2;
    if (token.IsOr() || token.IsRightBracket())
        return 1;
    if (token.IsLeftBracket())
        return 0;
    return -1;
}

BOOL CTokenList::WriteXml(CXMLWriter& writer) const {
    switch (m_kind) {
    case FIELD_STATE_NAME:
    case FIELD_NEXT_STATE: {
        // The first word: a name, or the raw text kept for a name that was not known.
        std::string_view text;
        XmlScratch& scratch = Scratch();
        std::vector<XmlItem>& items = scratch.items;
        CollectItems(*this, items, scratch.raws);
        for (const XmlItem& item : items) {
            if (item.token.IsName() || item.token.IsRaw()) {
                text = item.text;
                break;
            }
        }
        writer.Element(m_kind == FIELD_STATE_NAME ? "Name" : "StateName", text);
        return TRUE;
    }
    case FIELD_ENTRY_ACTION:
    case FIELD_EXIT_ACTION:
    case FIELD_INPUT_ACTION: {
        const char* element = m_kind == FIELD_ENTRY_ACTION  ? "EntryAction"
                              : m_kind == FIELD_EXIT_ACTION ? "ExitAction"
                                                            : "Action";
        // "ignore" is written too: reading turns it back into the keyword.
        XmlScratch& scratch = Scratch();
        std::vector<XmlItem>& items = scratch.items;
        CollectItems(*this, items, scratch.raws);
        for (const XmlItem& item : items)
            if (item.IsOperand())
                writer.Element(element, item.text);
        return TRUE;
    }
    case FIELD_INPUT_CONDITION:
    case FIELD_TRANS_CONDITION:
        return WriteXmlCondition(writer);
    default:
        return TRUE;
    }
}

BOOL CTokenList::WriteXmlCondition(CXMLWriter& writer) const {
    XmlScratch& scratch = Scratch();
    const std::vector<XmlItem>& items = scratch.items;
    CollectItems(*this, scratch.items, scratch.raws);
    const std::vector<XmlItem>& prefix = scratch.prefix;
    if (!ConvertToPrefix(items, scratch.prefix, scratch.stack)) {
        // Checked before anything is written, so the file's elements stay balanced.
        Ui().MessageBox(GetString(IDS_COND_LEFT_BRACKET), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    const auto operands =
        std::count_if(items.begin(), items.end(), [](const XmlItem& i) { return i.IsOperand(); });
    if (operands == 0) {
        writer.Element("Condition", "");
        return TRUE;
    }
    if (operands == 1) {
        writer.StartElement("Condition");
        auto it = std::find_if(items.begin(), items.end(), [](const XmlItem& i) { return i.IsOperand(); });
        writer.Element("ci", it->text);
        writer.EndElement();
        return TRUE;
    }
    // A file nested deeper than a reader accepts could never be read back: the condition, its
    // applies and their operands must fit below the elements already open.
    ApplyDepth depth;
    VisitApplies(prefix, scratch.levels, depth);
    if (writer.GetOpenCount() + 1 + depth.deepest + 1 > kXmlMaxDepth) {
        Ui().MessageBox(GetString(IDS_COND_TOO_DEEP_FOR_XML), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    writer.StartElement("Condition");
    ApplyWriter elements{writer};
    VisitApplies(prefix, scratch.levels, elements);
    writer.EndElement();
    return TRUE;
}

BOOL CTokenList::ReadXml(CXmlNode& node) {
    std::string text;
    switch (m_kind) {
    case FIELD_STATE_NAME: {
        CXmlNode child;
        if (node.FindChildByMap("Name", child))
            Parse(NodeText(child), TRUE, FALSE);
        return TRUE;
    }
    case FIELD_NEXT_STATE: {
        CXmlNode child;
        if (node.FindChild("StateName", child))
            Parse(NodeText(child), TRUE, FALSE);
        return TRUE;
    }
    case FIELD_ENTRY_ACTION:
        JoinChildTexts(node, "EntryAction", true, "\r\n", text);
        Parse(text, TRUE, FALSE);
        return TRUE;
    case FIELD_EXIT_ACTION:
        JoinChildTexts(node, "ExitAction", true, " ", text);
        Parse(text, TRUE, FALSE);
        return TRUE;
    case FIELD_INPUT_ACTION:
        JoinChildTexts(node, "Action", false, " ", text);
        Parse(text, TRUE, FALSE);
        return TRUE;
    case FIELD_INPUT_CONDITION:
    case FIELD_TRANS_CONDITION: {
        CXmlNode child;
        if (!node.FindChild("Condition", child))
            return FALSE;
        return ReadXmlCondition(child);
    }
    default:
        return TRUE;
    }
}

BOOL CTokenList::ReadXmlCondition(CXmlNode& condition) {
    CXmlNode first;
    if (!condition.GetFirstChild(first))
        return TRUE;
    if (NodeName(first) == "ci") {
        Parse(NodeText(first), TRUE, FALSE);
        return TRUE;
    }
    std::string text;
    ReadXmlApply(first, text);
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
    Parse(TrimBlanks(text), TRUE, FALSE);
    return TRUE;
}
