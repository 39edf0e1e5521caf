// The code form of a token list for the coded table file, and its build check.

#include "model/tokens/CondExpander.h"
#include "model/dict/Dict.h"
#include "model/tokens/TokenList.h"
#include "model/ModelStrings.h"

#include <charconv>

namespace {
bool IsCondition(int kind) {
    return kind == FIELD_INPUT_CONDITION || kind == FIELD_TRANS_CONDITION;
}

// The token types that a cell of the kind can hold.
BYTE AllowedTypes(int kind) {
    BYTE types = TOKEN_NAME | TOKEN_SPACE;
    if (IsCondition(kind))
        types |= TOKEN_OPERATOR | TOKEN_BRACKET;
    if (kind == FIELD_INPUT_ACTION)
        types |= TOKEN_KEYWORD;
    return types;
}
} // namespace

char CTokenList::GetKindLetter() const {
    static const char letters[] = "SECXvANV";
    return m_kind < 8 ? letters[m_kind] : '\0';
}

std::string CTokenList::GetTokenCode(CToken token) const {
    std::string code;
    AppendTokenCode(code, token);
    return code;
}

std::size_t CTokenList::AppendTokenCode(std::string& out, CToken token) const {
    const std::size_t before = out.size();
    if (token.IsName()) {
        if (FindName(token) == nullptr)
            return 0;
        char digits[8];
        const auto end = std::to_chars(digits, digits + sizeof digits, GetDictionary()->GetSortedPos(token.GetValue()) + 1).ptr;
        out.append(digits, end);
    } else if (token.IsAnd()) {
        out += '&';
    } else if (token.IsOr()) {
        if (m_kind == FIELD_INPUT_CONDITION)
            out += 'v';
        else if (m_kind == FIELD_TRANS_CONDITION)
            out += 'V';
    } else if (token.IsKeyword()) {
        out += 'I';
    }
    return out.size() - before;
}

WORD CTokenList::GetCode(std::string& out, BOOL inPlace) {
    CTokenList copy;
    CTokenList& work = inPlace ? *this : (copy = *this);
    // The code is written from the expansion whatever its length; only one that fits into a field
    // goes into the list. A condition the expansion refuses is written as it stands.
    std::vector<DWORD> longer;
    const std::vector<DWORD>* tokens = &work.m_tokens;
    if (IsCondition(m_kind) && ExpandCondition(work) == COND_TOO_LONG &&
        ExpandConditionForBuild(work, longer) == COND_OK)
        tokens = &longer;
    out.clear();
    const char letter = GetKindLetter();
    const bool letterPerName = m_kind == FIELD_ENTRY_ACTION || m_kind == FIELD_CLEAR_ACTION ||
                               m_kind == FIELD_EXIT_ACTION || m_kind == FIELD_INPUT_ACTION;
    for (std::size_t i = 0; i < tokens->size(); ++i) {
        const std::size_t at = out.size();
        const std::size_t length = work.AppendTokenCode(out, CToken((*tokens)[i]));
        if (letter != '\0') {
            // The letter goes before the token's code: a name's, not the keyword's "I".
            const bool keyword = length == 1 && out[at] == 'I';
            if (letterPerName ? (length != 0 && !keyword) : i == 0)
                out.insert(at, 1, letter);
        }
    }
    return 1;
}

CToken CTokenList::NextNonBlank(int from) const {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < m_tokens.size(); ++i) {
        CToken token(m_tokens[i]);
        if (!token.IsSpace())
            return token;
    }
    return CToken();
}

BOOL CTokenList::IsNameProduct() const {
    bool expectName = true;
    bool any = false;
    for (DWORD code : m_tokens) {
        CToken token(code);
        if (token.IsSpace())
            continue;
        if (expectName ? !token.IsName() : !token.IsAnd())
            return FALSE;
        any = any || token.IsName();
        expectName = !expectName;
    }
    // Ends on a name: expecting an operator next.
    return any && !expectName;
}

WORD CTokenList::CheckCondition() const {
    WORD code = CheckConditionCode(*this);
    if (code == COND_TOO_LONG)
        return IDS_COND_TOO_LONG;
    return code == 0 ? WORD{0} : static_cast<WORD>(kCheckMessageBase + code);
}

WORD CTokenList::CheckTokens() const {
    if (m_kind > FIELD_TRANS_CONDITION)
        return 0;
    // A damaged file can hold names whose slot is empty and types the cell cannot have; lenient
    // parsing keeps unknown words as raw characters. None of them may reach the coded table.
    const BYTE allowed = AllowedTypes(m_kind);
    for (DWORD code : m_tokens) {
        CToken token(code);
        const BYTE type = token.GetType();
        const bool singleType = type != 0 && (type & (type - 1)) == 0;
        if (!singleType || (type & allowed) == 0)
            return IDS_TOKEN_UNKNOWN_NAME;
        if (token.IsName() && FindName(token) == nullptr)
            return IDS_TOKEN_UNKNOWN_NAME;
    }
    return 0;
}

WORD CTokenList::Check(const CTokenList* partner) const {
    if (WORD bad = CheckTokens())
        return bad;
    const bool own = !NextNonBlank(0).IsNull();
    const bool partnerHas = partner != nullptr && !partner->NextNonBlank(0).IsNull();
    switch (m_kind) {
    case FIELD_STATE_NAME:
        return own ? WORD{0} : WORD{IDS_CHECK_STATE_WITHOUT_NAME};
    case FIELD_INPUT_CONDITION:
        return CheckCondition();
    case FIELD_INPUT_ACTION:
        if (own && !partnerHas)
            return IDS_CHECK_ACTION_WITHOUT_CONDITION;
        if (!own && partnerHas)
            return IDS_CHECK_CONDITION_WITHOUT_ACTION;
        if (own && NextNonBlank(0).IsKeyword() && !partner->IsNameProduct())
            return IDS_CHECK_BAD_IGNORE_LIST;
        return 0;
    case FIELD_TRANS_CONDITION:
        if (WORD code = CheckCondition())
            return code;
        if (!partnerHas && own)
            return IDS_CHECK_CONDITION_WITHOUT_TRANSITION;
        if (partnerHas && !own)
            return IDS_CHECK_TRANSITION_WITHOUT_CONDITION;
        return 0;
    default:
        return 0;
    }
}
