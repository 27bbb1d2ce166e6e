/*
 * Fills a function editor's attribute fields from an XML node. The pin fields are read first, then
 * the named style is looked up, and small lambdas search node and style for a name and convert
 * what they find. Most lookups pass the field's current value as the fallback, so an absent
 * attribute leaves the struct's default in place. Order matters in two spots, where one
 * attribute's result decides how a later one is read.
 */
#include "widgets/sequencers/FunctionEditorAttributes.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <climits>

namespace Ondrel::JuceOndrelLib {

namespace {

// The match is exact and case-sensitive, so "Point" throws while "point" is accepted. An empty
// text counts as smooth-scanner rather than as an error.
int FeedbackTypeOf(const std::string& text)
{
    if (text.empty() || text == "smooth-scanner")
        return FunctionEditorAttributes::kSmoothScanner;
    if (text == "hard-scanner")
        return FunctionEditorAttributes::kHardScanner;
    if (text == "vertical-bar")
        return FunctionEditorAttributes::kVerticalBar;
    if (text == "point")
        return FunctionEditorAttributes::kPoint;
    throw Ondrel::CException("[FunctionEditor] Unknown feedback type " + text, __FILE__, __LINE__);
}

} // namespace

void FunctionEditorAttributes::ReadFunctionEditorAttributes(const rapidxml::xml_node<char>* node,
                                                            DeclarativeUI::SShared& shared)
{
    ReadLooperPinAttributes(*this, node, shared);
    // The style's own name is looked up with a null style, since it can only stand on the node.
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto& constants = shared.mNumericConstants;
    // Conversion runs only for an attribute that was found; otherwise the fallback is returned
    // untouched.
    const auto flag = [&](const char* name, bool fallback) {
        const auto* attribute = XMLUtils::GetAttribute(name, node, style);
        return attribute != nullptr ? XMLUtils::ReadBoolAttribute(attribute, name, shared) : fallback;
    };
    const auto colour = [&](const char* name, juce::Colour fallback) {
        const auto* attribute = XMLUtils::GetAttribute(name, node, style);
        return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, shared) : fallback;
    };
    const auto number = [&](const char* name, float fallback) {
        return XMLUtils::GetAttribute<float>(name, node, style, constants, fallback, FLT_MAX);
    };
    const auto integer = [&](const char* name, int fallback) {
        return XMLUtils::GetAttribute<int>(name, node, style, constants, fallback, INT_MAX);
    };

    mEdgeContinuity = flag("edge-continuity", mEdgeContinuity);
    mResetValue = number("reset-value", mResetValue);
    mPointColour = colour("point-color", mPointColour);
    mUnselectedFillPointColour = colour("unselected-fill-point-color", mUnselectedFillPointColour);
    // Must stay after point-color, whose result is the fallback here. With only point-color set to
    // red, selected points fill red; read earlier, they would get the white default.
    mSelectedFillPointColour = colour("selected-fill-point-color", mPointColour);
    mPointSpecificColour = colour("point-specific-color", mPointSpecificColour);
    mCurveColour = colour("curve-color", mCurveColour);
    mGridColour = colour("grid-color", mGridColour);
    mPointSize = integer("point-size", mPointSize);
    mPointBorderSize = number("point-border-size", mPointBorderSize);
    mSelectedPointCircleAround = flag("selected-point-circle-around", mSelectedPointCircleAround);
    mSegmentHandleSize = integer("segment-handle-size", mSegmentHandleSize);
    mPointsLimit = XMLUtils::GetAttribute<unsigned>("points-limit", node, style, constants, mPointsLimit, UINT_MAX);
    mMaxTension = number("max-tension", mMaxTension);
    mStereoFeedback = flag("stereo-feedback", mStereoFeedback);
    mFeedbackColour = colour("feedback-color", mFeedbackColour);
    mFeedbackWidth = number("feedback-width", mFeedbackWidth);
    mMidiCurve = flag("midi-curve", mMidiCurve);
    // A throw here leaves the fields above already overwritten and the ones below not yet read.
    mFeedbackType = FeedbackTypeOf(XMLUtils::GetAttributeString(shared, "feedback-type", node, style, ""));
    // For the other feedback types the size attribute is ignored and the field keeps its value, 35
    // by default.
    if (mFeedbackType == kPoint)
        mFeedbackPointSize = integer("feedback-point-size", mFeedbackPointSize);
    mIsSamplePath = flag("is-sample-path", mIsSamplePath);
    mPresetFolder = XMLUtils::GetAttributeString(shared, "preset-folder", node, style, "");
}

} // namespace Ondrel::JuceOndrelLib
