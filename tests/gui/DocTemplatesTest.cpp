// The member-file templates load documents without a window; the project template closes the
// current project first and never leaves two open; without a project class it says so.

#include "app/DocTemplates.h"
#include "GuiTestSupport.h"
#include "documents/FsmDoc.h"
#include "platform/core/Document.h"
#include "platform/core/Object.h"
#include "platform/core/UiServices.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

// A project stand-in registered under a name of its own; refuses to close when told to.
class CTestProjectDoc : public CDocument {
    DECLARE_STORABLE_CLASS(CTestProjectDoc)
public:
    void OnCloseDocument() override {
        if (!s_refuseClose)
            CDocument::OnCloseDocument();
    }
    static inline bool s_refuseClose = false;
};
IMPLEMENT_STORABLE_CLASS(CTestProjectDoc, CDocument, 1)

namespace {

const char* kPrjString =
    "\nProject\nVFSM Project\nVFSM Project Files (*.prj)\n.prj\nVFSMProjectFile\nVFSM Project File";
const char* kFsmString = "\nVFSM\nVFSM Document\nVFSM Files (*.fsm)\n.fsm\nVFSMFileType\nVFSM File Type";

struct DocTemplatesTest : ::testing::Test {
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dir.isValid());
    }
    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    QTemporaryDir dir;
    CScopedHeadlessUi ui;
};

TEST_F(DocTemplatesTest, LoadDocumentOfACorruptFileLeavesNoDocument) {
    CPrjItemDocTemplate tmpl(
        2159, [] { return new CFsmDoc; }, kFsmString);
    EXPECT_EQ(tmpl.LoadDocument(nullptr), nullptr);
    const std::string bad = Write("bad.fsm", "VFSM1.01 this is not a machine");
    EXPECT_EQ(tmpl.LoadDocument(bad.c_str()), nullptr);
    EXPECT_TRUE(tmpl.GetDocuments().empty());
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(ui->Messages()[0], "Unexpected file format.");

    // A good file opens without a window under its path.
    const std::string good = dir.filePath(QStringLiteral("tank.fsm")).toStdString();
    ASSERT_TRUE(WriteNewMachine(good));
    CDocument* doc = tmpl.LoadDocument(good.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), good);
    EXPECT_TRUE(doc->GetViews().empty());
    EXPECT_EQ(tmpl.GetDocuments(), std::vector<CDocument*>{doc});
    EXPECT_EQ(CountDocuments(&tmpl), 1);
    // No frame factory: no window, and the document stays open.
    EXPECT_EQ(tmpl.ShowDocument(doc), nullptr);
    EXPECT_EQ(CountDocuments(&tmpl), 1);
}

TEST_F(DocTemplatesTest, SaveModifiedDocumentsStopsAtTheFirstFailure) {
    CPrjItemDocTemplate tmpl(
        2159, [] { return new CFsmDoc; }, kFsmString);
    auto* first = static_cast<CFsmDoc*>(tmpl.CreateNewDocument());
    auto* second = static_cast<CFsmDoc*>(tmpl.CreateNewDocument());
    for (CFsmDoc* doc : {first, second}) {
        doc->OnNewDocument();
        doc->SetPrefix("ABC");
        doc->SetModifiedFlag(TRUE);
    }
    first->SetPathName(dir.filePath(QStringLiteral("no/such/dir/a.fsm")).toStdString(), FALSE);
    second->SetPathName(dir.filePath(QStringLiteral("b.fsm")).toStdString(), FALSE);
    ui->QueuePath({}); // the Save As that follows the failure is cancelled
    EXPECT_FALSE(tmpl.SaveModifiedDocuments());
    EXPECT_TRUE(second->IsModified());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.fsm"))));
}

TEST_F(DocTemplatesTest, ProjectTemplateWithoutProjectClassSaysSo) {
    CProjectDocTemplate tmpl(5, kPrjString, "CNoSuchProjectDoc");
    const std::string path = Write("a.prj", "");
    EXPECT_EQ(tmpl.OpenDocumentFile(path), nullptr);
    EXPECT_EQ(tmpl.CreateNewDocument(), nullptr);
    EXPECT_TRUE(tmpl.GetDocuments().empty());
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_NE(ui->Messages()[0].find("no project document"), std::string::npos);
}

TEST_F(DocTemplatesTest, OpeningAProjectClosesTheCurrentOneFirst) {
    CProjectDocTemplate tmpl(5, kPrjString, "CTestProjectDoc");
    const std::string a = Write("a.prj", ""), b = Write("b.prj", "");
    CDocument* first = tmpl.OpenDocumentFile(a);
    ASSERT_NE(first, nullptr);
    first->SetModifiedFlag(TRUE);

    // Cancel at "save changes": the first stays, nothing else opens.
    ui->QueueAnswer(IDCANCEL);
    EXPECT_EQ(tmpl.OpenDocumentFile(b), nullptr);
    EXPECT_EQ(tmpl.GetDocuments(), std::vector<CDocument*>{first});
    EXPECT_EQ(ui->Messages().size(), 1u); // asked once

    // A project that does not close keeps the other from opening.
    first->SetModifiedFlag(FALSE);
    CTestProjectDoc::s_refuseClose = true;
    EXPECT_EQ(tmpl.OpenDocumentFile(b), nullptr);
    EXPECT_EQ(tmpl.GetDocuments(), std::vector<CDocument*>{first});
    CTestProjectDoc::s_refuseClose = false;

    // No: the first closes unsaved and the second is the only project.
    first->SetModifiedFlag(TRUE);
    ui->QueueAnswer(IDNO);
    CDocument* second = tmpl.OpenDocumentFile(b);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tmpl.GetDocuments(), std::vector<CDocument*>{second});
    EXPECT_EQ(tmpl.GetProject(), second);
}


} // namespace
