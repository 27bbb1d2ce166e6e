// The skin step of the build pass over 20 skin files (two of them subskins),
// and the declaration search of a title in the third copy of a 100-iteration
// loop, one include level down.
#include "../../../../basictools/tests/TemporaryFolder.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/manager/StubPresetManager.h"
#include "files/Resources.h"
#include "Utils/XMLDeclarationSearch.h"
#include "xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

class StoredSkin : public Ondrel::StubPresetManager {
public:
    bool GetSlotText(const std::string&, std::string& text, int) const override
    {
        text = "skin07-wide";
        return true;
    }
};

class SkinBuilder : public UIBuilder {
public:
    SkinBuilder(SmartComponent* root, Ondrel::IPresetManager* presets) : UIBuilder(presets, nullptr, root, 0) {}
    IParameterController* CreateParameterController(int, SmartComponent*, IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(IParameterController*, int) override {}
};

void BM_SkinStep20Files(benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI* juce = new juce::ScopedJuceInitialiser_GUI();
    (void)juce;
    TemporaryFolder folder;
    for (int i = 0; i < 18; ++i) {
        const std::string name = (i < 10 ? "skin0" : "skin") + std::to_string(i);
        const std::string subskin = i == 7 ? "<subskin filename='skin07-wide'/>" : "";
        folder.WriteFile("gui_xml/skins/" + name + ".xml", "<rootnode syntax_version='1'><skin display-name='" +
                                                               name + "'>" + subskin + "</skin></rootnode>");
    }
    folder.WriteFile("gui_xml/skins/skin07-wide.xml", "<rootnode syntax_version='1'/>");
    folder.WriteFile("gui_xml/skins/skin08-wide.xml", "<rootnode syntax_version='1'/>");
    CSingleton<Ondrel::Resources>::DestroyInstance();
    Ondrel::Resources::GetInstance()->AddNewResourcesPath(folder.Path() + "/");
    SmartComponent root("Root");
    StoredSkin presets;
    SkinBuilder builder(&root, &presets);
    for (auto _ : state) {
        builder.BuildSkinList();
        benchmark::DoNotOptimize(builder.GetShared().mSkins.data());
    }
    if (builder.GetShared().mCurrentSkin != "skin07" || builder.GetShared().mSkins.size() != 19)
        state.SkipWithError("unexpected skin list");
    CSingleton<Ondrel::Resources>::DestroyInstance();
}
BENCHMARK(BM_SkinStep20Files)->Unit(benchmark::kMicrosecond);

void BM_DeclarationSearchInLoopOneIncludeDown(benchmark::State& state)
{
    TemporaryFolder folder;
    folder.WriteFile("main.xml", "<rootnode syntax_version='1'><components>"
                                 "<smartcomponent title='Top'/><xmlfile_component filename='panel.xml'/>"
                                 "</components></rootnode>");
    std::string panel = "<rootnode syntax_version='1'><components>";
    for (int i = 0; i < 20; ++i)
        panel += "<smartcomponent title='Fixed" + std::to_string(i) + "'/>";
    panel += "<for src='I' from='1' to='100'><group title='Row I'><knob title='Knob I'/><led title='Led I'/>"
             "</group></for></components></rootnode>";
    folder.WriteFile("panel.xml", panel);
    Ondrel::JuceOndrelLib::BasicShared shared;
    std::unique_ptr<xml_tools::XmlDocument> holder;
    for (auto _ : state) {
        const XMLUtils::ComponentDeclaration found = XMLUtils::FindComponentDeclaration(
            folder.Path() + "/", "main.xml", "components", "Knob 3", holder, shared, false, true);
        if (found.node == nullptr || found.file != "panel.xml") {
            state.SkipWithError("not found");
            break;
        }
        benchmark::DoNotOptimize(found.node);
    }
}
BENCHMARK(BM_DeclarationSearchInLoopOneIncludeDown)->Unit(benchmark::kMicrosecond);

} // namespace
