#pragma once

#include "Params/ParamValue.h"
#include "Preset/data/PresetData.h"
#include "Undo/IPresetUndoTarget.h"
#include "Undo/IUndoParamTarget.h"
#include "Undo/ParameterUndoableChange.h"
#include "Undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A clock the test moves by hand and a message thread whose turns the test runs.
struct FakeUndoEnvironment {
    int64_t nowNs = 10'000'000'000; // far from any quiet period of a fresh history
    std::deque<std::function<void()>> posted;

    Ondrel::WrapperLib::UndoSystem::Clock Clock()
    {
        return [this] { return nowNs; };
    }
    Ondrel::WrapperLib::UndoSystem::Poster Poster()
    {
        return [this](std::function<void()> task) { posted.push_back(std::move(task)); };
    }
    void AdvanceMs(int64_t ms) { nowNs += ms * 1'000'000; }
    // One turn of the message thread: the tasks posted so far.
    void RunPosted()
    {
        std::deque<std::function<void()>> tasks;
        tasks.swap(posted);
        for (auto& task : tasks)
            task();
    }
};

// Parameters as the controller would hold them: internal ids (bit 31) named
// "P<low byte>", whose value texts are numbers with three decimals. Applied
// values land in the store and in a log.
class FakeParamStore : public Ondrel::WrapperLib::IUndoParamTarget {
public:
    static constexpr uint32_t kInternal = 0x80000000u;

    struct Applied {
        uint32_t id;
        Ondrel::WrapperLib::ParamValue value;
    };

    void ApplyValueFromUndo(uint32_t id, const Ondrel::WrapperLib::ParamValue& value) override
    {
        values[id] = value;
        applied.push_back({id, value});
    }
    ParamView ViewParam(uint32_t id) const override
    {
        const auto found = views.find(id);
        if (found != views.end())
            return found->second;
        return {"P" + std::to_string(id & 0xFFu), nullptr, {}};
    }
    std::string HostDisplayText(uint32_t id, float normalized) const override
    {
        return "host" + std::to_string(id) + "(" + std::to_string(static_cast<int>(normalized * 100.0f)) + ")";
    }

    float Float(uint32_t id) const
    {
        const auto found = values.find(id);
        return found == values.end() ? 0.0f : found->second.GetFloat();
    }

    std::map<uint32_t, Ondrel::WrapperLib::ParamValue> values;
    std::map<uint32_t, ParamView> views;
    std::vector<Applied> applied;
};

// Logs what the preset side is asked to do; a load reads back the preset's name from the saved "file".
class FakePresetSide : public Ondrel::WrapperLib::IPresetUndoTarget {
public:
    std::string SavePresetDataToTmp(const Ondrel::PresetData& preset) override
    {
        log.push_back("save " + preset.id.name);
        return "/tmp/undo/" + preset.id.name;
    }
    bool LoadPresetFromPath(const std::string& path) override
    {
        if (!hasBrowser)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        log.push_back("load " + path);
        return loads;
    }
    void DeleteTmpPresetFolder() override { log.push_back("delete"); }
    void MarkCurrentPresetModified(int part) override { log.push_back("modified " + std::to_string(part)); }
    bool HasPresetBrowser() const override { return hasBrowser; }
    Ondrel::PresetData GetEditedPreset() const override { return edited; }
    Ondrel::PresetData GetCurrentPreset() const override { return current; }
    bool IsCurrentPresetModified() const override { return modified; }

    std::vector<std::string> log;
    bool hasBrowser = true;
    bool loads = true; // false: as a load that did not happen
    Ondrel::PresetData edited;
    Ondrel::PresetData current;
    bool modified = false;
};

inline Ondrel::PresetData Named(const std::string& name)
{
    Ondrel::PresetData preset;
    preset.id.name = name;
    return preset;
}

// An undo system on the fake clock and message thread, with the recording
// step a controller performs: the change is built from the stored old value.
class UndoSystemFixture : public ::testing::Test {
protected:
    void Change(uint32_t id, float value)
    {
        Ondrel::WrapperLib::ParamValue newValue = Ondrel::WrapperLib::ParamValue::FromFloat(value);
        std::unique_ptr<Ondrel::WrapperLib::UndoableChange> change =
            std::make_unique<Ondrel::WrapperLib::ParameterUndoableChange>(
                id, store.values[id], newValue, store);
        undo.AddChange(change);
        store.values[id] = newValue;
    }
    std::vector<std::string> TransactionNames() const
    {
        std::vector<std::string> names;
        for (int32_t index = 1; index <= undo.GetTransactionCount(); ++index)
            names.push_back(undo.GetTransactionName(static_cast<uint32_t>(index)));
        return names;
    }

    FakeUndoEnvironment environment;
    FakeParamStore store;
    Ondrel::WrapperLib::UndoSystem undo{environment.Clock(), environment.Poster()};
};
