#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/lists/SCList.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ComponentFlasher;

// "partialselector": a list of numbered items, the partials ("<name>_Item_1"
// ...), bound to a discrete selector parameter (item index k: partial k is
// active, 0 none) followed by one on, optionally one mute and one solo
// parameter per partial. Each item shows one of four statuses (0 normal or
// disabled, 1 on, 2 hover, 3 active) by its background image
// ("partial-img-path") or colour, publishes it as "PartialSelect_ItemStatus"
// for companion widgets, and can blink for a moment (image swaps, a colour
// flash, or both); the blink timer stops once no item blinks. Message thread only.
class PartialSelector : public SCList, public DeclarativeUI::IViewControlled, public juce::Timer {
public:
    static constexpr int kBlinkSlots = 12;
    static constexpr int kDefaultPartials = 12;
    // Far beyond any instrument; bounds what a hostile GUI file may make us allocate.
    static constexpr int kMaxPartials = 1024;
    enum Status : int { kNormal = 0, kOn = 1, kHover = 2, kActive = 3 };

    struct Looks {
        // Colour mode (transparent black when absent).
        juce::Colour defaultColour{0}, hoverColour{0}, selectedColour{0}, activeColour{0};
        // Image mode: the folder and the suffix of each look; an empty path means colour mode.
        std::string imagePath, defaultSuffix, selectedSuffix, disabledSuffix, activeSuffix;
    };

    PartialSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<DeclarativeUI::ParamId>& ids, int partials, bool usesAlphas);
    ~PartialSelector() override;

    // The creator of "partialselector" (errors throw Ondrel::CException).
    static std::unique_ptr<PartialSelector> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    // Makes partial index the active one (-1: none) and writes every on parameter from the list selection.
    void SelectPartial(int index);
    void UpdateItemStatus(int index);
    void UpdateAllStatuses();
    // Blinking: 800 ms at 200 ms steps for one item, 900 ms at 300 ms steps for the active one.
    void Blink(int index);
    void BlinkActive();

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;
    void timerCallback() override;

    void SetLooks(Looks looks) { mLooks = std::move(looks); }
    void SetFlash(bool on) { mFlash = on; }
    int GetPartialCount() const { return mNbPartials; }
    bool IsImageMode() const { return !mLooks.imagePath.empty(); }
    bool IsSoloActive() const { return mSoloActive; }
    int GetBlinkTimeLeft(int index) const { return mBlinkTimeLeft[static_cast<std::size_t>(index)]; }
    const ComponentFlasher* GetFlasher() const { return mFlasher.get(); }
    // The image a look of item index shows: path + "/" + (index + 1) + suffix + ".png".
    std::string ImageOf(int index, const std::string& suffix) const;

private:
    // The controller at a list position, none past the list.
    DeclarativeUI::IParameterController* ControllerAt(int position);
    float ValueAt(int position);
    int SelectorItem();
    int ItemIndexOf(const DeclarativeUI::SmartComponent* component) const;
    DeclarativeUI::SmartComponent* ItemAt(int index) const;
    // The alphas look: every item but the active one loses its foreground highlight.
    void DimForeground(DeclarativeUI::SmartComponent& item);
    void HighlightForeground(DeclarativeUI::SmartComponent& item, int index);
    void ShowImage(DeclarativeUI::SmartComponent& item, int index, const std::string& suffix);
    void StartBlink(int index, int milliseconds, int period);

    std::array<int, kBlinkSlots> mBlinkTimeLeft{};
    std::unique_ptr<ComponentFlasher> mFlasher;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mItemStatusSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mLastActiveIndexSignal;
    bool mFlash = false;
    bool mUsesAlphas;
    bool mSoloActive = false;
    int mNbPartials;
    int mFirstMute;
    int mFirstSolo;
    Looks mLooks;
    std::vector<juce::Colour> mSavedFgColours;
    std::vector<juce::Colour> mSavedBgColours;
};

} // namespace Ondrel::JuceOndrelLib
