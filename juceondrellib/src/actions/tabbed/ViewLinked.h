#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// "view_linked": while its link is on, a change of one listed parameter makes
// the others follow it (same value, or the list kept in non-decreasing order
// of value or of discrete index). Switching the link reconciles the values by
// its affinity and may reset chosen parameters. Another action can hold the
// link through "IsLinkedAlready" / "CheckLink". Nothing propagates while a
// preset loads. Message thread only.
class ViewLinked : public DeclarativeUI::ISmartComponentListener,
                   public DeclarativeUI::IViewControlled,
                   public DeclarativeUI::Slots,
                   public DeclarativeUI::Signals {
public:
    enum SynchronousMode { kNotified = 0, kIncreasing = 1, kDiscreteIncreasing = 2 };
    enum Affinity { kMin = 0, kMax = 1, kReset = 2, kListOrder = 3 };

    // The action of the node; throws Ondrel::CException on a declaration error.
    static ViewLinked* Create(rapidxml::xml_node<char>* node, const std::string& name,
                              IPresetManager& presetManager, DeclarativeUI::SShared& shared);

    ViewLinked(const std::string& name, IPresetManager& presetManager,
               DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<unsigned int>& paramIds,
               SynchronousMode mode);
    ~ViewLinked() override;

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    // On for a value above 0; a change of state reconciles the values.
    void ToggleLinkedViewActive(int value);

    bool IsLinkActive() const { return mLinkActive; }
    SynchronousMode GetMode() const { return mMode; }
    int GetAffinity() const { return mAffinity; }
    const std::vector<unsigned int>& GetLinkedParamIds() const { return mLinkedParamIds; }

protected:
    // The common reading of the node after construction; ids are the bound parameters.
    static void CreateVL(ViewLinked& linked, const rapidxml::xml_node<char>* node, bool startAsUnlinked,
                         const std::vector<unsigned int>& ids);
    static SynchronousMode ReadMode(const rapidxml::xml_node<char>* node);
    static bool ReadStartAsUnlinked(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    // The link's own propagation (also for the controlled variant).
    void Propagate(DeclarativeUI::ParamId id);
    IPresetManager& GetPresetManager() const { return mPresetManager; }
    bool IsBusy() const { return mBusy; }
    void RemoveLastLinked() { mLinkedParamIds.pop_back(); }

private:
    void SetAt(std::size_t index, bool notify, float value);
    float ValueAt(std::size_t index) const;
    void Reconcile();

    bool mBusy = false;
    std::vector<unsigned int> mLinkedParamIds;
    int mAffinity = kListOrder;
    std::vector<bool> mResetOnUnlink;
    IPresetManager& mPresetManager;
    SynchronousMode mMode;
    bool mLinkActive = true;
    bool mIgnoreUpdatesCondition = false;
    bool mConditionMet = false;
    int mConditionIdx = 0;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mIsLinkedAlready;
};

// "view_linked_controlled": a linked view also switched by a control
// parameter (on above 0); each switch first closes the undo system's grouping.
class ViewLinkedControlled : public ViewLinked {
public:
    static ViewLinkedControlled* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                        IPresetManager& presetManager, DeclarativeUI::SShared& shared);

    ViewLinkedControlled(const std::string& name, IPresetManager& presetManager,
                         DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<unsigned int>& paramIds, SynchronousMode mode);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    int GetControlParamId() const { return mControlParamId; }

private:
    int mControlParamId = -1;
};

} // namespace Ondrel::JuceOndrelLib
