/*
 * Supplies the fixed choices for property rows and translates format and unit texts between their
 * in-memory and external spellings. Each list is a function-local static, built on first use and
 * then shared, so the returned references stay valid while the program runs. The translations are
 * plain text comparisons that pass unknown texts through unchanged.
 */
#include "model/objects/ObjectOptions.h"

#include "model/services/PropInfo.h"

namespace {

// The printf-style display formats shared by the format lists: %e1..%e8, %f1..%f8, %g1..%g8.
void AppendDisplayFormats(std::vector<std::string>& list) {
    // Appends 24 entries, grouped by letter: "%e1" to "%e8" come first, then the f and g groups.
    for (char kind : {'e', 'f', 'g'})
        for (int digits = 1; digits <= 8; ++digits)
            list.push_back(std::string("%") + kind + std::to_string(digits));
}

// The named formats stay in front, so NumericIoFormats has its 9 names at positions 0 to 8 and
// "%e1" at 9.
std::vector<std::string> MakeFormats(std::initializer_list<const char*> leading) {
    std::vector<std::string> list(leading.begin(), leading.end());
    AppendDisplayFormats(list);
    return list;
}
} // namespace

const std::vector<std::string>& NumericIoFormats() {
    static const std::vector<std::string> list =
        MakeFormats({"bool", "char", "uchar", "short", "ushort", "long", "float", "ptr", "pitem"});
    return list;
}

const std::vector<std::string>& ParameterFormats() {
    static const std::vector<std::string> list =
        MakeFormats({"bool", "char", "uchar", "short", "ushort", "long", "float", "string"});
    return list;
}

const std::vector<std::string>& DataFormats() {
    static const std::vector<std::string> list =
        MakeFormats({"bool", "char", "uchar", "short", "ushort", "long", "float", "string", "ptr", "pitem"});
    return list;
}

const std::vector<std::string>& UnitOptions() {
    static const std::vector<std::string> list{"<none>", "V", "mV", "A", "mA", "mBar", "h", "min", "sec"};
    return list;
}

const std::vector<std::string>& ScaleModeOptions() {
    static const std::vector<std::string> list{"<none>", "Lin", "Exp"};
    return list;
}

const std::vector<std::string>& ClockOptions() {
    static const std::vector<std::string> list{"min", "sec", "100ms"};
    return list;
}

const std::vector<std::string>& ParameterCategories() {
    static const std::vector<std::string> list{"EP", "PP", "EP_LM_ADMIN", "EP_LM_USER", "PP_Coded"};
    return list;
}

void AddOptionChoices(CPropInfo* pRow, const std::vector<std::string>& options) {
    if (pRow == nullptr)
        return;
    // The integer is the position in the list, so inserting or reordering options changes the
    // numbers of those behind.
    for (std::size_t i = 0; i < options.size(); ++i)
        pRow->AddChoice(options[i], static_cast<int>(i));
}

bool IsTextFormat(const std::string& format) {
    return format == "string" || format == "char" || format == "uchar";
}

std::string ReplaceLegacyFormat(const std::string& format) {
    if (format == "int")
        return "short";
    if (format == "uint")
        return "ushort";
    return format;
}

// The reverse of ReplaceLegacyFormat: "ushort" is written as "uint", which that function would
// turn back into "ushort".
std::string ConfigFormatName(const std::string& format) {
    if (format == "short")
        return "int";
    if (format == "ushort")
        return "uint";
    return format;
}

std::string UnitOutText(const std::string& unit) {
    return unit == "none" || unit == "<none>" ? std::string(" ") : unit;
}

std::string UnitFromXml(const std::string& text) {
    return text.empty() || text[0] == ' ' ? std::string("<none>") : text;
}
