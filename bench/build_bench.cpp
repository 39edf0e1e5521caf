// The build of one machine: the grammar check of every cell and the four generated files.
// Goal: a machine of 5,000 states and 15,000 transitions, conditions of up to four names, in
// under 100 ms.

#include "documents/FsmGrammar.h"
#include "generators/FsmBuild.h"
#include "model/dict/AllDict.h"
#include "model/dict/IdDictOwner.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "model/dict/OutName.h"
#include "model/dict/StateName.h"
#include "model/services/AppServices.h"
#include "model/services/MachineContext.h"
#include "model/table/AlwaysTable.h"
#include "model/table/Table.h"
#include "model/table/Trans.h"
#include "model/tokens/TokenList.h"
#include "model/types/DictTypes.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStates = 5000;
constexpr int kTransitionsPerState = 3;
// These two give 200 inputs. The constructor writes that 200 out as a number in the input actions'
// conditions, so it has to follow a change made here.
constexpr int kInputObjects = 20;
constexpr int kInputsPerObject = 10;
constexpr int kOutputs = 100;

// A machine made in memory that is its own context: the token lists are given this object and can
// ask it for the dictionaries by kind. The constructor therefore fills the dictionaries first and
// parses cell texts only afterwards.
class CBenchMachine : public IMachineContext, public IIdDictOwner {
public:
    CBenchMachine() {
        m_ids.SetOwnCommandObject({});
        inputs().AddOwned(std::make_unique<CInputName>("always", 0xFFFF, 0, TRUE, FALSE));
        for (int o = 0; o < kInputObjects; ++o) {
            const WORD object =
                m_ids.AddOwned(std::make_unique<CIdName>("In" + std::to_string(o), TYPE_DI, ""));
            // The inputs are numbered through across the objects, while the value starts again at
            // 0 for each object: the object In3 gets in30 to in39 with the values 0 to 9.
            for (int v = 0; v < kInputsPerObject; ++v)
                inputs().AddOwned(std::make_unique<CInputName>(InputName(o * kInputsPerObject + v), object,
                                                               static_cast<WORD>(v), FALSE, FALSE));
        }
        const WORD out = m_ids.AddOwned(std::make_unique<CIdName>("Out", TYPE_DO, ""));
        for (int i = 0; i < kOutputs; ++i)
            m_dicts.GetOutputDict().AddOwned(
                std::make_unique<COutName>(OutputName(i), out, static_cast<WORD>(i)));
        m_dicts.GetStateDict().AddInitState();
        // Starts at 1 because AddInitState has already added the initial state, which StateName(0)
        // calls Init; with S1 to S4999 that makes 5,000.
        for (int s = 1; s < kStates; ++s)
            m_dicts.GetStateDict().AddOwned(std::make_unique<CStateName>(StateName(s), short(-1)));

        auto always = std::make_unique<CAlwaysTable>(this);
        always->Init(this);
        Parse(always->GetInputRow(0)->GetConditionList(), InputName(0) + " & " + InputName(1));
        Parse(always->GetInputRow(0)->GetActionList(), OutputName(0));
        // This table must go in first: GetStateNameLists skips index 0 and takes a state row from
        // the tables after it.
        m_tables.push_back(std::move(always));

        // The state names are unique by construction: parse them without the uniqueness walk.
        m_building = true;
        for (int s = 0; s < kStates; ++s) {
            auto table = std::make_unique<CTable>(this);
            const std::string name = StateName(s);
            table->Init(this, &name);
            CStateField& field = table->GetStateRow()->GetStateField();
            Parse(field.GetSubField(CStateField::ENTRY).GetTokenList(), OutputName(s % kOutputs));
            // Entry and exit use different outputs, and the remainder keeps the numbers below
            // kOutputs: state 95 gets out95 on entry and out2 on exit.
            Parse(field.GetSubField(CStateField::EXIT).GetTokenList(), OutputName((s + 7) % kOutputs));
            Parse(table->GetInputRow(0)->GetConditionList(),
                  InputName(s % 200) + " | " + InputName((s + 3) % 200));
            Parse(table->GetInputRow(0)->GetActionList(), OutputName((s + 1) % kOutputs));
            // Two rows are appended for three transitions, as the loop below counts on Init having
            // given the table its first one.
            for (int t = 1; t < kTransitionsPerState; ++t)
                table->AppendTransRow(std::make_unique<CTrans>(this), nullptr);
            for (int t = 0; t < kTransitionsPerState; ++t) {
                const std::string condition = Condition(s, t);
                // The next states are the three that follow, wrapping round at the end: state 4999
                // goes to Init, S1 and S2.
                Parse(table->GetTransRow(t)->GetNextStateList(), StateName((s + t + 1) % kStates));
                Parse(table->GetTransRow(t)->GetConditionList(), condition);
            }
            m_tables.push_back(std::move(table));
        }
        // From here on the name lists are handed out again, so the benchmarks run with the
        // complete set.
        m_building = false;
    }

    CDict* GetDict(int kind) const override { return const_cast<CAllDict&>(m_dicts).GetDict(kind); }
    // While the tables are being built the result is empty. Otherwise a uniqueness check that
    // walks these lists would cost more with each added state, growing with the square of their
    // number. Afterwards it holds one list per state, without the always table.
    std::vector<const CTokenList*> GetStateNameLists() const override {
        std::vector<const CTokenList*> lists;
        if (!m_building)
            for (std::size_t i = 1; i < m_tables.size(); ++i)
                lists.push_back(m_tables[i]->GetStateRow()->GetNameField().GetTokenList());
        return lists;
    }
    CIdDict* GetIdDict() override { return &m_ids; }

    // The result holds plain pointers into this machine, which must outlive it. A new one is made
    // for each round because CFsmBuild is given it by move.
    CMachineData Data() {
        CMachineData data;
        data.pDicts = &m_dicts;
        for (auto& table : m_tables)
            data.tables.push_back(table.get());
        data.prefix = "BIG";
        return data;
    }

private:
    CIdDict m_ids;
    // Declared after m_ids, whose address it is given, so that the object dictionary is
    // constructed before it and destroyed after it.
    CAllDict m_dicts{this, &m_ids};
    std::vector<std::unique_ptr<CTable>> m_tables;
    bool m_building = false;

    CInputDict& inputs() { return m_dicts.GetInputDict(); }
    static std::string InputName(int i) { return "in" + std::to_string(i); }
    static std::string OutputName(int i) { return "out" + std::to_string(i); }
    static std::string StateName(int i) { return i == 0 ? std::string("Init") : "S" + std::to_string(i); }
    // Conditions of one to four names, in turn, on names that vary from transition to transition.
    static std::string Condition(int s, int t) {
        const int inputs = kInputObjects * kInputsPerObject;
        // 7 * s repeats modulo 200 after 200 states, so s / inputs shifts the second name to keep
        // later states from repeating the same pair. For s = 201 and t = 1, a is 1420 % 200 = 20,
        // the names are in20, in22, in26 and in45, and (s + t) % 4 = 2 gives "in20 & in22 | in26".
        const int a = (s * 7 + t * 13) % inputs;
        const std::string n1 = InputName(a), n2 = InputName((a + 1 + s / inputs) % inputs),
                          n3 = InputName((a + 5 + t) % inputs), n4 = InputName((a + 11 + s % 17) % inputs);
        switch ((s + t) % 4) {
        case 0:
            return n1;
        case 1:
            return n1 + " & " + n2;
        case 2:
            return n1 + " & " + n2 + " | " + n3;
        default:
            return "(" + n1 + " | " + n2 + ") & " + n3 + " & " + n4;
        }
    }
    // A text that does not parse throws, so a machine with a missing cell is never measured.
    static void Parse(CTokenList* list, const std::string& text) {
        if (list->Parse(text, FALSE, FALSE) != 0)
            throw std::runtime_error("the benchmark machine does not parse: " + text);
    }
};

void BM_BuildMachine(benchmark::State& state) {
    // The app and the user interface are made before the machine and, as locals, are destroyed
    // after it.
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    CBenchMachine machine;
    const auto dir = std::filesystem::temp_directory_path() / "pendral-build-bench";
    std::filesystem::create_directories(dir);
    const std::string base = (dir / "big").string();
    for (auto _ : state) {
        CMachineData data = machine.Data();
        WORD table = 0;
        WORD list = 0;
        // A non-zero result means an error; the break leaves the loop, so the folder is still
        // removed below.
        if (CheckTablesGrammar(data.tables, &table, &list) != 0) {
            state.SkipWithError("grammar error");
            break;
        }
        if (CFsmBuild(std::move(data)).WriteFiles(base) != 0) {
            state.SkipWithError("build failed");
            break;
        }
    }
    // The folder stays for the whole run, so later rounds write over the files of the first;
    // removing it is not timed.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildMachine)->Unit(benchmark::kMillisecond);

// The parts on their own, in memory: 0 the grammar check, 1 the coded table with the state checks,
// 2 the name lists and the two headers.
void BM_BuildParts(benchmark::State& state) {
    CScopedHeadlessApp app;
    CScopedHeadlessUi ui;
    CBenchMachine machine;
    for (auto _ : state) {
        CMachineData data = machine.Data();
        WORD table = 0;
        WORD list = 0;
        // The check needs only the tables, so this part ends before a build object or an output is
        // made.
        if (state.range(0) == 0) {
            CheckTablesGrammar(data.tables, &table, &list);
            continue;
        }
        CFsmBuild build(std::move(data));
        // A new memory file in each round keeps the output of one round from adding to that of the
        // round before, and leaves the disk out of the measurement.
        CMemFile file;
        CTextOutput out(file);
        if (state.range(0) == 1)
            build.WriteCodedTable(out, "big");
        else {
            build.WriteObjectList(out);
            build.WriteInputList(out);
            build.WriteOutputList(out);
            build.WriteStateList(out);
            build.WriteOutputFunctionDecls(out, "big");
            build.WriteActionTable(out, "big");
            build.WriteInputNameSets(out, "big");
            build.WriteNameEnums(out);
        }
    }
}
BENCHMARK(BM_BuildParts)->ArgName("part")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
