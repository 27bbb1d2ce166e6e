#pragma once

// The shipped panel over the real engine: the editor of a controller that is set up and processing, with
// a host block to play and the engine's parameter values to read.
#include "HostProcessDataFakes.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "PanelEditorFixture.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "widgets/patching/CableManager.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include "BuildTreePath.h"

namespace PanelTest {

using Ondrel::JuceOndrelLib::CableManager;

class PanelOnEngine : public PanelEditor {
protected:
    void PrepareResources() override
    {
        PanelEditor::PrepareResources();
        // The contents file names the engine beside the module: here the build's library folder.
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(
            std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY)).parent_path().string());
    }
    void SetUp() override
    {
        PanelEditor::SetUp();
        auto* processor = static_cast<Steinberg::Vst::IAudioProcessor*>(mController);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 256, 48000.0};
        ASSERT_EQ(processor->setupProcessing(setup), Steinberg::kResultOk);
        ASSERT_EQ(mController->setActive(true), Steinberg::kResultOk);
        ASSERT_EQ(processor->setProcessing(true), Steinberg::kResultOk);
    }
    void TearDown() override
    {
        mController->setActive(false);
        PanelEditor::TearDown();
    }

    // Plays a few blocks, as a host's audio thread would, with the message thread's work in between.
    void Play(int blocks = 4)
    {
        auto* processor = static_cast<Steinberg::Vst::IAudioProcessor*>(mController);
        for (int n = 0; n < blocks; ++n) {
            processor->process(mBlock.data);
            DrainMessages();
        }
    }
    float EngineValue(uint32_t index)
    {
        float value = -1.0f;
        mController->GetAudioPath()->Manager()->GetSlotHandler(0)->GetParameterValue(index, &value);
        return value;
    }
    // The engine's value after playing until it is expected (or a generous bound of time: a loaded
    // machine only delays the message thread's part).
    float EngineValueWhen(uint32_t index, float expected)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::abs(EngineValue(index) - expected) > 1e-6f && std::chrono::steady_clock::now() < end) {
            Play(1);
            Pump(2);
        }
        return EngineValue(index);
    }

    CableManager& Patch() { return Widget<CableManager>("Patch"); }
    SmartComponent& InputOf(const std::string& parameter)
    {
        const auto& ids = Patch().GetParamIds();
        const auto at = std::find(ids.begin(), ids.end(), IdOf(parameter));
        return Widget("Patch In " + std::to_string(at - ids.begin() + 1));
    }
    // The pointer over a jack's centre, in desktop coordinates.
    void PointAt(SmartComponent& jack)
    {
        mPointer = Patch().localPointToGlobal(Patch().getLocalPoint(&jack, jack.getLocalBounds().getCentre())).toFloat();
    }
    std::string MenuOf(SmartComponent& jack)
    {
        std::string text;
        const juce::PopupMenu menu = Patch().BuildMenu(&jack);
        for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
            text += it.getItem().text.toStdString() + "|";
        return text;
    }

    FakeHostBlock mBlock{256};
    juce::Point<float> mPointer;
};

} // namespace PanelTest
