#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "function-generator": from its creation on, a timer writes the next value
// of a periodic shape between min and max into its first parameter every
// increment; an optional second parameter sets the period (its value times
// the longest period). A period spans steps + 1 ticks: the start value,
// then the shape at t = 1 ... steps. Message thread only.
class FunctionGenerator : public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Slots,
                          public juce::Timer {
public:
    enum FunctionType : int32_t {
        kSquare = 0,
        kLinear = 1,
        kExponential = 2,
        kSine = 3,
        kCosine = 4,
        kPureSine = 5,
        kPureCosine = 6,
        kRandom = 7,
    };

    struct Settings {
        int32_t incrementTime = 0;
        int32_t functionTime = 0;
        int32_t maxTime = 10000;
        bool reverse = false;
        float min = 0.0f;
        float max = 1.0f;
        FunctionType type = kSquare;
    };

    // Throws Ondrel::CException on a declaration error.
    static FunctionGenerator* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    FunctionGenerator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<DeclarativeUI::ParamId>& ids, const Settings& settings);
    ~FunctionGenerator() override;

    void UpdateViewFromModel(DeclarativeUI::ParamId /*id*/) override {}
    // One increment: the next value is written.
    void timerCallback() override;

    int32_t GetSteps() const { return mSteps; }
    int32_t GetFunctionTime() const { return mFunctionTime; }
    FunctionType GetActiveType() const { return mActiveType; }
    float GetMin() const { return mMin; }
    float GetMax() const { return mMax; }

private:
    void ReadPeriod();
    float StartValue() const;
    float ShapeAt(int32_t t) const;

    float mValue;
    int32_t mTick = 0;
    int32_t mIncrementTime;
    int32_t mFunctionTime;
    int32_t mMaxTime;
    bool mReverse;
    float mMin;
    float mMax;
    int32_t mSteps = 0;
    FunctionType mActiveType;
    FunctionType mFunctionType;
    std::vector<uint32_t> mParamIds;
};

} // namespace Ondrel::JuceOndrelLib
