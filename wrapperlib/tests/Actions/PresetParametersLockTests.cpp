// The preset parameters lock as the controller builds it from the
// instrument's actions file: the user's values kept across preset loads
// while the lock is on, what it remembers and what it ignores.
#include "ActionsTestSupport.h"
#include "PresetFileSupport.h"

#include "../../../basictools/tests/TemporaryFolder.h"
#include "Actions/PresetParametersLock.h"
#include "PresetManager/PresetManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::PresetParametersLock;

namespace {

class PresetParametersLockTest : public ControllerWithActions {
protected:
    PresetParametersLock& Lock() const { return *mController->GetSlot(0, 0).mPresetLocks.front(); }
    static std::string LockedName() { return OwnDescriptors().GetDescriptor(PresetHostParam(0)).mName; }
    static std::string FreeName() { return OwnDescriptors().GetDescriptor(PresetHostParam(1)).mName; }
    void LoadAsynchronously(const std::string& name, float value)
    {
        LoadPresetFile(WritePreset(mFolder.Path(), name, value));
    }
    std::array<uint8_t, 4> Data(const std::string& name)
    {
        std::array<uint8_t, 4> bytes{};
        const auto record = mController->GetParamValueRecord(IdOf(name));
        EXPECT_TRUE(record.has_value());
        if (record)
            std::memcpy(bytes.data(), record->mData, std::min(record->mSize, bytes.size()));
        return bytes;
    }
    void SetData(const std::string& name, std::initializer_list<uint8_t> bytes, int32_t tag = 2)
    {
        const std::vector<uint8_t> data(bytes);
        ParamValue value = ParamValue::FromData(data.data(), data.size());
        mController->SetParamValue(tag, IdOf(name), value);
    }

    TemporaryFolder mFolder;
};

TEST_F(PresetParametersLockTest, ALoadKeepsTheLockedValueWhileTheLockIsOn)
{
    // The preset's parameters are known once the contents are read.
    Start("");
    ASSERT_EQ(ReadAgain("<preset_parameters_lock lock='T_LOCK'><param name='" + LockedName() +
                        "'/></preset_parameters_lock>"),
              "");
    ASSERT_EQ(mController->GetSlot(0, 0).mPresetLocks.size(), 1u);
    Set("T_LOCK", 1.0f);
    Set(LockedName(), 0.6f);
    Manager().GetCurrentPreset().modified = false;

    LoadAsynchronously("Locked", 0.7f);
    EXPECT_FLOAT_EQ(Value(LockedName()), 0.6f);
    EXPECT_FLOAT_EQ(Value(FreeName()), 0.7f);
    EXPECT_TRUE(Manager().GetCurrentPreset().modified) << "the lock changed what the preset holds";
    EXPECT_EQ(Manager().GetSelectedPart(), 0);

    // Lock at 0.5 (off): the preset's value stays; the load itself teaches the lock nothing.
    Set("T_LOCK", 0.5f);
    LoadAsynchronously("Unlocked", 0.7f);
    EXPECT_FLOAT_EQ(Value(LockedName()), 0.7f);
    EXPECT_FALSE(Manager().GetCurrentPreset().modified);
    EXPECT_FLOAT_EQ(Lock().GetFloatValues().at(IdOf(LockedName())), 0.6f);
    // Switching the lock captures the current values.
    Set("T_LOCK", 0.9f);
    EXPECT_FLOAT_EQ(Lock().GetFloatValues().at(IdOf(LockedName())), 0.7f);
}

TEST_F(PresetParametersLockTest, WhatTheLockRemembersAndWritesBack)
{
    Start("<preset_parameters_lock lock='T_LOCK'><param name='T_A'/><param name='T_DATA'/><param name='T_A'/>"
          "</preset_parameters_lock>");
    EXPECT_FALSE(Lock().ReapplyLockedValues()) << "the lock is off";
    Set("T_LOCK", 1.0f);
    Set("T_A", 0.3f);
    SetData("T_DATA", {1, 2, 3, 4});
    // Changes tagged 1 or 4, and changes while the controller loads, are not the user's.
    Set("T_A", 0.8f, BaseController::kSourceStoreOnly);
    Set("T_A", 0.8f, BaseController::kSourceLockedRestore);
    SetData("T_DATA", {9, 9, 9, 9}, BaseController::kSourceLockedRestore);
    mController->SetPresetLoadingFlag(true);
    Set("T_A", 0.9f);
    mController->SetPresetLoadingFlag(false);
    EXPECT_FLOAT_EQ(Lock().GetFloatValues().at(IdOf("T_A")), 0.3f);
    EXPECT_EQ(Lock().GetDataValues().at(IdOf("T_DATA")), (std::vector<uint8_t>{1, 2, 3, 4}));

    Manager().GetCurrentPreset().modified = false;
    TakeWrites();
    EXPECT_TRUE(Lock().ReapplyLockedValues());
    EXPECT_FLOAT_EQ(Value("T_A"), 0.3f);
    EXPECT_EQ(Data("T_DATA"), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(TakeWrites().size(), 2u);
    EXPECT_TRUE(Manager().GetCurrentPreset().modified) << "told as for an edit";
    // Values equal to the current ones are not written again.
    EXPECT_FALSE(Lock().ReapplyLockedValues());
    EXPECT_TRUE(TakeWrites().empty());

    // A shorter data value changes only its own bytes of the remembered ones.
    SetData("T_DATA", {7, 7});
    EXPECT_EQ(Lock().GetDataValues().at(IdOf("T_DATA")), (std::vector<uint8_t>{7, 7, 3, 4}));
}

TEST_F(PresetParametersLockTest, DescriptionErrors)
{
    Start("");
    EXPECT_EQ(ReadAgain("<preset_parameters_lock lock='NOPE'/>"), "[PresetParametersLock] Lock parameter not found");
    EXPECT_EQ(ReadAgain("<preset_parameters_lock lock='T_LOCK'><param name='T_A'/><param name='NOPE'/>"
                        "</preset_parameters_lock>"),
              "[PresetParametersLock] Lockable parameter not found: NOPE");
    EXPECT_EQ(ReadAgain("<preset_parameters_lock/>"), "Attribute (lock) required not defined");
    EXPECT_TRUE(mController->GetSlot(0, 0).mPresetLocks.empty());
}

} // namespace
