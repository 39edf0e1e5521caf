/*
 * Holds the open project: its type dictionaries, member files, diagram items and settings, and
 * their storage in one file. StoreFile and LoadFile must agree field by field, since the records
 * follow each other without tags; the version in the signature decides which fields LoadFile
 * expects. The property panel can hold edits the document does not have yet, so saving and closing
 * commit them first and stop when that fails. The panel and the project windows are shared through
 * global pointers that may be null.
 */
#include "documents/PrjDoc.h"

#include "documents/DocDialogs.h"
#include "documents/DocStrings.h"
#include "documents/IdDoc.h"
#include "documents/PrefixDoc.h"
#include "documents/ProjectWindows.h"
#include "documents/PropertyPanel.h"
#include "model/objects/FsmDict.h"
#include "model/objects/FsmElement.h"
#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsKeys.h"
#include "model/support/PathOps.h"
#include "model/support/PrjFileVersion.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/UiServices.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

IMPLEMENT_STORABLE_CLASS(CPrjDoc, CDocument, 0)

namespace {

// Stored after a member that has no type dictionary; LoadFile then leaves the member without one.
constexpr WORD kNoTypeDict = 0xFFFF;
// The most boxes, and the most labels, the file has records for: it counts each in 16 bits.
constexpr std::size_t kMaxDiagramRecords = 0xFFFF;

} // namespace

CPrjDoc::CPrjDoc() {
    m_types.SetFsmTypes(&m_fsmTypes);
    m_types.SetUnitTypes(&m_unitTypes);
    // The last project constructed is the diagram host, which is why the destructor withdraws only
    // when the host is still this one.
    SetMachineDiagramHost(this);
    OnCommand(ID_PROJECT_SAVE, [this] { SaveProject(); });
    OnCommand(ID_PROJECT_SAVE_AS, [this] { OnSaveProjectAs(); });
    OnCommand(ID_SHOW_SMS_DIAGRAM, [this] { OnShowSmsDiagram(); });
    OnCommand(ID_SHOW_MESSAGES, [this] { ShowErrorsWindow(); });
    OnCommand(ID_PROJECT_PROPERTIES, [this] { OnProjectProperties(); });
    OnCommand(ID_NEXT_MESSAGE, [this] { OnNextError(); });
    OnCommand(ID_PREV_MESSAGE, [this] { OnPrevError(); });
}

CPrjDoc::~CPrjDoc() {
    ClearDiagram();
    m_members.RemoveAll();
    if (GetMachineDiagramHost() == this)
        SetMachineDiagramHost(nullptr);
    ReleaseCurrentPrjDoc(this);
}

// --- life cycle ---

BOOL CPrjDoc::OnNewDocument() {
    // Makes this the current project while it is set up. Keep is reached only on success, so a
    // failed start does not leave it current.
    CCurrentPrjDocScope current(this);
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_types.CreateDicts();
    m_strProjectDir.clear();
    m_strProjectFile.clear();
    m_scrollPos = CPoint(0, 0);
    m_nZoom = 100;
    m_nPageLines = 0;
    m_nPrinterZoom = 100;
    m_bSnapToGrid = FALSE;
    m_gridSize = CSize(50, 50);
    m_nSelectionOptions = 31;
    m_nFitToPage = 0;
    m_nFileMinor = kPrjVersionMinor;
    current.Keep();
    return TRUE;
}

void CPrjDoc::DeleteContents() {
    // The panel may show an object that is about to be deleted, so it is emptied before the
    // dictionaries go. It serves the current project, and another project being cleared must leave
    // it alone.
    if (IObjectPropertyPanel* panel = ObjectPropertyPanel();
        panel != nullptr && panel->GetShownObject() != nullptr && GetCurrentPrjDoc() == this)
        panel->ClearObject();
    ClearDiagram();
    m_members.RemoveAll();
    m_types.DeleteAll();
    m_fsmTypes.DeleteAll();
    m_unitTypes.DeleteAll();
    m_nodeRecords.clear();
    m_labelRecords.clear();
    ClearImportData();
}

BOOL CPrjDoc::OnSaveDocument(const std::string& path) {
    if (!CommitPropertyEdits())
        return FALSE;
    // StoreFile writes the directory and file name, so they have to hold the new path before the
    // base class saves.
    SetProjectPath(path);
    if (!CDocument::OnSaveDocument(path))
        return FALSE;
    // A saved file has the program's format whatever version was loaded, but only once the save
    // has succeeded.
    m_nFileMinor = kPrjVersionMinor;
    return TRUE;
}

void CPrjDoc::OnCloseDocument() {
    // Edits the panel cannot apply keep the project open.
    if (!CommitPropertyEdits())
        return;
    if (IObjectPropertyPanel* panel = ObjectPropertyPanel())
        panel->ClearObject();
    if (IProjectWindows* windows = ProjectWindows())
        windows->CloseMessageWindow();
    CDocument::OnCloseDocument();
}

void CPrjDoc::OnFileClose() {
    // The order matters: the edits are committed before SaveModified, so that its question covers
    // them too, and a failure of either leaves the project open.
    SaveSmsDiagramPlacement();
    if (!CommitPropertyEdits() || !SaveModified())
        return;
    SetModifiedFlag(FALSE); // the question has been answered
    OnCloseDocument();
}

BOOL CPrjDoc::CommitPropertyEdits() {
    IObjectPropertyPanel* panel = ObjectPropertyPanel();
    if (panel == nullptr)
        return TRUE;
    // Pending panel edits count as a change of the project. The flag is only taken over when the
    // document is unmodified, so a clean panel never hides an earlier change.
    if (!IsModified())
        SetModifiedFlag(panel->IsModified());
    // Showing the same object again applies its edits.
    return panel->ShowObject(panel->GetShownObject());
}

BOOL CPrjDoc::ShowObjectProperties(CGenericElement* pElement) {
    IObjectPropertyPanel* panel = ObjectPropertyPanel();
    return panel != nullptr ? panel->ShowObject(pElement) : FALSE;
}

// Called after the panel has changed an object: the views redraw it, the connections of its box
// are brought up to date, and the project becomes modified.
void CPrjDoc::OnObjectPropertiesApplied(CGenericElement* pElement) {
    UpdateAllViews(HINT_PRJ_OBJECT_CHANGED, pElement);
    UpdateNodeConnections(pElement);
    SetModifiedFlag();
}

void CPrjDoc::EditDescription() {
    std::string text = m_strDescription;
    // Confirming unchanged text does not mark the project as modified.
    if (DocDialogs().RunTextEdit(GetString(IDS_PROJECT_PROPERTIES_CAPTION), text, true) != IDOK ||
        text == m_strDescription)
        return;
    m_strDescription = text;
    SetModifiedFlag();
}

void CPrjDoc::SetProjectPath(const std::string& path) {
    SplitPath(path, m_strProjectDir, m_strProjectFile);
}

BOOL CPrjDoc::SaveIfModified() {
    if (!CommitPropertyEdits())
        return FALSE;
    // An untitled project goes on to the save even when nothing changed, because it has no file
    // yet.
    if (!IsModified() && !GetPathName().empty())
        return TRUE;
    App().SetSavingFlag(TRUE);
    // An untitled project is asked for its name (the save dialog); cancelled, nothing is written.
    const BOOL saved = DoSave(GetPathName(), TRUE);
    App().SetSavingFlag(FALSE);
    // TRUE promises a project that has a path, so a save that leaves it untitled counts as not
    // done.
    return saved && !GetPathName().empty() ? TRUE : FALSE;
}

BOOL CPrjDoc::SaveProject() {
    App().SetSavingFlag(TRUE);
    SaveSmsDiagramPlacement();
    // The file dialogs start in the directory remembered from the last one, and the directory they
    // end in is remembered in turn.
    RestoreCurrentDirectory();
    const BOOL saved = DoFileSave();
    SaveCurrentDirectory();
    App().SetSavingFlag(FALSE);
    return saved;
}

BOOL CPrjDoc::OnSaveProjectAs() {
    App().SetSavingFlag(TRUE);
    SaveSmsDiagramPlacement();
    RestoreCurrentDirectory();
    const BOOL saved = DoSave({}, TRUE);
    SaveCurrentDirectory();
    App().SetSavingFlag(FALSE);
    return saved;
}

BOOL CPrjDoc::ContainsFile(const std::string& path) const {
    if (!GetPathName().empty() && path == GetPathName())
        return TRUE;
    return IsMemberPath(path);
}

// --- objects ---

WORD CPrjDoc::AddObject(CGenericDict* pDict, const std::string& name, CGenericElement** ppElement) {
    // The type of the new object decides where else it is entered: machines and units get a box in
    // the diagram, type 2 goes into the command index and the other types below 1000 into the
    // object index. RemoveObject undoes the same entries, so the two must change together.
    CGenericElement* element = nullptr;
    const WORD slot = AddNewObject(pDict, name, &element);
    // The caller's pointer is set before the slot is checked, so it is written on failure too.
    if (ppElement != nullptr)
        *ppElement = element;
    if (slot == kNoSlot)
        return kNoSlot;
    const WORD typeId = pDict->GetTypeId();
    if (fsm_type_ids::IsVfsmOrUnitTypeId(typeId)) {
        const CPoint at = NewBoxPosition();
        CGraphVfsm* box = AddNode(element, at.x, at.y, fsm_type_ids::IsUnitTypeId(typeId) ? TRUE : FALSE);
        UpdateAllViews(HINT_ALL, box);
    } else if (typeId == 2) {
        m_cmdIndex[element->GetRef().GetValue()] = element;
    } else if (typeId < 1000) {
        m_objectIndex[element->GetRef().GetValue()] = element;
    }
    return slot;
}

CGenericElement* CPrjDoc::CreateNamedObject(WORD typeId, const std::string& name) {
    CGenericElement* element = nullptr;
    // Unlike AddObject, this creates neither a box nor an index entry.
    return AddNewObject(m_types.GetDict(typeId), name, &element) == kNoSlot ? nullptr : element;
}

void CPrjDoc::RemoveObject(CGenericElement* pElement) {
    if (pElement == nullptr)
        return;
    // The panel must not keep an object that goes; its pending edits go with it.
    if (IObjectPropertyPanel* panel = ObjectPropertyPanel();
        panel != nullptr && panel->GetShownObject() == pElement)
        panel->ClearObject();
    // The reference is copied up front, since the index, the diagram and the dictionaries are all
    // cleaned by its value.
    const CObjRef ref = pElement->GetRef();
    const WORD typeId = ref.GetTypeId();
    if (typeId == 2)
        m_cmdIndex.erase(ref.GetValue());
    else if (typeId < 1000)
        m_objectIndex.erase(ref.GetValue());
    if (fsm_type_ids::IsVfsmOrUnitTypeId(typeId)) {
        // RemoveNode hands the box over. The views are told while it still exists, and only then
        // is it deleted.
        if (CGraphVfsm* box = RemoveNode(ref)) {
            UpdateAllViews(HINT_PRJ_BOX_REMOVED, box);
            delete box;
        }
        DropOrphanLabels();
    }
    // Last, other objects lose their references to the removed one, so none points at a slot that
    // is gone.
    m_types.DropReferences(ref);
    SetModifiedFlag(TRUE);
}

BOOL CPrjDoc::IsObjectNameUsed(const std::string& name) {
    return IsObjectNameUsedIn(m_types, name);
}

// The position is optional: a null pointer only asks whether the object has a box.
BOOL CPrjDoc::FindNode(CObjRef ref, CPoint* pPosition) const {
    const CGraphVfsm* box = FindNode(ref.GetValue());
    if (box == nullptr)
        return FALSE;
    if (pPosition != nullptr)
        *pPosition = box->m_rect.TopLeft();
    return TRUE;
}

BOOL CPrjDoc::IsValueObjectName(const std::string& upperCasedName) const {
    // The lookup is exact, so the caller must have converted the name to upper case.
    return m_valueObjectNames.count(upperCasedName) != 0 ? TRUE : FALSE;
}

BOOL CPrjDoc::IsStringResourceId(const std::string& upperCasedId) const {
    return m_stringResources.count(upperCasedId) != 0 ? TRUE : FALSE;
}

BOOL CPrjDoc::IsMemberPath(const std::string& fullPath) const {
    return FindMember(fullPath) != nullptr ? TRUE : FALSE;
}

std::string CPrjDoc::FindOutputClashPath(const std::string& fullPath) const {
    // A path that is no member has no clash and gives an empty string, as does a member whose
    // output is its own.
    const CVfsmFile* member = FindMember(fullPath);
    const CVfsmFile* other = member != nullptr ? m_members.FindOutputClash(*member) : nullptr;
    return other != nullptr ? other->GetPathName() : std::string();
}

// --- diagram host ---

CObjRef CPrjDoc::GetElementRef(const CGenericElement* pElement) const {
    return pElement != nullptr ? pElement->GetRef() : CObjRef();
}

std::string CPrjDoc::GetElementName(const CGenericElement* pElement) const {
    return pElement != nullptr ? pElement->GetName() : std::string();
}

std::string CPrjDoc::GetTypeName(const CGenericDict* pDict) const {
    return pDict != nullptr ? pDict->GetTypeName() : std::string();
}

DWORD CPrjDoc::GetSortedRef(CObjRef ref) const {
    // Replaces the slot by the object's place in the sorted order: slot 7 sorted to place 2 gives
    // a reference of the same type with 2. An object without a sorted place keeps its own
    // reference.
    const WORD position = m_types.GetSortedPos(ref.GetTypeId(), ref.GetSlot());
    return position == 0xFFFF ? ref.GetValue() : CObjRef(ref.GetTypeId(), position).GetValue();
}

std::vector<std::string> CPrjDoc::GetConnectionObjectNames(const CVfsmConn& conn) const {
    std::vector<CGenericElement*> objects;
    GetConnectionObjects(conn, objects);
    std::vector<std::string> names;
    names.reserve(objects.size());
    for (const CGenericElement* element : objects)
        names.push_back(element->GetName());
    return names;
}

// --- the project file ---

void CPrjDoc::Serialize(CArchive& ar) {
    // The lock is taken first and released last, so it covers both the transfer and the restoring
    // of the global context.
    CSingleLock lock(m_lock);
    const CMachineDiagramHostScope host(this);
    const CCurrentPrjDocScope current(this);
    // The records compare with the file's version, which the read sets once it knows it; whatever
    // the outcome, the context is put back.
    const CPrjFileVersionScope version(kPrjVersionMajor, kPrjVersionMinor);
    if (ar.IsStoring())
        StoreFile(ar);
    else
        LoadFile(ar);
}

void CPrjDoc::StoreFile(CArchive& ar) {
    char signature[16];
    // The minor number is padded to two digits because LoadFile reads it at fixed positions: minor
    // 7 is written as ".07".
    std::snprintf(signature, sizeof signature, "VPRJ%u.%02u", unsigned(kPrjVersionMajor),
                  unsigned(kPrjVersionMinor));
    ar << std::string(signature);
    // The dictionaries come before the members, since LoadFile looks up each member's type id in
    // them.
    m_types.Serialize(ar);
    m_fsmTypes.Serialize(ar);
    m_unitTypes.Serialize(ar);
    ar << (m_strProjectDir + m_strProjectFile);
    ar << static_cast<WORD>(m_members.GetCount());
    for (const auto& member : m_members) {
        // The time stored is the one of the last scan, so a file changed meanwhile is scanned
        // again at the next open.
        ar.WriteObject(member.get());
        // The id is written for every member, of whatever kind, so that the reader can always take
        // one after each object.
        WORD typeId = kNoTypeDict;
        if ((member->GetKind() == MEMBER_KIND_VFSM || member->GetKind() == MEMBER_KIND_UNIT) &&
            member->GetTypeDict() != nullptr)
            typeId = member->GetTypeDict()->GetTypeId();
        ar << typeId;
    }
    ar << m_nWarningLevel;
    ar << m_strDescription << m_strLink;
    ar << m_strGraphicsDir;
    // Sixteen zero bytes hold their place in the layout; LoadFile reads them and drops them.
    const std::array<BYTE, 16> reserved{};
    ar.Write(reserved.data(), reserved.size());
    ar << m_scrollPos << static_cast<std::int32_t>(m_nZoom) << m_reservedPoint
       << static_cast<std::int32_t>(m_nPageLines) << static_cast<std::int32_t>(m_nPrinterZoom);
    // The boxes and the labels, each in item order: one walk of the list finds both.
    std::vector<CGraphVfsm*> boxes;
    std::vector<CGraphVfsm*> labels;
    // Items of any other type are not stored.
    for (CGraphVfsm* item : m_items) {
        if (item->GetType() == 0)
            boxes.push_back(item);
        else if (item->GetType() == 1)
            labels.push_back(item);
    }
    // The file counts each in 16 bits; what lies beyond is not stored (a box or label without its
    // record takes its default place when the file is opened).
    const auto stored = [](const std::vector<CGraphVfsm*>& items) {
        // The cap is applied before the narrowing cast: 70000 items are counted as 65535, where a
        // bare cast would give 4464. The loops use the same function, so count and records agree.
        return static_cast<WORD>(std::min<std::size_t>(items.size(), kMaxDiagramRecords));
    };
    ar << stored(boxes);
    for (std::size_t i = 0; i < stored(boxes); ++i)
        boxes[i]->Serialize(ar);
    ar << m_origin << m_gridSize << static_cast<std::int32_t>(m_bSnapToGrid)
       << static_cast<std::int32_t>(m_nSelectionOptions) << static_cast<std::int32_t>(m_nFitToPage)
       << m_frameRect;
    ar << m_strXmlDir << m_strConfDir;
    ar << static_cast<std::int32_t>(m_bLabelsShown);
    ar << stored(labels);
    for (std::size_t i = 0; i < stored(labels); ++i)
        labels[i]->Serialize(ar);
}

void CPrjDoc::InsertLoadedMember(std::unique_ptr<CVfsmFile> member) {
    m_members.AddSorted(std::move(member));
}

void CPrjDoc::LoadFile(CArchive& ar) {
    std::string signature;
    ar >> signature;
    // The length is checked first because characters up to index 7 are read next.
    if (signature.size() < 8 || signature.compare(0, 4, "VPRJ") != 0)
        throw CArchiveException(CArchiveException::badIndex);
    // "VPRJ0.14" gives major 0 and minor 14. Files from 0.04 up to the program's own minor version
    // are accepted.
    const int major = signature[4] - '0';
    const int minor = (signature[6] - '0') * 10 + (signature[7] - '0');
    if (major != 0 || minor > kPrjVersionMinor || minor < 4)
        throw CArchiveException(CArchiveException::badIndex);
    // Must be set before the first dictionary is read, as the records choose their fields by it.
    g_PrjFileVersion = CFileVersion{static_cast<BYTE>(major), static_cast<BYTE>(minor)};
    m_nFileMinor = static_cast<BYTE>(minor);

    m_types.Serialize(ar);
    m_fsmTypes.Serialize(ar);
    m_unitTypes.Serialize(ar);
    std::string path;
    ar >> path;
    SetProjectPath(ToNativePath(path));

    WORD count = 0;
    ar >> count;
    for (WORD i = 0; i < count; ++i) {
        // The member is owned here until it is inserted, so an exception in between releases it.
        std::unique_ptr<CVfsmFile> member = ar.ReadOwned<CVfsmFile>();
        if (member == nullptr)
            throw CArchiveException(CArchiveException::badIndex);
        WORD typeId = 0;
        // Read for every kind, even where it is not used, or the next member would start two bytes
        // early.
        ar >> typeId;
        const DWORD kind = member->GetKind();
        if ((kind == MEMBER_KIND_VFSM || kind == MEMBER_KIND_UNIT) && typeId != kNoTypeDict) {
            CFsmTypesDict& set =
                kind == MEMBER_KIND_VFSM ? static_cast<CFsmTypesDict&>(m_fsmTypes) : m_unitTypes;
            // The id becomes an index relative to the set chosen by kind: three above the base is
            // index 3. A negative index is caught before the cast to WORD, which would turn it
            // into a large valid-looking one.
            const int index = static_cast<int>(typeId) - set.GetIdBase();
            CFsmDict* dict = index >= 0 ? set.GetAt(static_cast<WORD>(index)) : nullptr;
            if (dict == nullptr)
                throw CInvalidArgException();
            member->SetTypeDict(dict);
        }
        InsertLoadedMember(std::move(member));
    }

    // Each block below appeared with a certain version and is skipped for older files. Version
    // 0.12 has the warning level and the diagram, but neither description nor graphics directory.
    m_nWarningLevel = 1;
    if (minor >= 8)
        ar >> m_nWarningLevel;
    if (minor >= 14)
        ar >> m_strDescription >> m_strLink;
    if (minor >= 15) {
        ar >> m_strGraphicsDir;
        m_strGraphicsDir = ToNativePath(m_strGraphicsDir);
        std::array<BYTE, 16> reserved{};
        ar.Read(reserved.data(), reserved.size());
    }
    m_nodeRecords.clear();
    if (minor >= 10)
        LoadDiagramRecords(ar);

    m_labelRecords.clear();
    try {
        std::int32_t shown = 0;
        ar >> shown;
        WORD labels = 0;
        ar >> labels;
        // Taken over only after the count has been read too, so a file that ends here keeps the
        // previous setting.
        m_bLabelsShown = shown;
        for (WORD i = 0; i < labels; ++i) {
            auto label = std::make_unique<CVfsmLabel>(1);
            label->Serialize(ar);
            // A label joins the list only when it was read whole; if the file ends in the middle
            // of one, the labels before it stay.
            m_labelRecords.push_back(std::move(label));
        }
    } catch (const CException&) {
        // The labels are optional: a file that ends before them loads without.
    }
}

void CPrjDoc::LoadDiagramRecords(CArchive& ar) {
    std::int32_t zoom = 0;
    std::int32_t cutLines = 0;
    std::int32_t printerZoom = 0;
    ar >> m_scrollPos >> zoom >> m_reservedPoint >> cutLines >> printerZoom;
    // A zoom outside 10 to 300 falls back to 100 and is not clamped: 305 becomes 100, not 300. The
    // printer zoom follows the same rule.
    m_nZoom = zoom < 10 || zoom > 300 ? 100 : zoom;
    m_nPageLines = cutLines;
    m_nPrinterZoom = printerZoom < 10 || printerZoom > 300 ? 100 : printerZoom;
    if (m_reservedPoint.x > 1000000 || m_reservedPoint.x < -1000000)
        m_reservedPoint = m_scrollPos;

    WORD boxes = 0;
    ar >> boxes;
    for (WORD i = 0; i < boxes; ++i) {
        auto box = std::make_unique<CGraphVfsm>(1);
        box->Serialize(ar);
        const WORD typeId = CObjRef(box->m_storedRef).GetTypeId();
        // The rounded shape is derived from the type in the stored reference, so units are told
        // from machines without looking up the object.
        box->m_bRounded = fsm_type_ids::IsUnitTypeId(typeId) ? TRUE : FALSE;
        m_nodeRecords.push_back(std::move(box));
    }

    m_frameRect.SetRectEmpty();
    // From here on the data is optional. Values go through locals and are checked before they are
    // taken over, so a file that ends early does not leave a half-read one.
    try {
        CPoint origin;
        ar >> origin;
        // An x beyond 5000 on either side resets both coordinates.
        m_origin = origin.x > 5000 || origin.x < -5000 ? CPoint(0, 0) : origin;
        CSize grid;
        ar >> grid;
        // Width and height are checked separately: 700 by 40 becomes 50 by 40.
        m_gridSize.cx = grid.cx < 1 || grid.cx > 600 ? 50 : grid.cx;
        m_gridSize.cy = grid.cy < 1 || grid.cy > 300 ? 50 : grid.cy;
        std::int32_t snap = 0;
        ar >> snap;
        m_bSnapToGrid = snap != 0 ? TRUE : FALSE;
        std::int32_t selection = 0;
        ar >> selection;
        m_nSelectionOptions = selection;
        std::int32_t fit = 0;
        ar >> fit;
        m_nFitToPage = fit > 1 || fit < -1 ? 0 : fit;
        CRect frame;
        ar >> frame;
        // An implausibly wide frame is emptied, while the rest of the settings stays.
        if (frame.Width() > 10000 || frame.Width() < -10000)
            frame.SetRectEmpty();
        m_frameRect = frame;
    } catch (const CException&) {
        // What was read keeps its new value, the rest its previous one.
    }

    // The two directories stand or fall together: when the second cannot be read, the first goes
    // back to its default as well.
    m_strXmlDir = "Xml";
    m_strConfDir = "Conf";
    try {
        std::string xmlDir;
        std::string confDir;
        ar >> xmlDir;
        m_strXmlDir = ToNativePath(xmlDir);
        ar >> confDir;
        m_strConfDir = ToNativePath(confDir);
    } catch (const CException&) {
        m_strXmlDir = "Xml";
        m_strConfDir = "Conf";
    }
}

namespace {
// Not owned, and null until a panel is registered, so callers test it before use.
IObjectPropertyPanel* g_propertyPanel = nullptr;
} // namespace

IObjectPropertyPanel* ObjectPropertyPanel() {
    return g_propertyPanel;
}

void SetObjectPropertyPanel(IObjectPropertyPanel* panel) {
    // Replaces the pointer without deleting the previous panel; null withdraws it.
    g_propertyPanel = panel;
}

bool ObjectPropertiesFloat() {
    // The setting is read at each call, so a change takes effect without a restart.
    return ReadSetting(SettingsKeys::OldObjectProperties) != 0;
}

namespace {
IProjectWindows* g_projectWindows = nullptr;
} // namespace

IProjectWindows* ProjectWindows() {
    return g_projectWindows;
}

void SetProjectWindows(IProjectWindows* windows) {
    // Whoever registers the windows must withdraw them with null before they go, because
    // OnCloseDocument calls through this pointer.
    g_projectWindows = windows;
}
