// The machine file: header and object ids (the base), the machine dictionaries, the tables, and
// the diagram part with the view settings, the reference point and the diagram frame rectangle.

#include "documents/FsmDoc.h"

#include "documents/DocLock.h"
#include "model/diagram/FsmGraphicRecords.h"
#include "model/dict/IdName.h"
#include "model/support/ArchiveFields.h"
#include "model/support/FileVersion.h"
#include "model/support/TextHelpers.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Table.h"
#include "model/types/DictTypes.h"
#include "platform/core/Archive.h"

#include <limits>
#include <vector>

namespace {

// Stands between the tables and the graphic records; LoadDiagram has to read one string there to
// reach the first record.
const char* const kGraphicMarker = "--[GraphicPart]--";
const CRect kAlwaysBox(20, 40, 110, 70);

// One function for both directions keeps the order of reading equal to the order of writing.
template <class T> void Transfer(CArchive& ar, T& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// "mOTOR" becomes "Motor". An empty name returns early because substr(1) would throw on it.
std::string CapitalizedName(const std::string& name) {
    if (name.empty())
        return name;
    return ToUpperAscii(name.substr(0, 1)) + ToLowerAscii(name.substr(1));
}

} // namespace

// The order of the parts is the file format: base, dictionaries, tables, diagram. An invalid
// document reads nothing and refuses to be stored.
void CFsmDoc::Serialize(CArchive& ar) {
    if (!m_valid) {
        // Writing nothing would replace the file with an empty one.
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::genericException, ar.GetFilePath());
        return;
    }
    CDocLock lock(&GetLock());
    CIdDoc::Serialize(ar);
    m_dicts->Serialize(ar);
    m_diagramGenerated = FALSE;

    if (ar.IsStoring()) {
        // The count is 16 bits wide: more tables cannot be written truthfully.
        if (m_tables.size() > std::numeric_limits<WORD>::max())
            throw CArchiveException(CArchiveException::genericException, ar.GetFilePath());
        ar << m_emMode;
        ar << static_cast<WORD>(m_tables.size());
        for (const auto& table : m_tables)
            table->Serialize(ar);
        StoreDiagram(ar);
        return;
    }

    // Conversion needs the dictionaries already read, and it runs before the tables so that they
    // load against the converted entries.
    ConvertOldFile();
    LoadTables(ar);
    LoadDiagram(ar);
}

// Touches only files of major version 0. Minor 95 goes through all three steps, 96 through the
// last two, 97 to 99 through the last one. The order counts: the second step reads the description
// of the object the first step has just replaced.
void CFsmDoc::ConvertOldFile() {
    if (g_FileVersion.major != 0)
        return;
    const BYTE minor = g_FileVersion.minor;
    CIdDict& ids = *GetIdDict();
    if (minor == 95) {
        if (CIdName* own = ids.GetIdAt(0)) {
            // An object named "mOTOR" is rebuilt from "MotorCmd", TYPE_CMD_IN and "Motor".
            const std::string c = CapitalizedName(own->GetName());
            own->Assign(CIdName(c + "Cmd", TYPE_CMD_IN, c));
        }
    }
    if (minor >= 95 && minor < 97) {
        const CIdName* own = ids.GetIdAt(0);
        ids.SetOwnCommandObject(own != nullptr ? own->GetDescription() : std::string());
        m_dicts->GetStateDict().ConvertOldInitState();
    }
    if (minor >= 95 && minor <= 99) {
        bool changed = false;
        for (WORD position = 1; position < ids.GetCount(); ++position) {
            auto* id = dynamic_cast<CIdName*>(ids.GetAtSorted(position));
            if (id == nullptr || id->GetType() != TYPE_CMD)
                continue;
            id->SetType(TYPE_CMD_OUT);
            // ResolveTemplateCommands looks templates up by this description and skips an object
            // whose description is empty.
            if (id->GetDescription().empty())
                id->SetDescription("TEMPLATE");
            // Sorting waits until the loop is over, as it could move objects past the position
            // being counted.
            changed = true;
        }
        // The objects sort by type: the order follows the new types.
        if (changed)
            ids.Resort();
    }
}

// The first table is the always table in every case. From version 1.1 on the count includes it: a
// count of 4 means the always table and three states. An older file with three states has a count
// of 3 and gets an always table that is only initialized, so both end with four tables.
void CFsmDoc::LoadTables(CArchive& ar) {
    char emMode = 'S';
    WORD count = 0;
    ar >> emMode;
    ar >> count;
    const bool withAlways = CompareVersion(1, 1) >= 0;
    // A machine has an initial state: a file without a state table is no machine file.
    if (count == 0 || (withAlways && count == 1))
        throw CArchiveException(CArchiveException::badIndex);
    m_emMode = emMode;

    auto always = std::make_unique<CAlwaysTable>(this);
    always->Init(this);
    if (withAlways) {
        --count;
        always->Serialize(ar);
    }
    m_tables.push_back(std::move(always));
    TablesChanged();
    for (WORD i = 0; i < count; ++i) {
        auto table = std::make_unique<CTable>(this);
        table->Init(this, nullptr);
        table->Serialize(ar);
        // The first state table in the file is the machine's initial state; BuildDefaultDiagram
        // relies on the same position when it names and places that node.
        if (i == 0)
            table->SetInitial(TRUE);
        m_tables.push_back(std::move(table));
        TablesChanged();
    }
    // These are plain pointers into tables owned by m_tables, valid only as long as that table
    // stays in the list.
    m_currentTable = m_tables.front().get();
    m_topTable = m_currentTable;
    // AddStateAt counts on from here: with the always table and three states the next state gets
    // number 4.
    m_nextStateNumber = GetTableCount();
    m_diagramTable = nullptr;
}

// Serves both directions, so the sequence of lines is the file layout. Moving, adding or dropping
// one makes existing files read wrongly from that point on.
void CFsmDoc::SerializeViewSettings(CArchive& ar, CFsmViewSettings& v) {
    Transfer(ar, v.viewportExtent);
    Transfer(ar, v.windowExtent);
    Transfer(ar, v.viewportOrigin);
    SerializeInt(ar, v.zoomMode);
    Transfer(ar, v.altViewportExtent);
    SerializeInt(ar, v.vScrollMin);
    SerializeInt(ar, v.vScrollMax);
    SerializeInt(ar, v.vScrollPos);
    SerializeInt(ar, v.hScrollMin);
    SerializeInt(ar, v.hScrollMax);
    SerializeInt(ar, v.hScrollPos);
    SerializeInt(ar, v.printPageLines);
    SerializeInt(ar, v.printerZoom);
    SerializeInt(ar, v.printOnePage);
    SerializeInt(ar, v.printCutLines);
    SerializeInt(ar, v.printAlwaysComment);
    SerializeInt(ar, v.printStateIndex);
    Transfer(ar, v.diagramWindowRect);
}

void CFsmDoc::ResetViewSettings() {
    m_view = CFsmViewSettings();
}

// Fills in only what is missing or of the wrong kind and keeps the other graphics. New nodes get a
// name and a place but no arrows.
void CFsmDoc::EnsureDiagramObjects() {
    for (std::size_t i = 0; i < m_tables.size(); ++i) {
        CTable& table = *m_tables[i];
        CFsmGraphicObject* graphic = table.GetGraphicObject();
        if (i == 0) {
            if (DynamicDowncast<CFsmGraphicObjectAlways>(graphic) == nullptr)
                table.SetGraphicObject(std::make_unique<CFsmGraphicObjectAlways>("Always", 0, kAlwaysBox));
        } else if (DynamicDowncast<CFsmGraphicObjectState>(graphic) == nullptr) {
            std::string name;
            table.GetStateName(name);
            table.SetGraphicObject(
                std::make_unique<CFsmGraphicObjectState>(name, table.GetStateId(), 2, CPoint(65, 150)));
        }
    }
}

void CFsmDoc::StoreDiagram(CArchive& ar) {
    // Has to come first: the loop below uses each table's graphic without a null test, and the
    // loader expects one record for every table.
    EnsureDiagramObjects();
    CFsmGraphicStore store(this);
    ar << std::string(kGraphicMarker);
    for (const auto& table : m_tables)
        table->GetGraphicObject()->SerializeGraphic(ar, this);
    SerializeViewSettings(ar, m_view);
    ar << m_refPoint;
    ar << m_diagramFrameRect;
}

// A read error in the marker, the records or the view settings discards the stored diagram and
// builds the default one, so the machine still opens. An error after that costs only the reference
// point or the frame. Other kinds of exception pass through.
void CFsmDoc::LoadDiagram(CArchive& ar) {
    bool recordsRead = false;
    try {
        // Transitions read before their source claims them belong to the load; a failure gives
        // them back before the default diagram replaces the nodes.
        CFsmGraphicLoad load(this);
        std::string marker;
        ar >> marker;
        for (std::size_t i = 0; i < m_tables.size(); ++i) {
            std::unique_ptr<CFsmGraphicObject> object;
            if (i == 0)
                object = std::make_unique<CFsmGraphicObjectAlways>();
            else
                object = std::make_unique<CFsmGraphicObjectState>();
            CFsmGraphicObject* record = object.get();
            // The table takes ownership before the record is read; record stays usable because the
            // object itself does not move.
            m_tables[i]->SetGraphicObject(std::move(object));
            record->SerializeGraphic(ar, this);
        }
        load.Finish();
        // Read into a local, so m_view changes only when all settings have arrived.
        CFsmViewSettings settings;
        SerializeViewSettings(ar, settings);
        m_view = settings;
        recordsRead = true;
    } catch (const CArchiveException&) {
        BuildDefaultDiagram();
    }
    const auto* box = DynamicDowncast<CFsmGraphicObjectAlways>(m_tables.front()->GetGraphicObject());
    m_refPoint = box != nullptr ? box->m_box.TopLeft() : kAlwaysBox.TopLeft();
    m_diagramFrameRect.SetRectEmpty();
    // After a damaged record the archive stands inside it: the bytes there are no point or frame.
    if (!recordsRead)
        return;
    try {
        CPoint refPoint;
        // Each value is read into a local and then assigned. If the file ends after the point, the
        // point is kept and the frame stays empty.
        ar >> refPoint;
        m_refPoint = refPoint;
        CRect frame;
        ar >> frame;
        m_diagramFrameRect = frame;
    } catch (const CArchiveException&) {
        // A file that ends early keeps the defaults for what it lacks.
    }
}
