#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// "modulemanager": a row of equal slots; each listed parameter (slot 0
// first) chooses by item index which child module its slot shows, the empty
// index none. A module stands in one slot at a time (choosing it empties the
// other slot, silently). Every module shown or hidden is announced through
// "ModuleChanged"(module, 1 or 0), and every module once the GUI is built.
class ModuleManager : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    ModuleManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<DeclarativeUI::ParamId>& ids, int emptyIndex);
    ~ModuleManager() override;

    // Errors: fewer than two parameters ("Module Manager - This component must contain at least two modules").
    static std::unique_ptr<ModuleManager> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    const std::vector<DeclarativeUI::SmartComponent*>& GetModules() const { return mModules; }
    const std::vector<int>& GetPreviousIndexes() const { return mPreviousIndexes; }

private:
    int SlotCount() const { return static_cast<int>(mPreviousIndexes.size()); }
    int Item(int slot);
    bool IsShownInSomeSlot(int module);
    void Announce(int module, bool shown);

    int mEmptyIndex;
    float mSlotFraction = 0.0f;
    std::vector<DeclarativeUI::SmartComponent*> mModules;
    std::vector<int> mPreviousIndexes;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mModuleChanged;
};

} // namespace Ondrel::JuceOndrelLib
