// The preset manager's listeners on the plug-in's message thread: delivered
// at once there, posted from other threads, the part selection read when a
// message is handled, and queued messages dropped with the manager.
#include "ControllerStateTestSupport.h"

#include "Preset/manager/StubPresetManager.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class PartListener : public Ondrel::IPresetManager::IListener {
public:
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override { ++presetChanged; }
    void OnCurrentPartChanged(const Ondrel::PresetDataId& identity, int part, int) override
    {
        parts.push_back(identity.name + ":" + std::to_string(part));
    }
    int presetChanged = 0;
    std::vector<std::string> parts;
};

} // namespace

TEST(PresetManagerMessages, DeliveryOnAndOffTheMessageThread)
{
    ControllerLogRecorder log;
    InstrumentContentsCopy contents;
    StateTestController controller;
    // The test's thread serves the plug-in's message loop.
    ASSERT_TRUE(controller.Start());
    auto manager = std::make_unique<Ondrel::StubPresetManager>();
    PartListener first;
    PartListener second;
    manager->AddListener(&first);
    manager->AddListener(&second);

    manager->NotifyListeners(Ondrel::IPresetManager::kCurrentPresetChanged);
    EXPECT_EQ(1, first.presetChanged);
    EXPECT_EQ(1, second.presetChanged);

    std::thread([&] { manager->NotifyListeners(Ondrel::IPresetManager::kCurrentPresetChanged); }).join();
    EXPECT_EQ(1, first.presetChanged);
    Ondrel::WrapperLib::PluginMessageThread::DispatchPendingOnHostThread();
    EXPECT_EQ(2, first.presetChanged);
    EXPECT_EQ(2, second.presetChanged);

    // Two part messages posted with a selection change in between both carry the newer one.
    Ondrel::PresetData preset;
    preset.id.name = "Old";
    manager->SetCurrentPreset(preset, "/p", 0);
    std::thread([&] {
        manager->GetCurrentPreset().id.name = "Old";
        manager->SelectWholePresetPart(1);
    }).join();
    manager->GetCurrentPreset().id.name = "New";
    manager->SelectPart(0, -1); // on the message thread: delivered now
    std::thread([&] { manager->NotifyListeners(Ondrel::IPresetManager::kPartSelected); }).join();
    first.parts.clear();
    Ondrel::WrapperLib::PluginMessageThread::DispatchPendingOnHostThread();
    EXPECT_EQ((std::vector<std::string>{"New:0", "New:0"}), first.parts);

    // Messages still queued when the manager goes are dropped.
    std::thread([&] { manager->NotifyListeners(Ondrel::IPresetManager::kCurrentPresetChanged); }).join();
    const int before = first.presetChanged;
    manager->RemoveListener(&first);
    manager->RemoveListener(&second);
    manager.reset();
    Ondrel::WrapperLib::PluginMessageThread::DispatchPendingOnHostThread();
    EXPECT_EQ(before, first.presetChanged);
}
