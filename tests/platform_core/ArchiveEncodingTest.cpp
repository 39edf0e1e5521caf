// Golden bytes of every stored form, and round trips through memory and disk.

#include "ArchiveTestClasses.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace archive_test;

namespace {

// The two std::function members hide the value's type, so one table can hold bools, integers,
// doubles and rectangles together.
struct ValueCase {
    const char* name;
    std::function<void(CArchive&)> store;
    Bytes expected;
    std::function<void(CArchive&)> loadAndCheck;
};

// Builds both directions from one value. The lambdas capture it by copy because they run after
// this function has returned. Loading starts from a value-initialised T, so a read that did
// nothing would fail for the nonzero cases.
template <class T> ValueCase Value(const char* name, T value, Bytes expected) {
    return {name, [value](CArchive& ar) { ar << value; }, std::move(expected),
            [value](CArchive& ar) {
                T read{};
                ar >> read;
                EXPECT_EQ(read, value);
            }};
}

} // namespace

TEST(ArchiveEncoding, PlainValuesAreLittleEndianInTheirOwnWidth) {
    const ValueCase cases[] = {
        Value("bool true", true, {0x01}),
        Value("bool false", false, {0x00}),
        Value("char", 'A', {0x41}),
        Value("BYTE", BYTE{0xAB}, {0xAB}),
        Value("signed char", std::int8_t{-2}, {0xFE}),
        Value("WORD", WORD{0x1234}, {0x34, 0x12}),
        Value("short", std::int16_t{-2}, {0xFE, 0xFF}),
        Value("int", -1, {0xFF, 0xFF, 0xFF, 0xFF}),
        Value("DWORD", DWORD{0x12345678}, {0x78, 0x56, 0x34, 0x12}),
        Value("LONGLONG", std::int64_t{-2}, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
        Value("ULONGLONG", std::uint64_t{0x0102030405060708}, {8, 7, 6, 5, 4, 3, 2, 1}),
        Value("float", 1.0f, {0x00, 0x00, 0x80, 0x3F}),
        Value("double", -2.5, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}),
        Value("CPoint", CPoint(1, -1), {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
        Value("CSize", CSize(0x100, 2), {0, 1, 0, 0, 2, 0, 0, 0}),
        Value("CRect", CRect(1, 2, 3, 4), {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}),
    };
    // Storing and loading are checked separately: the bytes against the golden ones first, then
    // the load from those bytes. A mistake made symmetrically in both directions would pass a mere
    // round trip but not the first check.
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Store(c.store);
        EXPECT_EQ(bytes, c.expected);
        EXPECT_EQ(Load(bytes, c.loadAndCheck), 0u);
    }
}

TEST(ArchiveEncoding, BoolReadsAnyNonZeroByteAsTrue) {
    bool b = false;
    // The archive itself stores true as 0x01, but a foreign 0x02 must be tested against zero.
    // Copying the byte straight into a bool would give it an invalid representation.
    Load({0x02}, [&](CArchive& ar) { ar >> b; });
    EXPECT_TRUE(b);
}

TEST(ArchiveEncoding, StringLengthPrefixChangesFormAt255And0xFFFE) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. 0xFF announces a WORD, used up to 65533, and 0xFF 0xFF 0xFF
    // announces a DWORD. The WORD value 0xFFFE is not available as a length because it marks a
    // wide string, hence the change already at 65534. For example, 70000 is 0x11170 and is stored
    // as FF FF FF 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {256, {0xFF, 0x00, 0x01}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        // Since 7 and 256 have no common factor, i * 7 modulo 256 runs through all 256 values
        // before it repeats. Texts of at least 256 bytes thus contain each one, and the shorter
        // texts a part of them.
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>(i * 7); // every byte value, including 0 and 0xFF
        Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        // The prefix is compared apart from the text, so a failure shows at once whether the
        // length form or the content is wrong.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        EXPECT_EQ(std::string(bytes.begin() + c.prefix.size(), bytes.end()), text);
        // The old content must be replaced and not extended. This matters most for length 0, where
        // a load that returned early would leave "old" behind.
        std::string read = "old";
        EXPECT_EQ(Load(bytes, [&](CArchive& ar) { ar >> read; }), 0u);
        EXPECT_EQ(read, text);
    }
}

// Wide strings are read into windows-1250, the code page of the model's texts, not as Latin-1.
TEST(ArchiveEncoding, WideStringsAreNotNarrowedAsLatin1) {
    // A wide string begins with FF FE FF, followed by a length in the same one-byte, WORD or DWORD
    // forms as a narrow string, then little-endian UTF-16 units.
    struct Case {
        const char* name;
        Bytes bytes;
        std::string expected;
    };
    // The length counts 16-bit units, not bytes or characters: a surrogate pair and 'c' have
    // length 3 but load as "?c". In the WORD case 2C 01 is 300, so 600 bytes follow. Each pair 'z'
    // 'z' forms the unit 0x7A7A, which the code page lacks, and gives one '?'.
    const Case cases[] = {
        {"empty", {0xFF, 0xFE, 0xFF, 0x00}, ""},
        // A, e acute, y diaeresis (which windows-1250 lacks).
        {"latin units", {0xFF, 0xFE, 0xFF, 0x03, 'A', 0x00, 0xE9, 0x00, 0xFF, 0x00}, "A\xE9?"},
        // s caron, a ogonek, l caron, z acute, the euro sign.
        {"letters of the code page",
         {0xFF, 0xFE, 0xFF, 0x05, 0x61, 0x01, 0x05, 0x01, 0x3E, 0x01, 0x7A, 0x01, 0xAC, 0x20},
         "\x9A\xB9\xBE\x9F\x80"},
        // A macron, b, a control character of the undefined bytes, a lone surrogate.
        {"lacking characters become '?'",
         {0xFF, 0xFE, 0xFF, 0x04, 0x00, 0x01, 'b', 0x00, 0x81, 0x00, 0x3D, 0xD8},
         "?b??"},
        {"a surrogate pair is one character",
         {0xFF, 0xFE, 0xFF, 0x03, 0x3D, 0xD8, 0x00, 0xDE, 'c', 0x00},
         "?c"},
        {"WORD length", Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}, Bytes(600, 'z'), {}}),
         std::string(300, '?')},
        {"DWORD length",
         Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}, {'o', 0, 'k', 0}}), "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string read = "old";
        EXPECT_EQ(Load(c.bytes, [&](CArchive& ar) { ar >> read; }), 0u);
        EXPECT_EQ(read, c.expected);
    }
}

TEST(ArchiveEncoding, CountChangesFormAt0xFFFF) {
    struct Case {
        std::size_t count;
        Bytes prefix;
    };
    // A count is a WORD up to 0xFFFE, and 0xFFFF announces a DWORD. Unlike string lengths, 0xFFFE
    // is an ordinary value here, because counts have no wide form to mark. 0x10001 becomes FF FF
    // 01 00 01 00.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {3, {0x03, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10001, {0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<BYTE> items(c.count);
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i] = static_cast<BYTE>(i);
        // The same call stores or loads depending on the archive's direction, so the vector is the
        // source here and the target below.
        Bytes bytes = Store([&](CArchive& ar) { ar.SerializeBytes(items); });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.count);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        // Starts with three items so that a load which appended to them, or which skipped an empty
        // collection, would be noticed.
        std::vector<BYTE> read{1, 2, 3};
        EXPECT_EQ(Load(bytes, [&](CArchive& ar) { ar.SerializeBytes(read); }), 0u);
        EXPECT_EQ(read, items);
    }
}

TEST(ArchiveEncoding, CollectionRecords) {
    std::vector<DWORD> dwords{1, 0x01020304};
    std::vector<WORD> words{0xBEEF};
    std::vector<std::string> strings{"a", "", "bc"};
    // Given as k, a on purpose: std::map iterates in key order, so the bytes below have "a" first.
    std::map<std::string, std::string> strMap{{"k", "v"}, {"a", "bb"}};
    std::vector<std::unique_ptr<CTestLeaf>> list;
    list.push_back(std::make_unique<CTestLeaf>());
    list.back()->m_value = 7;
    // A null element keeps its place in the list. It is stored as the tag 00 00 and takes no
    // index.
    list.push_back(nullptr);
    std::map<std::string, std::unique_ptr<CTestLeaf>> obMap;
    obMap["x"] = std::make_unique<CTestLeaf>();
    obMap["x"]->m_value = 9;

    // All collections go through one archive and share its index table. The list writes class
    // CTestLeaf in full as index 1, so the leaf in the map needs only the tag 01 80, a new object
    // of class 1, before its value.
    Bytes bytes = Store([&](CArchive& ar) {
        ar.SerializeDWords(dwords);
        ar.SerializeWords(words);
        ar.SerializeStrings(strings);
        ar.SerializeStringMap(strMap);
        ar.SerializeObjects(list);
        ar.SerializeObjectMap(obMap);
    });
    const Bytes expected = Concat({
        {0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01},
        {0x01, 0x00, 0xEF, 0xBE},
        {0x03, 0x00, 0x01, 'a', 0x00, 0x02, 'b', 'c'},
        {0x02, 0x00, 0x01, 'a', 0x02, 'b', 'b', 0x01, 'k', 0x01, 'v'},
        {0x02, 0x00},
        NewClassTag("CTestLeaf"),
        {0x07, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x01, 0x00, 0x01, 'x', 0x01, 0x80, 0x09, 0x00, 0x00, 0x00},
    });
    EXPECT_EQ(bytes, expected);

    std::vector<DWORD> dwords2;
    std::vector<WORD> words2;
    std::vector<std::string> strings2;
    std::map<std::string, std::string> strMap2;
    std::vector<std::unique_ptr<CTestLeaf>> list2;
    std::map<std::string, std::unique_ptr<CTestLeaf>> obMap2;
    // The records contain neither names nor types, so the loading calls must follow the order of
    // the storing calls exactly.
    EXPECT_EQ(Load(bytes,
                   [&](CArchive& ar) {
                       ar.SerializeDWords(dwords2);
                       ar.SerializeWords(words2);
                       ar.SerializeStrings(strings2);
                       ar.SerializeStringMap(strMap2);
                       ar.SerializeObjects(list2);
                       ar.SerializeObjectMap(obMap2);
                   }),
              0u);
    EXPECT_EQ(dwords2, dwords);
    EXPECT_EQ(words2, words);
    EXPECT_EQ(strings2, strings);
    EXPECT_EQ(strMap2, strMap);
    ASSERT_EQ(list2.size(), 2u);
    ASSERT_NE(list2[0], nullptr);
    EXPECT_EQ(list2[0]->m_value, 7u);
    EXPECT_EQ(list2[1], nullptr);
    ASSERT_EQ(obMap2.count("x"), 1u);
    EXPECT_EQ(obMap2["x"]->m_value, 9u);
}

TEST(ArchiveEncoding, ObjectsTakeIndexesInOrderAndRepeatsAreBackReferences) {
    CTestLeaf a, b;
    a.m_value = 0x11;
    b.m_value = 0x22;
    CTestNamed n;
    n.m_name = "n";
    // Classes and objects draw their indexes from one counter, beginning at 1, and null takes
    // none. That is why the first object has index 2 and why CTestNamed, the second class, gets 4.
    Bytes bytes = Store([&](CArchive& ar) {
        ar.WriteObject(nullptr);
        ar.WriteObject(&a); // class 1, object 2
        ar.WriteObject(&b); // object 3, class written before
        ar.WriteObject(&a);
        ar.WriteObject(&n); // class 4, object 5
        ar.WriteObject(&n);
        ar.WriteObject(&b);
    });
    // A tag is a WORD: with the high bit set it names a known class and a new object follows,
    // without it the tag refers to an object already written. So 01 80 starts b as another
    // CTestLeaf, while 02 00 is a again and carries no record.
    const Bytes expected = Concat({
        {0x00, 0x00},
        NewClassTag("CTestLeaf"),
        {0x11, 0x00, 0x00, 0x00},
        {0x01, 0x80, 0x22, 0x00, 0x00, 0x00},
        {0x02, 0x00},
        NewClassTag("CTestNamed"),
        {0x01, 'n'},
        {0x05, 0x00},
        {0x03, 0x00},
    });
    EXPECT_EQ(bytes, expected);

    // ReadObject returns plain pointers, and a back reference gives the same pointer again.
    std::vector<CObject*> read;
    EXPECT_EQ(Load(bytes,
                   [&](CArchive& ar) {
                       for (int i = 0; i < 7; ++i)
                           read.push_back(ar.ReadObject(RUNTIME_CLASS(CObject)));
                   }),
              0u);
    // Only positions 1, 2 and 4 hold new objects. Positions 3, 5 and 6 repeat them, and owning
    // those as well would delete the objects twice.
    std::unique_ptr<CObject> a2(read[1]), b2(read[2]), n2(read[4]); // the new ones are ours
    EXPECT_EQ(read[0], nullptr);
    // The checked cast comes first and ends the test on a mismatch, because the static casts below
    // rely on the type.
    ASSERT_NE(DynamicDowncast<CTestLeaf>(read[1]), nullptr);
    EXPECT_EQ(static_cast<CTestLeaf*>(read[1])->m_value, 0x11u);
    EXPECT_EQ(static_cast<CTestLeaf*>(read[2])->m_value, 0x22u);
    EXPECT_EQ(read[3], read[1]);
    EXPECT_EQ(static_cast<CTestNamed*>(read[4])->m_name, "n");
    EXPECT_EQ(read[5], read[4]);
    EXPECT_EQ(read[6], read[2]);
}

TEST(ArchiveEncoding, IndexesFrom0x7FFFUseTheDwordForms) {
    // Class CTestLeaf takes index 1, leaf k (from 0) index k + 2.
    constexpr int kLeaves = 0x8010;
    // 0x8010 leaves reach index 0x8011, so there are ordinary leaves on both sides of 0x7FFF and
    // 0x8000, the two values where the form could go wrong.
    std::vector<CTestLeaf> leaves(kLeaves);
    for (int i = 0; i < kLeaves; ++i)
        leaves[i].m_value = static_cast<DWORD>(i);
    CTestNamed late1, late2; // their class takes index kLeaves + 2
    late1.m_name = "p";
    late2.m_name = "q";

    CMemFile file;
    std::uint64_t mark = 0;
    {
        CArchive ar(&file, CArchive::store);
        for (const CTestLeaf& leaf : leaves)
            ar.WriteObject(&leaf);
        // The archive buffers its output. Without this flush the file's length would not yet
        // include all leaves, and the mark would not be the start of the tail.
        ar.Flush();
        mark = file.GetLength();
        // The high bit of a WORD tag marks a class, which leaves 15 bits for the index, and 0x7FFF
        // itself is taken as the sign that a DWORD follows. Thus 0x7FFE is the last index in the
        // short form, and 0x7FFF already needs FF 7F FF 7F 00 00.
        ar.WriteObject(&leaves[0x7FFE - 2]); // index 0x7FFE
        ar.WriteObject(&leaves[0x7FFF - 2]); // index 0x7FFF
        ar.WriteObject(&leaves[0x8000 - 2]); // index 0x8000
        // The first object of a class writes the class in full, without an index, however high the
        // number it receives. The second has to refer to that number and needs the DWORD form.
        ar.WriteObject(&late1);
        ar.WriteObject(&late2);
        ar.Close();
    }
    const Bytes& bytes = file.Data();
    // This is 0x8012. In the DWORD form bit 31 marks a class, so the reference is 0x80008012,
    // stored as 12 80 00 80.
    const DWORD lateClass = kLeaves + 2;
    const Bytes expectedTail = Concat({
        {0xFE, 0x7F},
        {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},
        {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00},
        NewClassTag("CTestNamed"),
        {0x01, 'p'},
        {0xFF, 0x7F},
        Le32(0x80000000u | lateClass),
        {0x01, 'q'},
    });
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(mark), bytes.end()), expectedTail);
    // New leaves with indexes around 0x7FFF: their class (index 1) keeps the WORD form.
    for (std::ptrdiff_t k : {0x7FFC, 0x7FFD, 0x7FFE}) {
        // After the first leaf each one takes 6 bytes, a WORD tag and a DWORD value. For k =
        // 0x7FFC the offset is 19 + 32763 * 6 = 196597. The form depends on the index that is
        // written, the class's 1, and not on the index the new leaf receives.
        std::ptrdiff_t offset = 19 + (k - 1) * 6; // first leaf: class tag (15) and value (4)
        EXPECT_EQ(Bytes(bytes.begin() + offset, bytes.begin() + offset + 6), Concat({{0x01, 0x80}, Le32(k)}));
    }

    // The owning vector and the references are kept apart: ReadRef yields a pointer to an object
    // owned elsewhere, so the leaves must outlive the comparisons below.
    std::vector<std::unique_ptr<CObject>> owned;
    std::vector<CObject*> refs;
    EXPECT_EQ(Load(bytes,
                   [&](CArchive& ar) {
                       for (int i = 0; i < kLeaves; ++i)
                           owned.push_back(ar.ReadOwned<CTestLeaf>());
                       for (int i = 0; i < 3; ++i)
                           refs.push_back(ar.ReadRef<CTestLeaf>());
                       owned.push_back(ar.ReadOwned<CTestNamed>());
                       owned.push_back(ar.ReadOwned<CTestNamed>());
                   }),
              0u);
    // The leaves fill positions 0 to kLeaves - 1, so the two named objects are at kLeaves and
    // kLeaves + 1. The name "q" shows that the DWORD class reference found the right class.
    EXPECT_EQ(static_cast<CTestLeaf*>(owned[kLeaves - 1].get())->m_value, DWORD{kLeaves - 1});
    EXPECT_EQ(refs[0], owned[0x7FFE - 2].get());
    EXPECT_EQ(refs[1], owned[0x7FFF - 2].get());
    EXPECT_EQ(refs[2], owned[0x8000 - 2].get());
    EXPECT_EQ(static_cast<CTestNamed*>(owned[kLeaves + 1].get())->m_name, "q");
}

TEST(ArchiveEncoding, ObjectGraphRoundTripsWithSharedReferences) {
    CTestNode root;
    root.m_name = "root";
    auto child = std::make_unique<CTestNode>();
    child->m_name = "child";
    // The plain pointer is taken before the move, since child is null afterwards while the node
    // itself stays at the same address.
    CTestNode* pChild = child.get();
    root.m_children.push_back(std::move(child));
    root.m_children.push_back(std::make_unique<CTestDerivedLeaf>());
    root.m_pRef = pChild;   // written before as a child: a back reference
    pChild->m_pRef = &root; // a cycle back to the object being written

    Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(&root); });
    // The child refers to the root while the root's record is still being read. This can work only
    // if an object enters the index table before its own record is loaded.
    std::unique_ptr<CTestNode> read;
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { read = ar.ReadOwned<CTestNode>(); }), 0u);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_name, "root");
    ASSERT_EQ(read->m_children.size(), 2u);
    auto* readChild = DynamicDowncast<CTestNode>(read->m_children[0].get());
    ASSERT_NE(readChild, nullptr);
    EXPECT_EQ(readChild->m_name, "child");
    EXPECT_EQ(read->m_pRef, readChild);
    EXPECT_EQ(readChild->m_pRef, read.get());
    EXPECT_NE(DynamicDowncast<CTestDerivedLeaf>(read->m_children[1].get()), nullptr);
}

TEST(ArchiveEncoding, VersionableClassReadsAnySchemaAndReportsIt) {
    CTestVersioned v;
    Bytes bytes = Store([&](CArchive& ar) {
        ar.WriteObject(&v);
        ar.WriteObject(&v);
    });
    // The second WriteObject adds only a back reference, so the class tag with schema 3 appears
    // once and the class has no data of its own in the record.
    EXPECT_EQ(bytes, Concat({NewClassTag("CTestVersioned", 3), {0x02, 0x00}}));
    for (unsigned schema : {0u, 1u, 3u, 0x7FFFu}) {
        SCOPED_TRACE(schema);
        // The second object begins with 01 80, which carries no schema. The archive has to
        // remember the stored schema along with the class, or the second object would report a
        // wrong one.
        Bytes old = Concat({NewClassTag("CTestVersioned", schema), {0x01, 0x80}});
        std::unique_ptr<CTestVersioned> first, second;
        Load(old, [&](CArchive& ar) {
            first = ar.ReadOwned<CTestVersioned>();
            second = ar.ReadOwned<CTestVersioned>();
        });
        EXPECT_EQ(first->m_readSchema, schema);
        EXPECT_EQ(second->m_readSchema, schema);
    }
}

TEST(ArchiveEncoding, UntaggedRecordIsOnlyTheObjectsOwnRecord) {
    CTestLeaf leaf;
    leaf.m_value = 5;
    // There is no class tag before the value, so whoever loads such a record must already know the
    // type.
    EXPECT_EQ(Store([&](CArchive& ar) { ar.SerializeUntagged(leaf); }), Bytes({5, 0, 0, 0}));
}

TEST(ArchiveFiles, RoundTripThroughADiskFileKnowsTheFullPath) {
    const CTestDir temp("archive");
    const std::filesystem::path& dir = temp.Dir();
    const std::string path = temp.Path("doc.fsm");
    CTestNode node;
    // A name of 300 bytes needs the three-byte length prefix, and the text of 100000 bytes written
    // below needs the DWORD one, so the disk route covers long forms too.
    node.m_name = std::string(300, 'n');
    node.m_children.push_back(std::make_unique<CTestLeaf>());
    {
        CSafeFile file(path);
        CArchive ar(&file, CArchive::store);
        EXPECT_EQ(ar.GetFilePath(), path);
        ar.WriteObject(&node);
        ar << std::string(100000, 'b');
        // The archive is closed before the commit so that its buffered bytes are in the file when
        // that is put in place.
        ar.Close();
        file.Commit();
    }
    {
        // The working directory belongs to the whole process, so it is changed just for the
        // opening and put back at once. The path is asked for after that, which shows that it was
        // resolved when the file was opened and not when GetFilePath is called.
        auto cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        CDiskFile file("../" + dir.filename().string() + "/./doc.fsm");
        std::filesystem::current_path(cwd);
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ar.GetFilePath(), path); // full path, even when opened by a relative one
        auto read = ar.ReadOwned<CTestNode>();
        std::string big;
        ar >> big;
        EXPECT_EQ(read->m_name, node.m_name);
        EXPECT_EQ(read->m_children.size(), 1u);
        EXPECT_EQ(big, std::string(100000, 'b'));
        // Nothing may be left over: the object and the long text together account for the whole
        // file.
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
}
