// Opening a project and keeping its member files, their type dictionaries and the templates up to
// date.

#include "documents/PrjDoc.h"

#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "documents/IdDoc.h"
#include "documents/NewLocationFileDlg.h"
#include "documents/TemplateDoc.h"
#include "documents/UnitDoc.h"
#include "documents/XmlImport.h"
#include "model/objects/FsmDict.h"
#include "model/objects/GenericElement.h"
#include "model/objects/UnitDict.h"
#include "model/services/AppServices.h"
#include "model/services/ListBox.h"
#include "model/services/TmplMap.h"
#include "model/support/FileDosTime.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UiServices.h"

#include <filesystem>

namespace {

// A member read for what the project takes from it; a file that does not read is passed over
// quietly.
template <class Doc> class CQuietMemberDoc : public Doc {
public:
    void ReportSaveLoadException(const std::string&, const std::exception_ptr&, BOOL) override {}
};

// The member's file as a document of its own, without a window; null when it cannot be read.
template <class Doc> std::unique_ptr<Doc> OpenMemberDoc(const std::string& path) {
    // The quiet subclass is handed back as its base Doc, so callers work with an ordinary document
    // whose read errors have already been swallowed. Null is their sole sign of failure.
    std::unique_ptr<Doc> doc = NewDocument<CQuietMemberDoc<Doc>>();
    if (!FileExists(path) || !doc->OnOpenDocument(path))
        return nullptr;
    doc->SetPathName(path, FALSE);
    doc->SetModifiedFlag(FALSE);
    return doc;
}

} // namespace

// Two ways to a template: a template file is returned as read, while a machine file is opened as a
// machine and asked to fill a fresh template. The machine document lives just for this call, so
// the caller owns the template alone.
std::unique_ptr<CTemplateDoc> LoadTemplateFile(const std::string& path, BOOL templateFile) {
    if (templateFile)
        return OpenMemberDoc<CTemplateDoc>(path);
    std::unique_ptr<CFsmDoc> machine = OpenMemberDoc<CFsmDoc>(path);
    if (!machine)
        return nullptr;
    auto made = NewDocument<CTemplateDoc>();
    machine->FillTemplate(made.get());
    return made;
}

namespace {

// Puts the template that a template or machine member gives into the map; nothing for others.
void RegisterTemplateOf(const CVfsmFile& member, CTmplMap& map) {
    // A machine counts as a template source too, because other machines can use it under its
    // title, as they use a template.
    if (member.GetKind() != MEMBER_KIND_TEMPLATE && member.GetKind() != MEMBER_KIND_VFSM)
        return;
    // The member's title is the key, the same name that OnMemberDocChanged looks up later. A file
    // that cannot be read puts nothing into the map, and its caller is not told.
    if (std::unique_ptr<CTemplateDoc> tmpl =
            LoadTemplateFile(member.GetPathName(), member.GetKind() == MEMBER_KIND_TEMPLATE ? TRUE : FALSE))
        map.SetAt(member.GetTitle(), std::move(tmpl));
}

} // namespace

// The comparison is exact, including case, so the path must be spelled as the member stores it.
// The result belongs to m_members and is dangling once that member is removed.
CVfsmFile* CPrjDoc::FindMember(const std::string& path) const {
    for (const auto& member : m_members)
        if (member->GetPathName() == path)
            return member.get();
    return nullptr;
}

// Types are matched by id and not by address, so a different dictionary object carrying the same
// id finds the member as well. Members without a type are passed over.
const CVfsmFile* CPrjDoc::FindMemberByDict(const CGenericDict* pDict) const {
    if (pDict == nullptr)
        return nullptr;
    for (const auto& member : m_members)
        if (member->GetTypeDict() != nullptr && member->GetTypeDict()->GetTypeId() == pDict->GetTypeId())
            return member.get();
    return nullptr;
}

// With both kinds at -1 the list is unfiltered. With kindA a real kind and kindB at -1, just
// members of kindA pass, and two real kinds let through members of either.
void CPrjDoc::FillMemberListBox(IListBox* pList, int kindA, int kindB) const {
    pList->ResetContent();
    for (const auto& member : m_members) {
        const int kind = static_cast<int>(member->GetKind());
        if ((kindA != -1 || kindB != -1) && kind != kindA && kind != kindB)
            continue;
        // The data goes to the index that AddString returned, which need not be the last line if
        // the list sorts. It is a plain pointer to the project's own member, so the list must be
        // refilled after members are removed or replaced.
        const int index = pList->AddString(member->GetFileName());
        pList->SetItemData(index, reinterpret_cast<DWORD_PTR>(member.get()));
    }
}

void CPrjDoc::OpenTypeFileOfObject(const CGenericElement* pElement) const {
    if (pElement == nullptr)
        return;
    if (const CVfsmFile* member = FindMemberByDict(pElement->GetOwnerDict()))
        App().OpenDocumentFile(member->GetPathName());
}

// The steps depend on each other: load the file, settle the directories, make sure each member has
// an existing file, then read templates and types from those files, and lay out the diagram last.
// FALSE comes back when the base class cannot load the file or the user cancels over a missing
// member.
BOOL CPrjDoc::OnOpenDocument(const std::string& path) {
    m_scrollPos = CPoint(0, 0);
    m_nZoom = 100;
    // Objects are created while the file loads, and they need this project as the current one. The
    // scope lets go again on the early returns; Keep() before the final return makes the project
    // stay current.
    CCurrentPrjDocScope current(this);
    if (!CDocument::OnOpenDocument(path))
        return FALSE;
    SetPathName(path, FALSE);

    std::string actualDir;
    std::string actualFile;
    SplitPath(path, actualDir, actualFile);
    if (!actualDir.empty())
        SetCurrentDirectoryPath(actualDir);
    // Earlier builds stored the file system's UTF-8 names; the next save writes windows-1250.
    m_strProjectDir = ResolveStoredPath(m_strProjectDir);
    for (std::size_t i = 0; i < m_members.GetCount(); ++i) {
        CVfsmFile& member = *m_members.GetAt(i);
        if (!member.GetDir().empty() && !member.Exists())
            member.SetPathName(ResolveStoredPath(member.GetPathName()));
    }
    // A project as shipped holds no directory of the machine that made it: an empty stored
    // directory is the one it lies in now.
    const std::string storedDir = m_strProjectDir.empty() ? actualDir : m_strProjectDir;
    // Set when the project was opened from a place other than the stored one, for instance stored
    // "/old/p/" but opened in "/new/p/". Members are then looked for relative to the new place.
    // HandleMissingMember sets it as well, so members checked after that go through the same
    // search.
    BOOL changed = storedDir != actualDir ? TRUE : FALSE;
    if (changed)
        SetModifiedFlag(TRUE);
    App().LoadWindowRects(actualDir + actualFile + ".rwp");

    // Carried from one missing member to the next, so a directory chosen for all of them is asked
    // for once.
    std::string chosenDir;
    // One pass for each kind, in the order of the kind values. The index moves on when a member is
    // of another kind or its file exists, so a pass ends with no member of its kind missing.
    for (DWORD pass = MEMBER_KIND_VFSM; pass <= MEMBER_KIND_OTHER; ++pass) {
        for (std::size_t i = 0; i < m_members.GetCount();) {
            CVfsmFile& member = *m_members.GetAt(i);
            if (member.GetKind() != pass) {
                ++i;
                continue;
            }
            // Likewise a member without a directory lies beside the project.
            if (member.GetDir().empty())
                member.SetDir(actualDir);
            else if (changed)
                RelocateMember(member, storedDir, actualDir);
            if (member.Exists()) {
                // The stored type comes from an older content of the file. It is read again before
                // the new time is taken over, since the time stands for the content the project
                // knows.
                if (member.HasChangedOnDisk()) {
                    ScanMember(member, TRUE);
                    member.RefreshFileTime();
                    SetModifiedFlag(TRUE);
                }
                ++i;
                continue;
            }
            // The index stays where it is in both cases. After a removal it already denotes the
            // following member, and after a new path the same member has to prove that its file
            // exists.
            const std::size_t before = m_members.GetCount();
            if (!HandleMissingMember(i, chosenDir, changed))
                return FALSE;
            if (m_members.GetCount() == before)
                continue; // found elsewhere: checked again at the same place
        }
    }

    m_strProjectDir = actualDir;
    m_strProjectFile = actualFile;
    // Templates and types are read from the members' paths, so this has to wait until the loop
    // above has settled those paths.
    ReloadTemplates();
    m_fsmTypes.ResolveAttribTypes();
    ReloadVfsmTypeDicts();

    // The rebuild puts the items at their default places first, which may pull the origin; with the
    // stored layout back the stored origin holds again, followed by the items the file did not know.
    const CPoint storedOrigin = m_origin;
    // Files with a minor version below 11 get the view of the fresh build. For later ones the
    // stored origin is put back below.
    const BOOL resetView = m_nFileMinor < 11 ? TRUE : FALSE;
    {
        // The look-up tables of the build serve the restore too.
        const CDiagramLookupScope lookup(*this);
        BuildSmsDiagram(resetView);
        RestoreStoredLayout();
    }
    if (!resetView) {
        m_origin = storedOrigin;
        for (const CGraphVfsm* item : m_items)
            FollowWithOrigin(item->m_rect);
    }
    if (m_nFileMinor >= 11 && !changed)
        SetModifiedFlag(FALSE);

    // Clashing output names are reported as messages and duplicate prefixes in a box; neither
    // stops the project from opening.
    if (!m_members.FindOutputClashes().empty())
        ReportOutputClashes(m_members, m_messages);
    if (CheckPrefixDuplicates())
        Ui().MessageBox(GetString(IDS_PRJ_PREFIX_DUPLICATES), MB_OK | MB_ICONEXCLAMATION);
    current.Keep();
    return TRUE;
}

// Tries the candidate directories in order and takes the first that holds a file of the member's
// name. TRUE means the member now points to an existing file; FALSE leaves it untouched, for the
// caller to treat as missing.
BOOL CPrjDoc::RelocateMember(CVfsmFile& member, const std::string& storedProjectDir,
                             const std::string& actualDir) {
    const std::string oldPath = member.GetPathName();
    const std::string oldDir = member.GetDir();
    std::vector<std::string> candidates;
    // Where it lay relative to the old project directory, now below the new one: a copied project
    // finds its own copies and never edits the original's files.
    if (!storedProjectDir.empty() && oldDir.compare(0, storedProjectDir.size(), storedProjectDir) == 0)
        candidates.push_back(actualDir + oldDir.substr(storedProjectDir.size()));
    std::string sibling = oldDir;
    if (!actualDir.empty() && RelocateDirectory(actualDir, sibling))
        candidates.push_back(sibling);
    // The old place comes last, so it is used just when the project's new surroundings have no
    // such file.
    candidates.push_back(oldDir);
    for (const std::string& dir : candidates) {
        if (!FileExists(dir + member.GetFileName()))
            continue;
        member.SetDir(dir);
        // Window positions are kept by path, so the entry has to move along with the member.
        if (member.GetPathName() != oldPath)
            App().RenameWindowRect(oldPath, member.GetPathName());
        return TRUE;
    }
    return FALSE;
}

// FALSE means the user cancelled. TRUE means the member was removed or given another path, but not
// that a file exists there, so the caller has to check again.
BOOL CPrjDoc::HandleMissingMember(std::size_t& position, std::string& chosenDir, BOOL& changed) {
    CVfsmFile& member = *m_members.GetAt(position);
    for (;;) {
        int answer = IDYES;
        // A directory already chosen for all members skips the question and goes straight to the
        // dialog.
        if (chosenDir.empty())
            answer = Ui().MessageBox(FormatString1(GetString(IDS_PRJ_MEMBER_MISSING), member.GetPathName()),
                                     MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return FALSE;
        if (answer == IDNO) {
            // The member reference is dead after this call, which is why the branch returns
            // without touching it again.
            RemoveMemberAt(position);
            SetModifiedFlag(TRUE);
            changed = TRUE;
            return TRUE;
        }
        CNewLocationFileDlg dialog(m_members, member);
        dialog.m_strApplyToAllDir = chosenDir;
        if (dialog.DoModal() != IDOK) {
            // Leaving the dialog drops the directory for all, so the next round asks the question
            // again and offers removal or cancelling.
            chosenDir.clear();
            continue;
        }
        chosenDir = dialog.m_strApplyToAllDir;
        const std::string oldPath = member.GetPathName();
        member.SetPathName(dialog.GetPathName());
        App().RenameWindowRect(oldPath, member.GetPathName());
        changed = TRUE;
        SetModifiedFlag(TRUE);
        return TRUE;
    }
}

void CPrjDoc::RemoveTypeDict(CFsmTypesDict& set, CFsmDict* pDict) {
    // Current for the call, so that this project forgets the objects, whichever project the
    // application has open.
    const CCurrentPrjDocScope current(this);
    set.RemoveDict(pDict);
}

void CPrjDoc::RemoveTypeDictOf(CVfsmFile& member) {
    CFsmDict* dict = member.GetTypeDict();
    if (dict == nullptr)
        return;
    // Unit types live in m_unitTypes and the others in m_fsmTypes, the same split that ScanMember
    // makes when it adds them. The member holds a plain pointer, so it is cleared afterwards.
    RemoveTypeDict(
        member.GetKind() == MEMBER_KIND_UNIT ? static_cast<CFsmTypesDict&>(m_unitTypes) : m_fsmTypes, dict);
    member.SetTypeDict(nullptr);
}

void CPrjDoc::RemoveMemberAt(std::size_t position) {
    // The type has to go first, because the link to it is lost with the member.
    RemoveTypeDictOf(*m_members.GetAt(position));
    m_members.RemoveAt(position);
}

// Brings the member's type in line with its file. A member without a type gets a new one whatever
// refresh says; an existing one is read again just when refresh is TRUE. FALSE means that the file
// could not be read, while a file that carries no type is a success.
BOOL CPrjDoc::ScanMember(CVfsmFile& member, BOOL refresh) {
    // Templates carry no type; the string resources are a text file, not a document.
    if (member.GetKind() == MEMBER_KIND_TEMPLATE || member.GetKind() == MEMBER_KIND_OTHER)
        return TRUE;
    std::unique_ptr<CIdDoc> doc = OpenMemberDoc<CIdDoc>(member.GetPathName());
    if (!doc)
        return FALSE;
    const int kind = doc->GetKind();
    if (kind != DOC_KIND_VFSM && kind != DOC_KIND_UNIT)
        return TRUE;
    CFsmDict* dict = member.GetTypeDict();
    if (dict == nullptr) {
        std::unique_ptr<CFsmDict> made;
        if (kind == DOC_KIND_VFSM)
            made = std::make_unique<CFsmDict>();
        else
            made = std::make_unique<CUnitDict>();
        made->SyncWithDoc(doc->GetIdDictRef(), member.GetPathName());
        // The pointer is taken before ownership moves into the set. Moving the unique_ptr leaves
        // the object where it is, so the member's link stays valid.
        member.SetTypeDict(made.get());
        if (kind == DOC_KIND_VFSM)
            m_fsmTypes.AddDict(std::move(made));
        else
            m_unitTypes.AddDict(std::move(made));
    } else if (refresh) {
        // The existing dictionary is updated in place, so members and objects that refer to it
        // keep their link.
        dict->SyncWithDoc(doc->GetIdDictRef(), member.GetPathName());
        member.SetPrefix(doc->GetPrefix());
    }
    return TRUE;
}

void CPrjDoc::OnScanForChanges() {
    if (!CommitPropertyEdits())
        return;
    ReloadTemplates();
    for (const auto& member : m_members) {
        // A file that cannot be read keeps its old time, so the project does not claim to know its
        // present content.
        if (ScanMember(*member, TRUE))
            member->RefreshFileTime();
    }
    // Done once after the loop, because an attribute's type may belong to a member scanned later.
    m_fsmTypes.ResolveAttribTypes();
}

// The map belongs to the application and not to the project. Emptying it first gets rid of
// templates of removed members and of a project opened before.
BOOL CPrjDoc::ReloadTemplates() {
    CTmplMap& map = App().GetTemplateMap();
    map.RemoveAllTemplates();
    for (const auto& member : m_members)
        RegisterTemplateOf(*member, map);
    return TRUE;
}

void CPrjDoc::ReloadVfsmTypeDicts() {
    for (const auto& member : m_members) {
        CFsmDict* dict = member->GetTypeDict();
        if (dict == nullptr)
            continue;
        std::unique_ptr<CIdDoc> doc = OpenMemberDoc<CIdDoc>(member->GetPathName());
        if (!doc || doc->GetKind() != DOC_KIND_VFSM)
            continue;
        // The synchronisation names the type after the file; the project knows it by its own name.
        dict->SyncWithDoc(doc->GetIdDictRef(), dict->GetTypeName() + ".fsm");
    }
}

BOOL CPrjDoc::CheckPrefixDuplicates() {
    // The same marks as the member dialog's red lines.
    return MarkDuplicatePrefixes(m_members);
}

// A path that is no member of the project cannot clash, so it gets TRUE without a comparison.
// Otherwise case is ignored: "Mot" and "MOT" count as the same prefix.
BOOL CPrjDoc::IsPrefixUnique(const std::string& path, const std::string& prefix) const {
    if (FindMember(path) == nullptr)
        return TRUE;
    for (const auto& member : m_members)
        if (member->GetPathName() != path && EqualsNoCase(member->GetPrefix(), prefix))
            return FALSE;
    return TRUE;
}

// Carries a saved member document over into the project: file time and prefix first, then its type
// with the connections, and finally the registered template. Documents that are not members are
// ignored.
void CPrjDoc::OnMemberDocChanged(CDocument* pDoc, WORD) {
    if (!CommitPropertyEdits())
        return;
    if (pDoc == nullptr || pDoc->GetPathName().empty())
        return;
    CVfsmFile* member = FindMember(pDoc->GetPathName());
    if (member == nullptr)
        return;
    // The member was saved: its time now is the one its content matches.
    member->RefreshFileTime();
    if (auto* idDoc = dynamic_cast<CIdDoc*>(pDoc)) {
        member->SetPrefix(idDoc->GetPrefix());
        SetModifiedFlag(TRUE);
        CheckPrefixDuplicates();
        CFsmDict* dict = member->GetTypeDict();
        // Comparing the two kinds directly relies on the member kinds and document kinds for
        // machines and units having equal numbers.
        if (dict != nullptr && static_cast<int>(member->GetKind()) == idDoc->GetKind()) {
            dict->SyncWithDoc(idDoc->GetIdDictRef(), member->GetPathName());
            if (idDoc->GetKind() == DOC_KIND_VFSM) {
                dict->ResolveAttribTypes();
                UpdateDictConnections(dict);
            }
            SetModifiedFlag(TRUE);
        }
        if (dynamic_cast<CUnitDoc*>(pDoc) != nullptr)
            return;
    }
    // Units have returned by now; machines and templates go on. The registered template is
    // refilled in place and not exchanged, so whoever holds a pointer to it sees the new content.
    // A title that is not registered is not added here.
    ITemplate* registered = FindTemplateByName(member->GetTitle());
    auto* target = dynamic_cast<CTemplateDoc*>(registered);
    if (target == nullptr)
        return;
    if (auto* tmpl = dynamic_cast<CTemplateDoc*>(pDoc))
        target->CopyFrom(*tmpl);
    else if (auto* machine = dynamic_cast<CFsmDoc*>(pDoc))
        machine->FillTemplate(target);
}

BOOL CPrjDoc::AddMemberFile(const std::string& path) {
    if (FindMember(path) != nullptr) {
        Ui().MessageBox(FormatString1(GetString(IDS_PRJ_ALREADY_MEMBER), path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!FileExists(path)) {
        Ui().MessageBox(FormatString1(GetString(IDS_PRJ_NO_SUCH_FILE), path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    auto member = std::make_unique<CVfsmFile>(path, 0, 0);
    member->ReadFileHeader();
    member->RefreshFileTime();
    CVfsmFile* added = member.get();
    // A non-null result is the member whose generated files would clash. The new one was then not
    // taken, so added must not be used.
    if (m_members.AddUnlessClashing(std::move(member)) != nullptr)
        return FALSE;
    // The new member has no type yet, so this creates one even without refresh. An unreadable file
    // does not undo the adding: the member stays, just without a type.
    ScanMember(*added, FALSE);
    m_fsmTypes.ResolveAttribTypes();
    RegisterTemplateOf(*added, App().GetTemplateMap());
    CheckPrefixDuplicates();
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CPrjDoc::RemoveMemberFile(const std::string& path) {
    for (std::size_t i = 0; i < m_members.GetCount(); ++i) {
        if (m_members.GetAt(i)->GetPathName() != path)
            continue;
        // Removal shifts the positions behind it, which does no harm as the loop ends here. Labels
        // are checked after it, when the member's objects are gone.
        RemoveMemberAt(i);
        DropOrphanLabels();
        CheckPrefixDuplicates();
        SetModifiedFlag(TRUE);
        return TRUE;
    }
    Ui().MessageBox(FormatString1(GetString(IDS_PRJ_NOT_MEMBER), path), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// The caller gets members of its own to edit. Nothing reaches the project until the list comes
// back through ReplaceMemberList.
std::vector<std::unique_ptr<CVfsmFile>> CPrjDoc::CopyMemberList() const {
    std::vector<std::unique_ptr<CVfsmFile>> copies;
    for (const auto& member : m_members)
        copies.push_back(std::make_unique<CVfsmFile>(*member));
    return copies;
}

BOOL CPrjDoc::ReplaceMemberList(const std::vector<std::unique_ptr<CVfsmFile>>& list) {
    // Just the members go; their types stay in the sets, so that entries still linked to them find
    // them again. ReconcileTypeDicts then drops those that no entry uses.
    m_members.RemoveAll();
    for (const auto& entry : list) {
        // Two entries that would write the same generated files: the second is refused.
        m_members.AddUnlessClashing(std::make_unique<CVfsmFile>(*entry));
    }
    SetModifiedFlag(TRUE);
    ReconcileTypeDicts();
    return TRUE;
}

// First removes the types that no member links to, then lets ScanMember create the missing ones.
// Types still in use are not read again, so their objects survive an edited member list.
void CPrjDoc::ReconcileTypeDicts() {
    for (CFsmTypesDict* set :
         {static_cast<CFsmTypesDict*>(&m_fsmTypes), static_cast<CFsmTypesDict*>(&m_unitTypes)}) {
        for (WORD i = 0; i < set->GetSize(); ++i) {
            CFsmDict* dict = set->GetAt(i);
            if (dict == nullptr)
                continue;
            bool linked = false;
            for (const auto& member : m_members)
                linked = linked || member->IsLinkedTo(dict);
            if (!linked)
                RemoveTypeDict(*set, dict);
        }
    }
    for (const auto& member : m_members)
        ScanMember(*member, FALSE);
    m_fsmTypes.ResolveAttribTypes();
}
