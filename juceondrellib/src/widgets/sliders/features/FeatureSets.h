/*
 * Maps the XML type of a slider to the mix-ins it is composed of, at compile time. CreateTypedOf
 * compares the requested type with the kTypeName of the sets in TypedFeatureSets, and
 * CreateSliderComposition then passes the matching set's Mixins on as a tag from which the mix-in
 * pack is deduced. That pack becomes the trailing template arguments of SliderComposer, and its
 * order is also the order in which the mix-ins read their XML attributes. The sets hold no
 * per-object state, and one left out of TypedFeatureSets cannot be selected by type.
 */
#pragma once

#include <string>

// The feature sets of slider compositions: tag types that name a composition
// (kTypeName, the XML "type") and list its mix-ins in order (Mixins).
namespace Ondrel::JuceOndrelLib {

// An empty carrier, passed by value to CreateSliderCompositionOf so that the compiler can deduce
// With. It stores none of the listed classes, so they may be incomplete types here.
template <class... With>
struct MixinList {
};

// Declarations are enough to name the mix-ins in a MixinList. Their definitions are needed where
// SliderComposer is instantiated, in the translation units of the views.
class WithAutoFade;
class WithAutoFoldFader;
class WithCustomResetValue;
class WithDiscretization;
class WithFader;
class WithFaderRandom;
class WithFaderRandomAndTooltip;
class WithFeedback;
class WithGhost;
class WithHideOnDefaultValue;
class WithHighlightedRegion;
class WithMagnetism;
class WithMappedSensitivity;
class WithModulationDisplay;
class WithMouseDownParam;
class WithNoFeature;
class WithNotifyOnMouseUp;
class WithParamConstrainer;
class WithParamSum;
class WithSecondaryParam;
class WithSwitch;
class WithVaryingColor;

// Chosen by CreateViewSlider when the type is empty, not by comparing names, and therefore absent
// from TypedFeatureSets. It still lists one mix-in, so a plain slider goes through the same
// creation steps as a typed one.
struct NoFeature {
    static inline const std::string kTypeName{};
    using Mixins = MixinList<WithNoFeature>;
};
// The match is exact and case-sensitive: type "fader" on a softknob builds
// SliderComposer<SoftKnob, Fader, WithFader>, while "Fader" matches no set and ends in the
// exception of CreateSliderFromXml.
struct Fader {
    static inline const std::string kTypeName{"fader"};
    using Mixins = MixinList<WithFader>;
};
struct Double {
    static inline const std::string kTypeName{"double"};
    using Mixins = MixinList<WithSecondaryParam>;
};
struct Modulation {
    static inline const std::string kTypeName{"modulation"};
    using Mixins = MixinList<WithModulationDisplay>;
};
struct Feedback {
    static inline const std::string kTypeName{"feedback"};
    using Mixins = MixinList<WithFeedback>;
};
// The list order is the reverse of the type name: WithFeedback is handled before WithFader.
// Swapping them would change the composer's type as well as the order of any SetAttributes calls.
struct FaderFeedback {
    static inline const std::string kTypeName{"faderfeedback"};
    using Mixins = MixinList<WithFeedback, WithFader>;
};
struct Ghost {
    static inline const std::string kTypeName{"ghost"};
    using Mixins = MixinList<WithGhost>;
};
// Also brings in WithDiscretization, which the type name does not tell.
struct GhostFader {
    static inline const std::string kTypeName{"ghostfader"};
    using Mixins = MixinList<WithGhost, WithFader, WithDiscretization>;
};
struct Magnetic {
    static inline const std::string kTypeName{"magnetic"};
    using Mixins = MixinList<WithMagnetism>;
};
struct DoubleMagnetic {
    static inline const std::string kTypeName{"doublemagnetic"};
    using Mixins = MixinList<WithSecondaryParam, WithMagnetism>;
};
struct MagneticFader {
    static inline const std::string kTypeName{"magneticfader"};
    using Mixins = MixinList<WithMagnetism, WithFader>;
};
struct MagneticModulation {
    static inline const std::string kTypeName{"magneticmodulation"};
    using Mixins = MixinList<WithMagnetism, WithModulationDisplay>;
};
// Extends the list of MagneticModulation by WithFader at the end, so the first two mix-ins keep
// their order.
struct MagneticModFader {
    static inline const std::string kTypeName{"magneticmodfader"};
    using Mixins = MixinList<WithMagnetism, WithModulationDisplay, WithFader>;
};
// WithHideOnDefaultValue and WithVaryingColor come as a pair, here and in the magnetic variants;
// no type selects one without the other.
struct HiddenAndVarying {
    static inline const std::string kTypeName{"hiddenandvarying"};
    using Mixins = MixinList<WithHideOnDefaultValue, WithVaryingColor>;
};
struct MagneticHiddenAndVarying {
    static inline const std::string kTypeName{"magnetichiddenandvarying"};
    using Mixins = MixinList<WithMagnetism, WithHideOnDefaultValue, WithVaryingColor>;
};
// The underscore belongs to the XML name, while DiscretizedMappedSensitivity spells its name
// without one. XML names cannot be derived from one another or from the struct names.
struct MappedSensitivity {
    static inline const std::string kTypeName{"mapped_sensitivity"};
    using Mixins = MixinList<WithMappedSensitivity>;
};
// The XML name shortens the second word to "mod", as the two fader sets below do;
// "doubleandmodulation" would match nothing.
struct DoubleAndModulation {
    static inline const std::string kTypeName{"doubleandmod"};
    using Mixins = MixinList<WithModulationDisplay, WithSecondaryParam>;
};
struct ModulationFader {
    static inline const std::string kTypeName{"modfader"};
    using Mixins = MixinList<WithModulationDisplay, WithFader>;
};
// WithSecondaryParam comes last here but first in DoubleMagnetic: the position of a mix-in is
// settled per set, not by a common ranking.
struct DoubleModulationFader {
    static inline const std::string kTypeName{"doublemodfader"};
    using Mixins = MixinList<WithModulationDisplay, WithFader, WithSecondaryParam>;
};
struct Constrained {
    static inline const std::string kTypeName{"constrained"};
    using Mixins = MixinList<WithParamConstrainer>;
};
struct CustomReset {
    static inline const std::string kTypeName{"customreset"};
    using Mixins = MixinList<WithCustomResetValue>;
};
struct CustomResetFader {
    static inline const std::string kTypeName{"customresetfader"};
    using Mixins = MixinList<WithCustomResetValue, WithFader>;
};
struct Switch {
    static inline const std::string kTypeName{"switch"};
    using Mixins = MixinList<WithSwitch>;
};
struct Discretized {
    static inline const std::string kTypeName{"discretized"};
    using Mixins = MixinList<WithDiscretization>;
};
struct DiscretizedMappedSensitivity {
    static inline const std::string kTypeName{"discretizedmappedsensitivity"};
    using Mixins = MixinList<WithDiscretization, WithMappedSensitivity>;
};
struct Highlight {
    static inline const std::string kTypeName{"highlight"};
    using Mixins = MixinList<WithHighlightedRegion>;
};
struct ModulationHighlight {
    static inline const std::string kTypeName{"modulationhighlight"};
    using Mixins = MixinList<WithModulationDisplay, WithHighlightedRegion>;
};
// Sharing a prefix with "modulationhighlight" is harmless, since whole strings are compared and
// not beginnings.
struct ModulationHighlightDiscretized {
    static inline const std::string kTypeName{"modulationhighlightdiscretized"};
    using Mixins = MixinList<WithModulationDisplay, WithHighlightedRegion, WithDiscretization>;
};
// WithMagnetism closes this list but opens that of MagneticModulationHighlight, so the two sets
// differ in order and not just by WithDiscretization.
struct MagneticModulationHighlightDiscretized {
    static inline const std::string kTypeName{"magneticmodulationhighlightdiscretized"};
    using Mixins = MixinList<WithModulationDisplay, WithHighlightedRegion, WithDiscretization, WithMagnetism>;
};
struct MagneticModulationHighlight {
    static inline const std::string kTypeName{"magneticmodulationhighlight"};
    using Mixins = MixinList<WithMagnetism, WithModulationDisplay, WithHighlightedRegion>;
};
struct MouseUpNotifier {
    static inline const std::string kTypeName{"mouseupnotifier"};
    using Mixins = MixinList<WithNotifyOnMouseUp>;
};
struct MagneticSwitch {
    static inline const std::string kTypeName{"magneticswitch"};
    using Mixins = MixinList<WithMagnetism, WithSwitch>;
};
// WithFader sits between the two mix-ins of MagneticSwitch, so WithSwitch stays last in both.
struct MagneticFaderSwitch {
    static inline const std::string kTypeName{"magneticfaderswitch"};
    using Mixins = MixinList<WithMagnetism, WithFader, WithSwitch>;
};
struct ModulationDiscretized {
    static inline const std::string kTypeName{"modulationdiscretized"};
    using Mixins = MixinList<WithModulationDisplay, WithDiscretization>;
};
struct MouseDownParam {
    static inline const std::string kTypeName{"mousedownparam"};
    using Mixins = MixinList<WithMouseDownParam>;
};
// Uses WithFaderRandom alone; WithFader is not part of this list.
struct RandomFader {
    static inline const std::string kTypeName{"randomfader"};
    using Mixins = MixinList<WithFaderRandom>;
};
struct MagneticRandomFader {
    static inline const std::string kTypeName{"magneticrandomfader"};
    using Mixins = MixinList<WithMagnetism, WithFaderRandom>;
};
// Has one mix-in of its own instead of WithFaderRandom plus another, so a change to the list of
// RandomFader does not carry over to this set.
struct RandomFaderAndTooltip {
    static inline const std::string kTypeName{"radomfaderandtooltip"};
    using Mixins = MixinList<WithFaderRandomAndTooltip>;
};
struct ParameterSum {
    static inline const std::string kTypeName{"parametersum"};
    using Mixins = MixinList<WithParamSum>;
};
struct MagneticDiscretized {
    static inline const std::string kTypeName{"magneticdiscretized"};
    using Mixins = MixinList<WithMagnetism, WithDiscretization>;
};
struct MagneticFeedback {
    static inline const std::string kTypeName{"magneticfeedback"};
    using Mixins = MixinList<WithMagnetism, WithFeedback>;
};
// Adds WithFeedback after the three mix-ins of MagneticHiddenAndVarying, whereas FaderFeedback
// puts it first.
struct MagneticHiddenAndVaryingFeedback {
    static inline const std::string kTypeName{"magnetichiddenandvaryingfeedback"};
    using Mixins = MixinList<WithMagnetism, WithHideOnDefaultValue, WithVaryingColor, WithFeedback>;
};
struct ConstrainedFader {
    static inline const std::string kTypeName{"constrainedfader"};
    using Mixins = MixinList<WithParamConstrainer, WithFader>;
};
struct MagneticConstrainedFader {
    static inline const std::string kTypeName{"magneticconstrainedfader"};
    using Mixins = MixinList<WithMagnetism, WithParamConstrainer, WithFader>;
};
struct AutoFade {
    static inline const std::string kTypeName{"autofade"};
    using Mixins = MixinList<WithAutoFade>;
};
// A further set must also be entered in TypedFeatureSets below. Its kTypeName has to differ from
// the others, because CreateTypedOf builds the first match and skips the rest, and it must not be
// empty or "slider", which CreateSliderFromXml treats as no type.
struct AutoFold {
    static inline const std::string kTypeName{"autofold"};
    using Mixins = MixinList<WithAutoFoldFader>;
};

// The 45 typed sets in the factory's order.
template <class... Sets>
struct FeatureSetList {
};
using TypedFeatureSets = FeatureSetList<Fader, Double, Modulation, Feedback, FaderFeedback, Ghost, GhostFader, Magnetic, DoubleMagnetic, MagneticFader, MagneticModulation, MagneticModFader, HiddenAndVarying, MagneticHiddenAndVarying, MappedSensitivity, DoubleAndModulation, ModulationFader, DoubleModulationFader, Constrained, CustomReset, CustomResetFader, Switch, Discretized, DiscretizedMappedSensitivity, Highlight, ModulationHighlight, ModulationHighlightDiscretized, MagneticModulationHighlightDiscretized, MagneticModulationHighlight, MouseUpNotifier, MagneticSwitch, MagneticFaderSwitch, ModulationDiscretized, MouseDownParam, RandomFader, MagneticRandomFader, RandomFaderAndTooltip, ParameterSum, MagneticDiscretized, MagneticFeedback, MagneticHiddenAndVaryingFeedback, ConstrainedFader, MagneticConstrainedFader, AutoFade, AutoFold>;

} // namespace Ondrel::JuceOndrelLib
