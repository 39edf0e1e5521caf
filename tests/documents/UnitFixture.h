#pragma once
// Unit documents for the tests: a unit made in code, its files, and the checks of written XML
// against the shipped document type.

#include "FsmFixture.h"

#include "documents/UnitDoc.h"
#include "model/types/DictTypes.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace unittest {

using namespace fsmtest;

inline std::unique_ptr<CUnitDoc> MakeUnit() {
    auto doc = std::make_unique<CUnitDoc>();
    doc->m_bAutoDelete = FALSE;
    return doc;
}

inline WORD AddObject(CUnitDoc& unit, const std::string& name, WORD type,
                      const std::string& description = {}) {
    return unit.GetIdDict()->AddOwned(std::make_unique<CIdName>(name, type, description));
}

inline WORD AddInput(CUnitDoc& unit, const std::string& name, WORD object, WORD value, BOOL init = FALSE,
                     BOOL negated = FALSE) {
    return unit.GetInputDict().AddOwned(std::make_unique<CInputName>(name, object, value, init, negated));
}

inline std::vector<std::string> SortedNames(const CDict& dict) {
    std::vector<std::string> names;
    for (WORD p = 0; p < dict.GetCount(); ++p)
        names.push_back(*dict.GetNameAtSorted(p));
    return names;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text with CR LF line ends turned into LF.
inline std::string Lf(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

inline std::string DataFile(const std::string& name) {
    return std::string(PENDRAL_SOURCE_DIR) + "/data/" + name;
}

// xmllint's verdict on the file against the shipped document type; empty when it is valid.
inline std::string DtdErrors(const std::string& xmlPath) {
    const std::string log = xmlPath + ".lint";
    const std::string command = "xmllint --noout --nonet --dtdvalid '" + DataFile("vfsmml.dtd") + "' '" +
                                xmlPath + "' > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    return status == 0 ? std::string() : "xmllint failed:\n" + ReadText(log);
}

// A unit with objects of three types and a few names on them.
class UnitTest : public DocTest {
protected:
    // Saves the unit and gives the file's bytes (empty when the save failed).
    std::vector<std::uint8_t> SaveUnit(CUnitDoc& unit, const std::string& name) {
        if (!unit.OnSaveDocument(Path(name)))
            return {};
        return ReadBytes(Path(name));
    }
    std::unique_ptr<CUnitDoc> SampleUnit(const std::string& file = "pump.unt") {
        auto unit = MakeUnit();
        EXPECT_TRUE(unit->OnNewDocument());
        unit->SetPrefix("PMP");
        unit->SetPathName(Path(file), FALSE);
        const WORD cmd = AddObject(*unit, "Commands", TYPE_CMD, "what the pump is told");
        const WORD timer = AddObject(*unit, "Delay", TYPE_TI);
        const WORD valve = AddObject(*unit, "Valve", TYPE_DO, "inlet & <outlet>");
        AddInput(*unit, "start", cmd, 1, TRUE);
        AddInput(*unit, "stop", cmd, 2);
        AddInput(*unit, "wait", timer, 3);
        AddInput(*unit, "open", valve, 1, FALSE, TRUE);
        return unit;
    }
};

} // namespace unittest
