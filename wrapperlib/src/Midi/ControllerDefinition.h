#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::WrapperLib {

// The twelve message kinds of a controller's output actions, by their keyword in the
// definition files.
enum class ControllerActionType : int64_t {
    SetValue = 0,          // "set_value"
    SetLed = 1,            // "set_led"
    SetLedColor = 2,       // "set_led_color"
    Lcd = 3,               // "lcd"
    SendCurrentValues = 4, // "send_current_values"
    Rpn = 5,               // "rpn"
    Nrpn = 6,              // "nrpn"
    SetValueWide = 7,      // "set_value_wide"
    SetLedColorString = 8, // "set_led_color_string"
    Connect = 9,           // "connect"
    SetProperty = 10,      // "set_property"
    SoftConnect = 11,      // "soft_connect"
};

constexpr int kActionTypeCount = 12;
constexpr uint64_t kMaxProtocolVersion = 3;

// One output action of a controller: what to send when its parameter changes, or when
// the controller opens or closes.
struct ControllerAction {
    ControllerActionType mType = ControllerActionType::SetValue;
    uint64_t mProtocolVersion = 1;
    int32_t mParamId = -1;
    // The control number whose MIDI-assigned parameter the action follows; -1 none.
    int32_t mControl = -1;
    int32_t mSubCommandId = -1;
    int32_t mItemId = -1;
    // 0 stands for "all items off".
    std::vector<int32_t> mItemIds;
    std::vector<std::string> mStringValues;
    int32_t mOnValue = -1;
    int32_t mNbDiscreteValues = 0;
    bool mTransmitFromCC = false;
    bool mTransmitFromRPN = false;
    bool mTransmitFromOther = true;
    // When the controller itself last sent this action's parameter (the echo window).
    std::chrono::steady_clock::time_point mLastIncomingTime{};
    bool mOnlyIfChanged = false;
    bool mAsync = false;
    uint8_t mIndex = 0;
    bool mUseMultipleItems = false;
};

// Bits of ControllerDefinition::mFlags, by their attribute on a "flags" element.
enum ControllerFlag : uint64_t {
    kDisplayValues = 1u << 0,
    kCanSelectFilteringMode = 1u << 1,
    kFixBrowsingParams = 1u << 2,
    kLockInCategory = 1u << 3,
    kAddBackButtonInCategory = 1u << 4,
    kSelectFirstPresetOnCategoryChange = 1u << 5,
    kDontDisplayLikeAnimation = 1u << 6,
    kIncludeAllTypeSubtype = 1u << 7,
    kIncludeAllTypeSubtypeOnlyOnController = 1u << 8,
    kSingleInstanceLink = 1u << 9,
};

// One hardware controller as its definition file describes it.
struct ControllerDefinition {
    std::string mName;
    std::vector<std::string> mOutputNames;
    // As many as output names.
    std::vector<std::string> mInputNames;
    std::unordered_map<int32_t, ControllerAction> mParamActions;
    std::unordered_map<int32_t, ControllerAction> mControlActions;
    std::vector<ControllerAction> mInitActions;
    std::vector<ControllerAction> mCloseActions;
    bool mOpenOutput = true;
    bool mSynth = false;
    // 0 none, 1 all, 2 parts.
    int32_t mMidiForward = 0;
    int32_t mSubstringMatch = 0;
    int32_t mPatchIdSetValues = 0;
    int32_t mPatchIdGlobal = 0;
    uint64_t mFlags = 0;
    bool mSleepBetweenMessages = true;
};

// Whether a device name matches a configured name: equal, or with substring matching contained
// in it (an empty name then matches every device).
inline bool MatchesDeviceName(const std::string& device, const std::string& name, bool substring)
{
    return substring ? device.find(name) != std::string::npos : device == name;
}

// The MIDI port settings of the standalone application that the definitions carry.
struct StandaloneMidiOptions {
    bool mOpenAllInputs = false;
    bool mOpenAllOutputs = false;
    bool mEnableMidiOutput = false;
    std::vector<std::string> mMidiInputs;
    std::vector<std::string> mMidiOutputs;
    std::vector<std::string> mExcludedMidiInputs;
    std::vector<std::string> mExcludedMidiOutputs;
};

} // namespace Ondrel::WrapperLib
