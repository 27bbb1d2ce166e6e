// The sample loader over the plug-in's own samples manager: a checked file is
// stored as a reference below the samples root, a refused one changes nothing,
// clearing matches the stored (relative) reference, and a manager that goes
// away is forgotten.
#include "SamplesTestSupport.h"

#include "../../../juceondrellib/tests/MutableXml.h"
#include "../../../juceondrellib/tests/UIBuilderTestSupport.h"
#include "widgets/buttons/SampleLoader.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

using namespace SamplesTest;
using Ondrel::JuceOndrelLib::GetAudioSamplePath;
using Ondrel::JuceOndrelLib::SampleLoader;

namespace {

TEST(SampleLoaderWithManager, StoresRefusesAndClearsThroughTheRealManager)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SamplerFolders folders;
    auto state = std::make_shared<FakeParamHost::State>();
    auto manager = MakeManager(ManagerNode(2), state);
    ASSERT_NE(manager, nullptr);
    const unsigned sample1 = FixtureParamId("Sample1");

    OrvexTest::FakeParameterTable table;
    table.mParameters.resize(sample1 + 1);
    table.mParameters[sample1].name = "Sample1";
    table.mParameters[sample1].data.assign(290, '\0');
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    shared.mGenerator = &table;
    shared.mParamIdResolver = [](const std::string&, const std::string& name, bool&) {
        return static_cast<int>(FixtureParamId(name));
    };
    shared.mSamplesManager = manager.get();
    OrvexTest::MutableXml node("<sampleloader title='L' param='Sample1' show-message-popup='false' "
                               "max-duration='1000'/>");
    auto loader = SampleLoader::Create(node.Root(), "L", shared);

    const std::string kick = WriteWav(folders.Root() + "/User/Drums/Kick.wav", 4410); // 100 ms
    const std::string pad = WriteWav(folders.Root() + "/User/Pads/Long.wav", 88200);  // 2 s
    EXPECT_TRUE(loader->LoadSampleChecked(kick));
    EXPECT_EQ(GetAudioSamplePath(manager->GetAudioSample(sample1)), "User/Drums/Kick.wav");
    EXPECT_EQ(loader->GetStatusText(), "");
    EXPECT_FALSE(loader->LoadSampleChecked(pad));
    EXPECT_EQ(GetAudioSamplePath(manager->GetAudioSample(sample1)), "User/Drums/Kick.wav");

    // The stored reference is relative: a full path that holds it clears, another folder does not.
    loader->ClearIfMatch(folders.Root() + "/User/Pads", true, sample1);
    EXPECT_EQ(GetAudioSamplePath(manager->GetAudioSample(sample1)), "User/Drums/Kick.wav");
    loader->ClearIfMatch(kick, false, sample1);
    EXPECT_EQ(GetAudioSamplePath(manager->GetAudioSample(sample1)), "");

    manager.reset();
    EXPECT_EQ(loader->GetSamplesManager(), nullptr);
    loader->LoadSample(kick); // nothing to store it in
    EXPECT_EQ(loader->GetStatusText(), "");
}

} // namespace
