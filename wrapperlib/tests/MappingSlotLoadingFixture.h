// A fixture instrument of three macros, a direct source, destinations and the manager's
// reserved parameters, with a manager whose writes land in its own values.
#pragma once

#include "MappingTablesFixture.h"

#include "Preset/data/PresetData.h"
#include "Undo/UndoSystem.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace MappingTablesTesting {

// A manager whose writes land in its own values (recorded with their tags), with a
// preset and an undo history of the test's.
class LoadingMappingMgr : public StoredMappingMgr {
public:
    // value is -1 when the written value is not a float; for a stored destination it is the stored
    // number as a float.
    struct Write {
        int32_t tag;
        int32_t id;
        float value;
    };
    // Parameter writes and stored-destination writes land here in call order. Set goes past it, so
    // a test can prepare values without marking them as written.
    std::vector<Write> mWrites;
    std::vector<std::pair<int32_t, float>> mMirrored;
    std::optional<Ondrel::PresetData> mPreset;
    // Not owned. While it is null the manager has no undo history and IsUndoApplying answers
    // false.
    Ondrel::WrapperLib::UndoSystem* mUndo = nullptr;
    int mPresetEdits = 0;
    bool mWroteWhileLoading = false;

    // Returns -2 for an id without a value or with a non-float one, which keeps both apart from
    // the -1 that mWrites holds for non-float data.
    float Value(int32_t id) const
    {
        const auto found = mValues.find(static_cast<uint32_t>(id));
        return found == mValues.end() || !found->second.IsFloat() ? -2.0f : found->second.GetFloat();
    }
    std::string Text(int32_t id) const
    {
        const ParamValue& value = mValues.at(static_cast<uint32_t>(id));
        return std::string(static_cast<const char*>(value.GetData()), value.GetSize());
    }
    void Set(int32_t id, float value) { mValues[static_cast<uint32_t>(id)] = ParamValue::FromFloat(value); }
    // The last tag written to id; -1 when nothing was.
    int32_t LastTag(int32_t id) const
    {
        // Searches from the newest entry: after writes of tags 2 and then 5 to id 12 it stops at
        // 5.
        for (auto it = mWrites.rbegin(); it != mWrites.rend(); ++it)
            if (it->id == id)
                return it->tag;
        return -1;
    }
    bool Written(int32_t id) const { return LastTag(id) != -1; }

protected:
    void WriteParamValue(int32_t tag, int32_t id, const ParamValue& value) override
    {
        // The log entry and the stored value come before the notification, so code run by it reads
        // the new value through ReadParamValue, and writes it causes are logged after this one.
        mWrites.push_back({tag, id, value.IsFloat() ? value.GetFloat() : -1.0f});
        mValues[static_cast<uint32_t>(id)] = value;
        // Sticky: one write during loading keeps it set. Stored destinations do not touch it.
        mWroteWhileLoading = mWroteWhileLoading || IsLoadingSlots();
        ParamChangedNotification(static_cast<uint32_t>(id), value, static_cast<uint32_t>(tag));
    }
    void WriteStoredDestination(int32_t modelParamId, int32_t stored) override
    {
        StoredMappingMgr::WriteStoredDestination(modelParamId, stored);
        // This call carries no tag, so the entry gets 2, and LastTag and Written cover
        // destinations as well. No notification follows.
        mWrites.push_back({2, modelParamId, static_cast<float>(stored)});
    }
    bool OpenEditGesture(int32_t id) override
    {
        mGestures.push_back("begin " + std::to_string(id));
        return true;
    }
    void CloseEditGesture(int32_t id) override { mGestures.push_back("end " + std::to_string(id)); }
    void MarkPartModified(int32_t) override {}
    void RunSpecialParamHook(int32_t, int32_t, float, bool) override {}
    // Points into mPreset, so it is null until Preset() has filled it.
    const Ondrel::PresetData* CurrentPreset() const override { return mPreset ? &*mPreset : nullptr; }
    void MirrorSourceValue(int32_t sourceId, float value) override { mMirrored.emplace_back(sourceId, value); }
    Ondrel::JuceOndrelLib::IUndoSystem* UndoSystem() const override { return mUndo; }
    bool IsUndoApplying() const override { return mUndo && mUndo->IsApplying(); }
    void MarkPresetEdited() override { ++mPresetEdits; }
    void NotifyCurrentPartChanged() override { ++mPartDisplays; }

public:
    int mPartDisplays = 0;
    // The edit gestures opened and closed ("begin 12", "end 12").
    std::vector<std::string> mGestures;
};

// Three macros of two mapping indices each (amount, base, total, minimum, maximum and a
// four-point envelope per index), a macro-name parameter per macro, a direct source
// Knob of a family whose destinations lie in slot 0, destinations Cutoff, Level and a
// two-state Switch, and the manager's reserved parameters.
class MappingSlotLoading : public MappingSlotTables {
protected:
    static constexpr const char* kDefaults = R"(<defaultmappingmacro name="d">
        <macro name="Bright"><dest name="Cutoff" min="0.2" max="0.6"/></macro>
        <macro name="Motion" display_param_name="MotionText">
            <dest name="Level" env_step1="0" env_step2="0.5" env_step3="1"/></macro>
        </defaultmappingmacro>)";

    // Works in order of need: mapping file, descriptors, first values, Init, slot 0, then the
    // values that tests start from. A failed ASSERT only leaves Build, so a caller must check
    // HasFatalFailure if it is not to go on with a half-built manager.
    void Build(const std::string& defaults = kDefaults)
    {
        // Uses the same file name as the mapping file of the base constructor and has to be in
        // place before Init. The layout name Pad is the controller name set next.
        mFolder.WriteFile("mapping.pref.xml", R"(<rootnode><param name="__Mapped__" dest_slot="0"><dest name="Cutoff"/>
            </param><param name="__HW_Mapped__" dest_slot="0"><dest name="Level"><layout name="Pad" param="Switch"/>
            </dest></param>)" + defaults + "</rootnode>");
        mManager.SetControllerNames({"Pad"});
        mEdited = Id(Add("Macro Edited", 0, {}, 1, {}, 3));
        for (int m = 1; m <= 3; ++m)
            mMacro.push_back(Id(Add(MacroName(m), MappingFlags::kMappable, MacroName(m) + "_Mapped1", 2)));
        // Goes macro by macro (Macro1_Mapped1, Macro1_Mapped2, Macro2_Mapped1 and so on);
        // ModelParam relies on this order. These names count the index from 1.
        for (int m = 1; m <= 3; ++m)
            for (int j = 1; j <= 2; ++j)
                mModel.push_back(Id(Add(MacroName(m) + "_Mapped" + std::to_string(j), MappingFlags::kIsMappingParam)));
        for (int m = 1; m <= 3; ++m)
            mName.push_back(Id(Add("MacroName" + std::to_string(m), MappingFlags::kMacroNameParam)));
        for (int m = 1; m <= 3; ++m)
            for (int j = 0; j < 2; ++j) {
                const std::string owner = MacroName(m);
                // Here the macro counts from 1 but the index from 0: Amount20 belongs to the first
                // index of Macro2, whose model parameter is Macro2_Mapped1.
                const std::string suffix = std::to_string(m) + std::to_string(j);
                mAmount.push_back(Id(Add("Amount" + suffix, MappingFlags::kMappingAmount, {}, 1, owner)));
                mBase.push_back(Id(Add("Base" + suffix, MappingFlags::kMappingBaseValue, {}, 1, owner)));
                mTotal.push_back(Id(Add("Total" + suffix, MappingFlags::kMappingTotalValue, {}, 1, owner)));
                mMin.push_back(Id(Add("Min" + suffix, MappingFlags::kMappingMinimum, {}, 1, owner)));
                mMax.push_back(Id(Add("Max" + suffix, MappingFlags::kMappingMaximum, {}, 1, owner)));
                // Nine envelope parameters per index, of which only the first has an item list,
                // with four entries. The check on mPointXCount below expects four points.
                for (int p = 0; p < 9; ++p)
                    Add("Env" + suffix + "_" + std::to_string(p), MappingFlags::kMappingAmountEnvelope, {}, 1, owner,
                        p == 0 ? 4 : 0);
            }
        mKnob = Id(Add("Knob", MappingFlags::kMappable, "__Mapped__1", 1));
        mStem = Id(Add("__Mapped__1", MappingFlags::kIsMappingParam));
        mHwKnob = Id(Add("HwKnob", MappingFlags::kMappable | MappingFlags::kMapAssignable, "__HW_Mapped__1", 1));
        Descriptors().GetDescriptorForOndrelMandatoryParameter(static_cast<uint32_t>(mHwKnob)).mMappedSlot = 0;
        mHwModel = Id(Add("__HW_Mapped__1", MappingFlags::kIsMappingParam));
        mMidiController = Id(Add("MIDI Controller", 0, {}, 1, {}, 2));
        Descriptors().GetDescriptorForOndrelMandatoryParameter(static_cast<uint32_t>(mMidiController))
            .mItemList->mItemNames = {"None", "Pad"};
        mCutoff = Id(Add("Cutoff", 0));
        mLevel = Id(Add("Level", 0));
        mSwitch = Id(Add("Switch", 0, {}, 1, {}, 2));
        mMotionText = Id(Add("MotionText", 0));
        // Kept by name, since Notify looks its target up in this map and throws on a name that is
        // not in it.
        for (const char* name :
             {"MapControllerTab", "MapAssignModeOn", "MIDI Assign", "CurrentParamIdSelectedForMidiCCAssignment",
              "CurrentMapAssignTargetParamId", "SplitPointMode", "HardwareMappingChanged", "MidiControllerName",
              "ControllerTabSelect1", "ControllerTabSelect2", "ControllerTabSelect3"})
            mReserved[name] = Id(Add(name, 0));
        // Ids run without gaps from 0, so this reaches every parameter added above. The text
        // parameters get data of size zero afterwards; in the other order this loop would
        // overwrite it.
        for (uint32_t id = 0; id < Descriptors().GetVstDescriptors().size(); ++id)
            mManager.mValues[id] = ParamValue::FromFloat(0.0f);
        for (int32_t id : mName)
            mManager.mValues[static_cast<uint32_t>(id)] = ParamValue::FromData("", 0);
        mManager.mValues[static_cast<uint32_t>(mMotionText)] = ParamValue::FromData("", 0);
        {
            // Collects what Init logs so that a failure shows the lines; the inner scope destroys
            // the recorder before the slot is set up.
            ParamsLogRecorder initLog({"parameters", "description"});
            const bool ok = mManager.Init(mPresets, static_cast<int32_t>(kFixtureInstrument));
            std::string lines;
            for (const std::string& line : initLog.Lines())
                lines += line + "\n";
            ASSERT_TRUE(ok) << lines;
        }
        ASSERT_TRUE(mManager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument)));
        mManager.ExchangeSlot(0);
        // Macro1_Mapped1 and Macro1_Mapped2 must have been joined into one model under the key
        // Macro1_Mapped, with one envelope per index.
        ASSERT_EQ(Model(1).mModelParamIds.size(), 2u);
        ASSERT_EQ(Model(1).mEnvelopes.size(), 2u);
        ASSERT_EQ(Model(1).mEnvelopes[0].mPointXCount, 4u);
        // Written straight into the map, so these starting values leave no entry in mWrites.
        for (int32_t id : mModel)
            mManager.mStored[id] = -1;
        mManager.mStored[mStem] = -1;
        mManager.mStored[mHwModel] = -1;
        for (int32_t id : mAmount)
            mManager.Set(id, 1.0f);
        for (int32_t id : mMax)
            mManager.Set(id, 1.0f);
    }
    static std::string MacroName(int m) { return "Macro" + std::to_string(m); }
    static int32_t Id(uint32_t id) { return static_cast<int32_t>(id); }
    MappedParameterModel& Model(int m) { return mManager.GetSlot(0).mModels.at(MacroName(m) + "_Mapped"); }
    // Model parameter of macro m (1-based), mapping index j.
    int32_t ModelParam(int m, int j) const { return mModel[static_cast<std::size_t>((m - 1) * 2 + j)]; }
    // Relies on the -1 that Build stores: operator[] would add a missing entry as 0.
    int32_t Stored(int m, int j) { return mManager.mStored[ModelParam(m, j)]; }
    const EnvelopeParamIds& Envelope(int m, int j) { return Model(m).mEnvelopes.at(static_cast<std::size_t>(j)); }
    float PointX(int m, int j, std::size_t p) { return mManager.Value(Envelope(m, j).mPointXParamIds[p]); }
    float PointY(int m, int j, std::size_t p) { return mManager.Value(Envelope(m, j).mPointYParamIds[p]); }
    // Index into mAmount, mBase, mTotal, mMin and mMax, which Build fills in this order: At(2, 1)
    // is 3 and At(3, 0) is 4.
    std::size_t At(int m, int j) const { return static_cast<std::size_t>((m - 1) * 2 + j); }
    // Each call destroys the preset before it, so a reference from an earlier call must not be
    // used any more.
    Ondrel::PresetData& Preset(int32_t instrument = static_cast<int32_t>(kFixtureInstrument))
    {
        mManager.mPreset.emplace();
        mManager.mPreset->id.instrumentId = instrument;
        return *mManager.mPreset;
    }
    void Load(bool mappings, bool macros, bool secondary = false, uint32_t slot = 0,
              std::optional<uint64_t> macroIndex = std::nullopt, int32_t tag = 2)
    {
        mManager.LoadCurrentSlot(tag, mappings, macros, secondary, slot, macroIndex);
    }
    void Notify(const char* name, float value, uint32_t tag = 2)
    {
        // The value is stored first so that it can be read back while the notification is handled.
        // This goes past WriteParamValue, so the change itself is not logged.
        mManager.Set(mReserved.at(name), value);
        mManager.ParamChangedNotification(static_cast<uint32_t>(mReserved.at(name)), ParamValue::FromFloat(value), tag);
    }

    // Hides the base fixture's plain manager: from here on mManager means this one.
    LoadingMappingMgr mManager;
    // The preset manager the manager is built with (none unless a test gives one).
    Ondrel::IPresetManager* mPresets = nullptr;
    int32_t mHwKnob = -1, mHwModel = -1, mMidiController = -1;
    int32_t mEdited = -1, mKnob = -1, mStem = -1, mCutoff = -1, mLevel = -1, mSwitch = -1, mMotionText = -1;
    std::vector<int32_t> mMacro, mModel, mName, mAmount, mBase, mTotal, mMin, mMax;
    std::map<std::string, int32_t> mReserved;
};

} // namespace MappingTablesTesting
