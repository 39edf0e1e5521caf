#pragma once
// A project for the object tests: a type table with the VFSM-type and unit-type sets, current as
// the project document and open in a headless application, with headless UI and dialogs.

#include "model/objects/FsmTypesDict.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/objects/PrjTypesDict.h"
#include "model/services/AppServices.h"
#include "model/services/CurrentProject.h"
#include "model/services/ObjectDialogs.h"
#include "model/types/VfsmEnum.h"
#include "model/xml/XMLWriter.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlNode.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Stands in for a typed dictionary with value names (the types bring their own).
class CNamedValuesDict : public CGenericDict {
public:
    CNamedValuesDict(std::string typeName, const CVfsmEnum* names) : CGenericDict(std::move(typeName)) {
        SetValueNames(0, names);
    }
};

// An element that refers to one object, as the typed objects do.
class CRefElement : public CGenericElement {
public:
    explicit CRefElement(std::string name, CObjRef ref = {}) : CGenericElement(std::move(name)), m_ref(ref) {}
    BOOL UsesObject(const CObjRef& ref) const override { return m_ref == ref ? TRUE : FALSE; }
    void DropReference(const CObjRef& ref) override {
        if (m_ref == ref)
            m_ref.SetNull();
    }
    CObjRef m_ref;
};

class ObjectFixture : public ::testing::Test {
protected:
    ObjectFixture() : m_current(&m_project) {
        m_table.SetFsmTypes(&m_machines);
        m_table.SetUnitTypes(&m_units);
        m_table.CreateDicts();
        // Plain dictionaries of the slots' type names: these tests do not depend on the object
        // types that are linked.
        m_table.DeleteAll();
        for (WORD id = 0; id < CPrjTypesDict::kTypeCount; ++id)
            m_table.AddDict(PlainDict(id));
        m_project.SetPrjTypesDict(&m_table);
        m_app->SetCurrentProject(&m_project);
    }

    CGenericDict& Dict(WORD typeId) { return *m_table.GetDict(typeId); }
    static std::unique_ptr<CGenericDict> PlainDict(WORD typeId) {
        const std::string typeName = CPrjTypesDict::GetSlotTypeName(typeId);
        return typeName.empty() ? nullptr : std::make_unique<CGenericDict>(typeName);
    }
    // Replaces a slot's dictionary (a typed stand-in).
    CGenericDict& ReplaceDict(WORD typeId, std::unique_ptr<CGenericDict> dict) {
        CGenericDict* raw = dict.get();
        raw->SetTypeId(typeId);
        m_table.DeleteAll();
        for (WORD id = 0; id < CPrjTypesDict::kTypeCount; ++id)
            m_table.AddDict(id == typeId ? std::move(dict) : PlainDict(id));
        return *raw;
    }
    CGenericElement* AddObject(WORD typeId, const std::string& name) {
        CGenericElement* element = nullptr;
        m_project.AddObject(&Dict(typeId), name, &element);
        return element;
    }
    CArrayForPrjMessages& Messages() { return m_project.OwnMessages(); }
    std::vector<std::string> MessageTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < Messages().GetSize(); ++i)
            texts.push_back(Messages().GetAt(i)->m_strText);
        return texts;
    }

    // The XML a writer function makes, as text.
    template <class F> static std::string WriteXmlText(F write) {
        CMemFile file;
        {
            CXMLWriter writer;
            writer.Open(file);
            write(writer);
            writer.Close();
        }
        return std::string(file.Data().begin(), file.Data().end());
    }
    // The root element of a document made from the text.
    CXmlNode ParseRoot(const std::string& xml, const std::string& rootName = "Object") {
        EXPECT_TRUE(m_xml.LoadFromMemory(xml)) << m_xml.GetLastError();
        CXmlNode root;
        m_xml.FindChild(rootName, root);
        return root;
    }
    // The configuration text an object writer makes (line ends as CR LF).
    template <class F> static std::string ConfigText(F write) {
        CMemFile file;
        {
            CTextOutput out(file);
            write(out);
            out.Close();
        }
        return std::string(file.Data().begin(), file.Data().end());
    }

    CScopedHeadlessUi m_ui;
    CScopedHeadlessApp m_app;
    CScopedHeadlessObjectDialogs m_dialogs;
    CFsmTypesDict m_machines;
    CUnitTypesDict m_units;
    CPrjTypesDict m_table;
    CHeadlessProject m_project;
    CCurrentPrjDocScope m_current;
    CXmlDoc m_xml;
};
