#pragma once

// The names by which GUI files and signal connections address the multi-point
// envelope editors: their signals and slots, the parameter role of the last
// active point and the XML attributes they read. One set, built once during
// static initialisation; the editors read them from here.
#include <string>

namespace Ondrel::JuceOndrelLib {

struct MultiPointEnvelopeNames {
    // Signals: void(int) of IMultiPointEnvelopeEditor; void(double), void(int)
    // and void(int) of BasicMultiPointEnvelopEditor.
    std::string pointMoved; // "PointMoved"
    std::string sendLastPtPosition; // "SendLastPtPosition"
    std::string isFirstPointSelected; // "IsFirstPointSelected"
    std::string isLastPointSelected; // "IsLastPointSelected"
    // Slots of BasicMultiPointEnvelopEditor.
    std::string showRandom; // "ShowRandom"
    std::string lastPtPositionAsked; // "LastPtPositionAsked"
    std::string status; // "Status"
    std::string setGridSize; // "SetGridSize"
    std::string resetEditedPoint; // "ResetEditedPoint"
    std::string setEditedPoint; // "SetEditedPoint"
    std::string updatingParamBlock; // "UpdatingParamBlock"
    // The parameter title that holds the index of the last active point.
    std::string lastActivePointIndex; // "EnvelopLastActivePointIndex"
    // XML attributes of IMultiPointEnvelopeEditor.
    std::string segmentColorAttribute; // "segment-color"
    std::string bipolarLineColorAttribute; // "bipolar-line-color"
    std::string segmentThicknessAttribute; // "segment-thickness"
    std::string alphaMultiplierAttribute; // "alpha-multiplier"
    std::string maxPointsAttribute; // "max-points"
    std::string minPointsAttribute; // "min-points"
    std::string maxTensionAttribute; // "max-tension"
    std::string constrainedLastPointAttribute; // "constrained-last-point"
    std::string drawAlphaAttribute; // "draw-alpha"
    std::string prettyAlphaAttribute; // "pretty-alpha"
    std::string drawGlowAttribute; // "draw-glow"
    std::string fillBottomAttribute; // "fill-bottom"
    std::string bipolarAttribute; // "bipolar"
    std::string widgetsScaleAttribute; // "widgets-scale"
    std::string setValueOnMouseUpAttribute; // "set-value-on-mouse-up"
    std::string withoutLevelAttribute; // "without-level"
    std::string usingRatesAttribute; // "using-rates"
    std::string invertedRatesAttribute; // "inverted-rates"
    std::string xRelativeAttribute; // "x-relative"
    std::string forceRelativeMoveAttribute; // "force-relative-move"
    // XML attributes of BasicMultiPointEnvelopEditor.
    std::string indexAttribute; // "index"
    std::string sustainPointImgAttribute; // "sustain-point-img"
    std::string hasTensionAttribute; // "has-tension"
    std::string displayColorAttribute; // "display-color"
    std::string hlColorAttribute; // "hl-color"
    std::string linkFirstLastAttribute; // "link-first-last"
    std::string zeroFirstLastAttribute; // "zero-first-last"
    std::string zeroLastYAttribute; // "zero-last-y"
    std::string invertLinkParamAttribute; // "invert-link-param"
    std::string showRandomAttribute; // "show-random"
    std::string displayFeedbackLineAttribute; // "display-feedback-line"
    std::string gridSizeAttribute; // "grid-size"
    std::string gridSizeYAttribute; // "grid-size-y"
    std::string gridColorAlphaAttribute; // "grid-color-alpha"
    std::string gridColorAlphaSnapToGridFactorAttribute; // "grid-color-alpha-snap-to-grid-factor"
    std::string gridColorAlphaQuarterLineFactorAttribute; // "grid-color-alpha-quarter-line-factor"
    std::string displayGridAttribute; // "display-grid"
    std::string magnetismAttribute; // "magnetism"
};

// Built before any widget exists.
extern const MultiPointEnvelopeNames kMultiPointEnvelopeNames;

} // namespace Ondrel::JuceOndrelLib
