// The document base: signatures and versions, the prefix and its dialog, the base path of the
// generated files, and the exception of unknown object types.

#include "FsmFixture.h"

#include "documents/BadObjectsException.h"
#include "documents/ProjectFiles.h"
#include "model/services/CurrentProject.h"
#include "platform/core/Archive.h"

#include <gmock/gmock.h>

using namespace fsmtest;
using ::testing::ElementsAre;

namespace {

// Checks the document base through machine documents and bare CPrefixDoc objects: reading
// signatures, taking or asking for the three-character prefix, saving, and working out where
// generated files go. User answers are queued in the dialog fake before the call that needs them,
// and the messages shown are compared afterwards. A test that needs a current project sets it in
// the application fake and removes it again before the project object ends.
class PrefixDocTest : public DocTest {};

TEST_F(PrefixDocTest, SignatureVersions) {
    // Neither 9 is an expected value, so the checks below pass only if both numbers were really
    // written.
    BYTE major = 9, minor = 9;
    EXPECT_TRUE(GetSignatureVersion("VFSM0.95", major, minor));
    EXPECT_EQ(major, 0);
    EXPECT_EQ(minor, 95);
    EXPECT_TRUE(GetSignatureVersion("TMPL1.01", major, minor));
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 1);
    // The minor version takes exactly two digits: "0" is too short, and "0x" has the right length
    // but a letter in it.
    EXPECT_FALSE(GetSignatureVersion("VFSM1.0", major, minor));
    EXPECT_FALSE(GetSignatureVersion("VFSM1.0x", major, minor));
}

TEST_F(PrefixDocTest, UndecidedDocumentLearnsKindAndPrefixFromTheCurrentSignatureOnly) {
    // The version must match exactly: 1.00 and 1.02 are refused just as an unknown kind is, and -1
    // marks the refusals.
    const std::pair<const char*, int> cases[] = {
        {"VFSM1.01", DOC_KIND_VFSM},
        {"UNIT1.01", DOC_KIND_UNIT},
        {"TMPL1.01", DOC_KIND_TEMPLATE},
        {"VFSM1.00", -1},
        {"VFSM1.02", -1},
        {"XXXX1.01", -1},
    };
    for (const auto& [signature, kind] : cases) {
        m_ui->Clear();
        FsmFile f;
        // The text after the header is no valid machine, unit or template, so the open succeeds
        // only because an undecided document reads no further than signature and prefix.
        f.Header(signature, "PMP").Raw("whatever follows");
        WriteBytes(Path("member"), f.Data());
        CPrefixDoc doc;
        doc.m_bAutoDelete = FALSE;
        const BOOL opened = doc.OnOpenDocument(Path("member"));
        EXPECT_EQ(opened != FALSE, kind >= 0) << signature;
        if (kind >= 0) {
            EXPECT_EQ(doc.GetKind(), kind) << signature;
            EXPECT_EQ(doc.GetPrefix(), "PMP") << signature;
        } else {
            EXPECT_EQ(doc.GetKind(), DOC_KIND_UNDECIDED) << signature;
            EXPECT_THAT(Messages(), ElementsAre("Unexpected file format.")) << signature;
        }
    }
}

TEST_F(PrefixDocTest, SetPrefixTakesThreeCharacters) {
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(doc->GetPrefix(), ""); // a new document shows none
    EXPECT_FALSE(doc->IsPrefixSet());
    doc->SetPrefix("AB");
    EXPECT_EQ(doc->GetPrefix(), "AB");
    EXPECT_TRUE(doc->IsPrefixSet());
    doc->SetPrefix("ABCDE");
    EXPECT_EQ(doc->GetPrefix(), "ABC");
}

TEST_F(PrefixDocTest, PrefixProposals) {
    struct Case {
        const char* documentPath; // empty: untitled
        const char* fileName;     // what the save was given
        const char* proposal;
    };
    // The document's own path wins over the name given to the save: motor.v2.fsm proposes "mot"
    // although x.fsm is passed. A short name is filled up with underscores, "m" to "m__" and an
    // empty one to "___"; with no name at all the proposal is "VFS".
    const Case cases[] = {
        {"", "/work/m.fsm", "m__"},
        {"", "", "VFS"},
        {"", "/work/.fsm", "___"},
        {"/work/motor.v2.fsm", "/elsewhere/x.fsm", "mot"},
    };
    for (const Case& c : cases) {
        auto doc = MakeDoc();
        ASSERT_TRUE(doc->OnNewDocument());
        if (*c.documentPath)
            doc->SetPathName(c.documentPath, FALSE);
        // Cancelling makes ChangePrefix fail, but the dialog has been shown by then and its
        // history holds the proposal to check.
        m_dialogs->QueuePrefixCancel();
        EXPECT_FALSE(doc->ChangePrefix(c.fileName));
        ASSERT_FALSE(m_dialogs->History().empty());
        EXPECT_EQ(m_dialogs->History().back().proposal, c.proposal) << c.fileName;
    }
    // With a prefix set, the proposal is that prefix.
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->SetPrefix("QRS");
    m_dialogs->QueuePrefix("XYZ");
    EXPECT_TRUE(doc->ChangePrefix({}));
    EXPECT_EQ(m_dialogs->History().back().proposal, "QRS");
    EXPECT_EQ(doc->GetPrefix(), "XYZ");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(PrefixDocTest, SavingWithoutPrefixAsksAndARefusalWritesNothing) {
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->SetModifiedFlag(TRUE);
    // No answer is queued here, so the request for a prefix ends without one. The save must stop
    // before the file is created and leave the document modified.
    EXPECT_FALSE(doc->OnSaveDocument(Path("m.fsm")));
    EXPECT_THAT(Messages(), ElementsAre("No prefix accepted for file " + Path("m.fsm") + "\r cannot save."));
    EXPECT_FALSE(std::filesystem::exists(Path("m.fsm")));
    EXPECT_TRUE(doc->IsModified());

    // A refused text is the dialog's business: the next answer counts.
    m_ui->Clear();
    m_dialogs->QueuePrefix("A B");
    m_dialogs->QueuePrefix("MOT");
    EXPECT_TRUE(doc->OnSaveDocument(Path("m.fsm")));
    EXPECT_THAT(Messages(), ElementsAre("Prefix must have only 3 characters"));
    EXPECT_FALSE(doc->IsModified());
    const std::vector<std::uint8_t> bytes = ReadBytes(Path("m.fsm"));
    // The prefix is read from bytes 9 to 11, so at least 12 bytes must exist before the iterators
    // below are formed.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin() + 9, bytes.begin() + 12), "MOT");
    // The project hears of every successful save.
    EXPECT_EQ(m_app->CallsOf("NotifyProjectDocChanged").size(), 1u);
}

TEST_F(PrefixDocTest, SaveIfModified) {
    auto doc = MakeDoc();
    ASSERT_TRUE(doc->OnNewDocument());
    // Prefix and path are set first, so that the save below has nothing to ask the user.
    doc->SetPrefix("ABC");
    doc->SetPathName(Path("s.fsm"), FALSE);
    // An unmodified document counts as success without being written; only the modified flag makes
    // the same call create the file.
    EXPECT_TRUE(doc->SaveIfModified());
    EXPECT_FALSE(std::filesystem::exists(Path("s.fsm")));
    doc->SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc->SaveIfModified());
    EXPECT_TRUE(std::filesystem::exists(Path("s.fsm")));
    EXPECT_FALSE(doc->IsModified());
}

// Stands in for the current project in both of its roles. The "conf:" and "xml:" marks put in
// front of the path show which directory function was called and with what argument.
class FakeProject : public CHeadlessProject, public IProjectFiles {
public:
    BOOL IsMemberPath(const std::string& path) const override { return path == member; }
    std::string GetProjectDir() const override { return "/prj/"; }
    std::string GetConfDir(const std::string& path) const override { return "conf:" + path; }
    std::string GetXmlDir(const std::string& path) const override { return "xml:" + path; }
    std::string member;
};

TEST_F(PrefixDocTest, OutputBasePath) {
    // Only the last extension is cut off, so a.b.fsm keeps its "a.b", and a path without one comes
    // back unchanged.
    const std::pair<const char*, const char*> outside[] = {
        {"/work/motor.fsm", "/work/motor"},
        {"/my.dir/motor", "/my.dir/motor"}, // a point in a directory is no extension
        {"/work/a.b.fsm", "/work/a.b"},
    };
    for (const auto& [path, base] : outside) {
        auto doc = MakeDoc();
        doc->SetPathName(path, FALSE);
        EXPECT_EQ(doc->GetOutputBasePath(FALSE), base) << path;
    }

    FakeProject project;
    project.SetProjectPath("/prj/plant.prj");
    // The member lies in /work while the project directory is /prj/. The expected /prj/Motor thus
    // shows that a member's base path is built from the project directory and the bare file name,
    // and FALSE or TRUE then picks the conf or the xml directory.
    project.member = "/work/Motor.fsm";
    m_app->SetCurrentProject(&project);
    auto doc = MakeDoc();
    doc->SetPathName("/work/Motor.fsm", FALSE);
    EXPECT_EQ(doc->GetOutputBasePath(FALSE), "conf:/prj/Motor");
    EXPECT_EQ(doc->GetOutputBasePath(TRUE), "xml:/prj/Motor");
    // Paths are compared exactly.
    doc->SetPathName("/work/motor.fsm", FALSE);
    EXPECT_EQ(doc->GetOutputBasePath(FALSE), "/work/motor");
    // The project is a local object, so the application must let go of its address before the test
    // ends.
    m_app->SetCurrentProject(nullptr);

    // Untitled: the save asks for a file name; a cancelled one gives no path.
    auto untitled = MakeDoc();
    ASSERT_TRUE(untitled->OnNewDocument());
    EXPECT_EQ(untitled->GetOutputBasePath(FALSE), "");
}

TEST_F(PrefixDocTest, CompareVersion) {
    auto doc = Open(SampleMachine("VFSM1.00").Data());
    ASSERT_NE(doc, nullptr);
    // The result is the sign of the document's version against the arguments. 1.00 is above 0.99
    // although its minor number is lower, so the major number decides first.
    EXPECT_EQ(doc->CompareVersion(1, 0), 0);
    EXPECT_EQ(doc->CompareVersion(1, 1), -1);
    EXPECT_EQ(doc->CompareVersion(0, 99), 1);
}

TEST_F(PrefixDocTest, BadObjectsExceptionNamesTheFile) {
    CBadObjectsException e("/work/x.fsm");
    std::string text;
    EXPECT_TRUE(e.GetErrorMessage(text));
    EXPECT_EQ(text, "File \"/work/x.fsm\" contains objects not allowed in this version");
    EXPECT_EQ(e.m_cause, CFileException::genericException);
    EXPECT_EQ(e.m_lOsError, -1);
    EXPECT_EQ(e.GetHelpContext(), 0);
}

TEST_F(PrefixDocTest, RememberedDirectory) {
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    SaveCurrentDirectory();
    // Leaving the remembered directory first makes the restore visible; without this step the
    // check below would pass even if nothing were restored.
    std::filesystem::current_path(start);
    RestoreCurrentDirectory();
    // The temporary path may lead through symbolic links, which the system resolves in the current
    // path, so the expected side is made canonical too.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(m_dir));
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(start);
}

} // namespace
