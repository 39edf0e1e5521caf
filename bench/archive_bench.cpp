// Writing and reading back, through memory, an archive of one million small objects of three classes.

#include "platform/core/Archive.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Shaped after the model's records: a named dictionary item, a diagram box and a numeric value.
class CBenchItem : public CObject {
    DECLARE_STORABLE_CLASS(CBenchItem)
public:
    std::string m_name;
    WORD m_slot = 0;
    DWORD m_value = 0;
    // One method serves both directions, so its two branches must name the fields in the same
    // order: the reading takes them back in the order in which they were written.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_name << m_slot << m_value;
        else
            ar >> m_name >> m_slot >> m_value;
    }
};

class CBenchBox : public CObject {
    DECLARE_STORABLE_CLASS(CBenchBox)
public:
    CRect m_rect;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_rect;
        else
            ar >> m_rect;
    }
};

class CBenchValue : public CObject {
    DECLARE_STORABLE_CLASS(CBenchValue)
public:
    double m_value = 0;
    DWORD m_id = 0;
    BYTE m_kind = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_value << m_id << m_kind;
        else
            ar >> m_value >> m_id >> m_kind;
    }
};

IMPLEMENT_STORABLE_CLASS(CBenchItem, CObject, 0)
IMPLEMENT_STORABLE_CLASS(CBenchBox, CObject, 0)
IMPLEMENT_STORABLE_CLASS(CBenchValue, CObject, 0)

constexpr int kObjects = 1000000;

// The objects are built once, on the first call, and shared by the writing and the reading
// benchmark. With i % 3 choosing the class, the million consists of 333,334 items, 333,333 boxes
// and 333,333 values, mixed so that the class changes from one object to the next.
const std::vector<std::unique_ptr<CObject>>& Objects() {
    static const std::vector<std::unique_ptr<CObject>> objects = [] {
        std::vector<std::unique_ptr<CObject>> v;
        v.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            switch (i % 3) {
            case 0: {
                auto p = std::make_unique<CBenchItem>();
                char name[16];
                // The name repeats after 30,000 objects: i = 0 and i = 30000 both give Motor_0000.
                // It takes ten characters and the terminating zero, which fit the buffer.
                std::snprintf(name, sizeof name, "Motor_%04d", i % 10000);
                p->m_name = name;
                // The slot keeps only the low 16 bits, so i = 65538 is stored as 2, while m_value
                // holds the full number.
                p->m_slot = static_cast<WORD>(i);
                p->m_value = static_cast<DWORD>(i);
                v.push_back(std::move(p));
                break;
            }
            case 1: {
                auto p = std::make_unique<CBenchBox>();
                // The rectangle is 100 wide and 50 high for any i, and its top is negative from
                // the first box on: i = 1 gives (1, -1, 101, 49).
                p->m_rect = CRect(i, -i, i + 100, 50 - i);
                v.push_back(std::move(p));
                break;
            }
            default: {
                auto p = std::make_unique<CBenchValue>();
                p->m_value = i * 0.5;
                p->m_id = static_cast<DWORD>(i);
                // Only the low eight bits remain: i = 257 gives 1.
                p->m_kind = static_cast<BYTE>(i);
                v.push_back(std::move(p));
                break;
            }
            }
        }
        return v;
    }();
    return objects;
}

std::vector<std::uint8_t> StoreAll() {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // The same SerializeObjects call also fills the vector when loading, so it takes one that is
    // not const; the cast is needed even for storing.
    auto& objects = const_cast<std::vector<std::unique_ptr<CObject>>&>(Objects());
    ar.SerializeObjects(objects);
    // The archive is closed before Detach takes the buffer, so that it has finished with the file
    // by then.
    ar.Close();
    return file.Detach();
}

void BM_ArchiveWrite(benchmark::State& state) {
    // Fetched before the loop, so that making the objects on the first call is not timed.
    auto& objects = const_cast<std::vector<std::unique_ptr<CObject>>&>(Objects());
    // The memory file keeps its buffer from one round to the next, as a file keeps its pages: what
    // is measured is the archive, not the growth of a vector.
    std::vector<std::uint8_t> buffer;
    std::size_t bytes = 0;
    for (auto _ : state) {
        CMemFile file(std::move(buffer));
        {
            CArchive ar(&file, CArchive::store);
            ar.SerializeObjects(objects);
            ar.Close();
        }
        // The position after the writing is the size of the archive; it is read before Detach
        // hands the buffer on to the next round.
        bytes = static_cast<std::size_t>(file.GetPosition());
        buffer = file.Detach();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects, benchmark::Counter::kIsRate);
    state.counters["archive_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ArchiveRead(benchmark::State& state) {
    const std::vector<std::uint8_t> data = StoreAll();
    for (auto _ : state) {
        state.PauseTiming();
        CMemFile file(data);
        std::vector<std::unique_ptr<CObject>> loaded;
        state.ResumeTiming();
        {
            // No Close is called here: the block ends the archive inside the timed part, before
            // the result is looked at.
            CArchive ar(&file, CArchive::load);
            ar.SerializeObjects(loaded);
        }
        // Counting the objects and freeing a million of them are kept out of the measured time.
        state.PauseTiming();
        if (loaded.size() != static_cast<std::size_t>(kObjects))
            state.SkipWithError("objects lost");
        loaded.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
