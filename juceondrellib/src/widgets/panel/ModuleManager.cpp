/*
 * Maps slot parameters to child modules and keeps the children's position and visibility in step
 * with them. Loading gathers the children in order, so a child's place in that list is the item
 * index that selects it, and then runs the parameter update once per slot. The update compares the
 * new item with the one remembered for that slot, empties rival slots, hides the old module and
 * places the modules of all slots again.
 */
#include "widgets/panel/ModuleManager.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/panel/SlotParameters.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

ModuleManager::ModuleManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<DeclarativeUI::ParamId>& ids, int emptyIndex)
    : SmartComponent(name), IViewControlled(generator, ids, this), mEmptyIndex(emptyIndex),
      mPreviousIndexes(ids.size(), emptyIndex)
{
    // Counts slot parameters, as the children are not loaded yet. It also keeps SlotCount() above
    // zero for the division that sets mSlotFraction.
    if (ids.size() < 2)
        throw Ondrel::CException("Module Manager - This component must contain at least two modules", __FILE__,
                                 __LINE__);
    DeclarativeUI::MakeOwnedSignal(mModuleChanged, *this, "ModuleChanged", DeclarativeUI::e_void_int_int);
}

ModuleManager::~ModuleManager() = default;

std::unique_ptr<ModuleManager> ModuleManager::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    const int emptyIndex = SlotParameters::ReadDecimal(node, "empty-index").value_or(0);
    const std::vector<DeclarativeUI::ParamId> ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    return std::make_unique<ModuleManager>(name, shared.mGenerator, ids, emptyIndex);
}

int ModuleManager::Item(int slot)
{
    return SlotParameters::ItemIndexAt(*this, slot);
}

bool ModuleManager::IsShownInSomeSlot(int module)
{
    for (int slot = 0; slot < SlotCount(); ++slot)
        if (Item(slot) == module)
            return true;
    return false;
}

void ModuleManager::Announce(int module, bool shown)
{
    DeclarativeUI::EmitOwnedSignal(mModuleChanged, module, shown ? 1 : 0);
}

void ModuleManager::UpdateAfterChildrenLoading()
{
    // mModules and mSlotFraction must be ready before the first UpdateViewFromModel, which checks
    // items against the module count and places modules with the fraction.
    for (const SmartChildEntry& entry : GetSmartChildren()) {
        mModules.push_back(entry.child.get());
        entry.child->setAlwaysOnTop(true);
    }
    mSlotFraction = 1.0f / static_cast<float>(SlotCount());
    for (int slot = 0; slot < SlotCount(); ++slot)
        UpdateViewFromModel(GetEntries()[static_cast<std::size_t>(slot)].paramId);
    // The updates above hide only a slot's previous module, so modules that no slot names are
    // hidden here.
    for (int module = 0; module < static_cast<int>(mModules.size()); ++module)
        if (!IsShownInSomeSlot(module)) {
            mModules[static_cast<std::size_t>(module)]->setVisible(false);
            Announce(module, false);
        }
}

void ModuleManager::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    for (int module = 0; module < static_cast<int>(mModules.size()); ++module)
        Announce(module, IsShownInSomeSlot(module));
}

void ModuleManager::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const int moduleCount = static_cast<int>(mModules.size());
    const int slot = SlotParameters::PositionOf(*this, id);
    const int chosen = slot >= 0 ? Item(slot) : mEmptyIndex;
    // Runs before slot is used as an index. The empty index passes even when it names no child.
    if (slot < 0 || (chosen != mEmptyIndex && (chosen < 0 || chosen >= moduleCount))) {
        OLOG("parameters", CLog::kError, "Module Manager - Incorrect index value");
        return;
    }
    const int previous = mPreviousIndexes[static_cast<std::size_t>(slot)];
    mPreviousIndexes[static_cast<std::size_t>(slot)] = chosen;
    if (chosen != mEmptyIndex && chosen != previous) {
        // One module: the empty value would divide by zero; item 0 is the only value there is.
        const float emptyValue =
            moduleCount > 1 ? static_cast<float>(mEmptyIndex) / static_cast<float>(moduleCount - 1) : 0.0f;
        // Items are written as item / (moduleCount - 1): with five modules, an empty index of 4
        // becomes 1.0.
        for (int other = 0; other < SlotCount(); ++other)
            if (other != slot && Item(other) == chosen)
                SlotParameters::SetValueSilently(*this, other, emptyValue);
    }
    if (chosen != previous && previous != mEmptyIndex && previous >= 0 && previous < moduleCount) {
        mModules[static_cast<std::size_t>(previous)]->setVisible(false);
        Announce(previous, false);
    }
    // Walks all slots because emptying another slot above does not touch its entry in
    // mPreviousIndexes. When that slot changes later, its old module is hidden although it may
    // stand elsewhere by then, and this loop shows it again.
    for (int i = 0; i < SlotCount(); ++i) {
        const int module = Item(i);
        if (module == mEmptyIndex || module < 0 || module >= moduleCount)
            continue;
        SmartComponent* shown = mModules[static_cast<std::size_t>(module)];
        // With four slots and a width of 800, slot 3 starts at 3 * 0.25 * 800 = 600; y is kept.
        shown->setTopLeftPosition(static_cast<int>(static_cast<float>(i) * mSlotFraction * static_cast<float>(getWidth())),
                                  shown->getY());
        // Called after the move, so the stored relative bounds are those of the new place.
        shown->StoreRelativeBoundsInParent();
        shown->setVisible(true);
        Announce(module, true);
    }
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
