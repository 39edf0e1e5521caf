// The member files of a project: DOS stamps, names, order, the record, file times and headers, and
// members whose generated files would be the same.

#include "FsmFixture.h"

#include "documents/VfsmFile.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "model/support/FileVersion.h"
#include "platform/core/Archive.h"

#include <gmock/gmock.h>

#include <ctime>
#include <sys/time.h>

using namespace fsmtest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Checks the member files of a project and the sorted list that holds them, from the packed DOS
// stamps up to clashes between generated files. Members are built from a path and two stamp words,
// then go through an archive, a real file in the test's directory, or a list. The file tests set
// the last-write time on disk and compare it with the stamps the member keeps. The list tests read
// back the order, the returned index and the messages shown.
class VfsmFileTest : public DocTest {
protected:
    // Sets the file's last-write time (UTC).
    static void SetMTime(const std::string& path, int year, int month, int day, int h, int m, int s) {
        // The struct starts zeroed, and its years count from 1900 and its months from 0. timegm
        // takes the fields as UTC, so the time zone of the machine running the test does not shift
        // the result.
        std::tm t{};
        t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
        t.tm_hour = h, t.tm_min = m, t.tm_sec = s;
        const timeval times[2] = {{timegm(&t), 0}, {timegm(&t), 0}};
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    }
};

// Gives the names in list order without their directories, so an expected order can be written as
// plain text.
std::vector<std::string> Names(const CVfsmFileList& list) {
    std::vector<std::string> out;
    for (const auto& m : list)
        out.push_back(m->GetFileName());
    return out;
}

// The stamps are zero because the clash tests depend on path and kind alone. The kind has to be
// set here: a newly built member is of kind other, whatever its extension.
std::unique_ptr<CVfsmFile> Member(const std::string& path, DWORD kind) {
    auto m = std::make_unique<CVfsmFile>(path, 0, 0);
    m->SetKind(kind);
    return m;
}

TEST(DosDateTimeTest, WordsConvertBothWays) {
    // The day takes the low 5 bits, the month the next 4 and the year, counted from 1980, the
    // rest. So 46 is 2026, which m_year holds as 126 because it counts from 1900.
    const WORD date = static_cast<WORD>((46 << 9) | (12 << 5) | 20); // 20 December 2026
    const CDosDate d(date);
    EXPECT_EQ(d.m_year, 126);
    EXPECT_EQ(d.m_month, 12);
    EXPECT_EQ(d.m_day, 20);
    EXPECT_EQ(d.GetDosDate(), date);
    // Seconds are stored in steps of two, so 29 means 58 seconds. This is the latest time used
    // here, and the word has its top bit set, so it must stay unsigned.
    const WORD time = static_cast<WORD>((23 << 11) | (59 << 5) | 29);
    EXPECT_EQ(CDosTime(time).GetDosTime(), time);
    EXPECT_EQ(CDosTime(time).m_second2, 29);

    EXPECT_EQ(CompareDosDateTime(CDosDateTime(date, time), CDosDateTime(date, time)), 0);
    EXPECT_NE(CompareDosDateTime(CDosDateTime(date, time), CDosDateTime(date, time - 1)), 0);
    // The date outranks the time: midnight of the next day is later than 23:59:58 of this one,
    // although its time word is 0.
    EXPECT_GT(CompareDosDateTime(CDosDateTime(date + 1, 0), CDosDateTime(date, time)), 0);
}

TEST_F(VfsmFileTest, PathNameTitleAndExtension) {
    const CVfsmFile m("/p/Pump.fsm", 0, 0);
    EXPECT_EQ(m.GetDir(), "/p/");
    EXPECT_EQ(m.GetFileName(), "Pump.fsm");
    EXPECT_EQ(m.GetTitle(), "Pump");
    EXPECT_EQ(m.GetExtension(), ".fsm");
    EXPECT_EQ(m.GetPathName(), "/p/Pump.fsm");
    EXPECT_EQ(m.GetKind(), MEMBER_KIND_OTHER);
    // Without a slash the directory is empty, but without a dot the extension is the whole name,
    // as the title is. An empty extension therefore cannot be used to recognise such a name.
    const CVfsmFile bare("README", 0, 0);
    EXPECT_EQ(bare.GetDir(), "");
    EXPECT_EQ(bare.GetTitle(), "README");
    EXPECT_EQ(bare.GetExtension(), "README");
}

TEST_F(VfsmFileTest, ListOrdersByExtensionThenTitleIgnoringCase) {
    CVfsmFileList list;
    // The extensions sort as .fsm, .tml, .unt. Within .fsm a plain byte comparison would put
    // "Pump" before "mixer", since capitals have lower codes, so these names show that case is
    // ignored.
    for (const char* name : {"/p/Pump.fsm", "/p/Alarm.unt", "/p/Base.tml", "/p/mixer.fsm"})
        list.AddSorted(std::make_unique<CVfsmFile>(name, 0, 0));
    EXPECT_THAT(Names(list), ElementsAre("mixer.fsm", "Pump.fsm", "Base.tml", "Alarm.unt"));
    // The result is the index where the member landed. The directory has no part in the order:
    // "/q/Aaa.fsm" goes ahead of the members from "/p/".
    EXPECT_EQ(list.AddSorted(std::make_unique<CVfsmFile>("/q/Aaa.fsm", 0, 0)), 0u);
    // An equal key goes before the entry it equals.
    EXPECT_EQ(list.Add(std::make_unique<CVfsmFile>("/q/PUMP.fsm", 0, 0)), 2u);
    EXPECT_EQ(list.GetAt(2)->GetDir(), "/q/");
}

TEST_F(VfsmFileTest, RecordRoundTripsWithoutMarkAndDictionary) {
    CVfsmFile m("/p/Pump.fsm", 0x5A94, 0x7BBD);
    m.SetKind(MEMBER_KIND_UNIT);
    m.SetPrefix("PMP");
    // The mark and the dictionary are set to something other than their defaults, so that finding
    // the defaults after loading proves neither was stored.
    m.SetDuplicatePrefix(TRUE);
    m.SetTypeDict(reinterpret_cast<CFsmDict*>(&m)); // only compared, never used
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m.Serialize(ar);
        ar.Close();
    }
    const std::string path = "/p/Pump.fsm";
    // The record is the kind as a word, the prefix and the path each behind a length byte, then
    // the date and time words. Words are stored low byte first, so 0x5A94 becomes 94 5A. The path
    // has 11 characters.
    std::vector<std::uint8_t> expected = {1, 0, 3, 'P', 'M', 'P', static_cast<std::uint8_t>(path.size())};
    expected.insert(expected.end(), path.begin(), path.end());
    for (std::uint8_t b : {0x94, 0x5A, 0xBD, 0x7B})
        expected.push_back(b);
    EXPECT_EQ(file.Data(), expected);

    // Writing left the position at the end of the file, so loading has to start again from the
    // beginning.
    file.SeekToBegin();
    CVfsmFile back;
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
    EXPECT_EQ(back.GetDir(), "/p/");
    EXPECT_EQ(back.GetFileName(), "Pump.fsm");
    EXPECT_EQ(back.GetFileTime(), m.GetFileTime());
    EXPECT_EQ(back.GetKind(), MEMBER_KIND_UNIT);
    EXPECT_EQ(back.GetPrefix(), "PMP");
    EXPECT_FALSE(back.IsDuplicatePrefix());
    EXPECT_EQ(back.GetTypeDict(), nullptr);
}

TEST_F(VfsmFileTest, RecordWrittenOnWindowsGetsANativePath) {
    FsmFile f;
    // Laid out by hand in the order of the stored record: kind, prefix, path, date and time. The
    // backslashes must become slashes for the directory and the name to be split correctly.
    f.U16(0).Str("ABC").Str("C:\\plant\\Pump.fsm").U16(0).U16(0);
    CMemFile file(f.Data());
    CVfsmFile m;
    CArchive ar(&file, CArchive::load);
    m.Serialize(ar);
    // A drive path names nothing here: it stays absolute, never joined as relative.
    EXPECT_EQ(m.GetDir(), "/C:/plant/");
    EXPECT_EQ(m.GetFileName(), "Pump.fsm");
}

TEST_F(VfsmFileTest, FileTimesExistenceAndTimesWithoutDosForm) {
    WriteBytes(Path("a.fsm"), {1});
    SetMTime(Path("a.fsm"), 2026, 12, 20, 10, 30, 44);
    // Zero stamps match no real file time, so the member counts as changed until its time is
    // refreshed from disk.
    CVfsmFile m(Path("a.fsm"), 0, 0);
    EXPECT_TRUE(m.Exists());
    EXPECT_TRUE(m.HasChangedOnDisk());
    ASSERT_TRUE(m.RefreshFileTime());
    // The 44 seconds are stored as 22.
    EXPECT_EQ(m.GetFileTime(), CDosDateTime(static_cast<WORD>((46 << 9) | (12 << 5) | 20),
                                            static_cast<WORD>((10 << 11) | (30 << 5) | 22)));
    EXPECT_FALSE(m.HasChangedOnDisk());
    // Two seconds is the smallest change a DOS time can show. At 45 seconds the word would still
    // hold 22 and the file would look unchanged.
    SetMTime(Path("a.fsm"), 2026, 12, 20, 10, 30, 46); // two seconds later
    EXPECT_TRUE(m.HasChangedOnDisk());

    // Before 1980 the file is there all the same, and counts as changed every time.
    SetMTime(Path("a.fsm"), 1975, 1, 1, 0, 0, 0);
    EXPECT_TRUE(m.Exists());
    EXPECT_TRUE(m.RefreshFileTime());
    EXPECT_FALSE(m.GetFileTime().IsKnown());
    EXPECT_TRUE(m.HasChangedOnDisk());

    // A file that is gone is not reported as changed, and the failed refresh leaves the old stamps
    // as they were.
    CVfsmFile missing(Path("gone.fsm"), 0x5A94, 0x7BBD);
    EXPECT_FALSE(missing.Exists());
    EXPECT_FALSE(missing.RefreshFileTime());
    EXPECT_FALSE(missing.HasChangedOnDisk());
    EXPECT_EQ(missing.GetFileTime(), CDosDateTime(0x5A94, 0x7BBD));
}

TEST_F(VfsmFileTest, ReadFileHeaderTakesKindAndPrefixOfEveryVersionFrom095) {
    // The accepted versions run from 0.95 to 1.01, with 0.94 and 1.02 just outside on either side.
    // The last row has a good version behind an unknown signature.
    const struct {
        const char* signature;
        int kind; // -1: refused
    } cases[] = {
        {"VFSM1.01", MEMBER_KIND_VFSM},
        {"VFSM0.95", MEMBER_KIND_VFSM},
        {"UNIT1.00", MEMBER_KIND_UNIT},
        {"TMPL1.01", MEMBER_KIND_TEMPLATE},
        {"VFSM0.94", -1},
        {"UNIT1.02", -1},
        {"XXXX1.01", -1},
    };
    for (const auto& c : cases) {
        FsmFile f;
        f.Header(c.signature, "PMP").Raw("rest");
        WriteBytes(Path("m.fsm"), f.Data());
        CVfsmFile m(Path("m.fsm"), 0, 0);
        EXPECT_EQ(m.ReadFileHeader() != FALSE, c.kind >= 0) << c.signature;
        // A refused header must leave the member as it was built, with kind other and an empty
        // prefix, and not half filled in.
        EXPECT_EQ(m.GetKind(), c.kind >= 0 ? static_cast<DWORD>(c.kind) : MEMBER_KIND_OTHER) << c.signature;
        EXPECT_EQ(m.GetPrefix(), c.kind >= 0 ? "PMP" : "") << c.signature;
    }
    CVfsmFile missing(Path("none.fsm"), 0, 0);
    EXPECT_FALSE(missing.ReadFileHeader());
    // The version context of whatever is being read around the call stays.
    const CFileVersionScope outer(0, 97);
    CVfsmFile current(Path("m.fsm"), 0, 0);
    FsmFile f;
    f.Header("VFSM1.01", "PMP");
    // The last round of the loop left a refused header in this file, so it is rewritten before the
    // member reads it.
    WriteBytes(Path("m.fsm"), f.Data());
    EXPECT_TRUE(current.ReadFileHeader());
    EXPECT_EQ(g_FileVersion, (CFileVersion{0, 97}));
    EXPECT_TRUE(Messages().empty()); // the caller decides what to tell
}

TEST_F(VfsmFileTest, MembersWhoseGeneratedFilesClashAreRefused) {
    CVfsmFileList list;
    // A null result means the list took the member. The text file after it has the same title but
    // is of kind other, so it does not clash.
    ASSERT_EQ(list.AddUnlessClashing(Member("/p/pump.fsm", MEMBER_KIND_VFSM)), nullptr);
    ASSERT_EQ(list.AddUnlessClashing(Member("/p/pump.txt", MEMBER_KIND_OTHER)), nullptr);
    const struct {
        const char* path;
        DWORD kind;
    } refused[] = {
        {"/p/Pump.unt", MEMBER_KIND_UNIT},
        {"/p/PUMP.tml", MEMBER_KIND_TEMPLATE},
        {"/other/pump.fsm", MEMBER_KIND_VFSM},
    };
    // A clash goes by title without regard to case, across the three machine kinds and across
    // directories. The refused member comes back to the caller unharmed, and the message names the
    // member already in the list.
    for (const auto& r : refused) {
        m_ui->Clear();
        std::unique_ptr<CVfsmFile> back = list.AddUnlessClashing(Member(r.path, r.kind));
        ASSERT_NE(back, nullptr) << r.path;
        EXPECT_EQ(back->GetPathName(), r.path);
        ASSERT_EQ(Messages().size(), 1u) << r.path;
        EXPECT_THAT(Messages()[0], HasSubstr("/p/pump.fsm"));
    }
    EXPECT_EQ(list.GetCount(), 2u);
    // 99 is no possible index here, so a position that was never written would show. "pumps.fsm"
    // lands at 1, after "pump.fsm" and before "pump.txt", because .fsm sorts before .txt.
    std::size_t at = 99;
    EXPECT_EQ(list.AddUnlessClashing(Member("/p/pumps.fsm", MEMBER_KIND_VFSM), &at), nullptr);
    EXPECT_EQ(at, 1u);
}

TEST_F(VfsmFileTest, ClashesAlreadyInTheListAreReportedAsErrors) {
    CVfsmFileList list;
    // AddSorted takes members without looking for clashes, which is how a list can come to hold
    // one. The two mixer files share a title too, but one is of kind other, so a single message is
    // expected.
    list.AddSorted(Member("/p/pump.fsm", MEMBER_KIND_VFSM));
    list.AddSorted(Member("/p/Pump.unt", MEMBER_KIND_UNIT));
    list.AddSorted(Member("/p/mixer.fsm", MEMBER_KIND_VFSM));
    list.AddSorted(Member("/p/mixer.txt", MEMBER_KIND_OTHER));
    CArrayForPrjMessages messages;
    ReportOutputClashes(list, messages);
    ASSERT_EQ(messages.GetSize(), 1);
    EXPECT_THAT(messages.GetAt(0)->m_strText, HasSubstr("\"/p/pump.fsm\" and \"/p/Pump.unt\""));
}

TEST(MarkDuplicatePrefixesTest, MarksPrefixesUsedTwiceWithoutRegardToCase) {
    struct Case {
        std::vector<std::string> prefixes;
        std::vector<bool> marks;
        BOOL any;
    };
    // There is one mark per prefix, in the same order, and both members of a pair are marked, not
    // just the later one. Two empty prefixes count as equal.
    const Case cases[] = {
        {{"ABC", "abc", "XYZ"}, {true, true, false}, TRUE},
        {{}, {}, FALSE},
        {{"ABC", "XYZ"}, {false, false}, FALSE},
        {{"", "", "A"}, {true, true, false}, TRUE},
    };
    for (const Case& c : cases) {
        // The vector is passed in empty, so the call itself has to give it one entry per prefix.
        std::vector<bool> marks;
        EXPECT_EQ(MarkDuplicatePrefixes(c.prefixes, marks), c.any);
        EXPECT_EQ(marks, c.marks);
    }
}

} // namespace
