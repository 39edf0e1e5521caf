// The project's type table with 10,000 objects spread over its dictionaries: loaded from its archive
// record, every object looked up by name across the project 10,000 times, and stored again.

#include "model/objects/GenericDict.h"
#include "model/objects/GenericElement.h"
#include "model/objects/PrjTypesDict.h"
#include "model/services/CurrentProject.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// One static fixture supplies the archive bytes and the shuffled names, and the benchmark reads a
// fresh table from those bytes in each iteration. It then finds the names through a scan of the
// dictionaries and writes the table out again. The results check the work: every name must be
// found, and the stored bytes must equal the loaded ones.
constexpr int kObjects = 10000;

struct Fixture {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> names; // in a shuffled order
};

const Fixture& MakeFixture() {
    static const Fixture fixture = [] {
        Fixture f;
        CPrjTypesDict table;
        table.CreateDicts();
        std::vector<CGenericDict*> dicts;
        for (WORD id = 0; id < CPrjTypesDict::kTypeCount; ++id)
            if (CGenericDict* dict = table.GetDict(id))
                dicts.push_back(dict);
        for (int i = 0; i < kObjects; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Object_%05d", i);
            CGenericDict* dict = dicts[static_cast<std::size_t>(i) % dicts.size()];
            CGenericElement* element = dict->CreateElement(name);
            element->SetDescription("Description of the object");
            // 0xFFFF means the dictionary refused the element, which then still belongs to the
            // caller and has to be deleted here.
            if (dict->AddElement(element) == 0xFFFF)
                delete element;
            f.names.emplace_back(name);
        }
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            table.Serialize(ar);
            // The archive is closed before the file's bytes are copied, so that nothing is left in
            // its buffer.
            ar.Close();
        }
        f.bytes = file.Data();
        // The fixed seed gives the same look-up order in each run, so timings stay comparable.
        std::mt19937 rng(20261226);
        std::shuffle(f.names.begin(), f.names.end(), rng);
        return f;
    }();
    return fixture;
}

// The object of that name in any dictionary of the table, or null.
CGenericElement* FindByName(const CPrjTypesDict& table, const std::string& name) {
    // Dictionaries are asked in turn and the first hit wins, so a name in the last one costs a
    // failed Find in all those before it.
    for (WORD n = 0; n < table.GetDictCount(); ++n) {
        const CGenericDict* dict = table.GetNthDict(n);
        const WORD slot = dict->Find(name);
        if (slot != 0xFFFF)
            return dict->GetElement(slot);
    }
    return nullptr;
}

void BM_LoadLookUpStore10000(benchmark::State& state) {
    const Fixture& fixture = MakeFixture();
    CHeadlessProject project;
    CCurrentPrjDocScope current(&project);
    for (auto _ : state) {
        CPrjTypesDict table;
        project.SetPrjTypesDict(&table);
        {
            CMemFile in(fixture.bytes);
            CArchive ar(&in, CArchive::load);
            table.Serialize(ar);
        }
        std::size_t found = 0;
        // A name adds 1 only if both look-ups know it, so full agreement gives 10,000.
        for (const std::string& name : fixture.names)
            found += FindByName(table, name) != nullptr && IsObjectNameUsedIn(table, name);
        if (found != fixture.names.size())
            state.SkipWithError("look-ups disagree");
        CMemFile out;
        {
            CArchive ar(&out, CArchive::store);
            table.Serialize(ar);
            ar.Close();
        }
        if (out.Data() != fixture.bytes)
            state.SkipWithError("stored bytes differ");
        // The project outlives the table, so its pointer is cleared before the table goes at the
        // end of the iteration.
        project.SetPrjTypesDict(nullptr);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LoadLookUpStore10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
