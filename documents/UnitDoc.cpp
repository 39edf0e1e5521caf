#include "documents/UnitDoc.h"

#include "documents/DocLock.h"
#include "model/dict/InputName.h"
#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"

#include <memory>

IMPLEMENT_STORABLE_CLASS(CUnitDoc, CIdDoc, 0)

CUnitDoc::CUnitDoc() {
    SetDocKind(DOC_KIND_UNIT);
    ResetInputNames();
    OnCommand(ID_CHANGE_PREFIX, [this] { OnChangePrefix(); });
}

void CUnitDoc::ResetInputNames() {
    CInputDict& inputs = GetInputDict();
    inputs.RemoveAll();
    inputs.SetIdDict(GetIdDict());
    inputs.AddOwned(std::make_unique<CInputName>(kAlwaysName, kNoSlot, 0, TRUE, FALSE));
}

void CUnitDoc::DeleteContents() {
    GetInputDict().RemoveAll();
    CIdDoc::DeleteContents();
}

BOOL CUnitDoc::OnNewDocument() {
    if (!CIdDoc::OnNewDocument())
        return FALSE;
    ResetInputNames();
    return TRUE;
}

BOOL CUnitDoc::OnSaveDocument(const std::string& path) {
    const BOOL saved = CIdDoc::OnSaveDocument(path);
    if (saved)
        NotifyProject(0);
    return saved;
}

void CUnitDoc::Serialize(CArchive& ar) {
    CDocLock lock(&GetLock());
    CIdDoc::Serialize(ar);
    CInputDict& inputs = GetInputDict();
    if (ar.IsStoring()) {
        inputs.Serialize(ar);
        ar << CIdDoc::GetName();
        return;
    }
    // The names and the description are a tolerant tail: a cut or malformed record is left out. A
    // file error is no tail at all: opening with "always" only would lose the names on the next save.
    inputs.SetIdDict(GetIdDict());
    try {
        inputs.Serialize(ar);
    } catch (const CArchiveException&) {
        ResetInputNames();
    }
    // The build lists the names after "always"; a file without it would lose its first command.
    if (inputs.Find(kAlwaysName) == kNoSlot)
        inputs.AddOwned(std::make_unique<CInputName>(kAlwaysName, kNoSlot, 0, TRUE, FALSE));
    std::string description;
    try {
        ar >> description;
    } catch (const CArchiveException&) {
        description.clear();
    }
    SetName(std::move(description));
}

void CUnitDoc::OnFileSave() {
    RestoreCurrentDirectory();
    DoFileSave();
    SaveCurrentDirectory();
}

void CUnitDoc::OnFileSaveAs() {
    SaveAsWithNewPrefix();
}
