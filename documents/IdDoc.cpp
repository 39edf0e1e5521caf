/*
 * Loads, stores and clears the object-id dictionary on top of the prefix document, and gives the
 * XML methods defaults that do nothing.
 */
#include "documents/IdDoc.h"

#include "documents/BadObjectsException.h"
#include "documents/DocLock.h"
#include "model/types/DictTypes.h"
#include "model/dict/IdName.h"
#include "platform/core/Archive.h"

IMPLEMENT_RUNTIME_CLASS(CIdDoc, CPrefixDoc)

CIdDoc::CIdDoc() = default;

CIdDoc::~CIdDoc() {
    // The id dictionary must not stay the current one after it is gone.
    if (GetCurrentIdDict() == &m_idDict)
        SetCurrentIdDict(nullptr);
}

void CIdDoc::Serialize(CArchive& ar) {
    CDocLock lock(&GetLock());
    CPrefixDoc::Serialize(ar);
    m_idDict.Serialize(ar);
    // This runs after storing as well as loading, since the archive's direction is not tested. An
    // entry that is null or no CIdName fails like an unknown type.
    for (WORD position = 0; position < m_idDict.GetCount(); ++position) {
        const auto* id = dynamic_cast<const CIdName*>(m_idDict.GetAtSorted(position));
        if (id == nullptr || !IsKnownObjectType(id->GetType()))
            throw CBadObjectsException(ar.GetFilePath());
    }
}

void CIdDoc::DeleteContents() {
    CPrefixDoc::DeleteContents();
    m_idDict.RemoveAll();
}

void CIdDoc::WriteXml(CXMLWriter&) {}

BOOL CIdDoc::ReadXml(CXmlNode&) {
    return TRUE;
}

void CIdDoc::WriteXmlDescription(CXMLWriter&) {}
