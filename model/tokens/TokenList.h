#pragma once
// The content of one table cell: a list of tokens parsed from text against the machine's
// dictionaries, with its display text, its code form for the coded table file, its archive record,
// its XML elements and its build check.

#include "model/tokens/Token.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <string>
#include <vector>

class CDict;
class CXMLWriter;
class CXmlNode;
class IMachineContext;

// Cell kinds.
enum : int {
    FIELD_STATE_NAME = 0,
    FIELD_ENTRY_ACTION = 1,
    FIELD_CLEAR_ACTION = 2,
    FIELD_EXIT_ACTION = 3,
    FIELD_INPUT_CONDITION = 4,
    FIELD_INPUT_ACTION = 5,
    FIELD_NEXT_STATE = 6,
    FIELD_TRANS_CONDITION = 7,
};

// The dictionary kind whose names a cell of the kind holds: 2 for kinds 0 and 6, 1 for kinds 1, 3 and
// 5, 0 for kinds 2, 4 and 7; 0xFFFF for any other kind.
WORD GetFieldDictKind(int kind);

// The keyword of an input action.
extern const char* const g_szIgnoreKeyword;

class CTokenList : public CObject {
    DECLARE_STORABLE_CLASS(CTokenList)
public:
    // A list stores at most this many tokens (its archive record counts them in 16 bits).
    static constexpr int kMaxTokens = 0xFFFF;
    // What a token that cannot be shown (a bad type, an empty slot) shows as and counts as.
    static constexpr const char* kBadTokenText = "[Token ERR]";

    CTokenList() = default;
    CTokenList(IMachineContext* machine, int kind) : m_kind(static_cast<WORD>(kind)), m_machine(machine) {}
    CTokenList(const CTokenList& other) = default;
    CTokenList& operator=(const CTokenList& other);

    // u16 kind, u16 count, the tokens as u32.
    void Serialize(CArchive& ar) override;
    // False, with nothing written and the message shown, when a condition cannot be written (an
    // unmatched "(").
    virtual BOOL WriteXml(CXMLWriter& writer) const;
    // node: the element of the cell's row.
    virtual BOOL ReadXml(CXmlNode& node);

    // Text. Parse: 0, or the 1-based position of the first error; the list changes only on success
    // of a full pass (and for an empty text, which always empties it).
    int Parse(const std::string& text, BOOL lenient, BOOL checkOnly);
    void Format(std::string& out) const;
    void FormatDebug(std::string& out) const;
    int GetTextLength(int n) const;
    int GetTokenText(std::string& out, int index) const;
    BOOL HasName() const;
    // Raw characters, kept by lenient parsing of a word that is no known name.
    BOOL HasRawText() const;
    int GetNamePositions(int* out, int max) const;
    BOOL UsesToken(const CToken& token) const;
    static void ShowStatusMessage(UINT id);

    // Build. GetCode always returns 1; Check returns 0 or the string id of the first error.
    WORD GetCode(std::string& out, BOOL inPlace);
    WORD Check(const CTokenList* partner) const;

    // The tokens.
    int GetSize() const { return static_cast<int>(m_tokens.size()); }
    bool IsEmpty() const { return m_tokens.empty(); }
    CToken GetAt(int i) const { return CToken(m_tokens.at(static_cast<std::size_t>(i))); }
    void Add(CToken token) { m_tokens.push_back(token.Code()); }
    void RemoveAll() { m_tokens.clear(); }
    const std::vector<DWORD>& GetData() const { return m_tokens; }
    void SetData(std::vector<DWORD> tokens) { m_tokens = std::move(tokens); }

    int GetKind() const { return m_kind; }
    IMachineContext* GetMachine() const { return m_machine; }
    void SetMachine(IMachineContext* machine) { m_machine = machine; }
    // The dictionary of the list's kind, or null.
    CDict* GetDictionary() const;

    // Parts of the above, open for the tests and for the cells.
    char GetKindLetter() const;
    std::string GetTokenCode(CToken token) const;
    // Appends the token's code; returns the number of characters appended.
    std::size_t AppendTokenCode(std::string& out, CToken token) const;
    CToken NextNonBlank(int from) const;
    BOOL IsNameProduct() const;
    WORD CheckCondition() const;

private:
    std::vector<DWORD> m_tokens;
    WORD m_kind = 0;
    IMachineContext* m_machine = nullptr; // not owned

    // The text of a token as the display shows it; false for a token that cannot be shown.
    bool AppendTokenText(std::string& out, CToken token) const;
    // The name of a name token in the list's dictionary, or null for an empty slot.
    const std::string* FindName(CToken token) const;
    WORD CheckTokens() const;
    BOOL WriteXmlCondition(CXMLWriter& writer) const;
    BOOL ReadXmlCondition(CXmlNode& condition);
};

// "&" 2, "|" 1, ")" 1, "(" 0; -1 for any other token.
int GetOperatorPrecedence(CToken token);
