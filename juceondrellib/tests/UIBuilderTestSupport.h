/*
 * Lets tests run a UIBuilder on a plain list of parameters and look at what it asked of them. A
 * test fills the builder's mParameters; the builder copies that list into its table before it
 * creates, rebinds or looks up anything, and the table makes controllers that each hold their own
 * copy of one parameter. These controllers write to the table's single ControllerCalls log, which
 * the test reads through Calls(). The MIDI store fills real assignment configurations, and Walk
 * records separately what a pass over XML children delivers.
 */
#pragma once

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "GuiTestSupport.h"
#include "Midi/BasicMidiAssignmentManager.h"
#include "MutableXml.h"

#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OrvexTest {

// A discrete or continuous parameter as the builder sees it.
struct FakeParameter {
    // Looked up by exact comparison; with duplicate names the first in the list wins.
    std::string name;
    std::vector<std::string> items{}; // empty: continuous
    // Independent of value: SetValue leaves the index and the value text as they are.
    int index = 0;
    std::string valueText{};
    float value = 0.0f;
    float defaultValue = 0.0f;
    // Reported as it stands and not derived from data, so a test that needs both to agree has to
    // set both.
    std::size_t dataSize = 0;
    std::string description{};
    // Whether this is empty also decides if the parameter counts as a data parameter and if
    // SetData stores anything.
    std::vector<char> data{}; // a data parameter's bytes (GetData gives none while empty)
    // The MIDI-learn overlay's capabilities.
    bool midiAssignable = true;
    bool mappingCapableA = false;
    bool mappingCapableB = false;
    bool secondMappingCapable = false;
    // The number the message manager asks the engine about (UINT32_MAX: none).
    uint32_t descriptionNumber = UINT32_MAX;
    std::string unit{};
    std::string label{};
    // The display mapping; none: the linear 0..1 one.
    std::shared_ptr<const Ondrel::MappingTools::PotardMappingVariant> mapping{};
    // Whether a double click may reset it, and whether the controller is applying a preset.
    bool resetable = false;
    bool busy = false;
};

// What the fake controllers were asked to do, in order.
struct ControllerCalls {
    struct Write {
        int id;
        float value;
        bool notify;
    };
    std::vector<Write> values;
    // The id and a copy of the bytes, logged even when the controller does not store them.
    std::vector<std::pair<int, std::vector<char>>> data;
    std::vector<std::pair<int, bool>> midiSelections; // (id, unselect)
    std::vector<std::pair<int, int>> rebinds;         // (old id, new id)
    // Gestures and writes in order: "begin <id>", "set <id> <value>", "end <id>".
    std::vector<std::string> gestures;
    // What SelectForMidiLearn answers (true: the press belongs to MIDI learn).
    bool takeMidiLearnPress = true;
    // Both counts are equal once all controllers made with this log are gone.
    int created = 0;
    int deleted = 0;
};

// A controller that answers from its own copy of a parameter. Later changes to the list it came
// from do not reach it until Rebind; the FromHost setters change the copy without a trace in the
// log.
class FakeController : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController {
public:
    // Without a log the controller still works but records nothing.
    explicit FakeController(FakeParameter parameter, int id = -1, ControllerCalls* calls = nullptr)
        : mParameter(std::move(parameter)), mId(id), mCalls(calls)
    {
        if (mCalls != nullptr)
            ++mCalls->created;
    }
    // Writes to the log, so the log has to outlive the controller.
    ~FakeController() override
    {
        if (mCalls != nullptr)
            ++mCalls->deleted;
    }
    float GetValue() const override { return mParameter.value; }
    float GetDefaultValue() const override { return mParameter.defaultValue; }
    std::vector<std::string> GetItemList() const override { return mParameter.items; }
    int GetItemCount() const override { return static_cast<int>(mParameter.items.size()); }
    int GetItemIndex() const override { return mParameter.index; }
    const std::string& GetDescriptorName() const override { return mParameter.name; }
    std::string GetName() const override { return mParameter.name; }
    std::string GetValueText() const override { return mParameter.valueText; }
    const std::string& GetDescription() const override { return mParameter.description; }
    std::size_t GetDataSize() const override { return mParameter.dataSize; }
    std::pair<const void*, int32_t> GetData() const override
    {
        // An empty list gives a definite null pointer and size 0. Otherwise the pointer leads into
        // this controller's own bytes and is no longer valid once they are replaced.
        if (mParameter.data.empty())
            return {nullptr, 0};
        return {mParameter.data.data(), static_cast<int32_t>(mParameter.data.size())};
    }
    // The default id -1 turns into UINT32_MAX through the unsigned conversion.
    uint32_t GetBoundParamId() const override { return static_cast<uint32_t>(mId); }
    uint32_t GetDescriptionNumber() const override { return mParameter.descriptionNumber; }
    bool IsMidiAssignable() const override { return mParameter.midiAssignable; }
    std::string GetUnit() const override { return mParameter.unit; }
    std::string GetLabel() const override { return mParameter.label; }
    const Ondrel::MappingTools::PotardMappingVariant& GetMapping() const override
    {
        // Without a mapping of its own the parameter falls back to the one from the interface. The
        // returned reference depends on mParameter, so it should not be kept across a Rebind.
        return mParameter.mapping != nullptr ? *mParameter.mapping : IParameterController::GetMapping();
    }
    bool IsMappingCapableA() const override { return mParameter.mappingCapableA; }
    bool IsMappingCapableB() const override { return mParameter.mappingCapableB; }
    bool IsSecondMappingCapable() const override { return mParameter.secondMappingCapable; }
    void AttachMidiAssignable(Ondrel::JuceOndrelLib::MidiAssignable* assignable) override
    {
        // Only the pointer is kept, without ownership; Rebind does not clear it.
        mAttached = assignable;
    }
    Ondrel::JuceOndrelLib::MidiAssignable* AttachedMidiAssignable() const { return mAttached; }
    bool IsDataParam() const override { return !mParameter.data.empty(); }
    bool IsResetable() const override { return mParameter.resetable; }
    bool IsControllerBusy() const override { return mParameter.busy; }
    std::string GetValueAsString() const override
    {
        // The bytes need no terminator: the text ends at the first zero byte or at the end of the
        // data. The bytes a, b, 0, c give "ab".
        return std::string(mParameter.data.data(), strnlen(mParameter.data.data(), mParameter.data.size()));
    }
    bool SelectForMidiLearn(bool unselect, bool) override
    {
        // The press is logged whatever the answer is. Without a log the answer is true.
        if (mCalls != nullptr)
            mCalls->midiSelections.emplace_back(mId, unselect);
        return mCalls == nullptr || mCalls->takeMidiLearnPress;
    }
    bool BeginEdit() override { return Gesture("begin"); }
    bool EndEdit() override { return Gesture("end"); }
    void SetData(const void* data, int32_t size, bool) override
    {
        // Stores only when there are bytes already, so a parameter that began without data does
        // not become a data parameter by being written. A write of size zero empties it, and later
        // writes are then just logged.
        if (!mParameter.data.empty())
            mParameter.data.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
        if (mCalls != nullptr)
            mCalls->data.emplace_back(mId, std::vector<char>(static_cast<const char*>(data),
                                                             static_cast<const char*>(data) + size));
    }
    void SetValue(bool notify, float value) override
    {
        // The value is taken as given, without limiting it to a range.
        mParameter.value = value;
        if (mCalls != nullptr) {
            mCalls->values.push_back({mId, value, notify});
            // std::to_string prints six decimals, so 0.5 on id 3 reads "set 3 0.500000"; expected
            // texts must use that form.
            mCalls->gestures.push_back("set " + std::to_string(mId) + " " + std::to_string(value));
        }
    }
    // A change that comes from elsewhere (the host): nothing is recorded.
    void SetValueFromHost(float value) { mParameter.value = value; }
    void SetIndexFromHost(int index) { mParameter.index = index; }
    void SetDataFromHost(std::vector<char> data) { mParameter.data = std::move(data); }

    int Id() const { return mId; }
    // Exchanges the parameter and the id in place. The log and the attached assignable stay, and
    // the created count does not change.
    void Rebind(FakeParameter parameter, int id)
    {
        mParameter = std::move(parameter);
        mId = id;
    }

private:
    // Adds the id to the word, as in "begin 3", so that edits and writes of several controllers
    // can be told apart in one sequence.
    bool Gesture(const char* what)
    {
        if (mCalls != nullptr)
            mCalls->gestures.push_back(std::string(what) + " " + std::to_string(mId));
        return true;
    }

    FakeParameter mParameter;
    int mId;
    // Not owned; may be null.
    ControllerCalls* mCalls;
    Ondrel::JuceOndrelLib::MidiAssignable* mAttached = nullptr;
};

// Parameters by id (the position in the table), with names resolved.
class FakeParameterTable : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator {
public:
    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*,
                              Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled*) override
    {
        // An unknown id, such as the -1 of a failed name lookup, gives no controller and is not
        // counted as created.
        if (id < 0 || id >= static_cast<int>(mParameters.size()))
            return nullptr;
        // The table keeps no pointer to the new controller, so whoever receives it has to delete
        // it. It does get the address of mCalls, which ties it to this table's lifetime.
        return new FakeController(mParameters[static_cast<std::size_t>(id)], id, &mCalls);
    }
    void RebindParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController* controller,
                                   int id) override
    {
        auto* fake = dynamic_cast<FakeController*>(controller);
        // Null or a controller of another type is ignored and not logged.
        if (fake == nullptr)
            return;
        // Has to come before Rebind, after which Id() would already give the new id.
        mCalls.rebinds.emplace_back(fake->Id(), id);
        // An id outside the list leaves the controller with a default parameter, but it still
        // carries that id.
        fake->Rebind(id >= 0 && id < static_cast<int>(mParameters.size()) ? mParameters[static_cast<std::size_t>(id)]
                                                                           : FakeParameter{},
                     id);
    }
    // Returns the position of the first match, which is the parameter's id, or -1.
    int Find(const std::string& name) const
    {
        for (std::size_t i = 0; i < mParameters.size(); ++i)
            if (mParameters[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    std::vector<FakeParameter> mParameters;
    // Controllers hold the address of this log, so the table must stay in place while they exist.
    ControllerCalls mCalls;
};

// The controller's MIDI assignment store as the GUI asks it: the shape of
// the plug-in's, and per parameter id its (controller, channel) pairs, each
// exclusive or not, in the current configuration.
class FakeMidiStore : public Ondrel::JuceOndrelLib::BasicMidiAssignmentManager {
public:
    struct Assignment {
        int controller;
        int channel;
        bool nonExclusive;
    };
    bool IsCompatibleLayout(int channels, int controllers) const override
    {
        return channels == 16 && controllers == 130;
    }
    // The parameter's assignments become these (non-exclusive ones first, so all of them stay).
    void SetAssignments(uint32_t paramId, const std::vector<Assignment>& assignments)
    {
        // Two maps have to agree: one from the controller and channel key to the parameter, one
        // from the parameter to its assignments. The old entries leave both before the new ones go
        // in, so an empty list just clears the parameter.
        Ondrel::JuceOndrelLib::MidiAssignmentConfig& config = GetWorkingConfig(false);
        // The old pairs have to be collected while the configuration still holds them, before the
        // index entry goes.
        for (const auto& [controller, channel] : CollectParamAssignments(config, paramId, false))
            config.mCCAssignments.erase(Ondrel::JuceOndrelLib::MidiAssignmentConfig::CCKey(controller, channel));
        config.mParamIndex.erase(static_cast<int32_t>(paramId));
        for (const Assignment& assignment : assignments) {
            // Creates the entry or takes over the one already under this key. For parameter 7 with
            // controller 74 on channel 0, the entry for that pair gets paramId 7 and the index
            // gets a reference back to the pair.
            auto& entry =
                config.mCCAssignments[Ondrel::JuceOndrelLib::MidiAssignmentConfig::CCKey(assignment.controller, assignment.channel)];
            entry.paramId = static_cast<int32_t>(paramId);
            entry.nonExclusive = assignment.nonExclusive;
            config.mParamIndex.emplace(static_cast<int32_t>(paramId),
                                       Ondrel::JuceOndrelLib::ParamAssignmentRef{assignment.controller, assignment.channel, 0});
        }
    }
};

// Made before the builder that it is given to, deleted after it.
struct MidiStoreHolder {
    // Bases are constructed in the order they are listed and destroyed in reverse, so a class that
    // names this holder ahead of the builder gets that order.
    FakeMidiStore mMidiStore;
};

// A builder whose parameters are a table: ids by position, names resolved.
class FakeBuilder : public Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilder {
public:
    // The order of arguments differs from the base class: the MIDI manager comes last here and
    // second there.
    explicit FakeBuilder(Ondrel::IPresetManager* presets = nullptr,
                         Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* root = nullptr, int slot = 0,
                         Ondrel::JuceOndrelLib::IMidiAssignmentManager* midi = nullptr)
        : UIBuilder(presets, midi, root, slot)
    {
    }

    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* owner,
                              Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled* binding) override
    {
        // Copied at each call, so a test may fill or change the list after the builder was made.
        // Controllers that exist already keep their old copy.
        mTable.mParameters = mParameters;
        return mTable.CreateParameterController(id, owner, binding);
    }
    void RebindParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController* controller,
                                   int id) override
    {
        mTable.mParameters = mParameters;
        mTable.RebindParameterController(controller, id);
    }
    // The first string is ignored and the bool is left as the caller set it.
    int GetParamIdFromName(const std::string&, const std::string& name, bool&) override
    {
        mTable.mParameters = mParameters;
        return mTable.Find(name);
    }
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared& Shared() { return mShared; }
    ControllerCalls& Calls() { return mTable.mCalls; }
    using UIBuilder::SetInstrumentName;

    // The position is the id, so an insertion ahead of others shifts the ids found from then on.
    std::vector<FakeParameter> mParameters;

private:
    FakeParameterTable mTable;
};

// The tags (and a constant's text at each call) that a walk hands over.
struct WalkRecord {
    std::vector<std::string> tags;
    std::vector<std::string> values;
};

// Runs the walk and notes the children in the order they are visited. With a watched constant,
// values gets one entry per tag; without one it stays empty.
inline WalkRecord Walk(rapidxml::xml_node<char>* node, Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared,
                       std::string_view filter = {}, int options = 0, const std::string& watched = {})
{
    WalkRecord record;
    Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, filter,
        [&](rapidxml::xml_node<char>* child) {
            // The length is passed because rapidxml names need not end with a zero byte.
            record.tags.emplace_back(child->name(), child->name_size());
            if (!watched.empty()) {
                // Read during the visit, since a loop may change the constant from one child to
                // the next and its value could be gone after the walk.
                const auto found = shared.mStringConstants.find(watched);
                record.values.push_back(found == shared.mStringConstants.end() ? "<none>" : found->second);
            }
        },
        options);
    return record;
}

} // namespace OrvexTest
