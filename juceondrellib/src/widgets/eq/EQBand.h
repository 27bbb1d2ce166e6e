#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "mapping/PotardMappingVariant.h"
#include "xml/XmlForward.h"

#include <array>
#include <memory>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// One filter of the multi-band EQ editor: a shelf or a peak bound to up to
// five parameters (frequency, gain, Q, on/off, and the frequency that edits
// write), its values in Hz, dB and Q, and its linear magnitude at the
// editor's column frequencies (the analog prototypes of the Audio EQ
// Cookbook's shelving and peaking filters). Not a component: the editor owns
// it and is told when its response changed. Message thread.
class Band : public DeclarativeUI::IViewControlled {
public:
    enum BandType : int { LowShelf = 0, HiShelf = 1, Peak = 2 };
    enum BandRole : int { Freq = 0, Gain = 1, Q = 2, Active = 3, FreqControl = 4, kRoleCount = 5 };

    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void OnBandChanged(Band* band, int index) = 0;
    };

    // One of frequency, gain and Q: its clamp range, its knob mapping and its value.
    struct RoleValue {
        float lo = 0.0f;
        float hi = 1.0f;
        MappingTools::PotardMappingVariant mapping;
        float value = 0.0f;
    };

    static constexpr float kDefaultQ = 0.7f;

    Band(DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<DeclarativeUI::ParamId>& ids,
         Owner* owner, int type, int index);
    ~Band() override;

    // The band of a "band" node; the errors throw Ondrel::CException.
    static std::unique_ptr<Band> Create(rapidxml::xml_node<char>* node, Owner* owner, int index,
                                        DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void ComputeResponse(bool notify);
    void SetFreqAndGain(float frequency, float gain);
    void AdjustQ(float delta);

    int GetType() const { return mType; }
    int GetIndex() const { return mIndex; }
    float GetFrequency() const { return mFreq.value; }
    float GetGain() const { return mGain.value; }
    float GetQ() const { return mQ.value; }
    bool IsActive() const { return mActive; }
    int GetRoleId(BandRole role) const { return mRoleIds[static_cast<std::size_t>(role)]; }
    const RoleValue& GetFreqValue() const { return mFreq; }
    const std::vector<float>& GetMagnitudes() const { return mMagnitudes; }
    std::vector<float> mResponseFrequencies;

    // A parameter position through a mapping, and back (with its reversal and clamps).
    static float PositionToValue(const MappingTools::PotardMappingVariant& mapping, float position);
    static float ValueToPosition(const MappingTools::PotardMappingVariant& mapping, float value);

private:
    DeclarativeUI::IParameterController* RoleController(BandRole role) const;
    // The mapping of a role: the built-in one, or the parameter's own.
    void BindRole(RoleValue& role, BandRole which, bool useDefault, const MappingTools::PotardMappingVariant& builtIn);

    Owner* mOwner;
    int mType;
    int mIndex;
    RoleValue mFreq;
    RoleValue mGain;
    RoleValue mQ;
    bool mActive = true;
    std::array<int, kRoleCount> mRoleIds{-1, -1, -1, -1, -1};
    std::vector<float> mMagnitudes;
};

} // namespace Ondrel::JuceOndrelLib
