// Every declared setting goes into the settings file and comes back as written; a fresh file reads
// the declared defaults; no two declarations name the same value.

#include "GuiTestSupport.h"
#include "model/services/SettingsKeys.h"
#include "platform/qt/Profile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace SettingsKeys;

// Checks typed setting declarations against CProfile, with the settings kept in a temporary
// folder. The arrays in front hold the declarations by value type, and the tests loop over them,
// so a declaration missing from its array is not checked here. The first test writes through one
// profile object, syncs and drops it, then reads through a second one; the next reads without
// writing and expects defaults. The last needs no profile and only compares section and entry
// names.
const CIntSetting kInts[] = {ComplexExpression, OldObjectProperties, AutoSaveTime,       UseAutoSave,
                             ProjectSplitter,   FontHeight,          FontWidth,          FontWeight,
                             FontItalic,        FontUnderline,       FontPitchAndFamily, FontCharSet};
const CStringSetting kStrings[] = {HelpPath, FontFaceName};
const CBinarySetting kBinaries[] = {ProjectPlacement, MainFrameRect, BarLayout};
const CColorSetting kColors[] = {FillColor, FillColorSel, LabelColor, LabelColorSel};
const CRecentListSetting kLists[] = {RecentFiles, RecentProjects};

// The settings of the user in a folder of the test's own.
struct SettingsTest : ::testing::Test {
    // The test framework builds a new fixture for each test, so each starts with an empty folder;
    // the defaults test depends on that. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dir.isValid());
        UseSettingsFolder(dir.path());
    }
    QTemporaryDir dir;
};

TEST_F(SettingsTest, EveryDeclaredSettingIsWrittenToTheFileAndReadBack) {
    CRecentFileList list;
    list.Add("/plant/b.fsm");
    list.Add("/plant/a.fsm");
    {
        CProfile profile;
        // The running number gives neighbours with equal defaults different values: with default 0
        // the first three get 41, 42 and 43. A value read from the wrong entry then shows.
        int n = 0;
        for (const CIntSetting& s : kInts)
            EXPECT_TRUE(profile.Write(s, s.defaultValue + 41 + n++)) << s.entry;
        for (const CStringSetting& s : kStrings)
            EXPECT_TRUE(profile.Write(s, std::string(s.entry) + " value")) << s.entry;
        // The 0 and 255 catch storage that stops at a zero byte or narrows to 7 bits.
        for (const CBinarySetting& s : kBinaries)
            EXPECT_TRUE(profile.Write(s, {1, 0, 255, static_cast<unsigned char>(s.entry[0])})) << s.entry;
        for (const CColorSetting& s : kColors)
            EXPECT_TRUE(profile.Write(s, RGB(1, 2, BYTE(s.section[0])))) << s.section;
        for (const CRecentListSetting& s : kLists)
            profile.Write(s, list);
        profile.Sync();
    }
    const CProfile profile;
    // The count starts again at 0 and must walk kInts in the same order as the writing loop.
    int n = 0;
    for (const CIntSetting& s : kInts)
        EXPECT_EQ(profile.Read(s), s.defaultValue + 41 + n++) << s.entry;
    for (const CStringSetting& s : kStrings)
        EXPECT_EQ(profile.Read(s), std::string(s.entry) + " value") << s.entry;
    for (const CBinarySetting& s : kBinaries) {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(profile.Read(s, bytes)) << s.entry;
        EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 0, 255, static_cast<unsigned char>(s.entry[0])}))
            << s.entry;
    }
    for (const CColorSetting& s : kColors)
        EXPECT_EQ(profile.Read(s), RGB(1, 2, BYTE(s.section[0]))) << s.section;
    for (const CRecentListSetting& s : kLists) {
        CRecentFileList back;
        profile.Read(s, back);
        EXPECT_EQ(back.GetEntries(), list.GetEntries()) << s.section;
    }
}

TEST_F(SettingsTest, AFreshFileReadsTheDeclaredDefaults) {
    const CProfile profile;
    for (const CIntSetting& s : kInts)
        EXPECT_EQ(profile.Read(s), s.defaultValue) << s.entry;
    for (const CStringSetting& s : kStrings)
        EXPECT_EQ(profile.Read(s), s.defaultValue) << s.entry;
    for (const CBinarySetting& s : kBinaries) {
        // Starts non-empty, so a Read that fails without clearing the vector is caught.
        std::vector<unsigned char> bytes{7};
        EXPECT_FALSE(profile.Read(s, bytes)) << s.entry;
        EXPECT_TRUE(bytes.empty()) << s.entry;
    }
    for (const CColorSetting& s : kColors)
        EXPECT_EQ(profile.Read(s), s.defaultValue) << s.section;
}

TEST(SettingsKeysTest, NoTwoDeclarationsNameTheSameValue) {
    std::set<std::pair<std::string, std::string>> seen;
    // insert().second is false when the pair is already in the set, and the message then names the
    // clashing pair.
    auto add = [&seen](const char* section, const char* entry) {
        EXPECT_TRUE(seen.insert({section, entry}).second) << section << "/" << entry;
    };
    for (const CIntSetting& s : kInts)
        add(s.section, s.entry);
    for (const CStringSetting& s : kStrings)
        add(s.section, s.entry);
    for (const CBinarySetting& s : kBinaries)
        add(s.section, s.entry);
    // A colour and a recent list own their section.
    for (const CColorSetting& s : kColors)
        add(s.section, "");
    for (const CRecentListSetting& s : kLists)
        add(s.section, "");
}

} // namespace
