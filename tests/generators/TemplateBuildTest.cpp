/*
 * Builds the .iod list and the .h header of a template and compares them with literal text, first
 * from bare template data and then through a template document. WriteTemplateFiles takes the data,
 * a prefix and a base path to which it adds the two extensions. The document gets its prefix from
 * a dialog when it is first saved, so a test queues the answer before DoSave and builds after it.
 * The last test covers builds that fail with result 1.
 */
#include "generators/TemplateBuild.h"
#include "BuildFixture.h"
#include "documents/DocDialogs.h"
#include "documents/TemplateDoc.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::unique_ptr<CTemplateDoc> NewTemplate() {
    auto doc = std::make_unique<CTemplateDoc>();
    // The unique_ptr owns the document, so the document must not delete itself when it is closed.
    doc->m_bAutoDelete = FALSE;
    EXPECT_TRUE(doc->OnNewDocument());
    return doc;
}

TEST(TemplateBuild, TheExampleOfTheHeader) {
    CTempDir dir;
    CTemplateData tmpl;
    tmpl.AddState("Init");
    tmpl.AddState("Run");
    tmpl.AddCommand("Go", 5);
    ASSERT_EQ(WriteTemplateFiles(tmpl, "TML", dir.Path("pump")), 0);
    // Names in the list carry the prefix and a letter for their section: S for states, C for
    // commands. States are numbered from 1, while a command has its running number in front and
    // its own value, here 5, at the end.
    EXPECT_EQ(ReadText(dir.Path("pump.iod")), Crlf("H " + dir.Path("pump.iod") +
                                                   "\n\nS  #\tName    - State List -\n"
                                                   "   1\tTMLS_Init                     \n"
                                                   "   2\tTMLS_Run                      \n"
                                                   "\nC  #\tName    - Cmd List -      \t  Value\n"
                                                   "   1\tTMLC_Go                       \t    5\n"));
    // The first state sets the enumeration to 1 and the others count on from it, so they match the
    // numbers in the list. A command states its value.
    EXPECT_EQ(ReadText(dir.Path("pump.h")),
              Crlf("/*    " + dir.Path("pump.h") +
                   "    */\n#define\t_TABLE_H\t1\n\n"
                   "typedef enum\n{\n\tTMLS_Init = 1,\n\tTMLS_Run\n} STATE_NAMES_TML;\n\n"
                   "typedef enum\n{\n\tTMLC_Go = 5\n} CMD_NAMES_TML;\n\n"));
}

TEST(TemplateBuild, EmptyTemplateWritesOnlyTheFixedLines) {
    CTempDir dir;
    CTemplateData tmpl;
    ASSERT_EQ(WriteTemplateFiles(tmpl, "TML", dir.Path("e")), 0);
    // A section without entries leaves out its heading too, and the header below has no empty
    // enumeration.
    EXPECT_EQ(ReadText(dir.Path("e.iod")), Crlf("H " + dir.Path("e.iod") + "\n"));
    EXPECT_EQ(ReadText(dir.Path("e.h")),
              Crlf("/*    " + dir.Path("e.h") + "    */\n#define\t_TABLE_H\t1\n\n"));
}

TEST(TemplateBuild, NewTemplateSavedAndBuiltThroughItsDocument) {
    CTempDir dir;
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    CScopedHeadlessDocDialogs dialogs;
    auto doc = NewTemplate();
    dialogs->QueuePrefix("TPL");
    ASSERT_TRUE(doc->DoSave(dir.Path("new.tml")));
    doc->OnBuild();
    // The test adds no state: Init is there since OnNewDocument.
    EXPECT_EQ(ReadText(dir.Path("new.iod")),
              Crlf("H " + dir.Path("new.iod") +
                   "\n\nS  #\tName    - State List -\n   1\tTPLS_Init                     \n"));
    EXPECT_EQ(
        ReadText(dir.Path("new.h")),
        Crlf("/*    " + dir.Path("new.h") +
             "    */\n#define\t_TABLE_H\t1\n\ntypedef enum\n{\n\tTPLS_Init = 1\n} STATE_NAMES_TPL;\n\n"));
    EXPECT_EQ(ui->StatusText(), "File(s) built succesfully !");
    ASSERT_FALSE(ui->History().empty());
    // The beep is looked for in the whole history, so its place among the other entries does not
    // matter.
    bool beeped = false;
    for (const auto& shown : ui->History())
        beeped = beeped || (shown.kind == "beep" && shown.style == MB_ICONASTERISK);
    EXPECT_TRUE(beeped);
}

TEST(TemplateBuild, FailuresReturnOneAndShowNoSuccess) {
    CTempDir dir;
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    CScopedHeadlessDocDialogs dialogs;
    // An untitled template whose save is cancelled has no base path.
    auto doc = NewTemplate();
    EXPECT_EQ(doc->Build(), 1);

    // The header cannot be written: the .iod stays, the build fails with the file error.
    auto named = NewTemplate();
    dialogs->QueuePrefix("TPL");
    ASSERT_TRUE(named->DoSave(dir.Path("t.tml")));
    // A folder with the header's name makes opening the file fail whatever rights the test runs
    // with.
    std::filesystem::create_directory(dir.Path("t.h"));
    // What saving showed is dropped, so that the first message below comes from the build.
    ui->Clear();
    named->OnBuild();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path("t.iod")));
    EXPECT_EQ(named->Build(), 1);
    EXPECT_NE(ui->StatusText(), "File(s) built succesfully !");
    ASSERT_FALSE(ui->Messages().empty());
    EXPECT_NE(ui->Messages()[0].find("t.h"), std::string::npos) << ui->Messages()[0];
}

} // namespace
