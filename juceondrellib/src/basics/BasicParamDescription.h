#pragma once

#include "mapping/PotardMappingVariant.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
namespace DeclarativeUI {
class IViewControlled;
}

// One parameter as the developer tools' substitute models describe it. The
// defaults are the neutral parameter every widget of a tool GUI binds to.
struct BasicParamDescription {
    bool mHasData = false;
    uint32_t mId = 0;
    int32_t mNumberA = -1;
    // Also the key under which presets store the parameter.
    std::string mName;
    std::string mDisplayName;
    bool mIsDiscrete = false;
    bool mFlag2 = true;
    float mDefaultValue = 0.5f;
    // Normalised.
    float mValue = 0.5f;
    std::string mUnit;
    std::vector<std::string> mItems;
    // The linear 0..1 curve unless set otherwise.
    MappingTools::PotardMappingVariant mMapping;
    // Whether the curve's output is the plain value itself (else scaled into the mapping's range).
    bool mMappedIsFinal = false;
    std::string mText = "Hello world !";
    // The bindings told of a change, not owned.
    std::set<DeclarativeUI::IViewControlled*> mListeners;
    std::vector<char> mData;
    int32_t mNumberB = -1;
};

} // namespace Ondrel::JuceOndrelLib
