#pragma once
// The object tests' project with the dictionaries of the linked object types: references resolve,
// XML names are looked up and configuration checks reach the project's message list.

#include "model/ObjectFixture.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "model/messages/PrjMessage.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmTypesDict.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/objects/PrjTypesDict.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/services/ObjectDialogs.h"
#include "model/services/PropCtrl.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlNode.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

class ObjectTypesFixture : public ObjectFixture {
protected:
    // The table with the dictionaries of the linked types, and one machine type.
    ObjectTypesFixture() {
        m_table.DeleteAll();
        m_table.CreateDicts();
        m_machines.AddDict(std::make_unique<CFsmDict>());
    }

    // Adds an object of the type (ids of the project's table, 1000 for the machine type) and
    // records its name for the XML look-ups.
    template <class T = CGenericElement> T* Add(WORD typeId, const std::string& name) {
        CGenericElement* pElement = AddObject(typeId, name);
        EXPECT_NE(pElement, nullptr) << name;
        m_project.RecordImportName(name, pElement->GetRef());
        return static_cast<T*>(pElement);
    }

    // The object's configuration lines after its head line, with LF line ends.
    static std::string ObjectConfig(CGenericElement& element) {
        std::string lf;
        for (char c : ConfigText([&](CTextOutput& out) { element.WriteConfig(out); }))
            if (c != '\r')
                lf += c;
        return lf.substr(lf.find('\n') + 1);
    }

    static std::string XmlText(CGenericElement& element) {
        return WriteXmlText([&](CXMLWriter& writer) { element.WriteXml(writer); });
    }

    // Parses XML text and hands its Object element to the reader.
    template <class F> void WithObjectNode(const std::string& xml, F&& read) {
        CXmlNode node = ParseRoot(xml);
        ASSERT_FALSE(node.IsNull()) << xml;
        read(node);
    }

    // The (name, value) pairs of the Property elements, in order.
    std::vector<std::pair<std::string, std::string>> XmlProperties(const std::string& xml) {
        std::vector<std::pair<std::string, std::string>> pairs;
        WithObjectNode(xml, [&](CXmlNode& object) {
            CXmlNode property;
            if (!object.FindChild("Property", property))
                return;
            do {
                std::string name;
                std::string value;
                CXmlNode child;
                if (property.FindChild("Name", child))
                    child.GetText(name);
                if (property.FindChild("Value", child))
                    child.GetText(value);
                pairs.emplace_back(name, value);
            } while (object.FindNextSibling("Property", property));
        });
        return pairs;
    }

    // The texts of the project's messages, each followed by " #" and its property id.
    std::vector<std::string> MessageLines() {
        std::vector<std::string> texts;
        for (int i = 0; i < Messages().GetSize(); ++i)
            texts.push_back(Messages().GetAt(i)->m_strText + " #" +
                            std::to_string(static_cast<int>(Messages().GetAt(i)->m_nProperty)));
        return texts;
    }
    void ClearMessages() { Messages().RemoveAll(); }
};

// Float bits for golden records.
inline std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Deletes an object the way the project does: references to it are dropped first.
inline void DeleteObject(CHeadlessProject& project, CGenericElement* pElement) {
    project.RemoveObject(pElement);
    pElement->GetOwnerDict()->RemoveAt(pElement->GetSlot());
}

// Sets a grid row as its editor would leave it.
inline void EditRow(CPropCtrl& grid, UINT id, const std::string& text, int data = -1) {
    CPropInfo* pRow = grid.FindProp(id);
    ASSERT_NE(pRow, nullptr) << id;
    pRow->m_value = CPropValue(text, data);
}
