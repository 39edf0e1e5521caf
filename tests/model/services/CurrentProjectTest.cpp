/*
 * Checks how the current project is set, replaced and restored. CCurrentPrjDocScope makes a
 * project current and puts the previous one back when it closes, unless Keep was called. The
 * current project is global state, so both tests end with it null.
 */
#include "model/services/CurrentProject.h"
#include "model/objects/PrjTypesDict.h"

#include <gtest/gtest.h>

namespace {

TEST(CurrentProjectTest, AStepThatFailsRestoresThePreviousProject) {
    CHeadlessProject first;
    CPrjTypesDict table;
    first.SetPrjTypesDict(&table);
    ASSERT_EQ(GetCurrentPrjDoc(), nullptr);
    {
        CCurrentPrjDocScope opened(&first);
        opened.Keep();
    }
    EXPECT_EQ(GetCurrentPrjDoc(), &first);
    EXPECT_EQ(GetPrjTypesDict(), &table);
    {
        CHeadlessProject second;
        // Declared after second, so the scope closes first and second is no longer current when it
        // is destroyed.
        CCurrentPrjDocScope failed(&second);
        EXPECT_EQ(GetCurrentPrjDoc(), &second);
        EXPECT_EQ(GetPrjTypesDict(), nullptr); // it has no table yet
    }
    EXPECT_EQ(GetCurrentPrjDoc(), &first);
    {
        CHeadlessProject third;
        SetCurrentPrjDoc(&third);
    } // its destructor clears it while it is current
    EXPECT_EQ(GetCurrentPrjDoc(), nullptr);
    SetCurrentPrjDoc(&first);
    ReleaseCurrentPrjDoc(nullptr); // another project: nothing
    EXPECT_EQ(GetCurrentPrjDoc(), &first);
    ReleaseCurrentPrjDoc(&first);
    EXPECT_EQ(GetCurrentPrjDoc(), nullptr);
}

TEST(CurrentProjectTest, AScopeNeverRestoresAProjectDestroyedDuringIt) {
    auto previous = std::make_unique<CHeadlessProject>();
    SetCurrentPrjDoc(previous.get());
    CHeadlessProject next;
    {
        CCurrentPrjDocScope outer(&next);
        {
            CCurrentPrjDocScope inner(&next);
            // The outer scope remembers this project as its previous one. Once it is gone, closing
            // that scope must give null and not the dead pointer.
            previous.reset(); // closed while both steps run
        }
        EXPECT_EQ(GetCurrentPrjDoc(), &next);
    }
    EXPECT_EQ(GetCurrentPrjDoc(), nullptr);
}

} // namespace
