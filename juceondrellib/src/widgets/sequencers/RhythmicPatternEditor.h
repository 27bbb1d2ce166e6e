#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Button;

// "rhythmic-pattern-editor": an on/off pattern of up to 16 steps over an
// active length chosen from a list. The pattern lives in one data parameter
// ("pattern": the active length, then one byte per step, 1 on); the optional
// discrete "length" parameter mirrors the active length, its item texts being
// the allowed lengths. The steps are the editor's button children, found depth
// first; only the buttons inside the active length are enabled. Message thread only.
class RhythmicPatternEditor : public DeclarativeUI::SmartComponent,
                              public DeclarativeUI::IViewControlledWithParamList,
                              public DeclarativeUI::ISmartComponentListener {
public:
    using ParamId = DeclarativeUI::ParamId;
    enum Role : int { kPattern = 0, kLength, kRoleCount };
    // The bytes written to the pattern parameter: the length and 16 steps.
    static constexpr std::size_t kPatternSize = 17;
    // The editor's copy: the length and room for 64 steps.
    static constexpr std::size_t kBlockSize = 65;

    RhythmicPatternEditor(const std::string& name, DeclarativeUI::ParamAttributesWithExpectedNames&& params);
    ~RhythmicPatternEditor() override;

    static const std::vector<std::string>& RoleNames();
    static std::unique_ptr<RhythmicPatternEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(ParamId id) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    uint8_t GetActiveLength() const { return mPatternBlock[0]; }
    const std::vector<Button*>& GetStepButtons() const { return mStepButtons; }
    const std::vector<uint8_t>& GetLengthChoices() const { return mLengthChoices; }
    const std::array<uint8_t, kBlockSize>& GetPatternBlock() const { return mPatternBlock; }

private:
    ParamId IdOf(int role) const { return mParamIds[static_cast<std::size_t>(role)]; }
    void CollectStepButtons(const DeclarativeUI::SmartComponent& parent);
    void ReadLengthChoices(const std::string& name);
    void WritePattern();
    void LoadPattern(ParamId id);
    void FollowLength(ParamId id);

    std::vector<Button*> mStepButtons;
    std::vector<uint8_t> mLengthChoices;
    std::array<uint8_t, kBlockSize> mPatternBlock{};
};

} // namespace Ondrel::JuceOndrelLib
