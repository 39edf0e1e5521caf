/*
 * Keeps two name dictionaries, states and commands, on top of the prefix document and carries both
 * through loading, clearing, renumbering and copying. The constructor binds the build and
 * change-prefix commands to their handlers. A build command saves first and then runs the document
 * builder, where a result of 0 means success.
 */
#include "documents/TemplateDoc.h"

#include "documents/DocBuilder.h"
#include "documents/DocLock.h"
#include "documents/DocStrings.h"
#include "model/services/AppServices.h"
#include "model/services/ListBox.h"
#include "model/support/StringTable.h"
#include "platform/core/Archive.h"
#include "platform/core/UiServices.h"

IMPLEMENT_RUNTIME_CLASS(CTemplateDoc, CPrefixDoc)

namespace {
// Lists the names in sorted order, not by slot, and returns their count; without a box it returns
// 0 even when the dictionary has names.
int FillList(const CDict& dict, IListBox* pBox) {
    if (pBox == nullptr)
        return 0;
    pBox->ResetContent();
    for (WORD position = 0; position < dict.GetCount(); ++position)
        pBox->AddString(*dict.GetNameAtSorted(position));
    return dict.GetCount();
}
} // namespace

CTemplateDoc::CTemplateDoc() {
    SetDocKind(DOC_KIND_TEMPLATE);
    OnCommand(ID_DOC_BUILD, [this] { OnBuild(); });
    OnCommand(ID_CHANGE_PREFIX, [this] { OnChangePrefix(); });
}

CTemplateDoc::~CTemplateDoc() = default;

void CTemplateDoc::Serialize(CArchive& ar) {
    // Held until the method returns, so the base part and both dictionaries are transferred under
    // one lock. Their order is the file's layout and serves both directions.
    CDocLock lock(&GetLock());
    CPrefixDoc::Serialize(ar);
    m_states.Serialize(ar);
    m_commands.Serialize(ar);
    if (ar.IsLoading())
        m_states.ConvertOldInitState();
}

void CTemplateDoc::DeleteContents() {
    m_madeFromMachine = FALSE;
    CPrefixDoc::DeleteContents();
    m_states.RemoveAll();
    // The fixed count is reset along with the states, so the next content does not inherit it.
    m_states.SetFixedCount(0);
    m_commands.RemoveAll();
}

BOOL CTemplateDoc::OnNewDocument() {
    if (!CPrefixDoc::OnNewDocument())
        return FALSE;
    // A new template starts with an initial state; if it gets no slot, creating the document
    // fails.
    return m_states.AddInitState() != kNoSlot ? TRUE : FALSE;
}

BOOL CTemplateDoc::OnSaveDocument(const std::string& path) {
    if (!CPrefixDoc::OnSaveDocument(path))
        return FALSE;
    NotifyProject(0);
    return TRUE;
}

void CTemplateDoc::OnFileSave() {
    RestoreCurrentDirectory();
    CPrefixDoc::OnFileSave();
    SaveCurrentDirectory();
}

void CTemplateDoc::OnFileSaveAs() {
    RestoreCurrentDirectory();
    CPrefixDoc::OnFileSaveAs();
    SaveCurrentDirectory();
}

void CTemplateDoc::WriteXml(CXMLWriter&) {}

BOOL CTemplateDoc::ReadXml(CXmlNode&) {
    return TRUE;
}

int CTemplateDoc::Build() {
    return RunDocBuilder(*this);
}

void CTemplateDoc::GetOutputFiles(std::vector<std::string>& files) {
    // The base path "out/valve" gives "out/valve.iod"; an empty one adds no file.
    const std::string base = GetOutputBasePath(FALSE);
    if (!base.empty())
        files.push_back(base + ".iod");
}

void CTemplateDoc::OnBuild() {
    if (!SaveModified())
        return;
    if (Build() != 0)
        return;
    Ui().Beep(MB_ICONASTERISK);
    SetStatusText(IDS_FILES_BUILT);
}

int CTemplateDoc::FillStateList(IListBox* pBox) const {
    return FillList(m_states, pBox);
}

int CTemplateDoc::FillCommandList(IListBox* pBox) const {
    return FillList(m_commands, pBox);
}

void CTemplateDoc::RenumberNames() {
    m_states.RenumberSlots();
    m_commands.RenumberSlots();
}

int CTemplateDoc::CopyFrom(const CTemplateDoc& other) {
    // The commands are copied only after the states were, so a 0 can leave the states already
    // replaced.
    if (m_states.CopyFrom(other.m_states) == 0 || m_commands.CopyFrom(other.m_commands) == 0)
        return 0;
    m_madeFromMachine = other.m_madeFromMachine;
    return 1;
}

void CTemplateDoc::BuildCommandsFromInputs(const CInputDict& inputs, WORD objectSlot) {
    m_commands.BuildFromInputs(inputs, objectSlot);
}

void CTemplateDoc::CopyStatesFrom(const CStateDict& states) {
    m_states.CopyFrom(states);
}
