// The dictionary part of a machine's XML file: per object an "IOid" element holding the object and
// the input and output names on it.

#include "model/dict/AllDict.h"
#include "model/dict/CmdFromTmpl.h"
#include "model/ModelStrings.h"
#include "model/types/DictTypes.h"
#include "model/dict/FsmName.h"
#include "model/dict/IdName.h"
#include "model/support/StringTable.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlNode.h"
#include "platform/core/UiServices.h"

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr const char* kObjectElement = "IOid";
} // namespace

void CAllDict::WriteXml(CXMLWriter& writer) {
    if (m_pIdDict == nullptr)
        return;
    CCurrentIdDictScope current(m_pIdDict);
    // The names of each object, in sorted order: (name, pair index) for the inputs.
    const WORD slots = m_pIdDict->GetSlotCount();
    std::vector<std::vector<std::pair<CInputName*, WORD>>> inputsOf(slots);
    std::vector<std::vector<COutName*>> outputsOf(slots);
    for (WORD slot : m_inputDict.SortedSlots()) {
        CInputName* pName = m_inputDict.GetInputAt(slot);
        if (dynamic_cast<CCmdFromTmpl*>(pName) != nullptr)
            continue; // commands of the template are not part of the machine's XML
        if (auto* pFsm = dynamic_cast<CFsmName*>(pName)) {
            for (WORD pair = 0; pair < pFsm->GetPairCount(); ++pair)
                if (pFsm->GetPairObject(pair) < slots)
                    inputsOf[pFsm->GetPairObject(pair)].emplace_back(pFsm, pair);
        } else if (pName->GetIdSlotAt(0) < slots) {
            inputsOf[pName->GetIdSlotAt(0)].emplace_back(pName, 0xFFFF);
        }
    }
    for (WORD slot : m_outputDict.SortedSlots()) {
        auto* pName = static_cast<COutName*>(m_outputDict.GetAt(slot));
        if (pName->GetIdSlot() < slots)
            outputsOf[pName->GetIdSlot()].push_back(pName);
    }

    int id = 1;
    for (WORD object : m_pIdDict->SortedSlots()) {
        writer.StartElement(kObjectElement);
        writer.AddAttributeInt("id", id++);
        m_pIdDict->GetIdAt(object)->WriteXml(writer);
        for (auto [pName, pair] : inputsOf[object]) {
            if (pair != 0xFFFF)
                static_cast<CFsmName*>(pName)->SetXmlPair(pair);
            pName->WriteXml(writer);
        }
        for (COutName* pName : outputsOf[object])
            pName->WriteXml(writer);
        writer.EndElement();
    }
}

int CAllDict::ReadXml(CXmlNode& node) {
    if (m_pIdDict == nullptr)
        return 1;
    CCurrentIdDictScope current(m_pIdDict);
    // The first "IOid" element and the ones right after it, by their "id" (stable for equal ids).
    std::vector<std::pair<int, CXmlNode>> elements;
    CXmlNode element;
    if (node.FindChild(kObjectElement, element)) {
        std::string name;
        do {
            int id = element.GetAttributeInt("id");
            auto at = elements.begin();
            while (at != elements.end() && at->first <= id)
                ++at;
            elements.insert(at, {id, element});
            if (!element.GetNextSibling(element))
                break;
            element.GetName(name);
        } while (name == kObjectElement);
    }
    bool first = true;
    for (auto& [id, objectElement] : elements) {
        ReadObjectXml(objectElement, first);
        first = false;
    }
    return 1;
}

bool CAllDict::ReadObjectXml(CXmlNode& element, bool ownCommandObject) {
    auto object = std::make_unique<CIdName>();
    object->ReadXml(element);
    const std::string objectName = object->GetName();
    WORD slot = kNoSlot;
    if (ownCommandObject) {
        // The first object describes the machine's own command object in slot 0.
        if (m_pIdDict->GetAt(0) != nullptr) {
            if (m_pIdDict->ModifyAt(0, *object) != 0)
                slot = 0;
        } else if (m_pIdDict->SetAtSlot(0, object.get()) != 0) {
            object.release();
            m_pIdDict->MoveTo(0, 0);
            slot = 0;
        }
    } else {
        slot = m_pIdDict->AddOwned(std::move(object));
    }
    if (slot == kNoSlot) {
        // Later names must not attach to another object: this one is left out with its names.
        Ui().MessageBox(FormatString1(GetString(IDS_XML_OBJECT_DROPPED), objectName),
                        MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    // A name that cannot be added (a duplicate, an empty name) is left out, and the import says so.
    const auto addName = [&](CDict& dict, std::unique_ptr<CDictItem> name) {
        const std::string text = name->GetName();
        if (dict.AddOwned(std::move(name)) == kNoSlot) {
            Ui().MessageBox(FormatString2(GetString(IDS_XML_NAME_DROPPED), text, objectName),
                            MB_OK | MB_ICONEXCLAMATION);
        }
    };
    const bool machineObject = m_pIdDict->IsVfsmObject(slot);
    CXmlNode child;
    std::string childName;
    for (BOOL more = element.GetFirstChild(child); more; more = child.GetNextSibling(child)) {
        child.GetName(childName);
        if (childName == "Input" && machineObject) {
            auto name = std::make_unique<CFsmName>(std::string(), slot, 0, FALSE, FALSE);
            name->ReadXml(child);
            auto* pExisting = dynamic_cast<CFsmName*>(m_inputDict.GetAt(m_inputDict.Find(name->GetName())));
            if (pExisting != nullptr)
                pExisting->AddPair(slot, name->GetPairValue(0));
            else
                addName(m_inputDict, std::move(name));
        } else if (childName == "Input") {
            auto name = std::make_unique<CInputName>(std::string(), slot, 0, FALSE, FALSE);
            name->ReadXml(child);
            addName(m_inputDict, std::move(name));
        } else if (childName == "Output") {
            auto name = std::make_unique<COutName>(std::string(), slot, 0);
            name->ReadXml(child);
            addName(m_outputDict, std::move(name));
        }
    }
    return true;
}
