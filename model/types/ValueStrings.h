#pragma once
// The value-name descriptors of the object types whose values have names, the bracketed numbers of
// table objects, and the values of an output on a machine's own command object.

#include "model/types/ValueName.h"

class CTimer : public CValueString {
public:
    CTimer();
};

class CAlarm : public CValueString {
public:
    CAlarm();
};

class CDigitalIn : public CValueString {
public:
    CDigitalIn();
};

class CDigitalOut : public CValueString {
public:
    CDigitalOut();
};

class CNo : public CValueString {
public:
    CNo();
};

class CNi : public CValueString {
public:
    CNi();
};

class CSwip : public CValueString {
public:
    CSwip();
};

class CPar : public CValueString {
public:
    CPar();
};

class CStr : public CValueString {
public:
    CStr();
};

class CCnt : public CValueString {
public:
    CCnt();
};

class CDat : public CValueString {
public:
    CDat();
};

// Event counters have the values of counters.
class CEcnt : public CValueString {
public:
    CEcnt();
};

class CUdc : public CValueString {
public:
    CUdc();
};

// Output values are written as "[n]".
class CTab : public CValueName {
public:
    CTab();
    std::string OutputValueToText(WORD value) override;
};

// The one output value of a machine's own command object: "Clear", stored as 0.
class CCmdClear : public CValueString {
public:
    CCmdClear();
    int InputValueFromText(const std::string& text) override;  // always 0xFFFF
    std::string InputValueToText(WORD value) override;         // always "Empty!"
    int OutputValueFromText(const std::string& text) override; // 0 for "Clear" (any case), else 0xFFFF
    std::string OutputValueToText(WORD value) override;        // "Clear" for 0, else "Empty!"
};
