/*
 * Gathers the literals of the shared name table in one builder function and runs it once to
 * initialise a constant that callers read through the header. Nothing here looks up or checks a
 * name: a caller that matches by one of these strings depends on its exact text, case and hyphens
 * included. Changing a string changes what such callers accept, with no compile error to show it.
 */
#include "widgets/envelopes/MultiPointEnvelopeNames.h"

namespace Ondrel::JuceOndrelLib {
namespace {

// Assigning by member name means that reordering the struct can't shift one string into another's
// place. A member added to the struct but not assigned here still compiles and stays an empty
// string.
MultiPointEnvelopeNames MakeMultiPointEnvelopeNames()
{
    MultiPointEnvelopeNames names;
    names.pointMoved = "PointMoved";
    names.sendLastPtPosition = "SendLastPtPosition";
    names.isFirstPointSelected = "IsFirstPointSelected";
    names.isLastPointSelected = "IsLastPointSelected";
    names.showRandom = "ShowRandom";
    names.lastPtPositionAsked = "LastPtPositionAsked";
    names.status = "Status";
    names.setGridSize = "SetGridSize";
    names.resetEditedPoint = "ResetEditedPoint";
    names.setEditedPoint = "SetEditedPoint";
    names.updatingParamBlock = "UpdatingParamBlock";
    names.lastActivePointIndex = "EnvelopLastActivePointIndex";
    names.segmentColorAttribute = "segment-color";
    names.bipolarLineColorAttribute = "bipolar-line-color";
    names.segmentThicknessAttribute = "segment-thickness";
    names.alphaMultiplierAttribute = "alpha-multiplier";
    names.maxPointsAttribute = "max-points";
    names.minPointsAttribute = "min-points";
    names.maxTensionAttribute = "max-tension";
    names.constrainedLastPointAttribute = "constrained-last-point";
    names.drawAlphaAttribute = "draw-alpha";
    names.prettyAlphaAttribute = "pretty-alpha";
    names.drawGlowAttribute = "draw-glow";
    names.fillBottomAttribute = "fill-bottom";
    names.bipolarAttribute = "bipolar";
    names.widgetsScaleAttribute = "widgets-scale";
    names.setValueOnMouseUpAttribute = "set-value-on-mouse-up";
    names.withoutLevelAttribute = "without-level";
    names.usingRatesAttribute = "using-rates";
    names.invertedRatesAttribute = "inverted-rates";
    names.xRelativeAttribute = "x-relative";
    names.forceRelativeMoveAttribute = "force-relative-move";
    names.indexAttribute = "index";
    names.sustainPointImgAttribute = "sustain-point-img";
    names.hasTensionAttribute = "has-tension";
    names.displayColorAttribute = "display-color";
    names.hlColorAttribute = "hl-color";
    names.linkFirstLastAttribute = "link-first-last";
    names.zeroFirstLastAttribute = "zero-first-last";
    names.zeroLastYAttribute = "zero-last-y";
    names.invertLinkParamAttribute = "invert-link-param";
    names.showRandomAttribute = "show-random";
    names.displayFeedbackLineAttribute = "display-feedback-line";
    names.gridSizeAttribute = "grid-size";
    names.gridSizeYAttribute = "grid-size-y";
    names.gridColorAlphaAttribute = "grid-color-alpha";
    names.gridColorAlphaSnapToGridFactorAttribute = "grid-color-alpha-snap-to-grid-factor";
    names.gridColorAlphaQuarterLineFactorAttribute = "grid-color-alpha-quarter-line-factor";
    names.displayGridAttribute = "display-grid";
    names.magnetismAttribute = "magnetism";
    return names;
}

} // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// constant would be private to this source file. The strings are built at run time, so static
// objects in other source files can't count on them during their own initialisation.
const MultiPointEnvelopeNames kMultiPointEnvelopeNames = MakeMultiPointEnvelopeNames();

} // namespace Ondrel::JuceOndrelLib
