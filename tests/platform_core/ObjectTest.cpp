// Run-time classes: names, schemas, creation by name and the derivation test.

#include "ArchiveTestClasses.h"

#include <gtest/gtest.h>

using namespace archive_test;

// The chain is walked upwards only and starts at the class itself, so a class counts as derived
// from itself, while its base or a class on another branch does not. A null class gives false.
TEST(RuntimeClass, DerivationFollowsTheBaseChain) {
    const CRuntimeClass* derived = RUNTIME_CLASS(CTestDerivedLeaf);
    EXPECT_TRUE(derived->IsDerivedFrom(derived));
    EXPECT_TRUE(derived->IsDerivedFrom(RUNTIME_CLASS(CTestLeaf)));
    EXPECT_TRUE(derived->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CTestLeaf)->IsDerivedFrom(derived));
    EXPECT_FALSE(derived->IsDerivedFrom(RUNTIME_CLASS(CTestNamed)));
    EXPECT_FALSE(derived->IsDerivedFrom(nullptr));

    CTestDerivedLeaf leaf;
    // Through the base reference the static type is CObject, so the checks below pass only if the
    // class is looked up from the object itself.
    const CObject& object = leaf;
    EXPECT_EQ(object.GetRuntimeClass(), derived);
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CTestLeaf)));
    EXPECT_EQ(DynamicDowncast<CTestLeaf>(&object), &leaf);
    EXPECT_EQ(DynamicDowncast<CTestNamed>(&object), nullptr);
    // The cast gives the null pointer a type, which the template needs to deduce its argument.
    EXPECT_EQ(DynamicDowncast<CTestLeaf>(static_cast<CObject*>(nullptr)), nullptr);
}

TEST(RuntimeClass, CreationByNameThroughTheRegistry) {
    const CRuntimeClass* cls = CRuntimeClass::FromName("CTestNamed");
    ASSERT_EQ(cls, RUNTIME_CLASS(CTestNamed));
    EXPECT_STREQ(cls->m_lpszClassName, "CTestNamed");
    EXPECT_EQ(cls->m_wSchema, 0);
    // CreateObject hands over a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<CObject> created(cls->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), cls);

    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("ctestnamed"), nullptr); // names are exact
    // A class that is not storable still has its run-time class, but the registry does not find it
    // by name and it creates no object.
    EXPECT_EQ(CRuntimeClass::FromName("CTestNotStorable"), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CTestNotStorable)->CreateObject(), nullptr);
}

TEST(RuntimeClass, SchemasAndStorability) {
    EXPECT_EQ(RUNTIME_CLASS(CTestSchema2)->m_wSchema, 2);
    EXPECT_FALSE(RUNTIME_CLASS(CTestSchema2)->m_bVersionable);
    EXPECT_TRUE(RUNTIME_CLASS(CTestVersioned)->m_bVersionable);
    EXPECT_TRUE(CTestLeaf().IsSerializable());
    EXPECT_FALSE(CTestNotStorable().IsSerializable());
}
