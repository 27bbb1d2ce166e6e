// The modulation manager's refresh of the sources for a selected destination:
// 32 sources, each with a title button, an amount knob and a sidechain view,
// and 4 destinations; the colours and the assignment signals are on.
#include "BenchParameterController.h"
#include "MutableXml.h"

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "actions/params/ModulationManager.h"
#include "actions/params/ModulationManagerDest.h"
#include "widgets/buttons/ButtonControlled.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

constexpr int kSources = 32;
constexpr int kDests = 4;
constexpr int kSrcSelector = 10000;
constexpr int kDestSelector = 10001;
// The id ranges must not overlap: the amounts take 0 to 32 * 4 - 1 = 127, the selectors 10000 and
// 10001, and the sidechains start here.
constexpr int kFirstSidechain = 20000;

// A parameter of the shared table: selectors have items, every third amount is assigned.
class TableController : public OrvexBench::BenchParameterController {
public:
    TableController(std::map<int, float>& values, int id) : mValues(values), mId(id) {}
    float GetValue() const override
    {
        // Looked up with find, since reading must not add entries. An id not in the table reads
        // 0.5, the neutral amount of DestKnob, and so counts as unassigned.
        const auto found = mValues.find(mId);
        return found == mValues.end() ? 0.5f : found->second;
    }
    int GetItemCount() const override
    {
        if (mId == kSrcSelector)
            return kSources + 1;
        if (mId == kDestSelector)
            return kDests + 1;
        // Ids from 20000 up, with 30000 and 40000 among them, answer 33 items; an amount answers
        // 0.
        return mId >= kFirstSidechain ? kSources + 1 : 0;
    }
    // Ignores the notify flag, so a write sets off no view updates and the time stays that of the
    // manager.
    void SetValue(bool, float value) override { mValues[mId] = value; }
    // Changes the id only; the controller goes on reading the same table, now at another place.
    void Rebind(int id) { mId = id; }

private:
    std::map<int, float>& mValues;
    int mId;
};

class Builder : public UIBuilder {
public:
    Builder() : UIBuilder(nullptr, nullptr, nullptr, 0) {}
    IParameterController* CreateParameterController(int id, SmartComponent*, IViewControlled*) override
    {
        // The controller refers to this builder's values, so the builder must outlive it.
        return new TableController(values, id);
    }
    void RebindParameterController(IParameterController* controller, int id) override
    {
        // The cast holds because CreateParameterController makes no other type.
        static_cast<TableController*>(controller)->Rebind(id);
    }
    // "P<n>" is parameter n.
    int GetParamIdFromName(const std::string&, const std::string& name, bool&) override
    {
        // Skips the first character, so "P10001" gives 10001. A name without digits there gives 0,
        // and the flag is left as it was.
        return std::atoi(name.c_str() + 1);
    }
    SShared& Shared() { return mShared; }
    std::map<int, float> values;
};

class View : public SmartComponent, public IViewControlled {
public:
    View(const std::string& name, IParameterControllerGenerator* generator, std::vector<ParamId> ids)
        : SmartComponent(name), IViewControlled(generator, ids, this)
    {
    }
    void UpdateViewFromModel(ParamId) override {}
};

class DestKnob : public View, public ModulationManagerDest {
public:
    using View::View;
    // An index into the view's own list of ids, not a parameter id: the knobs are made with
    // {40000, 0}, so 1 means the second entry.
    int GetModAmountParamIndex() override { return 1; }
    float GetNeutralAmount() override { return 0.5f; }
    void SetModulationActive(bool) override {}
};

// Builds the manager with the components it refers to. The components are registered by name and
// the XML is put together first, as Create is handed both.
struct Panel {
    Panel()
    {
        // Assigns amounts 0, 3, 6 and so on up to 126, which is 43 of the 128; the others stay out
        // of the table and read as neutral.
        for (int k = 0; k < kSources * kDests; k += 3)
            builder.values[k] = 0.8f;
        std::string children = "<multiple_params param='P0' title='first-amount'/>"
                               "<multiple_params param='P10000' title='current-mod-src'/>"
                               "<multiple_params param='P10001' title='current-mod-dest'/>"
                               "<multiple_params param='P20000' title='first-sidechain'/>"
                               "<multiple_params param='P30000' title='first-sidechain-amount'/>";
        for (int s = 0; s < kSources; ++s) {
            const std::string n = std::to_string(s);
            // All the title buttons share the one source selector parameter.
            Add(std::make_unique<ButtonControlled>("t" + n, 1, &builder, kSrcSelector));
            // Source s starts on amount s, while the sidechain views all start on the same
            // parameter.
            Add(std::make_unique<View>("a" + n, &builder, std::vector<ParamId>{static_cast<ParamId>(s)}));
            Add(std::make_unique<View>("sc" + n, &builder, std::vector<ParamId>{kFirstSidechain}));
            children += "<src title='t" + n + "' amount='a" + n + "' sidechain='sc" + n + "'/>";
        }
        for (int d = 0; d < kDests; ++d) {
            const std::string n = std::to_string(d);
            // The second id is the amount that GetModAmountParamIndex points to, at first
            // parameter 0 for every knob.
            Add(std::make_unique<DestKnob>("k" + n, &builder, std::vector<ParamId>{40000, 0}));
            children += "<dest title='k" + n + "'/>";
        }
        xml = std::make_unique<OrvexTest::MutableXml>(
            "<modulationmanager src-color-assigned='0xff00ff00' src-color-default='0xff808080' "
            "signal-assigned-to-dst='1'>" +
            children + "</modulationmanager>");
        manager.reset(ModulationManager::Create(xml->Root(), "mm", builder.Shared()));
    }
    void Add(std::unique_ptr<SmartComponent> component)
    {
        // The map takes a plain pointer before the move gives the component to the deque. emplace
        // does not replace an entry, so the names must differ, which the prefixes t, a, sc and k
        // see to.
        builder.Shared().mComponents.emplace(component->getName().toStdString(), component.get());
        components.push_back(std::move(component));
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // manager goes before the XML and the components, and the builder with the values goes last.
    Builder builder;
    std::deque<std::unique_ptr<SmartComponent>> components;
    std::unique_ptr<OrvexTest::MutableXml> xml;
    std::unique_ptr<ModulationManager> manager;
};

void BM_UpdateSrcsWithDest32Sources(benchmark::State& state)
{
    Panel panel;
    std::size_t dest = 0;
    for (auto _ : state) {
        // The destination differs from that of the round before, so the views have to move to
        // other amounts each time.
        panel.manager->UpdateSrcsWithDest(dest);
        dest = (dest + 1) % kDests;
    }
    // Source 0 modulates destination 0 (amount 0 is assigned): its title shows it.
    panel.manager->UpdateSrcsWithDest(0);
    // The first component added is the button "t0", the title of source 0. Its colour must be the
    // src-color-assigned of the XML.
    auto* title = dynamic_cast<ButtonControlled*>(panel.components.front().get());
    if (title == nullptr || title->GetInactiveBackgroundColour().getARGB() != 0xff00ff00u)
        state.SkipWithError("the titles were not coloured");
}
BENCHMARK(BM_UpdateSrcsWithDest32Sources)->Unit(benchmark::kMicrosecond);

} // namespace
