// The window-rectangle store and its file, the filtered edit and the sizing bar's layout rules.

#include "GuiTestSupport.h"
#include "app/WndRectMap.h"
#include "platform/core/File.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/SizingDialogBar.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace {

// Runs the window-rectangle map, the filtered edit and the sizing bar through their public calls
// and compares the results with fixed values. The map tests share this fixture, which is built
// anew for each test, so every one starts with an empty map and its own temporary folder; text
// goes through a file there and comes back by Load or Read. The edit tests send key events or
// paste, then look at the text and at the headless UI's history, where each refusal adds one
// entry. The bar test is a chain: its later answers depend on sizes that earlier queries stored.
struct WndRectMapTest : ::testing::Test {
    std::string Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
    std::string Write(const char* name, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller can read it. Binary mode keeps CR LF and zero bytes as given.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened also reads as an empty string, since the two iterators are
        // then equal from the start.
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    QTemporaryDir dir;
    CWndRectMap map;
};

TEST_F(WndRectMapTest, KeysAreUpperCasedAndEmptyKeysNeverStored) {
    map.SetAt("c:\\a\\b.fsm", CRect(1, 2, 3, 4));
    EXPECT_EQ(map.Lookup("C:\\A\\B.FSM"), CRect(1, 2, 3, 4));
    // An unknown key gives an empty rectangle, so a caller cannot tell it from a stored empty one
    // by Lookup alone.
    EXPECT_EQ(map.Lookup("other"), CRect());
    map.SetAt("", CRect(1, 1, 2, 2));
    // The count is still 1, from the first SetAt; the empty key added nothing.
    EXPECT_EQ(map.Entries().size(), 1u);
    map.Remove("C:\\a\\B.fsm");
    EXPECT_TRUE(map.Entries().empty());
}

TEST_F(WndRectMapTest, RenameMovesOnlyAnEntryWithAWidth) {
    map.SetAt("a", CRect(5, 5, 5, 90)); // width 0
    map.Rename("a", "b");
    EXPECT_EQ(map.Lookup("A"), CRect(5, 5, 5, 90));
    EXPECT_EQ(map.Lookup("B"), CRect());
    // Setting a key again replaces its rectangle. The width is now 50 - 5 = 45, so the same rename
    // goes through, and the old key no longer finds anything.
    map.SetAt("a", CRect(5, 5, 50, 90));
    map.Rename("A", "b");
    EXPECT_EQ(map.Lookup("a"), CRect());
    EXPECT_EQ(map.Lookup("b"), CRect(5, 5, 50, 90));
}

TEST_F(WndRectMapTest, SaveWritesCrLfLinesThatLoadReadsBack) {
    map.SetAt("d:\\work\\tank.fsm", CRect(12, 40, 612, 420));
    // Negative coordinates must survive the file, as a window on a screen to the left of or above
    // the main one has them.
    map.SetAt("SMSDiagram", CRect(-1200, -30, -4, 0));
    const std::string path = Path("plant.prj.rwp");
    map.Save(path);
    EXPECT_EQ(Read(path), "\"D:\\WORK\\TANK.FSM\" 12 40 612 420\r\n\"SMSDIAGRAM\" -1200 -30 -4 0\r\n");
    CWndRectMap loaded;
    // This entry must be gone after Load, which replaces the contents of the map and does not
    // merge into them.
    loaded.SetAt("stale", CRect(1, 1, 2, 2));
    loaded.Load(path);
    EXPECT_EQ(loaded.Entries(), map.Entries());

    // Saving an empty map empties the existing file, so windows saved before do not come back.
    CWndRectMap().Save(path);
    EXPECT_EQ(Read(path), "");
    // The map still holds two entries here, so this shows that loading a missing file clears it as
    // well.
    loaded.Load(Path("missing.rwp"));
    EXPECT_TRUE(loaded.Entries().empty());
}

// A key that an earlier build wrote in UTF-8 finds its window again and is saved in windows-1250; a
// windows-1250 key stays as it is.
TEST_F(WndRectMapTest, KeysWrittenInUtf8AreReadAsWindows1250) {
    const std::string path = Path("u.prj.rwp");
    // The literal is split because a hex escape takes every hex digit that follows, and the E of
    // the name is one. The bytes C8 and 8E are Č and Ž in windows-1250.
    const std::string file1250 = "/P/\xC8" "ERPADLO \x8E.FSM";
    // The first key is the same name in UTF-8, where Č is C4 8C and Ž is C5 BD. The second is
    // already windows-1250: C8 followed by E is no valid UTF-8 sequence, which tells the two
    // apart.
    const std::string text = "\"/P/\xC4\x8C" "ERPADLO \xC5\xBD.FSM\" 1 2 30 40\r\n\"" + file1250 +
                             "2\" 5 6 70 80\r\n\"/P/\xD0\x96.FSM\" 9 9 99 99\r\n";
    WriteWholeFile(path, text.data(), text.size());
    map.Load(path);
    EXPECT_EQ(map.Lookup(file1250), CRect(1, 2, 30, 40));
    EXPECT_EQ(map.Lookup(file1250 + "2"), CRect(5, 6, 70, 80));
    EXPECT_EQ(map.Lookup("/P/\xD0\x96.FSM"), CRect(9, 9, 99, 99)); // windows-1250 lacks it: as it stands
    map.Save(path);
    EXPECT_NE(Read(path).find("\"" + file1250 + "\" 1 2 30 40"), std::string::npos);
}

TEST_F(WndRectMapTest, AKeyWithAQuoteIsLeftOutSoThatTheEntriesAfterItReadBack) {
    map.SetAt("/p/a.fsm", CRect(1, 2, 30, 40));
    // The quote marks the end of a key in the file, so this key would seem to end after B and the
    // rest of its line would not read as four numbers. The reader stops at such a line and would
    // lose c.fsm too.
    map.SetAt("/p/b\"q.fsm", CRect(5, 6, 70, 80));
    map.SetAt("/p/c.fsm", CRect(9, 10, 110, 120));
    const std::string path = Path("q.prj.rwp");
    map.Save(path);
    CWndRectMap loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.Entries().size(), 2u);
    EXPECT_EQ(loaded.Lookup("/p/a.fsm"), CRect(1, 2, 30, 40));
    EXPECT_EQ(loaded.Lookup("/p/c.fsm"), CRect(9, 10, 110, 120));
    // A file that cannot be written leaves no trace and no failure.
    map.Save(Path("no/such/dir/x.rwp"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("no/such/dir/x.rwp"))));
}

TEST_F(WndRectMapTest, ReaderKeepsWhatItReadBeforeAnythingUnexpected) {
    const std::string longKey(600, 'k');
    struct Case {
        const char* what;
        std::string text;
        // The keys are expected in upper case, as the map holds them. Where reading stops early,
        // just the entries before the bad line are listed, even if a well-formed "c" line follows
        // it.
        std::vector<std::string> keys;
    } cases[] = {
        {"LF line ends, blanks around the key", "\"  a.fsm \" 1 2 3 4\n\"B\" 5 6 7 8\n", {"A.FSM", "B"}},
        {"an empty key is read past", "\"\"\n\"a\" 1 2 3 4\n", {"A"}},
        {"a key of any length", "\"" + longKey + "\" 1 2 3 4\r\n", {std::string(600, 'K')}},
        {"three numbers stop the reading", "\"a\" 1 2 3 4\r\n\"b\" 1 2 x 4\r\n\"c\" 1 2 3 4\r\n", {"A"}},
        {"a line without quotes stops it", "\"a\" 1 2 3 4\r\nb 1 2 3 4\r\n\"c\" 1 2 3 4\r\n", {"A"}},
        {"an unclosed quote stops it", "\"a\" 1 2 3 4\r\n\"b 1 2 3 4\r\n", {"A"}},
        {"a number out of range stops it", "\"a\" 1 2 3 4\r\n\"b\" 1 2 3 99999999999\r\n", {"A"}},
        {"an end inside the numbers", "\"a\" 1 2 3 4\r\n\"b\" 1 2", {"A"}},
        {"binary junk", std::string("\"a\" 1 2 3 4\r\n\0\xff\"", 16), {"A"}},
    };
    // The junk case gives its length because a zero byte would end the literal early: 13 bytes for
    // the good line, then a zero, FF and a quote make 16.
    for (const Case& c : cases) {
        // All cases write the same file and load into the same map, which works because both the
        // write and the load discard what was there.
        map.Load(Write("w.rwp", c.text));
        std::vector<std::string> keys;
        for (const auto& entry : map.Entries())
            keys.push_back(entry.first);
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

// A folder, a FIFO or a device of the window file's name once made opening the project abort, hang
// or run out of memory.
TEST_F(WndRectMapTest, WindowFileThatIsNoRegularFileOfBoundedSizeLeavesTheStoreEmpty) {
    const std::string good = Write("good.rwp", "\"a\" 1 2 3 4\r\n");
    std::filesystem::create_directory(Path("folder.rwp"));
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait for ever
    // and hang the test.
    ASSERT_EQ(::mkfifo(Path("fifo.rwp").c_str(), 0600), 0);
    // Reading this device never reaches an end, so a loader that reads until the end would use up
    // the memory.
    std::filesystem::create_symlink("/dev/zero", Path("zero.rwp"));
    // A link is judged by what it leads to: this one ends at a regular file and loads its entry,
    // while the link to the device does not.
    std::filesystem::create_symlink(good, Path("link.rwp"));
    Write("big.rwp", "\"a\" 1 2 3 4\r\n" + std::string(1 << 20, ' '));
    // The good line has 13 bytes, so this file is exactly 1048576 bytes long and still accepted.
    // The one above is 13 bytes longer and is refused whole, although its first line is good.
    Write("limit.rwp", "\"a\" 1 2 3 4\r\n" + std::string((1 << 20) - 13, ' '));
    struct Case {
        const char* name;
        std::size_t entries;
    } cases[] = {{"folder.rwp", 0}, {"fifo.rwp", 0}, {"zero.rwp", 0},
                 {"big.rwp", 0},    {"link.rwp", 1}, {"limit.rwp", 1}};
    for (const Case& c : cases) {
        // Without an entry put in before each load, a count of 0 would not show that a refused
        // file clears the map.
        map.SetAt("stale", CRect(1, 1, 2, 2));
        EXPECT_NO_THROW(map.Load(Path(c.name))) << c.name;
        EXPECT_EQ(map.Entries().size(), c.entries) << c.name;
        EXPECT_EQ(map.Lookup("stale"), CRect()) << c.name;
    }
}

TEST(SelectedEditTest, TypedCharactersOutsideTheClassesAreRefusedWithABeep) {
    TestApp();
    CScopedHeadlessUi ui;
    CSelectedEdit edit(SEL_DIGITS | SEL_LETTERS | SEL_OTHER);
    for (const char* text : {"a", " ", "&", "(", ")", "|", "Z", "9", "_", "\t", "."}) {
        // The key code is 0, so the edit can judge the key by its text alone.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&edit, &press);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("aZ9_."));
    // Of the eleven keys five are kept, and the blank, &, the two brackets and | are refused, one
    // beep each. The tab is neither inserted nor answered with a beep.
    EXPECT_EQ(ui->History().size(), 5u);

    CSelectedEdit number(SEL_DIGITS);
    EXPECT_TRUE(number.Accepts(QStringLiteral("0129")));
    EXPECT_FALSE(number.Accepts(QStringLiteral("-1")));
    CSelectedEdit condition(SEL_LETTERS | SEL_OPERATORS | SEL_BLANK);
    EXPECT_TRUE(condition.Accepts(QStringLiteral("a & (b | c)")));
    // A letter with a diacritic does not belong to SEL_LETTERS. In the windows-1250 test below, č
    // passes because SEL_OTHER is on as well.
    EXPECT_FALSE(condition.Accepts(QString::fromUtf8("ř")));
}

TEST(SelectedEditTest, PasteWithARefusedCharacterIsRefusedWhole) {
    TestApp();
    CScopedHeadlessUi ui;
    CSelectedEdit edit(SEL_LETTERS | SEL_DIGITS);
    edit.setText(QStringLiteral("ab"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("x y"));
    QApplication::sendEvent(&edit, &paste);
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    // One beep for the whole paste, not one for each refused character; the x is not inserted
    // either.
    EXPECT_EQ(ui->History().size(), 1u);
    QGuiApplication::clipboard()->setText(QStringLiteral("x9"));
    QApplication::sendEvent(&edit, &paste);
    EXPECT_EQ(edit.text(), QStringLiteral("abx9"));
    // The accepted paste goes in at the end of the text and adds no beep, so the count stays at 1.
    EXPECT_EQ(ui->History().size(), 1u);
}

TEST(SelectedEditTest, CharactersWindows1250LacksAreRefusedEvenAsOtherPrintables) {
    TestApp();
    CScopedHeadlessUi ui;
    CSelectedEdit edit(SEL_LETTERS | SEL_OTHER);
    for (const char* text : {"\u010D", "\u4E2D", "\u20AC", "\u03A9"}) { // č 中 € Ω
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(text));
        QApplication::sendEvent(&edit, &press);
    }
    EXPECT_EQ(edit.text(), QString::fromUtf8("\u010D\u20AC"));
    // Windows-1250 has č and €, so these two stay; the other two each give a beep.
    EXPECT_EQ(ui->History().size(), 2u);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("ab\u4E2D"));
    // Paste reports the refusal to its caller, and the "ab" before the bad character is not
    // inserted.
    EXPECT_FALSE(edit.Paste());
    EXPECT_EQ(edit.text(), QString::fromUtf8("\u010D\u20AC"));
}

TEST(SelectedEditTest, ContextMenuPasteIsCheckedLikeTheKey) {
    TestApp();
    CScopedHeadlessUi ui;
    CSelectedEdit edit(SEL_LETTERS);
    QGuiApplication::clipboard()->setText(QStringLiteral("x y"));
    // The menu entry does not come in as a key press, so a check made in the key handler alone
    // would miss it.
    ASSERT_TRUE(PasteFromContextMenu(&edit));
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(ui->History().size(), 1u) << "the beep";
}

TEST(SelectedEditTest, SpinStepsWithinTheRange) {
    TestApp();
    CSelectedEdit edit(SEL_DIGITS);
    edit.SetRange(1, 20);
    struct Case {
        const char* before;
        bool up;
        const char* after;
    } cases[] = {
        {"5", true, "6"},  {"5", false, "4"}, {"20", true, "20"}, {"1", false, "1"},
        {"", false, "20"}, {"", true, "1"},   {"x", true, "1"},   {"99", false, "20"},
    };
    for (const Case& c : cases) {
        edit.setText(QString::fromLatin1(c.before));
        edit.Spin(c.up);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.after)) << c.before << (c.up ? " up" : " down");
        // The new number is left selected, so the next typed digit replaces it.
        EXPECT_EQ(edit.selectedText(), edit.text());
    }
}

TEST(SizingDialogBarTest, LayoutQueriesFollowTheDockedAndFloatingSizes) {
    TestApp();
    CSizingDialogBar bar(QStringLiteral("bar"));
    // The docked, floating and parent sizes have no number in common, so each result below shows
    // which of them it was taken from.
    bar.m_dockedSize = CSize(150, 250);
    bar.m_floatingSize = CSize(180, 280);
    bar.m_parentClient = CSize(900, 700);
    // The length is a height with LM_LENGTHY and a width with no flags. The pair lets both sides
    // be compared at once.
    auto size = [&](int length, DWORD mode) {
        const CSize s = bar.CalcDynamicLayout(length, mode);
        return std::make_pair(s.cx, s.cy);
    };
    // A stretched bar asks for 32767 along its docking side and keeps its docked size across it.
    EXPECT_EQ(size(0, LM_HORZDOCK | LM_STRETCH | LM_HORZ), std::make_pair(32767, 250));
    EXPECT_EQ(size(0, LM_VERTDOCK | LM_STRETCH), std::make_pair(150, 32767));
    EXPECT_EQ(size(0, LM_VERTDOCK), std::make_pair(150, 250));
    EXPECT_EQ(size(0, LM_HORZDOCK), std::make_pair(150, 250));
    // With the stretch flags on, the bar fills the parent's client area along its side: 700 high
    // when docked vertically, 900 wide when docked horizontally.
    bar.m_bStretchHeight = bar.m_bStretchWidth = TRUE;
    EXPECT_EQ(size(0, LM_VERTDOCK), std::make_pair(150, 700));
    EXPECT_EQ(size(0, LM_HORZDOCK), std::make_pair(900, 250));
    EXPECT_EQ(size(0, LM_MRUWIDTH), std::make_pair(180, 280));

    // A new floating height: kept as docked height only with keep-size.
    EXPECT_EQ(size(200, LM_LENGTHY), std::make_pair(180, 200));
    EXPECT_EQ(bar.m_dockedSize.cy, 250);
    bar.m_bKeepSize = TRUE;
    EXPECT_EQ(size(210, LM_LENGTHY), std::make_pair(180, 210));
    EXPECT_EQ(bar.m_dockedSize.cy, 210);
    // With no flags the length is the new width. The height of 210 comes from the query before, so
    // these calls cannot be reordered.
    EXPECT_EQ(size(300, 0), std::make_pair(300, 210));
    EXPECT_EQ(bar.m_dockedSize.cx, 300);

    // Without resizing in a direction the template's size holds.
    bar.m_bResizeHeight = bar.m_bResizeWidth = FALSE;
    // The length of 400 is ignored and the default height returned, while the width of 300 stored
    // above still holds. The next line is the same for the width.
    EXPECT_EQ(size(400, LM_LENGTHY), std::make_pair(300, int(CSizingDialogBar::kDefaultSize.cy)));
    EXPECT_EQ(size(400, 0), std::make_pair(int(CSizingDialogBar::kDefaultSize.cx), 210));
}

} // namespace
