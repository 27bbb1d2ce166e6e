#pragma once

#include "mapping/PotardMappingVariant.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// What the GUI XML says about one slider: drag direction and sensitivities,
// its own knob mapping and display precisions, wheel, reset and tooltip
// options. A plain record: the slider copies it at construction and derives
// from it, so that its attribute map reaches these fields.
struct ISliderAttribute {
    enum DragDirection : int { kVertical = 0, kHorizontal = 1 };
    // Where the cursor goes back at the release of an unbounded drag.
    enum DragReleasePos : int { kClick = 0, kMiddle = 1, kValue = 2, kClipToBounds = 3 };
    // Which parameters a set value is rounded for.
    enum SnapToPrecision : int { kSnapAll = 0, kSnapNone = 1, kSnapMain = 2, kSnapFeatures = 3 };

    DragDirection mDragDirection = kVertical;            // "horizontal"
    MappingTools::PotardMappingVariant mMapping;         // "mapping", "mapping-min", "mapping-max"
    int mMappingPrecision = -1;                          // "mapping-precision" (-1: automatic)
    int mFineTunePrecision = -1;                         // "mapping-precision-finetune"
    int mAutomaticResetMs = -1;                          // "automatic-reset-ms" (-1: none)
    int mDiscreteValueOffset = 0;                        // "discrete-value-offset"
    bool mHoverAnimation = false;                        // "hover-animation"
    bool mHasOwnMapping = false;                         // the XML gave a mapping
    bool mPrecisionGiven = false;                        // the XML gave a precision
    bool mFineTune = true;                               // "fine-tune"
    float mSensitivity = 0.004f;                         // "sensitivity", normalized units per pixel
    float mFineSensitivity = 0.00025f;                   // "fine-sensitivity"
    bool mDiscreteAutoSensitivity = true;                // "discrete-auto-sensitivity"
    bool mFollowMouse = false;                           // "follow-mouse"
    bool mReverse = false;                               // "reverse"
    bool mValueWrap = false;                             // "value-wrap"
    bool mUseWheel = false;                              // "use-wheel"
    int mWheelItemStep = 1;                              // "wheel-nb-items-offset"
    bool mDiscreteWheel = false;                         // "discrete-wheel"
    float mWheelMappedStep = 0.1f;                       // "discrete-wheel-step-mapped"
    bool mUnboundedDrag = true;                          // "unbounded-drag"
    bool mMoveInParent = false;                          // "move-in-parent"
    bool mSliderTooltip = true;                          // "slider-tooltip"
    float mCustomResetValue = 0.0f;                      // "custom-reset-value" (a display value)
    bool mHasCustomResetValue = false;                   // the XML gave one
    std::string mTooltipTemplate;                        // "show-standard-tooltip"
    DragReleasePos mDragReleasePos = kClick;             // "drag-release-pos"
    SnapToPrecision mSnapToPrecision = kSnapAll;         // "snap-to-precision"
};

} // namespace Ondrel::JuceOndrelLib
