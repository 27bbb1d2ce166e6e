#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "Mapping/IMappingSelector.h"
#include "Mapping/MappingSlotData.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

namespace Ondrel::WrapperLib {

class JucedViewComp;
class ParamMappingMgr;

// The widget ("param-selector") with which the user picks the target of one mapping
// index of a mappable parameter: it shows the target's label with a small arrow and
// offers the candidates in a menu ("Main", "Part 1", "Part 2", "-" to clear, "Assign"
// to pick by clicking). It keeps no mapping state: the manager sets what it shows and
// every pick goes through the manager. A selector of a macro with no mapping index is
// the macro's tab: a click selects the macro for editing. Message thread only.
class ParamSelector : public JuceOndrelLib::DeclarativeUI::SmartComponent, public IMappingSelector {
public:
    struct SAttributes {
        std::string mParamName;
        bool mShowPopup = true;
        int32_t mMappingIndex = -1;
        int32_t mIndirection = 0;
        // Labels without the part prefix unless the GUI asks for it.
        bool mShowPrefix = false;
        juce::Colour mArrowColour{0x00FFFFFFu};
        JucedViewComp* mRootView = nullptr;
    };
    // The menu's result ids besides the candidates (1, 2, ... in list order).
    static constexpr int kResultReset = -1;
    static constexpr int kResultAssign = -2;

    // The build's root must be a JucedViewComp (Ondrel::CException otherwise); a bad
    // attribute throws its reader's exception. The caller owns the result.
    static std::unique_ptr<ParamSelector> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 ParamMappingMgr& manager,
                                                 JuceOndrelLib::DeclarativeUI::SShared& shared);
    ParamSelector(const std::string& name, ParamMappingMgr& manager, SAttributes attributes);
    ~ParamSelector() override;

    // The menu of candidates for a selector showing current while the manager's part is
    // currentPart (0: both parts); candidates of a group above 2 are logged and left out.
    static juce::PopupMenu BuildMenu(const std::vector<SelectableDestination>& candidates,
                                     const std::string& current, int32_t currentPart);
    // Clears the mapping: the selector shows "-".
    void Reset();

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintOverlay(juce::Graphics& g) override;
    void LayoutChildren() override;

    const SAttributes& GetAttributes() const { return mAttributes; }
    const juce::Path& GetArrowPath() const { return mArrowPath; }
    bool IsClickEnabledAfterLoad() const { return mClickEnabledAfterLoad; }

    // IMappingSelector: what the manager drives.
    int32_t GetMappingIndex() const override { return mAttributes.mMappingIndex; }
    bool ShowsPrefix() const override { return mAttributes.mShowPrefix; }
    bool HasMapping() const override { return mArrowShown; }
    void SetHasMapping(bool mapped) override { mArrowShown = mapped; }
    void SetTextWithoutNotification(const std::string& text) override;
    void RepaintWholeArea() override;
    void EmitMappingOverlay(bool on) override;
    void EmitMacroHasDestinations(bool hasDestinations) override;
    void EmitNbDiscretizationSteps(int steps) override;
    void EmitBipolar(int bipolar) override;
    void EnableClickAfterLoad() override;

private:
    using IntSignal = JuceOndrelLib::DeclarativeUI::NamedSignal<void(int)>;
    // A chosen menu result, applied once the menu closed; current is the text shown at the click.
    void ApplyMenuResult(int result, const std::string& current,
                         const std::vector<SelectableDestination>& candidates);
    void PickAssign(const std::string& current);

    ParamMappingMgr& mManager;
    std::unique_ptr<IntSignal> mParamDefined;
    std::unique_ptr<IntSignal> mAssociatedMacroDefined;
    std::unique_ptr<IntSignal> mNbDiscretizationSteps;
    std::unique_ptr<IntSignal> mBipolar;
    std::unique_ptr<IntSignal> mEnableClick;
    SAttributes mAttributes;
    bool mArrowShown = true;
    bool mClickEnabledAfterLoad = true;
    juce::Path mArrowPath;
};

} // namespace Ondrel::WrapperLib
