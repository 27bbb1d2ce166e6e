#pragma once

#include "xml/XmlForward.h"
#include "widgets/envelopes/LooperPin.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The XML attributes of a function editor (node, else the style its
// "predefined-style" names), its looper pins' among them.
struct FunctionEditorAttributes : public LooperPinAttributes {
    // "feedback-type" values: how the play position is drawn.
    enum FeedbackType { kSmoothScanner = 0, kHardScanner = 1, kVerticalBar = 2, kPoint = 3 };

    // Reads every attribute; throws "[FunctionEditor] Unknown feedback type <text>".
    void ReadFunctionEditorAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    bool mEdgeContinuity = true;                          // "edge-continuity": cyclic function
    float mResetValue = 0.0f;                             // "reset-value": level of a reset's flat line
    juce::Colour mPointColour{0xFFFFFFFF};                // "point-color"
    juce::Colour mUnselectedFillPointColour{0xFFFFFFFF};  // "unselected-fill-point-color"
    juce::Colour mSelectedFillPointColour{0xFFFFFFFF};    // "selected-fill-point-color" (else "point-color")
    juce::Colour mPointSpecificColour{0xFF7FFF00};        // "point-specific-color": sustain, loop start
    juce::Colour mCurveColour{0xFFFF0000};                // "curve-color"
    juce::Colour mGridColour{0xFFD3D3D3};                 // "grid-color"
    int mPointSize = 40;                                  // "point-size", unscaled
    float mPointBorderSize = 2.0f;                        // "point-border-size"
    bool mSelectedPointCircleAround = true;               // "selected-point-circle-around"
    int mSegmentHandleSize = 30;                          // "segment-handle-size", unscaled
    unsigned mPointsLimit = 32;                           // "points-limit"
    float mMaxTension = 1000.0f;                          // "max-tension"
    bool mStereoFeedback = false;                         // "stereo-feedback"
    juce::Colour mFeedbackColour{0xFFFFFFFF};             // "feedback-color"
    float mFeedbackWidth = -1.0f;                         // "feedback-width": negative, a tenth of the width
    bool mMidiCurve = false;                              // "midi-curve": a reset makes the rising diagonal
    int mFeedbackType = kSmoothScanner;                   // "feedback-type"
    int mFeedbackPointSize = 35;                          // "feedback-point-size", for the "point" type only
    bool mIsSamplePath = false;                           // "is-sample-path": presets under the samples folder
    std::string mPresetFolder;                            // "preset-folder", relative to the root folder
};

} // namespace Ondrel::JuceOndrelLib
