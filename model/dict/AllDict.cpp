/*
 * Keeps the input, output and state dictionaries together with an id dictionary held by pointer,
 * and stores, loads and prints them as a set. Printing can span several calls, with the caller's
 * position object carrying the progress.
 */
#include "model/dict/AllDict.h"

#include "model/dict/DictPrintPos.h"
#include "model/support/FileVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_RUNTIME_CLASS(CAllDict, CObject)

CAllDict::CAllDict(IIdDictOwner* pOwner, CIdDict* pIdDict) : m_pOwnerDoc(pOwner), m_pIdDict(pIdDict) {
    m_inputDict.SetIdDict(pIdDict);
    m_outputDict.SetIdDict(pIdDict);
    m_stateDict.SetOwnerDoc(pOwner);
}

CDict* CAllDict::GetDict(int kind) {
    switch (kind) {
    case DICT_INPUT:
        return &m_inputDict;
    case DICT_OUTPUT:
        return &m_outputDict;
    case DICT_STATE:
        return &m_stateDict;
    case DICT_ID:
        return m_pIdDict;
    default:
        return nullptr;
    }
}

void CAllDict::Serialize(CArchive& ar) {
    m_stateDict.Serialize(ar);
    m_inputDict.Serialize(ar);
    m_outputDict.Serialize(ar);
    if (ar.IsLoading() && IsFileOlderThan(0, 94)) {
        // Older files keep the object ids here; newer ones with the document.
        if (m_pIdDict != nullptr) {
            m_pIdDict->Serialize(ar);
        } else {
            // The ids are read even with nowhere to keep them, or the next read from the archive
            // would start in the wrong place.
            CIdDict discarded;
            discarded.Serialize(ar);
        }
    }
    if (ar.IsLoading()) {
        m_inputDict.ConvertOldValues();
        m_outputDict.ConvertOldValues();
    }
}

int CAllDict::PrintDictionaries(CDC* pDC, CDictPrintPos* pPos) {
    static constexpr int kPrintOrder[] = {DICT_ID, DICT_INPUT, DICT_OUTPUT, DICT_STATE};
    while (pPos->m_nDict < 4) {
        CDict* pDict = GetDict(kPrintOrder[pPos->m_nDict]);
        int more = pDict != nullptr && pDC != nullptr ? pDict->PrintPage(pDC, pPos) : 0;
        // Returns before m_nDict advances, so a call with m_nDict at 2 resumes in DICT_OUTPUT,
        // then goes on to DICT_STATE.
        if (more != 0)
            return more;
        pPos->ResetItem();
        ++pPos->m_nDict;
    }
    return 0;
}
