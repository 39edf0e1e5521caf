// Truncated, garbled and hostile archives end in the archive exception with the right cause, and
// leak nothing (the sanitizer build checks that).

#include "ArchiveTestClasses.h"

#include <gtest/gtest.h>

#include <functional>

using namespace archive_test;

namespace {

// Takes 19 bytes: 15 for the class tag and 4 for the value. A record placed after it can refer to
// index 1 as a class and index 2 as an object, and the next free index is 3.
const Bytes kLeaf = Concat({NewClassTag("CTestLeaf"), Le32(7)}); // class 1, object 2

// Returns the cause of the exception that ended the load, or -1 if all objects were read without
// one.
int ReadOwnedCause(const Bytes& bytes, const CRuntimeClass* pClass, int objects = 1) {
    return LoadCause(bytes, [&](CArchive& ar) {
        for (int i = 0; i < objects; ++i)
            ar.ReadOwnedObject(pClass);
    });
}

// Like ReadOwnedCause, but through ReadObject, which accepts back references and returns a plain
// pointer. The vector stands outside the lambda, so the first object survives until the load has
// ended, also when a later read throws. Later results are not stored because a successful one is a
// reference to the first object, and a second owner would delete it twice.
int ReadRefCause(const Bytes& bytes, const CRuntimeClass* pClass, int objects = 1) {
    std::vector<std::unique_ptr<CObject>> created; // the first reading of each object is ours
    return LoadCause(bytes, [&](CArchive& ar) {
        for (int i = 0; i < objects; ++i) {
            CObject* p = ar.ReadObject(pClass);
            if (i == 0)
                created.emplace_back(p);
        }
    });
}

} // namespace

TEST(ArchiveLoadErrors, ObjectTagsThatCannotBeResolved) {
    struct Case {
        const char* name;
        Bytes bytes;
        const CRuntimeClass* requested;
        int objects; // read with ReadObject; the first one read is new
        int cause;
    };
    // After kLeaf just two indexes exist, 1 for the class and 2 for the object. Index 3 is
    // therefore beyond the table, 01 00 asks for an object where a class stands, and 02 80 asks
    // for a class where an object stands. The DWORD cases repeat this after the FF 7F escape, with
    // bit 31 as the class mark. The control case expects -1, which shows that the same bytes with
    // a proper index load.
    const Case cases[] = {
        {"unknown class name", NewClassTag("CNoSuchClass"), RUNTIME_CLASS(CObject), 1,
         CArchiveException::badClass},
        {"class that cannot be created", NewClassTag("CObject", 0xFFFF), RUNTIME_CLASS(CObject), 1,
         CArchiveException::badClass},
        {"not derived from the requested class", kLeaf, RUNTIME_CLASS(CTestNamed), 1,
         CArchiveException::badClass},
        {"base class where a derived one is requested", kLeaf, RUNTIME_CLASS(CTestDerivedLeaf), 1,
         CArchiveException::badClass},
        {"valid back reference (control)", Concat({kLeaf, {0x02, 0x00}}), RUNTIME_CLASS(CTestLeaf), 2, -1},
        {"stored schema differs", NewClassTag("CTestSchema2", 1), RUNTIME_CLASS(CObject), 1,
         CArchiveException::badSchema},
        {"object index before anything",
         {0x01, 0x00},
         RUNTIME_CLASS(CObject),
         1,
         CArchiveException::badIndex},
        {"class index before anything", {0x01, 0x80}, RUNTIME_CLASS(CObject), 1, CArchiveException::badIndex},
        {"class index 0", {0x00, 0x80}, RUNTIME_CLASS(CObject), 1, CArchiveException::badIndex},
        {"object index beyond the map", Concat({kLeaf, {0x03, 0x00}}), RUNTIME_CLASS(CObject), 2,
         CArchiveException::badIndex},
        {"class index used as an object", Concat({kLeaf, {0x01, 0x00}}), RUNTIME_CLASS(CObject), 2,
         CArchiveException::badIndex},
        {"object index used as a class", Concat({kLeaf, {0x02, 0x80}}), RUNTIME_CLASS(CObject), 2,
         CArchiveException::badIndex},
        {"DWORD object index beyond the map", Concat({kLeaf, {0xFF, 0x7F}, Le32(0x12345)}),
         RUNTIME_CLASS(CObject), 2, CArchiveException::badIndex},
        {"DWORD class index beyond the map", Concat({kLeaf, {0xFF, 0x7F}, Le32(0x80000005)}),
         RUNTIME_CLASS(CObject), 2, CArchiveException::badIndex},
        {"DWORD class index of an object", Concat({kLeaf, {0xFF, 0x7F}, Le32(0x80000002)}),
         RUNTIME_CLASS(CObject), 2, CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRefCause(c.bytes, c.requested, c.objects), c.cause);
    }
}

TEST(ArchiveLoadErrors, BackReferenceToAnObjectOfAnotherClassIsBadClass) {
    // Index 2 exists and is an object, so the index check passes and only the type is wrong. The
    // cause must therefore be badClass and not badIndex.
    Bytes bytes = Concat({kLeaf, {0x02, 0x00}});
    // The helper ReadRefCause asks for one class throughout. Here the two reads ask for different
    // ones, so the test keeps the first object itself.
    std::unique_ptr<CObject> first;
    EXPECT_EQ(LoadCause(bytes,
                        [&](CArchive& ar) {
                            first.reset(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)));
                            ar.ReadObject(RUNTIME_CLASS(CTestNamed));
                        }),
              CArchiveException::badClass);
}

TEST(ArchiveLoadErrors, OwnedReadRefusesBackReferences) {
    // A back reference would give the object a second owner.
    EXPECT_EQ(ReadOwnedCause(Concat({kLeaf, {0x02, 0x00}}), RUNTIME_CLASS(CTestLeaf), 2),
              CArchiveException::badIndex);
    // A new object of a known class and null are fine.
    EXPECT_EQ(
        ReadOwnedCause(Concat({kLeaf, {0x01, 0x80}, Le32(8), {0x00, 0x00}}), RUNTIME_CLASS(CTestLeaf), 3),
        -1);
}

TEST(ArchiveLoadErrors, EveryCutOfASmallArchiveIsEndOfFile) {
    CTestNode root;
    root.m_name = std::string(300, 'r');
    auto child = std::make_unique<CTestNode>();
    child->m_name = "child";
    child->m_children.push_back(std::make_unique<CTestLeaf>());
    root.m_pRef = child.get();
    root.m_children.push_back(std::move(child));
    root.m_children.push_back(std::make_unique<CTestNamed>());
    root.m_children.push_back(std::make_unique<CTestVersioned>());
    std::vector<DWORD> dwords{1, 2, 3};
    std::map<std::string, std::string> strMap{{"k", "v"}};
    // One lambda holds both directions, which keeps the order of storing and loading side by side.
    // The graph is chosen to contain many forms: a long string, nested children, a shared
    // reference, several classes, and a back reference to the root at the end.
    auto io = [&](CArchive& ar, std::unique_ptr<CTestNode>& read) {
        if (ar.IsStoring()) {
            ar << 1.5 << CRect(1, 2, 3, 4);
            ar.WriteObject(&root);
            ar.SerializeDWords(dwords);
            ar.SerializeStringMap(strMap);
            ar.WriteObject(&root);
        } else {
            double d;
            CRect r;
            ar >> d >> r;
            read = ar.ReadOwned<CTestNode>();
            ar.SerializeDWords(dwords);
            ar.SerializeStringMap(strMap);
            // The root's second writing is a back reference of two bytes, and it must lead to the
            // object just read.
            EXPECT_EQ(ar.ReadRef<CTestNode>(), read.get());
        }
    };
    std::unique_ptr<CTestNode> unused;
    // Stored once before any load, because the loading branch reads into the same dwords and
    // strMap that the storing branch writes.
    const Bytes full = Store([&](CArchive& ar) { io(ar, unused); });
    const Bytes wide = {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 'b', 0x00};

    for (const Bytes& bytes : {full, wide}) {
        // Runs from no bytes at all up to one byte short of the whole. The full length is left out
        // since it loads without an exception, which is checked after the loops.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            int cause = LoadCause(part, [&](CArchive& ar) {
                if (bytes == wide) {
                    std::string s;
                    ar >> s;
                } else {
                    // Declared inside the lambda, so whatever was loaded before the exception is
                    // freed with it on each round.
                    std::unique_ptr<CTestNode> read;
                    io(ar, read);
                }
            });
            // Ends the test at the first wrong cut, since one mistake would otherwise be reported
            // for a long row of lengths.
            ASSERT_EQ(cause, CArchiveException::endOfFile);
        }
    }
    std::unique_ptr<CTestNode> read;
    EXPECT_EQ(Load(full, [&](CArchive& ar) { io(ar, read); }), 0u);
    EXPECT_EQ(read->m_name, root.m_name);
}

TEST(ArchiveLoadErrors, ForgedLengthsAndCountsAreRefusedBeforeAllocation) {
    // Each claims far more than the few bytes that follow; allocating it would fail under the sanitizer.
    const Bytes few = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(CArchive&)> read;
    };
    // Shared by the string cases. The narrow ones claim 0xFFFFFFF0 and 0xFFFD bytes with eight at
    // hand. The odd-byte case claims a single unit, which needs two bytes, and has one.
    auto readString = [](CArchive& ar) {
        std::string s;
        ar >> s;
    };
    const Case cases[] = {
        {"string DWORD length", Concat({{0xFF, 0xFF, 0xFF}, Le32(0xFFFFFFF0), few}), readString},
        {"string WORD length", Concat({{0xFF, 0xFD, 0xFF}, few}), readString},
        {"wide string length", Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}, Le32(0xFFFFFFF0), few}),
         readString},
        {"wide string odd byte", {0xFF, 0xFE, 0xFF, 0x01, 'a'}, readString},
        {"class name length", Concat({{0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}, few}),
         [](CArchive& ar) { ar.ReadOwnedObject(RUNTIME_CLASS(CObject)); }},
        {"DWORD array", Concat({{0xFF, 0xFF}, Le32(0xFFFFFFFF), few}),
         [](CArchive& ar) {
             std::vector<DWORD> v;
             ar.SerializeDWords(v);
         }},
        {"DWORD array one too many", Concat({{0x03, 0x00}, few}),
         [](CArchive& ar) {
             // The closest case: three DWORDs need 12 bytes and eight follow. It fails only if the
             // count is multiplied by the item size before it is compared with the bytes left.
             std::vector<DWORD> v;
             ar.SerializeDWords(v);
         }},
        {"WORD array", Concat({{0xFF, 0xFF}, Le32(0x7FFFFFFF), few}),
         [](CArchive& ar) {
             std::vector<WORD> v;
             ar.SerializeWords(v);
         }},
        {"string array", Concat({{0xFF, 0xFF}, Le32(0xFFFFFFFF), few}),
         [](CArchive& ar) {
             // Strings have no fixed size, but even an empty one takes a byte for its length. A
             // count can thus be held against the bytes left before any item is read.
             std::vector<std::string> v;
             ar.SerializeStrings(v);
         }},
        {"object list", Concat({{0xFF, 0xFF}, Le32(0xFFFFFFFF), few}),
         [](CArchive& ar) {
             std::vector<std::unique_ptr<CTestLeaf>> v;
             ar.SerializeObjects(v);
         }},
        {"object map", Concat({{0xFF, 0xFF}, Le32(0xFFFFFFFF), few}),
         [](CArchive& ar) {
             std::map<std::string, std::unique_ptr<CTestLeaf>> v;
             ar.SerializeObjectMap(v);
         }},
        {"string map", Concat({{0xFF, 0xFF}, Le32(0xFFFFFFFF), few}),
         [](CArchive& ar) {
             std::map<std::string, std::string> v;
             ar.SerializeStringMap(v);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadCause(c.bytes, c.read), CArchiveException::endOfFile);
    }
}

TEST(ArchiveLoadErrors, ReadCountAllowsWhatTheBytesLeftCanHold) {
    // Four bytes left after the count: two WORDs fit, three do not.
    Bytes bytes = {0x02, 0x00, 1, 0, 2, 0};
    // The argument is the least number of bytes an item takes. Two items of 2 bytes fill the
    // remaining 4 exactly, which is allowed, while three would need 6. The items themselves need
    // not be read for this check.
    EXPECT_EQ(LoadCause(bytes, [](CArchive& ar) { EXPECT_EQ(ar.ReadCount(2), 2u); }), -1);
    bytes[0] = 3;
    EXPECT_EQ(LoadCause(bytes, [](CArchive& ar) { ar.ReadCount(2); }), CArchiveException::endOfFile);
}

TEST(ArchiveLoadErrors, RepeatedWideMarkerIsRefused) {
    // After the marker FF FE FF a length is due, but the same marker follows. Taking it as another
    // start would accept the final 00 as an empty string. The expected cause is genericException,
    // since the bytes are malformed and not cut short.
    EXPECT_EQ(LoadCause({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00},
                        [](CArchive& ar) {
                            std::string s;
                            ar >> s;
                        }),
              CArchiveException::genericException);
}

TEST(ArchiveLoadErrors, HostileNestingEndsInAnExceptionNotAStackOverflow) {
    // A chain that opens a new object inside each record, far deeper than any real document.
    Bytes bytes = NewClassTag("CTestChain");
    // Each tag 01 80 is a new object of class 1 inside the record of the one before it, and the
    // closing 00 00 is a null that ends the chain. The data is thus complete and well formed, so
    // only a limit on the depth can stop it, and two bytes for each level are enough to reach it.
    for (int i = 0; i < 200000; ++i)
        bytes.insert(bytes.end(), {0x01, 0x80});
    bytes.insert(bytes.end(), {0x00, 0x00});
    EXPECT_EQ(LoadCause(bytes, [](CArchive& ar) { ar.ReadOwned<CTestChain>(); }),
              CArchiveException::genericException);

    // A real chain of modest depth loads.
    auto chain = std::make_unique<CTestChain>();
    // Puts a new head in front each time, so the first object ends up innermost. With it the chain
    // has 100 + 1 objects, the 101 counted below, and the depth limit must lie above that.
    for (int i = 0; i < 100; ++i) {
        auto head = std::make_unique<CTestChain>();
        head->m_next = std::move(chain);
        chain = std::move(head);
    }
    Bytes stored = Store([&](CArchive& ar) { ar.WriteObject(chain.get()); });
    std::unique_ptr<CTestChain> read;
    EXPECT_EQ(Load(stored, [&](CArchive& ar) { read = ar.ReadOwned<CTestChain>(); }), 0u);
    int depth = 0;
    for (CTestChain* p = read.get(); p != nullptr; p = p->m_next.get())
        ++depth;
    EXPECT_EQ(depth, 101);
}

TEST(ArchiveLoadErrors, ObjectWhoseRecordFailsIsDeletedAndForgotten) {
    // The node's record is cut inside its child list: the node and its first child are deleted
    // (the sanitizer sees a leak otherwise).
    CTestNode node;
    node.m_children.push_back(std::make_unique<CTestLeaf>());
    node.m_children.push_back(std::make_unique<CTestLeaf>());
    Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(&node); });
    // The last leaf takes 6 bytes, a tag and a DWORD. Removing 5 from the end makes the load break
    // off after part of the graph already exists.
    bytes.resize(bytes.size() - 5);
    // ReadObject would hand over a plain pointer, but it throws before it returns. The caller has
    // nothing to delete, so the archive has to free the unfinished node itself.
    EXPECT_EQ(ReadRefCause(bytes, RUNTIME_CLASS(CTestNode)), CArchiveException::endOfFile);
}

TEST(ArchiveLoadErrors, WrongDirectionAndUnstorableClasses) {
    CMemFile file;
    CArchive store(&file, CArchive::store);
    DWORD d = 0;
    // EXPECT_THROW checks just the type of the exception, so the inner handler looks at the cause
    // and throws it on. The cause names what the archive is: writeOnly for reading from a storing
    // archive, readOnly below for the reverse.
    EXPECT_THROW(
        try { store >> d; } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
            throw;
        },
        CArchiveException);
    CTestNotStorable notStorable;
    try {
        store.WriteObject(&notStorable);
        // Reached only when nothing was thrown. Without it the test would pass silently in that
        // case, since the check of the cause stands in the handler.
        ADD_FAILURE() << "stored a class that cannot be stored";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
    }

    CMemFile input(Bytes{1, 2, 3, 4});
    CArchive load(&input, CArchive::load);
    try {
        load << d;
        ADD_FAILURE() << "wrote into a loading archive";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
    // The refused write consumed no input, so four bytes would still be there for a DWORD. The
    // read below must throw because the archive is closed, not because data is lacking.
    load.Close();
    EXPECT_THROW(load >> d, CArchiveException); // closed
}
