#pragma once
// Projects for the tests: member files made with the documents, a project with objects, and the
// test-side writer of project files of the older versions.

#include "TestDir.h"

#include "documents/DocDialogs.h"
#include "documents/FsmDoc.h"
#include "documents/PrjDoc.h"
#include "documents/TemplateDoc.h"
#include "documents/UnitDoc.h"
#include "model/dict/IdName.h"
#include "model/objects/FsmAttrib.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmElement.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/services/AppServices.h"
#include "model/support/PrjFileVersion.h"
#include "model/types/DictTypes.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <sys/time.h>
#include <utility>
#include <vector>

namespace prjtest {

struct Id {
    std::string name;
    WORD type;
    std::string description;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    return ReadWholeFile(path);
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A machine (or unit) file with these object ids, saved under the prefix.
template <class Doc>
inline void MakeMember(const std::string& path, const std::string& prefix, const std::vector<Id>& ids) {
    CScopedHeadlessDocDialogs dialogs;
    dialogs->QueuePrefix(prefix);
    Doc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnNewDocument());
    for (const Id& id : ids)
        doc.GetIdDict()->AddOwned(std::make_unique<CIdName>(id.name, id.type, id.description));
    ASSERT_TRUE(doc.OnSaveDocument(path));
}

inline void MakeMachine(const std::string& path, const std::string& prefix, const std::vector<Id>& ids) {
    MakeMember<CFsmDoc>(path, prefix, ids);
}

inline void MakeUnit(const std::string& path, const std::string& prefix, const std::vector<Id>& ids) {
    MakeMember<CUnitDoc>(path, prefix, ids);
}

inline void MakeTemplate(const std::string& path, const std::string& prefix) {
    CScopedHeadlessDocDialogs dialogs;
    dialogs->QueuePrefix(prefix);
    CTemplateDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnSaveDocument(path));
}

// The file's last-write time, in seconds since 1970.
inline void SetFileTime(const std::string& path, long seconds) {
    const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

inline std::unique_ptr<CPrjDoc> MakeProject() {
    auto doc = std::make_unique<CPrjDoc>();
    doc->m_bAutoDelete = FALSE;
    return doc;
}

// The project at the path, opened; null when the open failed.
inline std::unique_ptr<CPrjDoc> OpenProject(const std::string& path) {
    auto doc = MakeProject();
    if (!doc->OnOpenDocument(path))
        return nullptr;
    return doc;
}

inline CGenericElement* AddObject(CPrjDoc& doc, WORD typeId, const std::string& name) {
    CGenericElement* element = nullptr;
    doc.AddObject(doc.GetPrjTypesDict()->GetDict(typeId), name, &element);
    return element;
}

// The VFSM or unit type named after the member's base name.
inline CFsmDict* TypeOf(CPrjDoc& doc, const std::string& typeName) {
    if (CFsmDict* dict = doc.GetFsmTypesDict()->FindByName(typeName))
        return dict;
    return doc.GetUnitTypesDict()->FindByName(typeName);
}

// Binds the attribute of that name to the target object (null: unbinds it).
inline void Bind(CGenericElement* machine, const std::string& attribute, const CGenericElement* target) {
    auto* element = dynamic_cast<CFsmElement*>(machine);
    ASSERT_NE(element, nullptr);
    CFsmDict* dict = element->GetFsmDict();
    for (int p = 0; p < dict->GetAttribCount(); ++p) {
        const WORD index = dict->GetAttribIndex(static_cast<WORD>(p));
        if (dict->GetAttribAt(index)->m_strName == attribute) {
            element->SetValueAt(index, target != nullptr ? target->GetRef() : CObjRef());
            return;
        }
    }
    FAIL() << "no attribute " << attribute;
}

inline const CGraphVfsm* BoxOf(const CPrjDoc& doc, const std::string& object) {
    for (const CGraphVfsm* item : doc.GetDiagramItems())
        if (item->GetType() == 0 && item->m_pElement != nullptr && item->m_pElement->GetName() == object)
            return item;
    return nullptr;
}

// The connection between two objects (from empty: the external input of the target), or null.
inline const CVfsmConn* ConnOf(const CPrjDoc& doc, const std::string& from, const std::string& to) {
    for (const auto& [key, conn] : doc.GetConnections()) {
        const std::string source =
            conn->m_bExternal || conn->m_pSource == nullptr ? "" : conn->m_pSource->m_pElement->GetName();
        if (source == from && conn->m_pTarget->m_pElement->GetName() == to)
            return conn;
    }
    return nullptr;
}

// A project file of an older version, as the program of that version wrote it: the object
// records in the layout of the version, then the records the version knows.
class PrjFileWriter {
public:
    explicit PrjFileWriter(BYTE minor) : m_minor(minor), m_ar(&m_file, CArchive::store) {
        char signature[16];
        std::snprintf(signature, sizeof signature, "VPRJ0.%02u", unsigned(minor));
        m_ar << std::string(signature);
    }
    // The signature as given (wrong kinds and versions).
    explicit PrjFileWriter(const std::string& signature) : m_minor(15), m_ar(&m_file, CArchive::store) {
        m_ar << signature;
    }

    // Records 2 to 7: the tables (with the objects given, in the layout of the version) and the
    // members, without types.
    PrjFileWriter& Tables(const std::vector<std::pair<WORD, std::string>>& objects,
                          const std::string& projectPath, const std::vector<CVfsmFile>& members = {}) {
        const CPrjFileVersionScope version(0, m_minor);
        CPrjTypesDict table;
        CFsmTypesDict fsmTypes;
        CUnitTypesDict unitTypes;
        table.SetFsmTypes(&fsmTypes);
        table.SetUnitTypes(&unitTypes);
        table.CreateDicts();
        for (const auto& [typeId, name] : objects) {
            CGenericDict* dict = table.GetDict(typeId);
            dict->AddElement(dict->CreateElement(name));
        }
        table.Serialize(m_ar);
        fsmTypes.Serialize(m_ar);
        unitTypes.Serialize(m_ar);
        m_ar << projectPath << static_cast<WORD>(members.size());
        for (const CVfsmFile& member : members)
            m_ar.WriteObject(&member), m_ar << static_cast<WORD>(0xFFFF);
        return *this;
    }
    template <class T> PrjFileWriter& Put(const T& value) {
        m_ar << value;
        return *this;
    }
    PrjFileWriter& I32(std::int32_t value) { return Put(value); }
    PrjFileWriter& U16(WORD value) { return Put(value); }
    PrjFileWriter& Str(const std::string& value) { return Put(value); }
    PrjFileWriter& Zeros(std::size_t count) {
        const std::vector<BYTE> zeros(count, 0);
        m_ar.Write(zeros.data(), zeros.size());
        return *this;
    }
    // Record 11 and an empty record 12.
    PrjFileWriter& View(CPoint scroll, int zoom, int printerZoom) {
        return Put(scroll).I32(zoom).Put(CPoint(0, 0)).I32(0).I32(printerZoom).U16(0);
    }
    // Record 13.
    PrjFileWriter& Settings(CPoint origin, CSize grid, int snap, int selection, int fit, CRect frame) {
        return Put(origin).Put(grid).I32(snap).I32(selection).I32(fit).Put(frame);
    }

    void Write(const std::string& path) {
        m_ar.Flush();
        WriteBytes(path, m_file.Data());
    }

private:
    BYTE m_minor;
    CMemFile m_file;
    CArchive m_ar;
};

class PrjTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_temp.Path(name); }
    std::vector<std::string> Messages() { return m_ui->Messages(); }

    CScopedHeadlessApp m_app;
    CScopedHeadlessUi m_ui;
    CScopedHeadlessDocDialogs m_dialogs;
    CTestDir m_temp{"prjdoc"};
};

} // namespace prjtest
