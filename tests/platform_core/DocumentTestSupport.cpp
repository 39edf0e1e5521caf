/*
 * Implements a recording document, view and frame, plus the folder helpers of their fixture. The
 * document stores a TEST signature followed by its strings; a load checks the signature, reads the
 * strings, then throws if one of them names a failure. A frame creates its view and attaches it to
 * the document, and deleting the frame deletes the view. DocBytes writes the same layout without a
 * document, so it must change together with Serialize.
 */
#include "DocumentTestSupport.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace doc_test {

IMPLEMENT_STORABLE_CLASS(CDocTestDocument, CDocument, 0)

CDocTestDocument::~CDocTestDocument() {
    if (m_pDestroyed != nullptr)
        *m_pDestroyed = true;
}

void CDocTestDocument::DeleteContents() {
    ++m_deleteContentsCount;
    m_items.clear();
}

void CDocTestDocument::Serialize(CArchive& ar) {
    ++m_serializeCount;
    if (ar.IsStoring()) {
        ar << std::string("TEST");
        ar.SerializeStrings(m_items);
        return;
    }
    std::string signature;
    ar >> signature;
    // A wrong signature throws before m_items is read, so the list still holds what it held on
    // entry.
    if (signature != "TEST")
        throw CArchiveException(CArchiveException::badIndex, ar.GetFilePath());
    ar.SerializeStrings(m_items);
    // Items that stand for the failures a real document meets half way through a load.
    for (const std::string& item : m_items) {
        // These throws come after the list is filled, so a failed load leaves items behind until
        // DeleteContents clears them.
        if (item == "own-message")
            throw CFileException(CFileException::genericException, ar.GetFilePath(), "A text of its own.");
        if (item == "no-memory")
            throw CMemoryException();
        if (item == "bad-argument")
            throw CInvalidArgException();
    }
}

CDocTestView::~CDocTestView() {
    if (m_pDestroyed != nullptr)
        *m_pDestroyed = true;
}

void CDocTestView::OnInitialUpdate() {
    ++m_initialUpdates;
    CView::OnInitialUpdate();
}

void CDocTestView::OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) {
    // The pointers are kept raw, so compare them but do not follow them once sender or hint may be
    // gone.
    m_updates.push_back({pSender, hint, pHint});
}

int CDocTestFrame::s_alive = 0;

CDocTestFrame::CDocTestFrame(CDocument* pDoc) : m_pView(new CDocTestView) {
    ++s_alive;
    // Set before AddView, so that GetParentFrame already answers if it is asked during the attach.
    m_pView->m_pFrame = this;
    pDoc->AddView(m_pView);
}

CDocTestFrame::~CDocTestFrame() {
    // Counted down first, so code that runs while the view is deleted already sees this frame as
    // gone.
    --s_alive;
    delete m_pView; // leaves the document, which may close itself
}

void CDocTestFrame::InitialUpdateFrame(CDocument*, bool) {
    ++m_initialUpdates;
    m_pView->OnInitialUpdate();
}

void DocFixture::TearDown() {
    CSafeFile::InjectWriteFailureAfter(-1);
}

void DocFixture::WriteBytes(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

Bytes DocFixture::ReadBytes(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes DocBytes(const std::vector<std::string>& items) {
    CMemFile memory;
    CArchive ar(&memory, CArchive::store);
    // SerializeStrings also loads into its argument, so it needs a list it may change.
    std::vector<std::string> copy = items;
    ar << std::string("TEST");
    ar.SerializeStrings(copy);
    ar.Close();
    return memory.Data();
}

void DocFixture::WriteDocFile(const std::string& name, const std::vector<std::string>& items) const {
    WriteBytes(name, DocBytes(items));
}

std::vector<std::string> DocFixture::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order; sorting lets tests compare with a plain list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace doc_test
