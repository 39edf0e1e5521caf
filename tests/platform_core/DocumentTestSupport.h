#pragma once
// A small document, view and frame for the document framework's tests, and a fixture with a
// temporary folder and a scripted UI.

#include "TestDir.h"
#include "platform/core/Archive.h"
#include "platform/core/DocManager.h"
#include "platform/core/DocTemplate.h"
#include "platform/core/Document.h"
#include "platform/core/File.h"
#include "platform/core/FrameWnd.h"
#include "platform/core/UiServices.h"
#include "platform/core/View.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace doc_test {

using Bytes = std::vector<std::uint8_t>;

// Stores a signature and a list of strings. Special items make the next store or load fail in a
// chosen way.
class CDocTestDocument : public CDocument {
    DECLARE_STORABLE_CLASS(CDocTestDocument)
public:
    ~CDocTestDocument() override;
    std::vector<std::string> m_items;
    int m_serializeCount = 0;
    int m_deleteContentsCount = 0;
    // Set to a flag that turns true when the document is destroyed.
    bool* m_pDestroyed = nullptr;

    void DeleteContents() override;
    void Serialize(CArchive& ar) override;
};

// Records what the framework tells it.
class CDocTestView : public CView {
public:
    struct Update {
        CView* sender;
        LPARAM hint;
        CObject* hintObject;
    };
    std::vector<Update> m_updates;
    int m_initialUpdates = 0;
    CFrameWnd* m_pFrame = nullptr;
    bool* m_pDestroyed = nullptr;

    ~CDocTestView() override;
    CFrameWnd* GetParentFrame() const override { return m_pFrame; }
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) override;
};

// A frame that owns one view of its document, as the GUI's frames do.
class CDocTestFrame : public CFrameWnd {
public:
    explicit CDocTestFrame(CDocument* pDoc);
    ~CDocTestFrame() override;
    void InitialUpdateFrame(CDocument* pDoc, bool makeVisible) override;
    void ActivateFrame() override { ++m_activations; }
    void DestroyWindow() override { delete this; }

    CDocTestView* m_pView;
    int m_initialUpdates = 0;
    int m_activations = 0;
    // Counts frames alive, so that tests see every frame go.
    static int s_alive;
};

inline constexpr const char* kDocString = "\nTest\nTest\nTest Files (*.tst)\n.tst\n\n";

// The bytes of a file as the test document saves it.
Bytes DocBytes(const std::vector<std::string>& items);

class DocFixture : public ::testing::Test {
protected:
    void TearDown() override;
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    void WriteBytes(const std::string& name, const Bytes& bytes) const;
    Bytes ReadBytes(const std::string& name) const;
    // A file as the test document saves it.
    void WriteDocFile(const std::string& name, const std::vector<std::string>& items) const;
    // The names in the folder (to see that no temporary file is left behind).
    std::vector<std::string> Entries() const;

    CTestDir m_temp{"doc"};
    const std::filesystem::path m_dir = m_temp.Dir();
    CScopedHeadlessUi m_ui;
};

} // namespace doc_test
