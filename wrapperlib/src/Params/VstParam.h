#pragma once

#include "Params/BaseParameter.h"

#include "mapping/PotardMappingVariant.h"
#include "threads/PublishedValue.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

// A host-visible parameter: a parameter of the VST 3 SDK that the host sees and
// a BaseParameter for the rest of the plug-in, with the descriptor's knob mapping.
class VstParam : public Steinberg::Vst::Parameter, public BaseParameter {
public:
    VstParam(const uint32_t& id, uint8_t listFlag, const std::string& name, const std::string& unit, int32_t vstFlags,
             float defaultNormalized, const ItemList* itemList, int32_t unitId,
             const MappingTools::PotardMappingVariant& mapping, ParamListenerTable* listeners);

    bool setNormalized(Steinberg::Vst::ParamValue value) override;
    void toString(Steinberg::Vst::ParamValue normalized, Steinberg::Vst::String128 text) const override;
    bool fromString(const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& normalized) const override;
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue normalized) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue plain) const override;
    // The value as the parameter's texts show it (an item's index for a list), and back.
    double ShownValue(double normalized) const;
    double NormalizedOfShown(double shown) const;

    void SetName(const std::string& name) override;
    void SetUnit(const std::string& unit) override;
    void UpdateHostValue(const ParamValue& value, uint32_t source) override;

    // Sets the host's normalised value and mirrors it into the parameter value.
    void SetNormalizedAndMirror(double value);
    // The same for a host value whose setter runs later on the message thread: the answer marks
    // the value. Any later change of the value (another host value, or any setter's) outdates it.
    uint32_t StoreHostValue(double value);
    // The same from a thread other than the message thread: only the host's copy and the published
    // value change at once; the setter's thread calls MirrorStoredHostValue before the setter.
    uint32_t StoreHostValueForSetter(double value);
    void MirrorStoredHostValue(float value) { Mirror(value); }
    // How many host values StoreHostValue took so far (a newer one changes it).
    uint32_t HostHandOvers() const { return mHostHandOvers.load(std::memory_order_acquire); }
    // The host values every parameter of the process took so far, in the order the host handed them:
    // a parameter's last one is later than a moment read before it exactly when its number is greater.
    static uint64_t HostHandOverSequence() { return sHostHandOverSequence.load(std::memory_order_acquire); }
    uint64_t LastHostHandOver() const { return mLastHostHandOver.load(std::memory_order_acquire); }
    bool IsLatestHostValue(uint32_t mark) const { return MarkOf(mHostValue.load(std::memory_order_acquire)) == mark; }
    // Runs apply, the message thread's setter of the host value stored with mark: a newer host value
    // that the host's thread stores meanwhile is neither replaced nor outdated by it (its own setter follows).
    template <typename Apply>
    void ApplyStoredHostValue(uint32_t mark, Apply&& apply)
    {
        mApplyingMark = mark;
        const auto clear = [](uint32_t* held) { *held = 0; };
        const std::unique_ptr<uint32_t, decltype(clear)> applying(&mApplyingMark, clear);
        apply();
    }
    // The float value for the host's own threads: the parameter value itself is
    // written on the plug-in's message thread.
    float GetHostFloat() const { return FloatOf(mHostValue.load(std::memory_order_acquire)); }

    // What the host holds of the value: the last value it set, read or was handed in an edit (any
    // thread). None until then: a host fills its copy from the advertised default.
    void NoteHeldByHost(double value);
    std::optional<float> HeldByHost() const;

    // The knob mapping and the texts the host reads come whole from one published version: a
    // change (another parameter's choice, a preset) publishes a new one beside the host's reads.
    MappingTools::PotardMappingVariant GetMapping() const { return mMapping.Copy(); }
    void SetMapping(const MappingTools::PotardMappingVariant& mapping) { mMapping.Publish(mapping); }
    // The host's view of the parameter's information, with the title and units as last published.
    void CopyInfoForHost(Steinberg::Vst::ParameterInfo& out) const;

private:
    // The texts of the information a host copies; the rest of it stays as made.
    struct HostTexts {
        Steinberg::Vst::String128 title{};
        Steinberg::Vst::String128 shortTitle{};
        Steinberg::Vst::String128 units{};
    };

    bool IsList() const { return mListFlag != 0; }
    double ShownValueOf(const MappingTools::PotardMappingVariant& mapping, double normalized) const;
    double NormalizedOfShownOf(const MappingTools::PotardMappingVariant& mapping, double shown) const;
    // The shown value runs downwards over the normalised range.
    bool ShownValueFalls(const MappingTools::PotardMappingVariant& mapping) const;
    void PublishTexts();

    Ondrel::PublishedValue<MappingTools::PotardMappingVariant> mMapping;
    Ondrel::PublishedValue<HostTexts> mHostTexts;
    static uint32_t MarkOf(uint64_t word) { return static_cast<uint32_t>(word >> 32); }
    static float FloatOf(uint64_t word);
    static uint64_t Word(uint32_t mark, float value);
    // Sets the normalised value and the parameter value; answers the value as a float.
    float Mirror(double value);
    // The value setNormalized would keep, as a float.
    static float Clamped(double value);
    void CountHandOver();
    // Sets the host's copy to value under a mark that outdates every earlier one; answers the mark.
    uint32_t StoreHostWord(float value);

    // The host's copy of the value and its mark, changed together: the mark in the high half, the
    // float's bits in the low one.
    std::atomic<uint64_t> mHostValue{0};
    std::atomic<uint32_t> mHostHandOvers{0};
    std::atomic<uint64_t> mLastHostHandOver{0};
    std::atomic<uint64_t> mHeldByHost{0}; // kHeldFlag and the float's bits; 0: none yet
    static constexpr uint64_t kHeldFlag = uint64_t{1} << 32;
    static std::atomic<uint64_t> sHostHandOverSequence;
    uint32_t mApplyingMark = 0; // the mark whose setter runs, 0: none (the message thread's only)
};

} // namespace Ondrel::WrapperLib
