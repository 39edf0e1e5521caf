#pragma once
// Checking a condition and rewriting it as a sum of products: an OR of terms, each term an AND of
// names, without brackets.

#include "model/tokens/Token.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <vector>

class CTokenList;
class CVectList;

// Result codes; the build shows string id 250 + code.
enum : WORD {
    COND_OK = 0,
    COND_RIGHT_BRACKET = 11,
    COND_LEFT_BRACKET = 12,
    COND_AND = 13,
    COND_OR = 14,
    COND_MISSING_NAME = 15,
    COND_MISSING_OPERATOR = 17,
    COND_UNKNOWN = 18,
    COND_TOO_MANY_NAMES = 19,
    COND_TOO_LONG = 20, // the expanded form would not fit into one token list
};

// A stack of 32-bit tokens.
class CDWordStack {
public:
    void Push(DWORD value) { m_items.push_back(value); }
    // Throws CInvalidArgException when empty.
    DWORD Pop();
    DWORD Top() const;
    bool IsEmpty() const { return m_items.empty(); }
    std::size_t GetSize() const { return m_items.size(); }
    void RemoveAll() { m_items.clear(); }
    void Reserve(std::size_t n) { m_items.reserve(n); }

private:
    std::vector<DWORD> m_items; // the top is the last element
};

// The work object of one expansion.
class CCondExpander {
public:
    explicit CCondExpander(BYTE dictionary) : m_dict(dictionary) {}
    // For the next expansion; the work lists keep their room.
    void SetDictionary(BYTE dictionary) { m_dict = dictionary; }

    // Numbers the names, checks the tokens and turns them into postfix order, and builds the tree of
    // AND and OR nodes into root.
    WORD BuildTree(const CTokenList& source, CVectList& root);
    // Writes the terms of the normalised root into tokens, a blank around every operator; with no
    // tokens only checks that they would fit into maxTokens.
    WORD WriteResult(const CVectList& root, std::vector<DWORD>* tokens, std::size_t maxTokens);

    // The largest number of terms that can still fit into one token list.
    static std::size_t MaxTerms();
    // The same for a list of at most maxTokens tokens.
    static std::size_t MaxTerms(std::size_t maxTokens);

private:
    BYTE m_dict;
    WORD m_names[32] = {};
    WORD m_nameCount = 0;
    std::vector<DWORD> m_copy;
    CDWordStack m_output;
    CDWordStack m_operators;

    WORD NumberNames(const CTokenList& source);
    WORD ToPostfix();
    WORD BuildNodes(CVectList& root);
};

// The longest expansion a build takes. The build writes the coded table from the expansion and never
// stores it in a cell, so one field's limit does not hold there; this bound (64 MB of tokens) only
// keeps a condition that would need more memory than a machine has from being tried.
inline constexpr std::size_t kMaxBuildExpansionTokens = std::size_t(1) << 24;

// 0, or the first error code. On success the list holds the sum of products; on an error it is
// unchanged. The expansion must fit into one field.
WORD ExpandCondition(CTokenList& list);
// The expansion as the build takes it, up to kMaxBuildExpansionTokens, into tokens.
WORD ExpandConditionForBuild(const CTokenList& source, std::vector<DWORD>& tokens);
// The same, with the result going into target (emptied first, and only on success).
WORD ExpandConditionTo(const CTokenList& source, CTokenList& target);
// The code that ExpandConditionForBuild would give, without making the result.
WORD CheckConditionCode(const CTokenList& source);
