// The example plant of data/example opens wherever it is copied to and builds with no message.

#include "documents/PrjFixture.h"

#include <filesystem>

using namespace prjtest;
namespace fs = std::filesystem;

namespace {

// No state of its own; the derived name gives these tests a suite of their own on top of the
// project fixture.
class PrjExampleTest : public PrjTest {};

TEST_F(PrjExampleTest, TheExampleOpensAndBuildsWithoutMessages) {
    // Building writes into the plant's own folders, so the test works on a recursive copy. The
    // copy also puts the plant at a path it was not made at.
    fs::copy(fs::path(PENDRAL_SOURCE_DIR) / "data/example", Path("plant"), fs::copy_options::recursive);
    std::unique_ptr<CPrjDoc> doc = OpenProject(Path("plant/plant.prj"));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(doc->GetMemberCount(), 4);
    for (const auto& member : doc->GetMembers())
        EXPECT_EQ(member->GetDir(), Path("plant/")) << "the copy's own files";
    int types = 0;
    // A slot may have no dictionary or an empty one, so a type counts just when its dictionary has
    // entries.
    for (WORD typeId = 0; typeId < doc->GetTypes().GetSlotCount(); ++typeId)
        if (const CGenericDict* dict = doc->GetTypes().GetDict(typeId);
            dict != nullptr && dict->GetCount() != 0)
            ++types;
    EXPECT_GE(types, 10);
    EXPECT_EQ(doc->CountDiagramItems(0), 3);
    EXPECT_NE(m_app->GetTemplateMap().Lookup("tank"), nullptr);

    EXPECT_EQ(doc->BuildConfiguration(), Path("plant/Conf/plant.krd"));
    // This list belongs to the document and is checked apart from the messages shown while
    // opening.
    EXPECT_EQ(doc->GetMessages()->GetSize(), 0);
    EXPECT_TRUE(doc->GetStringResourcesCompiled());
    EXPECT_TRUE(doc->IsStringResourceId("IDS_OVERHEAT"));
}

} // namespace
