/*
 * Connects the feedback settings to string keys in the attribute map, each with the same default
 * as its field in the class. WithModulationDisplay calls this function before adding its own keys,
 * so an entry added, renamed or removed here changes that mix-in's map too.
 */
#include "widgets/sliders/WithFeedback.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithFeedback::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("feedback-hide-main-param", &WithFeedback::mHideMainParam, false);
    // Opaque red: the alpha byte comes first in the ARGB value.
    map.DefReadWrite("feedback-color", &WithFeedback::mFeedbackColour, juce::Colour(0xFFFF0000u));
    map.DefReadWrite("feedback-reverse", &WithFeedback::mFeedbackReverse, false);
    map.DefReadWrite("feedback-display-span", &WithFeedback::mDisplaySpan, false);
    map.DefReadWrite("feedback-history-size", &WithFeedback::mHistorySize, 0);
    map.DefReadWrite("feedback-smooth-window", &WithFeedback::mSmoothWindow, 0);
    // The empty string has to be a std::string, the type of the member it is the default for.
    map.DefReadWrite("feedback-data-type", &WithFeedback::mDataType, std::string());
    map.DefReadWrite("feedback-data-offset", &WithFeedback::mDataOffset, 0);
    map.DefReadWrite("feedback-data-size", &WithFeedback::mDataSize, 0);
    map.DefReadWrite("feedback-over-modulation", &WithFeedback::mOverModulation, false);
    map.DefReadWrite("use-assign-param-as-data", &WithFeedback::mUseAssignParamAsData, false);
    map.DefReadWrite("hide-slider-if-not-assigned", &WithFeedback::mHideIfNotAssigned, false);
}

} // namespace Ondrel::JuceOndrelLib
