#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "effect-pedals": a board of effect pedals in a chain. Its parameters, in
// order: the output switch (normal or direct output cables), the input switch
// (which board child shows; non-zero puts the input into the chain), then one
// slot parameter per chain position whose item index is the effect shown
// there (0: empty). An effect stands in one position at a time. Fixed cable
// pictures join the input, the active pedals and the output, or one bypass
// cable when no node is active. Chain node 0 is the input, node k position k.
class EffectPedals : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    // The cable pictures, one list entry per node (links: per node distance - 1).
    struct Pictures {
        std::string in;
        std::vector<std::string> out;
        std::vector<std::string> directOut;
        std::vector<std::string> link;
        std::string noStomp;
        std::string noStompDirect;
    };

    EffectPedals(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<DeclarativeUI::ParamId>& ids, int slotWidth, Pictures pictures);
    ~EffectPedals() override;

    // Errors: a missing "nb-slots" or "slot-width" ("Attribute (<name>) required
    // not defined"), fewer than three parameters.
    static std::unique_ptr<EffectPedals> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    const std::vector<int>& GetActiveNodes() const { return mActiveNodes; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetBoards() const { return mBoards; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetEffects() const { return mEffects; }
    // Every cable built, bypass cables included.
    std::vector<DeclarativeUI::SmartComponent*> GetCables() const;

private:
    static constexpr int kOutputSwitch = 0;
    static constexpr int kInputSwitch = 1;
    static constexpr int kFirstSlot = 2;

    int SlotCount() const { return mNodeCount - 1; }
    int SlotItem(int slot) { return ItemAt(kFirstSlot + slot); }
    int ItemAt(int position);
    // Builds one cable when its picture loads; logs the missing one otherwise.
    DeclarativeUI::SmartComponent* MakeCable(const std::string& name, const std::string& picture,
                                             const char* missingText, bool atBack,
                                             const std::function<juce::Rectangle<int>(int w, int h)>& place);
    // The list's picture for index, or the error (once) when the list is too short.
    std::string PictureAt(const std::vector<std::string>& list, int index, const char* what);
    void LogOnce(const std::string& text);
    void ShowCables(bool directOutput);

    std::vector<DeclarativeUI::SmartComponent*> mBoards;
    std::vector<DeclarativeUI::SmartComponent*> mEffects;
    float mSlotFraction;
    int mNodeCount;
    std::vector<int> mActiveNodes;
    Pictures mPictures;
    // Cables by node (null where no picture loaded); links[i][j - i - 1] joins i to j.
    std::vector<DeclarativeUI::SmartComponent*> mInCables;
    std::vector<DeclarativeUI::SmartComponent*> mOutCables;
    std::vector<DeclarativeUI::SmartComponent*> mDirectOutCables;
    std::vector<std::vector<DeclarativeUI::SmartComponent*>> mLinkCables;
    DeclarativeUI::SmartComponent* mNoStompCable = nullptr;
    DeclarativeUI::SmartComponent* mNoStompDirectCable = nullptr;
    std::set<std::string> mLogged;
};

} // namespace Ondrel::JuceOndrelLib
