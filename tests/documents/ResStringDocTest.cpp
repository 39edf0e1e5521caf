// The string-resource document: reading and writing "StringRes.txt", lines it cannot read kept in
// place, new names, and saving.

#include "FsmFixture.h"

#include "documents/ResStringDoc.h"

#include <gmock/gmock.h>

using namespace fsmtest;
using ::testing::ElementsAre;

namespace {

class ResStringDocTest : public DocTest {
protected:
    std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
    std::string SavedText(CResStringDoc& doc) {
        std::vector<std::uint8_t> bytes = Save(doc, "saved.txt");
        return {bytes.begin(), bytes.end()};
    }
    // The file name is fixed, so a second Load in one test overwrites the first input, while
    // documents loaded earlier keep what they hold in memory. The unique_ptr owns the document, so
    // auto-delete is off to keep a close from freeing it as well. A failed open is recorded, but
    // the document is still returned.
    std::unique_ptr<CResStringDoc> Load(const std::string& text) {
        WriteBytes(Path("StringRes.txt"), Bytes(text));
        auto doc = std::make_unique<CResStringDoc>();
        doc->m_bAutoDelete = FALSE;
        EXPECT_TRUE(doc->OnOpenDocument(Path("StringRes.txt")));
        return doc;
    }
};

// The closing bar makes blanks and tabs at the end of a text visible when a comparison fails.
std::vector<std::string> Entries(const CResStringDoc& doc) {
    std::vector<std::string> out;
    for (const CResString& e : doc.m_entries)
        out.push_back(e.m_strName + "=" + e.m_strText + "|");
    return out;
}

TEST_F(ResStringDocTest, ReadsEntriesAndSkipsWhatIsNoEntry) {
    auto doc = Load("IDS_A\t\tHello\r\n"
                    "# comment\n"
                    "; comment\n"
                    "\n"
                    "IDS_X\n"
                    "1ABC text\n"
                    "_U under\n"
                    "  IDS_B   two  words \t\n"
                    "IDS_C only text");
    // IDS_X has no text, and 1ABC and _U do not begin with a letter, so none of them becomes an
    // entry. The run of blanks after a name is a separator, but blanks inside and after the text
    // belong to it. The last line counts even without a line end.
    EXPECT_THAT(Entries(*doc), ElementsAre("IDS_A=Hello|", "IDS_B=two  words \t|", "IDS_C=only text|"));
    // Three entries give 4, one more than the entry count; the skipped lines do not count.
    EXPECT_EQ(doc->GetNextNumber(), 4);
}

TEST_F(ResStringDocTest, WritesEntriesAsNameTwoTabsTextAndKeepsOtherLinesInPlace) {
    auto doc = Load("# header\n"
                    "IDS_A\tHello\n"
                    "\n"
                    "1ABC kept for the compiler\n"
                    "IDS_B text with trailing blanks  \n"
                    "; the end\n");
    // Input lines end in LF and output lines in CR LF. The single tab after IDS_A and the single
    // space after IDS_B both become two tabs.
    EXPECT_EQ(SavedText(*doc), "# header\r\n"
                               "IDS_A\t\tHello\r\n"
                               "\r\n"
                               "1ABC kept for the compiler\r\n"
                               "IDS_B\t\ttext with trailing blanks  \r\n"
                               "; the end\r\n");
    // Loading what was written gives the same file again.
    auto again = Load(SavedText(*doc));
    EXPECT_EQ(SavedText(*again), SavedText(*doc));
}

TEST_F(ResStringDocTest, EditingKeepsOtherLinesBetweenTheEntriesAroundThem) {
    auto doc = Load("IDS_A\t\ta\n# before B\nIDS_B\t\tb\n# tail\n");
    doc->RemoveString(1); // B goes; its comment stays before what follows, here the end
    doc->InsertString(0, CResString("IDS_N", "n"));
    EXPECT_EQ(SavedText(*doc), "IDS_N\t\tn\r\nIDS_A\t\ta\r\n# before B\r\n# tail\r\n");
    // Index 1 is now IDS_A, because the insertion at 0 moved it up by one.
    doc->RemoveString(1);
    EXPECT_EQ(SavedText(*doc), "IDS_N\t\tn\r\n# before B\r\n# tail\r\n");
}

TEST_F(ResStringDocTest, NewStringTakesTheFirstFreeNumberIgnoringCase) {
    CResStringDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_entries = {CResString("IDS_STRING1", "x"), CResString("ids_string2", "y")};
    // NewString hands back an entry without adding it, so IDS_STRING3 still counts as free below.
    const CResString s = doc.NewString();
    EXPECT_EQ(s.m_strName, "IDS_STRING3");
    EXPECT_EQ(s.m_strText, "String");
    EXPECT_TRUE(doc.NameExists("ids_STRING1"));
    EXPECT_FALSE(doc.NameExists("IDS_STRING3"));
}

TEST_F(ResStringDocTest, TitleIsFixedAndSaveIfModifiedSavesWithoutAsking) {
    auto doc = Load("IDS_A\t\ta\n");
    doc->SetPathName(Path("StringRes.txt"));
    EXPECT_EQ(doc->GetTitle(), "String resources");
    EXPECT_TRUE(doc->SaveIfModified()); // nothing to do
    // With one entry present the new name is IDS_STRING2 although IDS_STRING1 is unused, so the
    // search starts past the entry count. Pushing straight into the list sets no modified flag,
    // hence the next call.
    doc->m_entries.push_back(doc->NewString());
    doc->SetModifiedFlag();
    EXPECT_TRUE(doc->SaveIfModified());
    EXPECT_FALSE(doc->IsModified());
    const std::vector<std::uint8_t> bytes = ReadBytes(Path("StringRes.txt"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "IDS_A\t\ta\r\nIDS_STRING2\t\tString\r\n");
}

TEST_F(ResStringDocTest, EmptyFileGivesAnEmptyDocument) {
    auto doc = Load("");
    EXPECT_TRUE(doc->m_entries.empty());
    EXPECT_EQ(doc->GetNextNumber(), 1);
    EXPECT_EQ(SavedText(*doc), "");
}

} // namespace

TEST(ResStringLine, ReadsBackOnlyWhatTheReaderTakesAsThisEntry) {
    struct Case {
        const char* name;
        const char* text;
        bool readsBack;
    };
    // Text with a leading blank fails because the reader would take that blank as part of the
    // separator. The \xC8 literal is split from "A" because A is a hex digit and would be read
    // into the escape.
    const Case cases[] = {
        {"IDS_A", "Hello", true},     {"a", "x", true},          {"IDS_A", "two  words\tand tab", true},
        {"", "Hello", false},         {"9A", "Hello", false},    {"_A", "Hello", false},
        {"IDS A", "Hello", false},    {"IDS\tA", "Hello", false}, {"IDS_A", "", false},
        {"IDS_A", " lead", false},    {"\xC8" "A", "Hello", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CResStringDoc::ReadsBack(c.name, c.text) != FALSE, c.readsBack) << c.name << "|" << c.text;
}
