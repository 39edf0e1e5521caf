/*
 * Checks how project messages are built, kept, searched and shown, along with the object
 * references they carry. An element supplies a name and a reference; the adders put the name into
 * the text and store the reference, a property number and a severity, 1 for errors and 2 for
 * warnings. Searches start from the current index, which the caller sets, and wrap round at both
 * ends. List boxes are filled up to a given severity, and each row keeps the index of its message,
 * which leads back to the list.
 */
#include "model/messages/ArrayForPrjMessages.h"
#include "model/services/CurrentProject.h"
#include "model/services/ListBox.h"
#include "model/messages/MessageElement.h"
#include "model/messages/ObjRef.h"
#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Supplies just what the adders ask of an element: the name for the text and the reference for the
// link to the object.
class FakeElement : public IMessageElement {
public:
    FakeElement(std::string name, CObjRef ref) : m_name(std::move(name)), m_ref(ref) {}
    std::string GetMessageName() const override { return m_name; }
    CObjRef GetRef() const override { return m_ref; }

private:
    std::string m_name;
    CObjRef m_ref;
};

TEST(ObjRef, WordsAndNull) {
    CObjRef ref(7, 3);
    EXPECT_EQ(ref.GetTypeId(), 7);
    EXPECT_EQ(ref.GetSlot(), 3);
    // The type is the high word and the slot the low word, so type 7 and slot 3 give 0x00070003.
    EXPECT_EQ(ref.GetValue(), 7u * 65536u + 3u);
    EXPECT_FALSE(ref.IsNull());

    EXPECT_TRUE(CObjRef().IsNull());
    // Null means that the full 32 bits are set. A slot of 0xFFFF with a real type is still a valid
    // reference.
    EXPECT_TRUE(CObjRef(0xFFFFFFFFu).IsNull());
    EXPECT_FALSE(CObjRef(0x0000FFFFu).IsNull()); // type 0, slot 0xFFFF
    EXPECT_EQ(CObjRef(0x0000FFFFu).GetSlot(), 0xFFFF);

    CObjRef other;
    other.Set(7, 3);
    EXPECT_TRUE(other == ref);
    other.SetNull();
    EXPECT_TRUE(other != ref);
    other.SetValue(0x00070003u);
    EXPECT_TRUE(other == ref);
}

TEST(ObjRef, ArchiveIsOneDword) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CObjRef ref(0x1234, 0x5678);
        ref.Serialize(ar);
        ar.Close();
    }
    // The value 0x12345678 is stored low byte first, so the slot 0x5678 comes before the type
    // 0x1234 in the file.
    ASSERT_EQ(file.Data(), (std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12}));
    // Writing left the position behind the four bytes, so loading has to start with a rewind.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CObjRef back;
    back.Serialize(ar);
    EXPECT_EQ(back.GetValue(), 0x12345678u);
}

TEST(PrjMessages, AddersSetSeverityTextObjectAndProperty) {
    CArrayForPrjMessages list;
    FakeElement counter("Cnt1", CObjRef(4, 2));
    list.AddNotSetError(counter, "Constant", 1201);
    list.AddNotSetWarning(counter, "Link", 7);
    list.AddDefaultValueWarning(counter, "Limit", 8);
    // The text is a format whose %s takes the element name, which is why the expected text reads
    // "for Cnt1 object".
    list.AddObjectError(counter, "ERROR Unknown object name (Foo) in Text property for %s object", 9);
    // Messages without an element get the null reference and the property 0xFFFF. Both calls here
    // store severity 1, even the one whose text begins with "Warning".
    list.AddError("FSM motor");
    list.AddMessage("Warning: Resource string file not found!");

    struct Expected {
        WORD severity;
        const char* text;
        DWORD object;
        DWORD property;
    };
    const Expected expected[] = {
        {1, "ERROR Object Cnt1: Property \"Constant\" NOT SET", 0x00040002, 1201},
        {2, "WARNING Object Cnt1: Property \"Link\" NOT SET", 0x00040002, 7},
        {2, "WARNING Object Cnt1: Property \"Limit\" has default value", 0x00040002, 8},
        {1, "ERROR Unknown object name (Foo) in Text property for Cnt1 object", 0x00040002, 9},
        {1, "FSM motor", 0xFFFFFFFF, 0xFFFF},
        {1, "Warning: Resource string file not found!", 0xFFFFFFFF, 0xFFFF},
    };
    ASSERT_EQ(list.GetSize(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const CPrjMessage* m = list.GetAt(i);
        EXPECT_EQ(m->m_nSeverity, expected[i].severity);
        EXPECT_EQ(m->m_strText, expected[i].text);
        EXPECT_EQ(m->m_object.GetValue(), expected[i].object);
        EXPECT_EQ(m->m_nProperty, expected[i].property);
    }
    EXPECT_THROW(list.GetAt(6), CInvalidArgException);
    EXPECT_THROW(list.GetAt(-1), CInvalidArgException);
}

TEST(PrjMessages, LongTextsAreKeptWholeAndFormatsAreSafe) {
    CArrayForPrjMessages list;
    FakeElement element(std::string(300, 'N'), CObjRef());
    list.AddNotSetError(element, std::string(200, 'P'), 1);
    // The fixed parts make up 34 characters: 13 for the start up to the name, 12 between name and
    // property, and 9 from the closing quote on.
    EXPECT_EQ(list.GetAt(0)->m_strText.size(), 300u + 200u + 34u);
    // A format with more conversions than arguments, a literal percent and a lone one at the end.
    EXPECT_EQ(FormatTextArgs("%s-%s 100%% %d %", {"a"}), "a- 100% %d %");
    // The text of AddError is not a format.
    list.AddError("50% of %s");
    EXPECT_EQ(list.GetAt(1)->m_strText, "50% of %s");
}

struct SearchCase {
    WORD current;
    int next;
    int previous;
};

class PrjMessagesSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PrjMessagesSearch, ThreeErrors) {
    CArrayForPrjMessages list;
    for (int i = 0; i < 3; ++i)
        list.AddError("e" + std::to_string(i));
    list.SetCurrent(GetParam().current);
    EXPECT_EQ(list.FindNext(1), GetParam().next);
    EXPECT_EQ(list.FindPrevious(1), GetParam().previous);
}

// 0xFFFF stands for no current message and needs no special case here: 65535 is a multiple of 3,
// so (65535 + 1) mod 3 is 1 and (65535 - 1 + 3) mod 3 is 2, the same as for index 0.
INSTANTIATE_TEST_SUITE_P(All, PrjMessagesSearch,
                         ::testing::Values(SearchCase{0xFFFF, 1, 2}, SearchCase{0, 1, 2}, SearchCase{1, 2, 0},
                                           SearchCase{2, 0, 1}));

TEST(PrjMessages, SearchSkipsWarningsAndSingleMessages) {
    CArrayForPrjMessages list;
    EXPECT_EQ(list.FindNext(2), -1);
    list.AddError("only");
    list.SetCurrent(0);
    // The only message is an error, so a search for severity 2 ends with -1 in both directions
    // instead of going round forever.
    EXPECT_EQ(list.FindNext(2), -1);
    EXPECT_EQ(list.FindPrevious(2), -1);

    FakeElement element("X", CObjRef(1, 1));
    list.AddNotSetWarning(element, "P", 1); // index 1
    list.AddError("third");                 // index 2
    EXPECT_EQ(list.FindNext(1), 2);
    EXPECT_EQ(list.FindPrevious(1), 2);
    EXPECT_EQ(list.FindNext(2), 1);
    list.SetCurrent(2);
    EXPECT_EQ(list.FindNext(1), 0);
    // Going back from index 2 meets the warning at index 1 first and passes over it to the error
    // at 0.
    EXPECT_EQ(list.FindPrevious(1), 0);
}

TEST(PrjMessages, RemoveAllKeepsTheCurrentIndex) {
    CArrayForPrjMessages list;
    for (int i = 0; i < 5; ++i)
        list.AddError("old");
    list.SetCurrent(4);
    // The current index 4 survives and lies beyond the three messages added next. The remainder by
    // the list size brings it back into range.
    list.RemoveAll();
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.GetCurrent(), 4);
    for (int i = 0; i < 3; ++i)
        list.AddError("new");
    EXPECT_EQ(list.FindNext(1), 2);     // (4 + 1) mod 3
    EXPECT_EQ(list.FindPrevious(1), 0); // (4 - 1 + 3) mod 3
}

TEST(PrjMessages, FillListBoxByLevel) {
    CArrayForPrjMessages list;
    FakeElement element("X", CObjRef(1, 1));
    list.AddError("first");
    list.AddNotSetWarning(element, "P", 1);
    list.AddError("third");

    CListModel box;
    // This row must be gone after the fill, which replaces the contents of the box.
    box.AddString("stale");
    list.FillListBox(&box, 1);
    ASSERT_EQ(box.GetCount(), 2);
    EXPECT_EQ(box.GetText(0), "first");
    EXPECT_EQ(box.GetItemData(0), 0u);
    EXPECT_EQ(box.GetText(1), "third");
    // The item data is the index in the message list, not the row: "third" is in row 1 but has
    // index 2, as the warning between is left out at level 1.
    EXPECT_EQ(box.GetItemData(1), 2u);

    list.FillListBox(&box, 2);
    ASSERT_EQ(box.GetCount(), 3);
    EXPECT_EQ(box.GetItemData(1), 1u);
    list.FillListBox(nullptr, 2); // no box, no crash
}

TEST(HeadlessProject, OwnsAList) {
    CHeadlessProject project;
    ASSERT_NE(project.GetMessages(), nullptr);
    EXPECT_EQ(project.GetMessages(), &project.OwnMessages());
    project.SetMessages(nullptr);
    // The list can be taken away from the project, so code that calls GetMessages has to expect a
    // null pointer.
    EXPECT_EQ(project.GetMessages(), nullptr);
}

} // namespace
