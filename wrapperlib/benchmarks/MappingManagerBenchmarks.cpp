// The mapping manager's start-up work: reading a large mapping description, and
// building one slot's tables for a large instrument with macros.
#include "Mapping/ParamMappingMgr.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "threads/CSingleton.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ItemList.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "files/Resources.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Ondrel::WrapperLib;
using Ondrel::Resources;

constexpr uint32_t kBenchInstrument = 7;

// The resources folder pointed at a folder of our own while it lives.
class BenchResources {
public:
    // Remembers the current folder before the body replaces it. The setting is process-wide, so
    // objects of this class must be destroyed in the reverse order of their creation to restore it
    // properly.
    BenchResources() : mPrevious(CSingleton<Resources>::GetInstance()->GetResourcesFolder())
    {
        CSingleton<Resources>::GetInstance()->SetResourcesFolder(mFolder.Path());
    }
    ~BenchResources()
    {
        if (!mPrevious.empty())
            CSingleton<Resources>::GetInstance()->SetResourcesFolder(mPrevious);
    }
    const TemporaryFolder& Folder() const { return mFolder; }

private:
    // Still exists while the destructor body runs, so the setting is switched back before the
    // folder goes away.
    TemporaryFolder mFolder;
    std::string mPrevious;
};

// 100 families of 20 destinations; every second destination has two conditions.
std::string LargeDescription()
{
    // Builds the text in memory: 100 families of 20 give 2,000 destinations. Family names are
    // unique, while Dest0 to Dest19 recur in each family, so a destination is told apart only
    // together with its family.
    std::string text = "<rootnode>";
    for (int family = 0; family < 100; ++family) {
        text += "<param name=\"Family" + std::to_string(family) + "\" dest_slot=\"any\">";
        for (int dest = 0; dest < 20; ++dest) {
            text += "<dest name=\"Dest" + std::to_string(dest) + "\" display_name=\"D\" min=\"0\" max=\"1\">";
            // Even numbers get the conditions, 10 of the 20 in a family, which makes 2,000
            // conditions in the whole text.
            if (dest % 2 == 0)
                text += "<condition if=\"Mode\" param=\"Alt\" value=\"1\"/>"
                        "<condition if=\"Mode\" param=\"Other\" greater_than=\"0.5\" else_param=\"Else\"/>";
            text += "</dest>";
        }
        text += "</param>";
    }
    return text + "</rootnode>";
}

// The file is written once before the loop; a pass then covers making a manager, loading the
// description and destroying the manager.
void LoadConfigOfALargeDescription(benchmark::State& state)
{
    BenchResources resources;
    resources.Folder().WriteFile("mapping.pref.xml", LargeDescription());
    for (auto _ : state) {
        // A new manager per pass, so that LoadConfig starts from an empty one and does not add to,
        // or reuse, what an earlier pass loaded.
        auto manager = std::make_unique<ParamMappingMgr>();
        manager->GetPendingSlot(0).mInstrumentId = static_cast<int32_t>(kBenchInstrument);
        if (!manager->LoadConfig()) {
            state.SkipWithError("the description did not load");
            return;
        }
        benchmark::DoNotOptimize(manager->GetFamilies().size());
    }
}
BENCHMARK(LoadConfigOfALargeDescription)->Unit(benchmark::kMillisecond);

// 2,000 parameters: 8 macros of 16 mapping indices with their model, amount and
// envelope parameters, the rest plain.
uint32_t AddLargeInstrument()
{
    // An instrument of its own each run, beside the others: the process-wide table also holds the
    // descriptions that instruments read once per process, so it is never emptied here.
    static uint32_t nextInstrument = 1000; // ids apart from those of the other benchmarks
    // The library may call the benchmark function several times while it settles the number of
    // iterations, so the first call takes 1000, the next 1001 and so on.
    const uint32_t instrument = nextInstrument++;
    auto& array = *CSingleton<InstrumentParamDescArray>::GetInstance();
    array.AddInstrument(instrument);
    ParameterDescriptors& descriptors = array.At(instrument);
    uint32_t next = 0;
    // Adds one descriptor under the next free id. An item list is made only when items is not
    // zero, and it comes from the descriptors object that the record is then added to.
    const auto add = [&](const std::string& name, uint64_t flags, const std::string& mappingParam, uint64_t nbMapping,
                         const std::string& mappable, std::size_t items) {
        ParameterDescriptor record;
        record.mName = name;
        record.mMappingFlags = flags;
        record.mMappingParamName = mappingParam;
        record.mNbMapping = nbMapping;
        record.mMappableParamName = mappable;
        if (items != 0) {
            record.mItemList = descriptors.NewItemList();
            record.mItemList->mItemNames.assign(items, "i");
        }
        descriptors.AddParameter(std::move(record), next++);
    };
    add("Macro Edited", 0, {}, 1, {}, 8);
    for (int macro = 1; macro <= 8; ++macro) {
        const std::string name = "Macro" + std::to_string(macro);
        const std::string family = name + "_Mapped";
        // Names the family without an index and gives 16 as its count; the members are numbered
        // from 0, Macro1_Mapped0 to Macro1_Mapped15.
        add(name, MappingFlags::kMappable, family, 16, {}, 0);
        for (int index = 0; index < 16; ++index) {
            // An index takes 7 parameters: its model, its amount, one envelope parameter with an
            // item list of 2, and four without. A macro thus takes 1 + 16 * 7 = 113 ids.
            add(family + std::to_string(index), MappingFlags::kIsMappingParam, {}, 1, {}, 0);
            add(name + "Amount" + std::to_string(index), MappingFlags::kMappingAmount, {}, 1, name, 0);
            add(name + "EnvLast" + std::to_string(index), MappingFlags::kMappingAmountEnvelope, {}, 1, name, 2);
            for (int point = 0; point < 4; ++point)
                add(name + "Env" + std::to_string(index) + "_" + std::to_string(point),
                    MappingFlags::kMappingAmountEnvelope, {}, 1, name, 0);
        }
    }
    // The macros end at id 904 (1 + 8 * 113 = 905 parameters), so this adds 1,095 plain ones. The
    // total stays 2,000 if the macro part changes, as long as that part does not exceed it.
    while (next < 2000)
        add("Plain" + std::to_string(next), 0, {}, 1, {}, 0);
    return instrument;
}

// Times only InitializeSlot: the instrument, the mapping file and Init come before the loop, and
// one manager serves all passes.
void InitializeSlotOfALargeInstrument(benchmark::State& state)
{
    BenchResources resources;
    // An empty root gives Init a file to read without any families, so the cost of a large
    // description stays out of this benchmark.
    resources.Folder().WriteFile("mapping.pref.xml", "<rootnode/>");
    const uint32_t instrument = AddLargeInstrument();
    ParamMappingMgr manager;
    if (!manager.Init(nullptr, static_cast<int32_t>(instrument))) {
        state.SkipWithError("no mapping description");
        return;
    }
    for (auto _ : state) {
        // Rebuilds pending slot 0 in place on each pass. It is not exchanged here, so the result
        // is read back through GetPendingSlot.
        if (!manager.InitializeSlot(0, static_cast<int32_t>(instrument))) {
            state.SkipWithError("slot not built");
            break;
        }
        benchmark::DoNotOptimize(manager.GetPendingSlot(0).mModels.size());
    }
    // Taken after the loop, so it shows the tables of the last build; a reference kept from before
    // could be out of date after a rebuild.
    const auto& models = manager.GetPendingSlot(0).mModels;
    state.counters["models"] = static_cast<double>(models.size());
    // Counts the envelopes of the first model only, not of all models. The empty test comes first
    // because begin() of an empty table must not be dereferenced.
    state.counters["envelopes"] = models.empty() ? 0.0 : static_cast<double>(models.begin()->second.mEnvelopes.size());
}
BENCHMARK(InitializeSlotOfALargeInstrument)->Unit(benchmark::kMillisecond);

} // namespace
