#pragma once

// A GUI bench for the parameter-state actions: built from inline GUI XML by
// the builder's test harness over parameters that every controller shares
// (a write is seen by all, the other bindings are told, and each write is
// recorded in the plug-in's undo system as the controller does), with a
// temporary data folder and a preset manager that hands out the undo system.
#include "FileWidgetTestSupport.h"

#include "mapping/PotardMappingVariant.h"
#include "Preset/manager/StubPresetManager.h"
#include "Undo/UndoSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace OrvexTest {

// One parameter of the store.
struct StoredParameter {
    FakeParameter p;
    bool data = false;
    bool presetRelevant = true;
    bool samplePath = false;
    bool resettable = false;
    bool bypass = false;
    Ondrel::MappingTools::PotardMappingVariant mapping;
};

class ParameterStore {
public:
    struct Binding {
        int id;
        DUI::IViewControlled* view;
        const void* controller;
    };

    // A write of value (or bytes) by a controller; the other bindings are told, the writer's only with notify.
    void Write(int id, float value, const void* writer, bool notify)
    {
        StoredParameter& parameter = params[static_cast<std::size_t>(id)];
        Record(id, parameter.p.value, value);
        Apply(id, value);
        Tell(id, writer, notify);
    }
    void WriteData(int id, const void* bytes, int32_t size, const void* writer, bool notify)
    {
        StoredParameter& parameter = params[static_cast<std::size_t>(id)];
        const auto* begin = static_cast<const char*>(bytes);
        parameter.p.data.assign(begin, begin + std::max(size, 0));
        writes.push_back(std::to_string(id) + ":data");
        Tell(id, writer, notify);
    }
    // A change from outside (host, state restore): every binding is told.
    void WriteFromOutside(int id, float value)
    {
        Apply(id, value);
        Tell(id, nullptr, true);
    }
    void WriteDataFromOutside(int id, const std::string& bytes)
    {
        params[static_cast<std::size_t>(id)].p.data.assign(bytes.begin(), bytes.end());
        Tell(id, nullptr, true);
    }
    float Value(int id) const { return params[static_cast<std::size_t>(id)].p.value; }
    std::string Data(int id) const
    {
        const auto& data = params[static_cast<std::size_t>(id)].p.data;
        return {data.begin(), data.end()};
    }

    std::vector<StoredParameter> params;
    std::vector<Binding> bindings;
    Ondrel::JuceOndrelLib::IUndoSystem* undo = nullptr;
    bool busy = false;
    // "id=value" (or "id:data") per write of a controller, in order.
    std::vector<std::string> writes;
    // Called after every write (by controllers or from outside).
    std::function<void(int)> onChange;

private:
    void Apply(int id, float value)
    {
        StoredParameter& parameter = params[static_cast<std::size_t>(id)];
        parameter.p.value = value;
        const int count = static_cast<int>(parameter.p.items.size());
        if (count > 0)
            parameter.p.index = std::clamp(static_cast<int>(std::lround(value * static_cast<float>(count - 1))), 0,
                                           count - 1);
    }
    void Record(int id, float before, float after)
    {
        writes.push_back(std::to_string(id) + "=" + std::to_string(after));
        if (undo == nullptr || !undo->GetEnabled() || undo->IsApplying())
            return;
        undo->AddChange([this, id, after] { return WriteBack(id, after); },
                        [this, id, before] { return WriteBack(id, before); }, "P" + std::to_string(id));
    }
    bool WriteBack(int id, float value)
    {
        Apply(id, value);
        Tell(id, nullptr, true);
        return true;
    }
    void Tell(int id, const void* writer, bool notify)
    {
        const std::vector<Binding> current = bindings;
        for (const Binding& binding : current)
            if (binding.id == id && binding.view != nullptr && (binding.controller != writer || notify))
                binding.view->UpdateViewFromModel(static_cast<DUI::ParamId>(id));
        if (onChange)
            onChange(id);
    }
};

class StoreController : public DUI::IParameterController {
public:
    StoreController(ParameterStore& store, int id, DUI::IViewControlled* view) : mStore(store), mId(id)
    {
        mStore.bindings.push_back({id, view, this});
    }
    ~StoreController() override
    {
        std::erase_if(mStore.bindings, [this](const ParameterStore::Binding& b) { return b.controller == this; });
    }
    float GetValue() const override { return P().p.value; }
    float GetDefaultValue() const override { return P().p.defaultValue; }
    std::vector<std::string> GetItemList() const override { return P().p.items; }
    int GetItemCount() const override { return static_cast<int>(P().p.items.size()); }
    int GetItemIndex() const override { return P().p.index; }
    const std::string& GetDescriptorName() const override { return P().p.name; }
    std::string GetName() const override { return P().p.name; }
    std::string GetValueText() const override { return P().p.valueText; }
    const std::string& GetDescription() const override { return P().p.description; }
    std::size_t GetDataSize() const override { return P().p.dataSize; }
    std::pair<const void*, int32_t> GetData() const override
    {
        const auto& data = P().p.data;
        return {data.empty() ? nullptr : data.data(), static_cast<int32_t>(data.size())};
    }
    bool IsDataParam() const override { return P().data; }
    std::string GetValueAsString() const override
    {
        const auto& data = P().p.data;
        return {data.data(), strnlen(data.data(), data.size())};
    }
    bool IsPresetRelevant() const override { return P().presetRelevant; }
    bool IsSamplePath() const override { return P().samplePath; }
    bool IsResetable() const override { return P().resettable; }
    bool IsBypass() const override { return P().bypass; }
    const Ondrel::MappingTools::PotardMappingVariant& GetMapping() const override { return P().mapping; }
    bool IsControllerBusy() const override { return mStore.busy; }
    uint32_t GetBoundParamId() const override { return static_cast<uint32_t>(mId); }
    bool SelectForMidiLearn(bool, bool) override { return false; }
    void SetData(const void* data, int32_t size, bool notify) override
    {
        if (InStore())
            mStore.WriteData(mId, data, size, this, notify);
    }
    void SetValue(bool notify, float value) override
    {
        if (InStore())
            mStore.Write(mId, value, this, notify);
    }
    // Bound to another id, as the plug-in's controller is re-pointed.
    void Rebind(int id)
    {
        mId = id;
        for (ParameterStore::Binding& binding : mStore.bindings)
            if (binding.controller == this)
                binding.id = id;
    }

private:
    bool InStore() const { return mId >= 0 && mId < static_cast<int>(mStore.params.size()); }
    // An id outside the store reads as an empty parameter.
    const StoredParameter& P() const
    {
        static const StoredParameter none;
            return InStore() ? mStore.params[static_cast<std::size_t>(mId)] : none;
    }

    ParameterStore& mStore;
    int mId;
};

// A preset manager that keeps the load states it is given.
class LoadStatePresets : public Ondrel::StubPresetManager {
public:
    void SetLoadRequestId(int id) override
    {
        loadStates.push_back(id);
        StubPresetManager::SetLoadRequestId(id);
    }
    bool IsPresetLoading() override { return loading; }
    std::vector<int> loadStates;
    bool loading = false;
};

// The parameters, the preset manager and its undo system (on a clock the tests move): made
// before the bench and gone after it, as the plug-in's are around its GUI.
struct StatePresetsHolder {
    StatePresetsHolder()
        : mUndo([this] { return mNow; }, [this](std::function<void()> task) { mPosted.push_back(std::move(task)); })
    {
        mPresets.SetUndoSystem(&mUndo);
    }
    ParameterStore mStore;
    int64_t mNow = 1'000'000'000'000;
    std::vector<std::function<void()>> mPosted;
    Ondrel::WrapperLib::UndoSystem mUndo;
    LoadStatePresets mPresets;
};

class ParamStateBench : public StatePresetsHolder, public FileBench {
public:
    ParamStateBench() : FileBench(&mPresets) { mStore.undo = &mUndo; }

    // Appends a float parameter (continuous, or of items) named name; its id is returned.
    int Add(const std::string& name, std::vector<std::string> items = {}, float defaultValue = 0.0f)
    {
        StoredParameter parameter;
        parameter.p.name = name;
        parameter.p.items = std::move(items);
        parameter.p.defaultValue = defaultValue;
        return Add(std::move(parameter));
    }
    // Appends a data parameter of size zero bytes.
    int AddData(const std::string& name, std::size_t size, bool samplePath = false)
    {
        StoredParameter parameter;
        parameter.p.name = name;
        parameter.p.dataSize = size;
        parameter.p.data.assign(size, '\0');
        parameter.data = true;
        parameter.samplePath = samplePath;
        return Add(std::move(parameter));
    }
    int Add(StoredParameter parameter)
    {
        mParameters.push_back(parameter.p);
        mStore.params.push_back(std::move(parameter));
        return static_cast<int>(mStore.params.size()) - 1;
    }
    StoredParameter& Param(int id) { return mStore.params[static_cast<std::size_t>(id)]; }

    // Builds components and actions; false on a build error (Error() tells it).
    bool BuildWith(const std::string& components, const std::string& actions, int syntaxVersion = 1)
    {
        Root().RemoveAllSmartChildren();
        Shared().mComponents.clear();
        Shared().mActions.clear();
        const std::string path = Resources().Write(
            "gui.xml", GuiFile("<components x='0' y='0'>" + kMessagePopupXml + components + "</components><actions>" +
                               actions + "</actions>",
                                       syntaxVersion));
        return BuildUI(path, "", "", false, nullptr);
    }
    template <class T>
    T& Action(const std::string& name)
    {
        const auto found = Shared().mActions.find(name);
        T* action = found == Shared().mActions.end() ? nullptr : dynamic_cast<T*>(found->second);
        if (action == nullptr)
            throw std::runtime_error("no action " + name);
        return *action;
    }

    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent* owner,
                                                         DUI::IViewControlled* binding) override
    {
        if (id < 0 || id >= static_cast<int>(mStore.params.size()))
            return FileBench::CreateParameterController(id, owner, binding);
        return new StoreController(mStore, id, binding);
    }
    void RebindParameterController(DUI::IParameterController* controller, int id) override
    {
        if (auto* stored = dynamic_cast<StoreController*>(controller))
            stored->Rebind(id);
        else
            FileBench::RebindParameterController(controller, id);
    }

    Ondrel::WrapperLib::UndoSystem& Undo() { return mUndo; }
    // Moves the undo clock past its grouping window.
    void Later() { mNow += 10'000'000'000; }
    LoadStatePresets& Presets() { return mPresets; }
};

} // namespace OrvexTest
