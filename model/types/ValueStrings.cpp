/*
 * Defines the value names and ranges of the individual object types. Each constructor passes its
 * maximums to the base, which sizes the name tables, then fills in names from a starting index and
 * adjusts the limits where values do not start at 1. The inherited conversions then work from
 * these tables, except where CTab and CCmdClear replace them.
 */
#include "model/types/ValueStrings.h"

#include "model/support/TextHelpers.h"

namespace {
constexpr BYTE kIn = VALUE_KIND_INPUT;
constexpr BYTE kOut = VALUE_KIND_OUTPUT;
constexpr BYTE kInOut = VALUE_KIND_INPUT | VALUE_KIND_OUTPUT;
} // namespace

// The maximums equal the last name's index: five inputs from 1 end at 5, four outputs at 4.
CTimer::CTimer() : CValueString("TI", 5, 4, kInOut) {
    SetInputNames({"RESET", "STOP", "RUN", "OVER", "OVERSTOP"}, 1);
    SetOutputNames({"Reset", "Stop", "Start", "ResetStart"}, 1);
}

CAlarm::CAlarm() : CValueString("AL", 0, 3, kOut) {
    SetOutputNames({"Coming", "Going", "Staying"}, 1);
}

CDigitalIn::CDigitalIn() : CValueString("DI", 2, 0, kIn) {
    SetInputNames({"LOW", "HIGH", "UNKNOWN"}, 0);
    // "LOW" replaces "none" at entry 0, and without this minimum the search would start at "HIGH"
    // and miss it. "~LOW" reads as -1.
    m_nMinIn = 0;
    m_nMinOut = 0;
}

CDigitalOut::CDigitalOut() : CValueString("DO", 0, 1, kOut) {
    SetOutputNames({"Low", "High"}, 0);
    m_nMinIn = 0;
    m_nMinOut = 0;
}

CNo::CNo() : CValueString("NO", 0, 3, kOut) {
    SetOutputNames({"Off", "On", "Set"}, 1);
}

CNi::CNi() : CValueString("NI", 3, 0, kIn) {
    SetInputNames({"UNDEF", "DEF", "CHANGED"}, 1);
}

// Lookup is case-sensitive, so "OFF" is found only as an input and "Off" only as an output.
CSwip::CSwip() : CValueString("SWIP", 5, 2, kInOut) {
    SetInputNames({"OFF", "LOW", "IN", "HIGH", "UNDEF"}, 1);
    SetOutputNames({"Off", "On"}, 1);
}

CPar::CPar() : CValueString("PAR", 4, 0, kIn) {
    SetInputNames({"UNDEF", "DEF", "CHANGED", "INIT"}, 1);
}

CStr::CStr() : CValueString("STR", 6, 3, kInOut) {
    SetInputNames({"OFF", "INIT", "MATCH", "NOMATCH", "DEF", "ERROR"}, 1);
    SetOutputNames({"Off", "On", "Set"}, 1);
}

CCnt::CCnt() : CValueString("CNT", 5, 6, kInOut) {
    SetInputNames({"RESET", "STOP", "RUN", "OVER", "OVERSTOP"}, 1);
    SetOutputNames({"Reset", "Stop", "Start", "ResetStart", "Inc", "Dec"}, 1);
}

CDat::CDat() : CValueString("DAT", 3, 0, kIn) {
    SetInputNames({"UNDEF", "DEF", "CHANGED"}, 1);
}

CEcnt::CEcnt() : CValueString("ECNT", 5, 6, kInOut) {
    SetInputNames({"RESET", "STOP", "RUN", "OVER", "OVERSTOP"}, 1);
    SetOutputNames({"Reset", "Stop", "Start", "ResetStart", "Inc", "Dec"}, 1);
}

CUdc::CUdc() : CValueString("UDC", 4, 3, kInOut) {
    SetInputNames({"DEF", "CHANGED", "INIT"}, 2);
    SetOutputNames({"Clear", "Up", "Down"}, 1);
    // The names occupy 2 to 4 and entry 1 stays empty; starting at 2 keeps an empty text from
    // matching it.
    m_nMinIn = 2;
}

CTab::CTab() : CValueName("TAB", 0, 0, 0, 32767, kOut) {}

std::string CTab::OutputValueToText(WORD value) {
    // The brackets also enclose the error text: 5 gives "[5]", 40000 gives "[Error!]".
    return "[" + CValueName::OutputValueToText(value) + "]";
}

CCmdClear::CCmdClear() : CValueString("CmdClear", 0, 1, kOut) {
    SetOutputNames({"Clear"}, 1);
    // Lowered after the name is written at index 1, which needs the larger table. The range is now
    // just 0, while GetOutputNames still lists both entries.
    m_nMaxOut = 0;
    m_nMinOut = 0;
}

int CCmdClear::InputValueFromText(const std::string&) {
    return 0xFFFF;
}

std::string CCmdClear::InputValueToText(WORD) {
    return kValueEmptyText;
}

// "Clear" is stored as 0, as the output dialogs store it, so that a value read back from text
// prints as "Clear" again.
int CCmdClear::OutputValueFromText(const std::string& text) {
    // Failure is 0xFFFF here, not maximum + 1 as in the base class; OutputValueToText shows it as
    // "Empty!".
    return EqualsNoCase(text, "Clear") ? 0 : 0xFFFF;
}

std::string CCmdClear::OutputValueToText(WORD value) {
    return value == 0 ? std::string("Clear") : std::string(kValueEmptyText);
}
