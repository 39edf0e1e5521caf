// The loader over a few thousand mutations of a real machine file: each either opens (and then
// works: its diagram rebuilt, measured and saved) or fails with a message and an empty document.
// The sanitizers of the test build catch what a damaged file must never cause.

#include "FsmFixture.h"

#include "model/table/AlwaysTable.h"
#include "model/table/Table.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"

#include <algorithm>
#include <random>

using namespace fsmtest;

namespace {

class FsmFuzzTest : public DocTest {};

std::vector<std::uint8_t> Mutate(const std::vector<std::uint8_t>& base, std::size_t graphicStart,
                                 std::mt19937& rng) {
    std::vector<std::uint8_t> bytes = base;
    auto pick = [&](std::size_t from, std::size_t to) {
        return std::uniform_int_distribution<std::size_t>(from, to - 1)(rng);
    };
    // Half of the mutations aim at the diagram part, whose links are the delicate part.
    const std::size_t from = (rng() & 1) != 0 ? graphicStart : 0;
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits && bytes.size() > from + 1; ++e) {
        const std::size_t at = pick(from, bytes.size());
        switch (rng() % 6) {
        case 0: // one byte anything
            bytes[at] = static_cast<std::uint8_t>(rng());
            break;
        case 1: // a small 16-bit value: counts, indexes, object tags
            bytes[at] = static_cast<std::uint8_t>(rng() % 12);
            if (at + 1 < bytes.size())
                bytes[at + 1] = (rng() % 4 == 0) ? 0x80 : 0;
            break;
        case 2: // a bit
            bytes[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            break;
        case 3: // cut short
            bytes.resize(at);
            break;
        case 4: // bytes left out
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() +
                            static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + 1 + rng() % 8)));
            break;
        default: // bytes put in
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), 1 + rng() % 8,
                         static_cast<std::uint8_t>(rng()));
            break;
        }
    }
    return bytes;
}

TEST_F(FsmFuzzTest, MutatedFilesOpenOrFailCleanly) {
    const std::vector<std::uint8_t> base = SampleMachine().Data();
    const std::string marker = "--[GraphicPart]--";
    const auto markerAt = std::search(base.begin(), base.end(), marker.begin(), marker.end());
    ASSERT_NE(markerAt, base.end());
    const std::size_t graphicStart = static_cast<std::size_t>(markerAt - base.begin());

    std::mt19937 rng(20240611);
    int opened = 0;
    int failed = 0;
    for (int i = 0; i < 2000; ++i) {
        m_ui->Clear();
        const std::vector<std::uint8_t> bytes = Mutate(base, graphicStart, rng);
        WriteBytes(Path("fuzz.fsm"), bytes);
        auto doc = MakeDoc();
        if (!doc->OnOpenDocument(Path("fuzz.fsm"))) {
            ++failed;
            ASSERT_EQ(doc->GetTableCount(), 0) << i;
            ASSERT_EQ(m_ui->Messages().size(), 1u) << i;
            continue;
        }
        ++opened;
        ASSERT_GE(doc->GetTableCount(), 2) << i;
        ASSERT_NE(dynamic_cast<CAlwaysTable*>(doc->GetTableAt(0)), nullptr) << i;
        // What opened must work like any machine.
        doc->UpdateStateGraphics(nullptr);
        doc->GetDiagramExtent();
        doc->MoveAllGraphics(5, -5);
        // Stored into memory: a save to disk waits for the disk each time.
        CMemFile stored;
        {
            CArchive ar(&stored, CArchive::store);
            doc->Serialize(ar);
            ar.Close();
        }
        // What the program wrote it reads back (checked now and then: a load is the costly part).
        if (i % 8 == 0) {
            WriteBytes(Path("fuzz-out.fsm"), stored.Data());
            auto reread = MakeDoc();
            ASSERT_TRUE(reread->OnOpenDocument(Path("fuzz-out.fsm"))) << i;
        }
    }
    // Both outcomes were met, so both paths were exercised.
    EXPECT_GT(opened, 100);
    EXPECT_GT(failed, 100);
}

} // namespace
