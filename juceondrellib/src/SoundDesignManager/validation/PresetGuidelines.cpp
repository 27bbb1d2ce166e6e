/*
 * Applies sound design rules that depend on a preset's instrument. CheckPresetGuidelines wraps the
 * reports, the preset and the changed flag in a context and calls the rules registered for the
 * instrument id. Rules report through the context, and some also repair the preset directly and
 * set the flag. Since they share one record, a rule sees the edits made by checks that ran before
 * it.
 */
#include "PresetGuidelines.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "log/CLog.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetValidationReport.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

constexpr int kUnknownFxSelectorKind = 41;
constexpr int kAlgorithmErrorKind = 42;

using Rule = void (*)(const GuidelineContext&);

// Ties a rule to the one instrument id it is meant for.
struct RuleEntry {
    int instrumentId;
    Rule rule;
};

// The array size must match the number of entries. A larger size would add entries with id 0 and a
// null rule, which the loop in CheckPresetGuidelines would call for instrument id 0.
constexpr std::array<RuleEntry, 15> kRules{{
    {14, GuidelineRules::CheckOrganFxSlots},
    {12, GuidelineRules::CheckEnsembleVolumes},
    {3, GuidelineRules::CheckMatrixLfoToCutoff},
    {7, GuidelineRules::CheckLayeredSynthModWheel},
    {8, GuidelineRules::CheckLfoRouting},
    {6, GuidelineRules::CheckMatrixLine1Lfo},
    {4, GuidelineRules::CheckSustainAndChorus},
    {5, GuidelineRules::CheckEnvelopeAmounts},
    {13, GuidelineRules::CheckVoiceModSlots},
    {26, GuidelineRules::CheckVoiceSlotCount},
    {25, GuidelineRules::CheckDefaultMacroNames},
    {28, GuidelineRules::CheckEqualizerDefaults},
    {60, GuidelineRules::CheckHostMacrosAndFx},
    {22, GuidelineRules::CheckWavetableGuidelines},
    {51, GuidelineRules::CheckModWheelFxAndVoices},
}};

// The organ's effects: on/off parameter and the selector value that picks it.
struct OrganFx {
    const char* onOff;
    float selector;
};
// The selectors are multiples of 0.25, which a float holds exactly, so FindOrganFx can compare
// them with ==. The order here also decides where inactive effects go when the slots are
// rearranged.
constexpr std::array<OrganFx, 5> kOrganFx{{
    {"Flanger On/Off", 0.0f},
    {"Phaser On/Off", 0.25f},
    {"Chorus On/Off", 0.5f},
    {"Delay On/Off", 0.75f},
    {"Overdrive On/Off", 1.0f},
}};
constexpr int kOrganSlots = 5;

std::string OrganSlotName(int slot) { return "FX " + std::to_string(slot); }

// Answers null for a selector that is not in the table; both callers handle that.
const OrganFx* FindOrganFx(float selector)
{
    for (const OrganFx& fx : kOrganFx)
        if (fx.selector == selector)
            return &fx;
    return nullptr;
}

// Lists the on/off names of the active effects in slot order. An effect picked by two slots
// appears twice, which CheckOrganFxSlots relies on to notice duplicates.
std::vector<std::string> GetActiveOrganFx(const GuidelineContext& context)
{
    std::vector<std::string> active;
    for (int slot = 1; slot <= kOrganSlots; ++slot) {
        const OrganFx* fx = FindOrganFx(context.preset.parameters[OrganSlotName(slot)]);
        if (fx != nullptr && context.Value(fx->onOff) != 0.0f)
            active.emplace_back(fx->onOff);
    }
    return active;
}

// Not a pure query: a slot with an unknown selector adds a warning entry and counts as inactive.
bool IsOrganFxSlotActive(const GuidelineContext& context, int slot)
{
    const OrganFx* fx = FindOrganFx(context.preset.parameters[OrganSlotName(slot)]);
    if (fx == nullptr) {
        context.warnings.AddEntry(kUnknownFxSelectorKind, context.preset.id.name, context.preset);
        return false;
    }
    return context.Value(fx->onOff) > 0.0f;
}

// The modulation-matrix slot parameter "<prefix><slot><suffix>".
float& MatrixValue(const GuidelineContext& context, const char* prefix, int slot, const char* suffix)
{
    // "MODULATION0", 3 and "_INPUT" give "MODULATION03_INPUT". The reference lets the rules write
    // the slot as well as read it.
    return context.preset.parameters[prefix + std::to_string(slot) + suffix];
}

// True when none of the named parameters differs from 0; a missing one reads as 0 and so counts as
// zero.
bool AllZero(const GuidelineContext& context, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (context.Value(name) != 0.0f)
            return false;
    return true;
}

bool AnyAbove0(const GuidelineContext& context, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (context.Value(name) > 0.0f)
            return true;
    return false;
}

} // namespace

// Indexing the map adds a missing parameter with the value 0, so even reading through here can
// enlarge the preset. Use Find where absence must stay visible.
float& GuidelineContext::Value(const char* name) const { return preset.parameters[name]; }

void GuidelineContext::Warn(const char* text) const { warnings.AddLine(preset, text); }
void GuidelineContext::Warn(const std::string& text) const { warnings.AddLine(preset, text); }
void GuidelineContext::Fail(const char* text) const { errors.AddFailedLine(preset, text); }
void GuidelineContext::Fail(const std::string& text) const { errors.AddFailedLine(preset, text); }

// Answers null for a missing parameter and leaves the map unchanged. The pointer is valid only
// while that parameter stays in the map.
const float* GuidelineContext::Find(const char* name) const
{
    const auto found = preset.parameters.find(name);
    return found == preset.parameters.end() ? nullptr : &found->second;
}

void GuidelineContext::LogModified(const char* ending) const
{
    CSingleton<CLog>::GetInstance()->LogArgs("common", CLog::kWarning, preset.id.name + ending);
}

bool GuidelineContext::IsTemplate() const { return preset.id.type == "Template"; }

// Warns when the preset is stored with the wheel away from 0, and leaves the value alone.
void GuidelineContext::CheckModWheel() const
{
    const float wheel = Value("VST3_CtrlModWheel");
    if (wheel == 0.0f)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "Mod Wheel activated %f", static_cast<double>(wheel));
    Warn(text);
}

// Instruments without an entry pass unchecked. The flag is only ever set to true by the rules,
// never reset, so the caller has to initialise it.
void CheckPresetGuidelines(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& preset,
                           bool& changed)
{
    const GuidelineContext context{errors, warnings, preset, changed};
    for (const RuleEntry& entry : kRules)
        if (preset.id.instrumentId == entry.instrumentId)
            entry.rule(context);
}

namespace GuidelineRules {

// Moves an active effect out of slot 5 when an earlier slot is inactive, keeping the order of the
// active effects. The effects keep their on/off state; only the selectors of the slots change.
void CheckOrganFxSlots(const GuidelineContext& context)
{
    const std::vector<std::string> activeBefore = GetActiveOrganFx(context);
    int slot = 1;
    // Stops at the first inactive slot, or at 6 when all five are active and there is no room to
    // rearrange.
    while (slot <= kOrganSlots && IsOrganFxSlotActive(context, slot))
        ++slot;
    if (slot > kOrganSlots) {
        context.Warn("All slots active. Knob 5 will not be accessible on Polyvane");
        return;
    }
    if (!IsOrganFxSlotActive(context, kOrganSlots))
        return;
    context.Warn("FX 5 active will not be accessible on Polyvane - please reorder your fx");

    // Active effects first, in slot order, then the others in table order.
    std::vector<float> order;
    for (const std::string& name : activeBefore)
        for (const OrganFx& fx : kOrganFx)
            if (name == fx.onOff)
                order.push_back(fx.selector);
    // With the slots in table order and only the Phaser off, the active effects give 0, 0.5, 0.75
    // and 1, and this loop appends 0.25, so the Phaser ends up in slot 5.
    for (const OrganFx& fx : kOrganFx)
        if (std::find(activeBefore.begin(), activeBefore.end(), fx.onOff) == activeBefore.end())
            order.push_back(fx.selector);
    // An effect active in two slots was added twice, which makes the order longer than 5; the
    // slots are then left as they were.
    if (order.size() != kOrganSlots) {
        context.errors.AddEntry(kAlgorithmErrorKind, context.preset.id.name, context.preset);
        return;
    }
    for (int each = 1; each <= kOrganSlots; ++each)
        context.preset.parameters[OrganSlotName(each)] = order[static_cast<size_t>(each - 1)];
    context.changed = true;
    // The same effects must still be active in the same order after the rewrite.
    if (GetActiveOrganFx(context) != activeBefore)
        context.Fail("Conversion failed");
}

// An instrument section that is switched on but has volume 0 is silent. Raising the volume alone
// would make it heard, so its instruments are switched off at the same time.
void CheckEnsembleVolumes(const GuidelineContext& context)
{
    if (AnyAbove0(context, {"Contrabass", "Cello"}) && context.Value("Bass Volume") == 0.0f) {
        context.Warn("Some Bass instrument active but Bass Volume is 0 => disable Contrabass and Cello and set Bass "
                     "Volume to 0.5 for PV integration");
        context.Value("Bass Volume") = 0.5f;
        context.Value("Contrabass") = 0.0f;
        context.Value("Cello") = 0.0f;
        context.changed = true;
    }
    if (AnyAbove0(context, {"Violin", "Viola", "Trumpet", "Humana", "Horn"}) &&
        context.Value("Upper Volume") == 0.0f) {
        context.Warn("Some Upper instrument active but Upper Volume is 0 => disable Violin, Viola, Trumpet, Horn and "
                     "Humana and set Upper Volume to 0.5 for PV integration");
        context.Value("Upper Volume") = 0.5f;
        for (const char* name : {"Violin", "Viola", "Trumpet", "Horn", "Humana"})
            context.Value(name) = 0.0f;
        context.changed = true;
    }
}

// Requires a slot that leads the LFO to the cutoff, and sets one up if a slot is free. Templates
// are exempt.
void CheckMatrixLfoToCutoff(const GuidelineContext& context)
{
    if (context.IsTemplate())
        return;
    // Slots are matched by exact float equality, so these constants must keep their full
    // precision.
    constexpr float kLfo = 0.53333336f;
    constexpr float kFree = 0.8f;
    constexpr float kCutoff = 0.31428573f;
    bool lfoOnCutoff = false;
    int freeSlot = 0;
    for (int slot = 1; slot <= 8; ++slot) {
        const float input = MatrixValue(context, "MODULATION0", slot, "_INPUT");
        if (input == kLfo && MatrixValue(context, "MODULATION0", slot, "_OUTPUT") == kCutoff)
            lfoOnCutoff = true;
        // Later slots overwrite earlier ones, so the highest free slot is used: with 2 and 6 free
        // it is 6. A value of 0 means that none was found, as slots count from 1.
        if (input == kFree)
            freeSlot = slot;
    }
    if (!lfoOnCutoff) {
        std::string text = "LFO must be connected on CUTOFF on modulation matrix";
        if (freeSlot != 0)
            text += " (Slot " + std::to_string(freeSlot) + " Available)";
        context.Warn(text);
        // Without a free slot the rule only warns and leaves the matrix alone.
        if (freeSlot != 0) {
            MatrixValue(context, "MODULATION0", freeSlot, "_INPUT") = kLfo;
            MatrixValue(context, "MODULATION0", freeSlot, "_AMOUNT") = 0.5f;
            MatrixValue(context, "MODULATION0", freeSlot, "_OUTPUT") = kCutoff;
            context.LogModified();
            context.changed = true;
        }
    }
    if (context.Value("TRAPPE_MODUL") == 0.0f)
        context.Warn("Modulation Matrix OFF");
    context.CheckModWheel();
}

void CheckLayeredSynthModWheel(const GuidelineContext& context)
{
    if (!context.IsTemplate())
        context.CheckModWheel();
}

// Looks for the LFO on the filter, on either oscillator and then in the matrix, and returns at the
// first connection found. Only when there is none does it warn and try to connect one.
void CheckLfoRouting(const GuidelineContext& context)
{
    if (context.IsTemplate())
        return;
    if (context.Value("VCF Modulation Source") != 0.0f)
        return;
    // A modulated oscillator does not count as connected while its mix is exactly 0.5.
    if (context.Value("VCO1 Modulation Source") != 0.0f && context.Value("VCO1 Mix") != 0.5f)
        return;
    if (context.Value("VCO2 Modulation Source") != 0.0f && context.Value("VCO2 Mix") != 0.5f)
        return;
    // Either of these two source values in one of the 8 slots is accepted as the LFO.
    for (const float lfoSource : {0.875f, 1.0f})
        for (int slot = 1; slot <= 8; ++slot)
            if (MatrixValue(context, "Modulation ", slot, " Source") == lfoSource)
                return;
    context.Warn("LFO not connected on modulation matrix / filter / vco1 / vco2");
    // When the flag was already set before this rule, it stops at the warning and leaves the slots
    // untouched.
    if (context.changed)
        return;
    // Fills the first slot whose source is 0 and returns, so the failure below is reached only
    // when all 8 slots are taken.
    for (int slot = 1; slot <= 8; ++slot) {
        if (MatrixValue(context, "Modulation ", slot, " Source") != 0.0f)
            continue;
        MatrixValue(context, "Modulation ", slot, " Source") = 0.875f;
        MatrixValue(context, "Modulation ", slot, " Amount") = 0.5f;
        MatrixValue(context, "Modulation ", slot, " Destination") = 0.30769232f;
        context.LogModified();
        context.changed = true;
        return;
    }
    context.Fail("LFO not connected - no empty slot");
}

// Applies only with SYNTH_MODE on and the first matrix line empty. The line is then assigned, but
// its amount is set to 0.
void CheckMatrixLine1Lfo(const GuidelineContext& context)
{
    if (context.IsTemplate())
        return;
    if (context.Value("SYNTH_MODE") != 0.0f && context.Value("MATRIX_LINE_1") == 0.0f) {
        context.Warn("LFO not connected");
        // A raw value, not a normalised one.
        context.Value("MATRIX_LINE_1") = 64.0f;
        context.Value("MATRIX_AMOUNT1") = 0.0f;
        context.LogModified();
        context.changed = true;
    }
    context.CheckModWheel();
}

// Unlike the LFO rules, this one also runs on templates.
void CheckSustainAndChorus(const GuidelineContext& context)
{
    if (context.Value("SUSTAIN_TIME") != 0.0f && context.Value("PEDALE_SUSTAIN_ON") == 0.0f)
        context.Warn("Sustain Time defined but Pedal not activated");
    // The pedal is switched on together with the time, since a time without the pedal is what the
    // check above warns about.
    if (context.Value("SUSTAIN_TIME") == 0.0f) {
        context.Warn("Sustain Time = 0, No Sustain Effect");
        context.LogModified();
        context.Value("SUSTAIN_TIME") = 1.0f;
        context.Value("PEDALE_SUSTAIN_ON") = 1.0f;
        context.changed = true;
    }
    if (AllZero(context, {"ON_CHORUS", "TYPE_CHORUS", "DEPTH_CHORUS"}))
        context.Warn("Chorus Off / Tremolo Off / Depth = 0. Set the depth to a value > 0 to improve efficiency into "
                     "Polyvane");
    context.CheckModWheel();
}

// Warns only when all five amounts are 0; a single one that differs is enough to pass. Nothing is
// changed in the preset's amounts.
void CheckEnvelopeAmounts(const GuidelineContext& context)
{
    if (AllZero(context,
                {"AMOUNT_FM3_OSC1", "AMOUNT_FM3_OSC2", "AMOUNT_FM3_OSC3", "AMOUNT_FM2_FILTER", "AMOUNT_AM_EXP_VCA"}))
        context.Warn("Amount ADSR empty");
    context.CheckModWheel();
}

} // namespace GuidelineRules

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
