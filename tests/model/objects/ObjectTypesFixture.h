#pragma once
// A project with a few objects of the value types, a machine type with one object, and the object
// under test: the headless project is current and open, so references resolve, XML names are
// looked up and configuration checks reach its message list.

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

class ObjectTypesFixture : public ::testing::Test {
protected:
    ObjectTypesFixture() : m_scope(&m_project) {
        m_scope.Keep();
        m_table.CreateDicts();
        m_table.SetFsmTypes(&m_machines);
        m_table.SetUnitTypes(&m_units);
        m_project.SetPrjTypesDict(&m_table);
        m_app->SetCurrentProject(&m_project);
        m_machines.AddDict(std::make_unique<CFsmDict>());
    }

    // Adds an object of the type (ids of the project's table, 1000 for the machine type) and
    // records its name for the XML look-ups.
    template <class T = CGenericElement> T* Add(WORD typeId, const std::string& name) {
        CGenericDict* pDict = m_table.GetDict(typeId);
        EXPECT_NE(pDict, nullptr);
        CGenericElement* pElement = pDict->CreateElement(name);
        EXPECT_NE(pDict->Add(pElement), 0xFFFF) << name;
        m_project.RecordImportName(name, pElement->GetRef());
        return static_cast<T*>(pElement);
    }

    // The object's configuration lines after its head line, with LF line ends.
    static std::string ConfigText(CGenericElement& element) {
        CMemFile file;
        {
            CTextOutput out(file);
            element.WriteConfig(out);
            out.Close();
        }
        std::string text(file.Data().begin(), file.Data().end());
        std::string lf;
        for (char c : text)
            if (c != '\r')
                lf += c;
        return lf.substr(lf.find('\n') + 1);
    }

    static std::string XmlText(CGenericElement& element) {
        CMemFile file;
        CXMLWriter writer;
        writer.Open(file);
        element.WriteXml(writer);
        writer.Close();
        return std::string(file.Data().begin(), file.Data().end());
    }

    // Parses XML text and hands its Object element to the reader.
    template <class F> static void WithObjectNode(const std::string& xml, F&& read) {
        CXmlDoc doc;
        ASSERT_TRUE(doc.LoadFromMemory(xml)) << doc.GetLastError();
        CXmlNode node;
        ASSERT_TRUE(doc.FindChild("Object", node));
        read(node);
    }

    // The (name, value) pairs of the Property elements, in order.
    static std::vector<std::pair<std::string, std::string>> XmlProperties(const std::string& xml) {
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
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        CArrayForPrjMessages* pMessages = m_project.GetMessages();
        for (int i = 0; i < pMessages->GetSize(); ++i)
            texts.push_back(pMessages->GetAt(i)->m_strText + " #" +
                            std::to_string(static_cast<int>(pMessages->GetAt(i)->m_nProperty)));
        return texts;
    }
    void ClearMessages() { m_project.GetMessages()->RemoveAll(); }

    CScopedHeadlessApp m_app;
    CScopedHeadlessUi m_ui;
    CScopedHeadlessObjectDialogs m_dialogs;
    CHeadlessProject m_project;
    CCurrentPrjDocScope m_scope;
    CFsmTypesDict m_machines;
    CUnitTypesDict m_units;
    CPrjTypesDict m_table;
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
