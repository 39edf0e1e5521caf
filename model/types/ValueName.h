#pragma once
// Value-name descriptors: how the values of one object type are written as text and read back.
// CValueName shows values as plain numbers; CValueString gives each value a name.
//
// Conversions to text return copies, so no caller depends on a buffer that the next conversion
// overwrites. Conversions from text return int: a value of a 16-bit range above 32767 stays positive
// and a negated input name stays negative.

#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <string>
#include <vector>

// The texts of a value outside the descriptor's range.
inline constexpr const char* kValueErrorText = "Error!";
inline constexpr const char* kValueEmptyText = "Empty!";

// Kind bits of a type.
enum : BYTE {
    VALUE_KIND_INPUT = 1,  // names of such objects can be inputs
    VALUE_KIND_OUTPUT = 2, // names of such objects can be outputs
};

class CValueName : public CObject {
    DECLARE_RUNTIME_CLASS(CValueName)
public:
    CValueName(std::string typeName, int minIn, int maxIn, int minOut, int maxOut, BYTE kind);

    // Input text to value: the value, -(value + 1) for a negated name ("~" in front), maxIn + 1 for
    // a text that names no value (a number above the range), minIn - 1 for a number below it.
    virtual int InputValueFromText(const std::string& text);
    virtual std::string InputValueToText(WORD value);
    // Output text to value: the value, maxOut + 1 for a text that names no value, minOut - 1 for a
    // number below the range.
    virtual int OutputValueFromText(const std::string& text);
    virtual std::string OutputValueToText(WORD value);
    virtual short MapInputValue(short value) { return value; }
    virtual short MapOutputValue(short value) { return value; }

    const std::string& GetTypeName() const { return m_strTypeName; }
    bool IsInput() const { return (m_nKind & VALUE_KIND_INPUT) != 0; }
    bool IsOutput() const { return (m_nKind & VALUE_KIND_OUTPUT) != 0; }
    bool HasPlainValues() const { return m_bPlainNumbers != 0; }
    int GetMaxInput() const { return m_nMaxIn; }
    int GetMinInput() const { return m_nMinIn; }
    int GetMaxOutput() const { return m_nMaxOut; }
    int GetMinOutput() const { return m_nMinOut; }
    BYTE GetKind() const { return m_nKind; }

protected:
    // For CValueString: named values, minIn and minOut 1.
    CValueName(std::string typeName, int maxIn, int maxOut, BYTE kind);

    int m_bPlainNumbers = 1;
    int m_nMaxIn = 0;
    int m_nMaxOut = 0;
    std::string m_strTypeName;
    BYTE m_nKind = 0;
    int m_nMinIn = 0;
    int m_nMinOut = 0;
};

// Values with names: input names indexed 0 to maxIn, output names 0 to maxOut. Entry 0 of both is
// "none" unless the subclass writes it; entries the subclass does not write are empty.
class CValueString : public CValueName {
    DECLARE_RUNTIME_CLASS(CValueString)
public:
    CValueString(std::string typeName, int maxIn, int maxOut, BYTE kind);

    // The first name from minIn to maxIn that equals the text (case-sensitive); maxIn + 1 when none,
    // negated or not.
    int InputValueFromText(const std::string& text) override;
    // The name, or "Empty!" above maxIn.
    std::string InputValueToText(WORD value) override;
    int OutputValueFromText(const std::string& text) override;
    std::string OutputValueToText(WORD value) override;

    const std::vector<std::string>& GetInputNames() const { return m_inputNames; }
    const std::vector<std::string>& GetOutputNames() const { return m_outputNames; }

protected:
    void SetInputNames(std::initializer_list<const char*> names, int first);
    void SetOutputNames(std::initializer_list<const char*> names, int first);
    std::vector<std::string> m_inputNames;
    std::vector<std::string> m_outputNames;
};
