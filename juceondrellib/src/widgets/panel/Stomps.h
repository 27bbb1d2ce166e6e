#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "stomps": a chain of E effect positions. The first E listed parameters
// choose, by item index, the effect panel shown in positions 1 to E; every
// position has its own copy of every panel (children named "Effect..." ending
// with the position's digit). Choosing for one position the effect another
// shows swaps the two, silently. A newly chosen effect is switched on (the
// button added last to its panel), except during a bulk write or an announced
// preset load ("Start Loading Stomps" .. "Stop Loading Stomps"); the end of a
// load fills empty positions with unused effects and resets the controls of
// every unused effect. Notifications before the children are loaded are ignored.
class Stomps : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr const char* kStartLoading = "Start Loading Stomps";
    static constexpr const char* kStopLoading = "Stop Loading Stomps";

    // names: the listed names (titles) by list position, may be shorter than ids.
    Stomps(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
           const std::vector<DeclarativeUI::ParamId>& ids, const std::vector<std::string>& names, int positions,
           int emptyIndex);

    // Errors: "nb-effects" missing; more positions than listed parameters.
    static std::unique_ptr<Stomps> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    bool IsLoading() const { return mLoading; }
    // The panels of position p (from 0), entry k shown at item k.
    const std::vector<DeclarativeUI::SmartComponent*>& GetEffectList(int position) const;
    float GetStoredValue(int position) const { return mStoredValues[static_cast<std::size_t>(position)]; }

private:
    int Item(int position);
    bool IsUsed(int item);
    void EndLoading();
    // Every control bound to parameters directly inside effect item's panel goes to its defaults, notified.
    void ResetEffectControls(int item);
    void SwitchOnChosenEffect(int position, int item);
    void ShowChosenEffects();

    std::vector<std::vector<DeclarativeUI::SmartComponent*>> mEffectLists;
    int mPositions;
    // The last normalised value seen or set per position.
    std::vector<float> mStoredValues;
    std::atomic<bool> mLoaded{false};
    bool mLoading = false;
    // List positions of the announcing parameters, -1 when not listed.
    int mStartLoadingPosition = -1;
    int mStopLoadingPosition = -1;
    int mEmptyIndex;
};

} // namespace Ondrel::JuceOndrelLib
