#pragma once
// One token of a table cell: a name (by dictionary slot), an operator, a bracket, a white-space
// character, the keyword "ignore" or a raw character. Its 32-bit form is what lists, archives and
// comparisons use: type in bits 0-7, dictionary in bits 8-15, value in bits 16-31.

#include "platform/core/Types.h"

// Token types; each is a single bit.
enum : BYTE {
    TOKEN_NAME = 1,
    TOKEN_OPERATOR = 2,
    TOKEN_SPACE = 4,
    TOKEN_BRACKET = 8,
    TOKEN_KEYWORD = 16,
    TOKEN_RAW = 32,
};

class CToken {
public:
    constexpr CToken() = default;
    // A name token.
    constexpr CToken(BYTE dictionary, WORD slot) : m_type(TOKEN_NAME), m_dict(dictionary), m_value(slot) {}
    constexpr explicit CToken(DWORD code)
        : m_type(static_cast<BYTE>(code & 0xFF)), m_dict(static_cast<BYTE>((code >> 8) & 0xFF)),
          m_value(static_cast<WORD>(code >> 16)) {}

    // A token of a character type (operator, white space, bracket, raw character); the character is
    // taken as signed and widened, as the stored files have it.
    static constexpr CToken FromChar(BYTE type, char c) {
        CToken t;
        t.m_type = type;
        t.m_value = static_cast<WORD>(static_cast<std::int16_t>(static_cast<signed char>(c)));
        return t;
    }
    static constexpr CToken Keyword() {
        CToken t;
        t.m_type = TOKEN_KEYWORD;
        return t;
    }

    constexpr DWORD Code() const {
        return static_cast<DWORD>(m_type) | (static_cast<DWORD>(m_dict) << 8) |
               (static_cast<DWORD>(m_value) << 16);
    }
    constexpr operator DWORD() const { return Code(); }

    constexpr BYTE GetType() const { return m_type; }
    constexpr BYTE GetDict() const { return m_dict; }
    constexpr WORD GetValue() const { return m_value; }
    // The character of a character token, back in its 8-bit form.
    constexpr char GetChar() const { return static_cast<char>(m_value & 0xFF); }
    constexpr bool IsNull() const { return Code() == 0; }

    constexpr bool IsName() const { return m_type == TOKEN_NAME; }
    constexpr bool IsOperator() const { return m_type == TOKEN_OPERATOR; }
    constexpr bool IsAnd() const { return IsOperator() && m_value == '&'; }
    constexpr bool IsOr() const { return IsOperator() && m_value == '|'; }
    constexpr bool IsSpace() const { return m_type == TOKEN_SPACE; }
    constexpr bool IsBracket() const { return m_type == TOKEN_BRACKET; }
    constexpr bool IsLeftBracket() const { return IsBracket() && m_value == '('; }
    constexpr bool IsRightBracket() const { return IsBracket() && m_value == ')'; }
    constexpr bool IsKeyword() const { return m_type == TOKEN_KEYWORD; }
    constexpr bool IsRaw() const { return m_type == TOKEN_RAW; }

    friend constexpr bool operator==(const CToken& a, const CToken& b) { return a.Code() == b.Code(); }

private:
    BYTE m_type = 0;
    BYTE m_dict = 0;
    WORD m_value = 0;
};
