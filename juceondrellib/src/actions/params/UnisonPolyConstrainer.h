#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// "unisonpolyconstrainer": in unison each note takes several voices, so the
// polyphony choices the voice budget no longer allows are disabled ("DisableItem"),
// a polyphony above what is allowed is lowered, and the user's choice comes back
// when unison ends. Its parameters: poly mode, unison voices, polyphony, unison switch.
class UnisonPolyConstrainer : public DeclarativeUI::ISmartComponentListener,
                              public DeclarativeUI::IViewControlled,
                              public DeclarativeUI::Signals {
public:
    // The four parameters ("param" and its lists), "invert-poly-mode" and
    // "poly-voices"; throws CException for lists that do not fit together.
    static UnisonPolyConstrainer* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared);
    UnisonPolyConstrainer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          const std::vector<DeclarativeUI::ParamId>& ids, bool invertPolyMode,
                          std::vector<int32_t> polyVoices, std::vector<int32_t> unisonVoices);
    ~UnisonPolyConstrainer() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // "poly-voices": whole numbers separated by ",", sorted (a part without a number is 0).
    static std::vector<int32_t> ReadPolyVoices(const std::string& text);

    const std::vector<int32_t>& GetPolyVoicesList() const { return mPolyVoicesList; }
    const std::vector<int32_t>& GetUnisonVoicesList() const { return mUnisonVoicesList; }
    bool IsInvertPolyMode() const { return mInvertPolyMode; }
    int32_t GetCurrentPolyVoices() const { return mCurrentPolyVoices; }
    int32_t GetSelectedPolyVoices() const { return mSelectedPolyVoices; }

private:
    bool IsPresetLoading() const;
    void Constrain();
    // Writes the polyphony at position index of the list (without notifying ourselves).
    void WritePolyphony(size_t index);

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    bool mPolyMode = false;
    bool mInvertPolyMode;
    bool mUnisonActive = true;
    int32_t mUnisonVoices = 1;
    int32_t mCurrentPolyVoices = 1;
    int32_t mSelectedPolyVoices = 1;
    bool mNoPolyChoiceYet = true;
    std::vector<DeclarativeUI::ParamId> mParamIds;
    std::vector<int32_t> mPolyVoicesList;
    std::vector<int32_t> mUnisonVoicesList;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mDisableItemSignal;
};

} // namespace Ondrel::JuceOndrelLib
