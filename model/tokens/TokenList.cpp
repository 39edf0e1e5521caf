/*
 * Parses cell text into token codes against the machine dictionary of the list's kind, and turns
 * the codes back into text, lengths and positions. Parse builds the new tokens aside and swaps
 * them in at the end, so a failed pass leaves the old ones. Name tokens hold a dictionary slot,
 * not the text, so Format, GetTextLength and GetNamePositions look names up through FindName at
 * the moment of the call. Without a machine that lookup gives null, and names then show as the
 * bad-token text.
 */
#include "model/tokens/TokenList.h"

#include "model/services/AppServices.h"
#include "model/dict/Dict.h"
#include "model/dict/DictItem.h"
#include "model/services/MachineContext.h"
#include "model/support/StringTable.h"
#include "model/ModelStrings.h"
#include "platform/core/Archive.h"

IMPLEMENT_STORABLE_CLASS(CTokenList, CObject, 0)

const char* const g_szIgnoreKeyword = "ignore";

// Parse puts this number into the name tokens it makes and Serialize stores their codes, so
// changing the mapping would detach saved lists from their names.
WORD GetFieldDictKind(int kind) {
    switch (kind) {
    case FIELD_STATE_NAME:
    case FIELD_NEXT_STATE:
        return 2;
    case FIELD_ENTRY_ACTION:
    case FIELD_EXIT_ACTION:
    case FIELD_INPUT_ACTION:
        return 1;
    case FIELD_CLEAR_ACTION:
    case FIELD_INPUT_CONDITION:
    case FIELD_TRANS_CONDITION:
        return 0;
    default:
        return 0xFFFF;
    }
}

namespace {
bool IsCondition(int kind) {
    return kind == FIELD_INPUT_CONDITION || kind == FIELD_TRANS_CONDITION;
}

// Ends a word in Parse, so a name containing one of these characters cannot be matched there.
bool IsSeparator(char c) {
    return c == '&' || c == '|' || c == '\n' || c == ' ' || c == '\t' || c == '\r' || c == '(' || c == ')';
}

// The reserved always input: slot 0 of the input names.
constexpr CToken kAlwaysInput(0, 0);

// The call matters, not the value: the initialiser registers the strings during static
// initialisation.
const bool s_stringsRegistered = RegisterModelStrings();
} // namespace

CTokenList& CTokenList::operator=(const CTokenList& other) {
    if (this != &other) {
        m_kind = other.m_kind;
        m_machine = other.m_machine;
        m_tokens = other.m_tokens;
    }
    return *this;
}

CDict* CTokenList::GetDictionary() const {
    WORD dictKind = GetFieldDictKind(m_kind);
    if (m_machine == nullptr || dictKind == 0xFFFF)
        return nullptr;
    return m_machine->GetDict(dictKind);
}

// The token's own dictionary number is not compared here; the slot is looked up in the dictionary
// of the list's kind. The result points into the dictionary item, so it must not outlive that
// item.
const std::string* CTokenList::FindName(CToken token) const {
    const CDict* dict = GetDictionary();
    if (dict == nullptr)
        return nullptr;
    const CDictItem* item = dict->GetAt(token.GetValue());
    return item != nullptr ? &item->GetName() : nullptr;
}

void CTokenList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Checked before the first write, because a larger size would be cut by the cast to 16
        // bits and the count would no longer match the tokens after it.
        if (m_tokens.size() > static_cast<std::size_t>(kMaxTokens))
            throw CArchiveException(CArchiveException::genericException, ar.GetFilePath());
        ar << m_kind << static_cast<WORD>(m_tokens.size());
        for (DWORD code : m_tokens)
            ar << code;
    } else {
        WORD kind = 0;
        WORD count = 0;
        ar >> kind >> count;
        // A count of 3 needs 12 bytes. Testing this before the vector is sized keeps a damaged
        // count from allocating for tokens that are not there.
        if (ar.BytesLeft() < std::uint64_t{count} * 4)
            throw CArchiveException(CArchiveException::endOfFile, ar.GetFilePath());
        std::vector<DWORD> tokens(count);
        for (DWORD& code : tokens)
            ar >> code;
        // The members change after the whole record has been read, so an exception on the way
        // leaves the list as it was. The machine is not part of the record and keeps its present
        // value.
        m_kind = kind;
        m_tokens = std::move(tokens);
    }
}

// ---- Text ----

int CTokenList::Parse(const std::string& text, BOOL lenient, BOOL checkOnly) {
    std::vector<DWORD> work;
    if (lenient)
        ShowStatusMessage(0);
    const CDict* dict = GetDictionary();
    // For an unknown kind the cast gives 0xFF, but then dict is null, no word finds a slot and no
    // name token is built from it.
    const BYTE dictKind = static_cast<BYTE>(GetFieldDictKind(m_kind));
    const bool condition = IsCondition(m_kind);
    int nameCount = 0;
    bool keyword = false;
    std::string word;

    if (text.empty()) {
        m_tokens.clear();
        return 0;
    }
    // One character yields at most one token, so the text length is an upper bound.
    work.reserve(std::min(text.size(), static_cast<std::size_t>(kMaxTokens)));

    // Lenient mode silences the message but not the error: the position is returned and parsing
    // stops either way.
    auto fail = [&](UINT message, int position) {
        if (!lenient)
            ShowStatusMessage(message);
        return position;
    };
    // The position of the token that would not fit, or 0 when it fits.
    auto append = [&](CToken token, int position) {
        if (work.size() >= static_cast<std::size_t>(kMaxTokens))
            return fail(IDS_TOKEN_TOO_MANY_TOKENS, position);
        work.push_back(token.Code());
        return 0;
    };
    auto finishWord = [&](std::size_t end) -> int {
        // The 1-based position of the word's first character: for "cd" in "ab cd", end is 5, so 5
        // - 2 + 1 = 4.
        const int p = static_cast<int>(end - word.size()) + 1;
        if (m_kind == FIELD_INPUT_ACTION && word == g_szIgnoreKeyword) {
            if (int e = append(CToken::Keyword(), p))
                return e;
            // Catches the keyword after a name or a second keyword; the test on a found name below
            // catches the opposite order. Both are needed because words are judged as they arrive.
            if (!lenient && (nameCount > 0 || keyword))
                return fail(IDS_TOKEN_IGNORE_ALONE, p);
            keyword = true;
        } else {
            WORD slot = dict != nullptr ? dict->Find(word) : WORD{0xFFFF};
            if (slot == 0xFFFF) {
                if (!lenient)
                    return fail(IDS_TOKEN_UNKNOWN_NAME, p);
                // Storing one token per character lets an unknown word display unchanged and lets
                // an overflow be reported at the exact character.
                for (std::size_t k = 0; k < word.size(); ++k)
                    if (int e = append(CToken::FromChar(TOKEN_RAW, word[k]), p + static_cast<int>(k)))
                        return e;
            } else {
                ++nameCount;
                if (!lenient && keyword)
                    return fail(IDS_TOKEN_IGNORE_ALONE, p);
                if (!lenient && (m_kind == FIELD_STATE_NAME || m_kind == FIELD_NEXT_STATE) && nameCount > 1)
                    return fail(IDS_TOKEN_ONE_STATE_NAME, p);
                if (int e = append(CToken(dictKind, slot), p))
                    return e;
            }
        }
        word.clear();
        return 0;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsSeparator(c)) {
            word += c;
            continue;
        }
        // The pending word goes in before its separator, which keeps the tokens in text order.
        if (!word.empty())
            if (int e = finishWord(i))
                return e;
        const int position = static_cast<int>(i) + 1;
        BYTE type = TOKEN_SPACE;
        // This test does not depend on lenient: an "&" in an action text stops both modes and the
        // old tokens stay.
        if (c == '&' || c == '|' || c == '(' || c == ')') {
            // Operators and brackets belong to conditions only.
            if (!condition)
                return position;
            type = (c == '(' || c == ')') ? TOKEN_BRACKET : TOKEN_OPERATOR;
        }
        if (int e = append(CToken::FromChar(type, c), position))
            return e;
    }
    // The last word has no separator behind it to finish it.
    if (!word.empty())
        if (int e = finishWord(text.size()))
            return e;

    // The reserved always input must be the sole non-blank token of a condition. Brackets count as
    // well, so putting it in brackets is refused. If its name has 6 letters and " & x" follows,
    // the first other token is "&" at index 2, 7 characters precede it and the reported position
    // is 8.
    if (!lenient && condition) {
        // Positions are counted on the text the new tokens would show.
        auto positionOf = [&](std::size_t index) {
            CTokenList scratch(m_machine, m_kind);
            scratch.m_tokens = work;
            return scratch.GetTextLength(static_cast<int>(index)) + 1;
        };
        bool always = false;
        int other = -1;
        for (std::size_t k = 0; k < work.size(); ++k) {
            CToken token(work[k]);
            if (token == kAlwaysInput) {
                if (always)
                    return fail(IDS_TOKEN_ALWAYS_ALONE, positionOf(k));
                always = true;
            } else if (other < 0 && !token.IsSpace()) {
                other = static_cast<int>(k);
            }
        }
        if (always && other >= 0)
            return fail(IDS_TOKEN_ALWAYS_ALONE, positionOf(static_cast<std::size_t>(other)));
    }

    if (!lenient && m_kind == FIELD_STATE_NAME && m_machine != nullptr) {
        // Strict parsing lets through one name at most, so the search stops after the first. This
        // list is skipped by address, which lets a state be given its present name again.
        for (DWORD code : work) {
            CToken token(code);
            if (!token.IsName())
                continue;
            for (const CTokenList* other : m_machine->GetStateNameLists())
                if (other != nullptr && other != this && other->UsesToken(token))
                    return fail(IDS_TOKEN_STATE_EXISTS, 1);
            break;
        }
    }

    ShowStatusMessage(0);
    if (!checkOnly)
        m_tokens = std::move(work);
    return 0;
}

// On false nothing has been appended, so the caller can put its own placeholder in that place.
bool CTokenList::AppendTokenText(std::string& out, CToken token) const {
    switch (token.GetType()) {
    case TOKEN_NAME:
        if (const std::string* name = FindName(token)) {
            out += *name;
            return true;
        }
        return false;
    case TOKEN_OPERATOR:
    case TOKEN_SPACE:
    case TOKEN_BRACKET:
    case TOKEN_RAW:
        out += token.GetChar();
        return true;
    case TOKEN_KEYWORD:
        out += g_szIgnoreKeyword;
        return true;
    default:
        return false;
    }
}

void CTokenList::Format(std::string& out) const {
    out.clear();
    for (DWORD code : m_tokens)
        if (!AppendTokenText(out, CToken(code)))
            out += kBadTokenText;
}

void CTokenList::FormatDebug(std::string& out) const {
    out.clear();
    const CDict* dict = GetDictionary();
    for (DWORD code : m_tokens) {
        CToken token(code);
        if (!AppendTokenText(out, token)) {
            out += "Wrong token!";
        } else if (token.IsName()) {
            out += "[_";
            // AppendTokenText succeeded on a name, so FindName had a dictionary and dict is not
            // null here. The first name in sorted order shows as "[_1_]" after its text.
            out += std::to_string(dict->GetSortedPos(token.GetValue()) + 1);
            out += "_]";
        }
    }
}

// Measures the first n tokens as Format would show them, without building the string. The cases
// must stay in step with AppendTokenText, or the positions Parse reports for conditions would
// drift from the displayed text. An n beyond the end counts the whole list.
int CTokenList::GetTextLength(int n) const {
    // Must come before the cast, which would turn a negative n into a huge count.
    if (n < 0)
        return 0;
    std::size_t count = std::min(static_cast<std::size_t>(n), m_tokens.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        CToken token(m_tokens[i]);
        switch (token.GetType()) {
        case TOKEN_NAME:
            if (const std::string* name = FindName(token))
                length += name->size();
            else
                length += std::char_traits<char>::length(kBadTokenText);
            break;
        case TOKEN_OPERATOR:
        case TOKEN_SPACE:
        case TOKEN_BRACKET:
        case TOKEN_RAW:
            length += 1;
            break;
        case TOKEN_KEYWORD:
            length += std::char_traits<char>::length(g_szIgnoreKeyword);
            break;
        default:
            length += std::char_traits<char>::length(kBadTokenText);
            break;
        }
    }
    return static_cast<int>(length);
}

// Returns the token's type, or -1 for an index out of range. Blanks and raw characters give their
// type with out left empty; a token that cannot be shown gives the bad-token text.
int CTokenList::GetTokenText(std::string& out, int index) const {
    out.clear();
    if (index < 0 || index >= GetSize())
        return -1;
    CToken token = GetAt(index);
    if (token.IsSpace() || token.IsRaw())
        return token.GetType();
    if (!AppendTokenText(out, token))
        out = kBadTokenText;
    return token.GetType();
}

BOOL CTokenList::HasName() const {
    for (DWORD code : m_tokens)
        if (CToken(code).IsName())
            return TRUE;
    return FALSE;
}

BOOL CTokenList::HasRawText() const {
    for (DWORD code : m_tokens)
        if (CToken(code).IsRaw())
            return TRUE;
    return FALSE;
}

int CTokenList::GetNamePositions(int* out, int max) const {
    if (out == nullptr || max <= 0)
        return 0;
    // With no names in the list the result is 0 and this -1 remains as the first entry.
    out[0] = -1;
    const CDict* dict = GetDictionary();
    int written = 0;
    for (DWORD code : m_tokens) {
        if (written >= max)
            break;
        CToken token(code);
        if (!token.IsName())
            continue;
        // A name whose slot is empty has no position.
        WORD pos = FindName(token) != nullptr ? dict->GetSortedPos(token.GetValue()) : WORD{0xFFFF};
        out[written++] = pos == 0xFFFF ? -1 : pos + 1;
    }
    return written;
}

BOOL CTokenList::UsesToken(const CToken& token) const {
    // Codes can match only within one dictionary, so a token of another kind, or one that is no
    // name, is turned away before the search.
    if ((token.GetType() & TOKEN_NAME) == 0 || token.GetDict() != GetFieldDictKind(m_kind))
        return FALSE;
    for (DWORD code : m_tokens)
        if (code == token.Code())
            return TRUE;
    return FALSE;
}

// Id 0 sets an empty string, which is how Parse clears an earlier message.
void CTokenList::ShowStatusMessage(UINT id) {
    SetStatusString(id != 0 ? GetString(id) : std::string());
}
