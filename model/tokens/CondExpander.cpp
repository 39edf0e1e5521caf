#include "model/tokens/CondExpander.h"

#include "model/tokens/TokenList.h"
#include "model/tokens/VectList.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <bit>
#include <memory>

DWORD CDWordStack::Pop() {
    if (m_items.empty())
        throw CInvalidArgException();
    DWORD top = m_items.back();
    m_items.pop_back();
    return top;
}

DWORD CDWordStack::Top() const {
    if (m_items.empty())
        throw CInvalidArgException();
    return m_items.back();
}

std::size_t CCondExpander::MaxTerms() {
    return MaxTerms(CTokenList::kMaxTokens);
}

std::size_t CCondExpander::MaxTerms(std::size_t maxTokens) {
    // Every term holds a name, and n names with their operators and blanks take 4n - 3 tokens.
    return (maxTokens + 3) / 4;
}

WORD CCondExpander::NumberNames(const CTokenList& source) {
    m_copy.clear();
    m_output.RemoveAll();
    m_operators.RemoveAll();
    m_nameCount = 0;
    m_copy.reserve(source.GetData().size());
    m_output.Reserve(source.GetData().size());
    m_operators.Reserve(source.GetData().size());
    for (DWORD code : source.GetData()) {
        CToken token(code);
        if (!token.IsName()) {
            // White space, raw characters and the keyword take no part in what follows.
            if (token.IsOperator() || token.IsBracket())
                m_copy.push_back(code);
            continue;
        }
        WORD number = 0;
        while (number < m_nameCount && m_names[number] != token.GetValue())
            ++number;
        if (number == m_nameCount) {
            if (m_nameCount == 32)
                return COND_TOO_MANY_NAMES;
            m_names[m_nameCount++] = token.GetValue();
        }
        m_copy.push_back(CToken(token.GetDict(), static_cast<WORD>(number + 1)).Code());
    }
    return COND_OK;
}

WORD CCondExpander::ToPostfix() {
    enum class State { start, operand, op };
    State state = State::start;
    for (DWORD code : m_copy) {
        CToken token(code);
        if (token.IsAnd()) {
            if (state != State::operand)
                return COND_AND;
            m_operators.Push(code);
            state = State::op;
        } else if (token.IsOr()) {
            if (state != State::operand)
                return COND_OR;
            while (!m_operators.IsEmpty() && CToken(m_operators.Top()).IsAnd())
                m_output.Push(m_operators.Pop());
            m_operators.Push(code);
            state = State::op;
        } else if (token.IsLeftBracket()) {
            if (state == State::operand)
                return COND_MISSING_OPERATOR;
            m_operators.Push(code);
            state = State::start;
        } else if (token.IsRightBracket()) {
            if (state == State::op)
                return COND_RIGHT_BRACKET;
            for (;;) {
                if (m_operators.IsEmpty())
                    return COND_RIGHT_BRACKET;
                DWORD top = m_operators.Pop();
                if (CToken(top).IsLeftBracket())
                    break;
                m_output.Push(top);
            }
            state = State::operand;
        } else if (token.IsName()) {
            if (state == State::operand)
                return COND_MISSING_OPERATOR;
            m_output.Push(code);
            state = State::operand;
        }
        // White space, raw characters and the keyword take no part.
    }
    while (!m_operators.IsEmpty()) {
        DWORD top = m_operators.Pop();
        if (CToken(top).IsLeftBracket())
            return COND_LEFT_BRACKET;
        m_output.Push(top);
    }
    return COND_OK;
}

namespace {
CBitVect MakeTerm(CToken name) {
    CBitVect term;
    term.SetBit(static_cast<unsigned>(name.GetValue() - 1));
    return term;
}
} // namespace

WORD CCondExpander::BuildNodes(CVectList& root) {
    if (m_output.IsEmpty())
        return COND_OK;
    CToken top(m_output.Pop());
    if (top.IsName()) {
        if (!m_output.IsEmpty())
            return COND_UNKNOWN;
        root.AppendNode(false).AppendTerm(MakeTerm(top));
        return COND_OK;
    }
    // An operator node takes two operands from the stack, the right-hand one first; an operand that is
    // an operator is built in full before the next operand is taken.
    struct Pending {
        CVectList* node;
        int operandsLeft;
    };
    thread_local std::vector<Pending> pending; // not reentrant: kept from one condition to the next
    pending.clear();
    pending.push_back({&root.AppendNode(top.IsAnd()), 2});
    while (!pending.empty()) {
        if (pending.back().operandsLeft == 0) {
            pending.pop_back();
            continue;
        }
        --pending.back().operandsLeft;
        CVectList& node = *pending.back().node;
        if (m_output.IsEmpty())
            return COND_MISSING_NAME;
        CToken operand(m_output.Pop());
        if (operand.IsName())
            node.AppendTerm(MakeTerm(operand));
        else
            pending.push_back({&node.AppendNode(operand.IsAnd()), 2});
    }
    return COND_OK;
}

WORD CCondExpander::BuildTree(const CTokenList& source, CVectList& root) {
    if (WORD code = NumberNames(source))
        return code;
    if (WORD code = ToPostfix())
        return code;
    return BuildNodes(root);
}

WORD CCondExpander::WriteResult(const CVectList& root, std::vector<DWORD>* tokens, std::size_t maxTokens) {
    // The size first: n names and their operators take 4n - 3 tokens.
    std::size_t names = 0;
    for (std::size_t t = 0; t < root.GetCount(); ++t) {
        DWORD bits = root.GetTermAt(t).GetBits();
        if (m_nameCount < 32 && (bits >> m_nameCount) != 0)
            return COND_TOO_MANY_NAMES;
        names += static_cast<std::size_t>(std::popcount(bits));
    }
    const std::size_t operators = names > 0 ? names - 1 : 0;
    if (names + 3 * operators > maxTokens)
        return COND_TOO_LONG;
    if (tokens == nullptr)
        return COND_OK;
    const DWORD blank = CToken::FromChar(TOKEN_SPACE, ' ').Code();
    const DWORD andOp = CToken::FromChar(TOKEN_OPERATOR, '&').Code();
    const DWORD orOp = CToken::FromChar(TOKEN_OPERATOR, '|').Code();
    tokens->clear();
    tokens->reserve(names + 3 * operators);
    for (std::size_t t = 0; t < root.GetCount(); ++t) {
        if (t > 0)
            tokens->insert(tokens->end(), {blank, orOp, blank});
        DWORD bits = root.GetTermAt(t).GetBits();
        bool first = true;
        for (unsigned bit = 0; bits != 0; ++bit, bits >>= 1) {
            if ((bits & 1) == 0)
                continue;
            if (!first)
                tokens->insert(tokens->end(), {blank, andOp, blank});
            first = false;
            tokens->push_back(CToken(m_dict, m_names[bit]).Code());
        }
    }
    return COND_OK;
}

namespace {
// Whether the check of a condition is sure to pass without building its tree: a product of names
// (the tokens that take no part aside) of at most 32 different names, whose expansion, one term of
// all its names, fits into a list. Anything else is left to the full check, which names the fault.
bool IsProductSureToPass(const CTokenList& source, std::size_t maxTokens) {
    WORD names[32];
    std::size_t distinct = 0;
    std::size_t count = 0;
    bool expectName = true;
    for (DWORD code : source.GetData()) {
        const CToken token(code);
        if (token.IsName()) {
            if (!expectName)
                return false;
            expectName = false;
            ++count;
            const WORD value = token.GetValue();
            if (std::find(names, names + distinct, value) == names + distinct) {
                if (distinct == 32)
                    return false;
                names[distinct++] = value;
            }
        } else if (token.IsAnd()) {
            if (expectName)
                return false;
            expectName = true;
        } else if (token.IsOperator() || token.IsBracket()) {
            return false;
        }
    }
    if (count == 0)
        return false; // an empty condition: the full check is cheap
    return !expectName && 4 * count - 3 <= maxTokens;
}

// result null: only the check; the expansion at most maxTokens long.
WORD Expand(const CTokenList& source, std::vector<DWORD>* result, std::size_t maxTokens) {
    if (result == nullptr && IsProductSureToPass(source, maxTokens))
        return COND_OK;
    // One per thread, so that a build's thousands of conditions reuse its work lists.
    thread_local CCondExpander expander(0);
    expander.SetDictionary(static_cast<BYTE>(GetFieldDictKind(source.GetKind())));
    // The tree's root is kept too; its nodes go back to the pool when the expansion ends.
    thread_local CVectList root(false);
    struct ResetRoot {
        ~ResetRoot() { root.Reset(false); }
    } reset;
    if (WORD code = expander.BuildTree(source, root))
        return code;
    // A check need not expand what is sure to fit.
    if (result == nullptr && root.BoundTokens() <= maxTokens)
        return COND_OK;
    if (!root.Normalize(CCondExpander::MaxTerms(maxTokens)))
        return COND_TOO_LONG;
    return expander.WriteResult(root, result, maxTokens);
}

constexpr std::size_t kFieldTokens = CTokenList::kMaxTokens;
} // namespace

WORD ExpandCondition(CTokenList& list) {
    std::vector<DWORD> result;
    if (WORD code = Expand(list, &result, kFieldTokens))
        return code;
    list.SetData(std::move(result));
    return COND_OK;
}

WORD ExpandConditionForBuild(const CTokenList& source, std::vector<DWORD>& tokens) {
    return Expand(source, &tokens, kMaxBuildExpansionTokens);
}

WORD ExpandConditionTo(const CTokenList& source, CTokenList& target) {
    std::vector<DWORD> result;
    if (WORD code = Expand(source, &result, kFieldTokens))
        return code;
    target.SetData(std::move(result));
    return COND_OK;
}

WORD CheckConditionCode(const CTokenList& source) {
    return Expand(source, nullptr, kMaxBuildExpansionTokens);
}
