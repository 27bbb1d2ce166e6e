/*
 * Maps each effect position's parameter to one visible panel and keeps two positions from showing
 * the same effect. After the children have loaded, panels are sorted into one list per position,
 * and the stored values are read as the starting point for later swaps. From then on each
 * parameter notification goes through UpdateViewFromModel, which either tracks the loading state
 * or applies a choice, swaps a duplicate away and redraws the visibility. The swap depends on the
 * stored value still being the one from before the change, so it is overwritten last.
 */
#include "widgets/panel/Stomps.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/buttons/Button.h"
#include "widgets/panel/SlotParameters.h"

#include <rapidxml/rapidxml.hpp>

#include <set>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// The listed parameters: the "multiple_params" list, else the single one.
std::vector<DeclarativeUI::ParamId> ListedIds(const DeclarativeUI::ParametersAttributes::SParameterAttribute& p)
{
    // The list wins over the single parameter; with neither present the result is empty, and then
    // only an nb-effects of 0 passes the constructor's check.
    if (!p.paramIds.empty())
        return p.paramIds;
    if (p.paramId != DeclarativeUI::kNoParamId)
        return {p.paramId};
    return {};
}

} // namespace

Stomps::Stomps(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<DeclarativeUI::ParamId>& ids, const std::vector<std::string>& names, int positions,
               int emptyIndex)
    : SmartComponent(name), IViewControlled(generator, ids, this), mPositions(positions), mEmptyIndex(emptyIndex)
{
    // Checked before the casts below: a negative count would turn into a huge size. Passing it
    // also means each effect position has an entry in the parameter list.
    if (positions < 0 || positions > static_cast<int>(ids.size()))
        throw Ondrel::CException("Stomps - nb-effects is larger than the number of parameters", __FILE__, __LINE__);
    mEffectLists.resize(static_cast<std::size_t>(positions));
    mStoredValues.assign(static_cast<std::size_t>(positions), 0.0f);
    const auto& entries = GetEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string listed = i < names.size() ? names[i] : std::string();
        // The name written in the list goes first; the controller's own name is asked only where
        // the list gives none, so an announcing parameter is recognised either way.
        if (listed.empty() && entries[i].controller)
            listed = entries[i].controller->GetName();
        if (listed == kStartLoading)
            mStartLoadingPosition = static_cast<int>(i);
        else if (listed == kStopLoading)
            mStopLoadingPosition = static_cast<int>(i);
    }
}

std::unique_ptr<Stomps> Stomps::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const int positions = SlotParameters::ReadRequiredDecimal(node, "nb-effects");
    // Without the attribute the empty index is -1, which no item numbered from 0 can equal.
    const int emptyIndex = SlotParameters::ReadDecimal(node, "empty-index").value_or(-1);
    return std::make_unique<Stomps>(name, shared.mGenerator, ListedIds(parameters), parameters.paramNames, positions,
                                    emptyIndex);
}

const std::vector<SmartComponent*>& Stomps::GetEffectList(int position) const
{
    return mEffectLists.at(static_cast<std::size_t>(position));
}

// Panels are appended in child order, so that order decides which item shows which panel. Only the
// last character gives the position: "EffectDelay2" goes to list 1, the second position. Names
// ending in 0 or a non-digit, or in a digit above the number of positions, are passed over.
void Stomps::UpdateAfterChildrenLoading()
{
    for (const SmartChildEntry& entry : GetSmartChildren()) {
        const std::string& childName = entry.name;
        if (childName.rfind("Effect", 0) != 0 || childName.empty())
            continue;
        const char last = childName.back();
        const int position = last - '0';
        if (last < '1' || last > '9' || position > mPositions)
            continue;
        mEffectLists[static_cast<std::size_t>(position - 1)].push_back(entry.child.get());
        entry.child->setVisible(false);
        entry.child->setAlwaysOnTop(true);
    }
    for (int p = 0; p < mPositions; ++p)
        mStoredValues[static_cast<std::size_t>(p)] = SlotParameters::ValueAt(*this, p);
    // Set last, with release, and read with acquire in UpdateViewFromModel, so a notification that
    // sees the flag also sees the filled lists and stored values.
    mLoaded.store(true, std::memory_order_release);
}

int Stomps::Item(int position)
{
    return SlotParameters::ItemIndexAt(*this, position);
}

bool Stomps::IsUsed(int item)
{
    for (int p = 0; p < mPositions; ++p)
        if (Item(p) == item)
            return true;
    return false;
}

void Stomps::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (!mLoaded.load(std::memory_order_acquire))
        return;
    const int position = SlotParameters::PositionOf(*this, id);
    // This return also keeps an unlisted id (-1) from matching an announcing position that is
    // itself -1.
    if (position < 0)
        return;
    if (position == mStartLoadingPosition)
        mLoading = true;
    // The flag drops first, then the empty positions are filled, and only then are panels shown,
    // so that the display includes the effects just chosen.
    if (position == mStopLoadingPosition) {
        mLoading = false;
        EndLoading();
        ShowChosenEffects();
        return;
    }
    if (position >= mPositions)
        return;
    const int item = Item(position);
    const auto& controller = GetEntries()[static_cast<std::size_t>(position)].controller;
    const bool busy = controller != nullptr && controller->IsControllerBusy();
    if (!busy && !mLoading)
        SwitchOnChosenEffect(position, item);
    const float value = SlotParameters::ValueAt(*this, position);
    // The value this position had before the change, which is what a displaced position receives.
    // Example with five items: positions hold 0.25 and 0.5, and the first changes to 0.5. The
    // second then gets 0.25, and the stored values become 0.5 and 0.25.
    const float previous = mStoredValues[static_cast<std::size_t>(position)];
    // The empty item may stand in several positions at once, so it is never swapped.
    if (item != mEmptyIndex)
        for (int other = 0; other < mPositions; ++other)
            if (other != position && Item(other) == item) {
                SlotParameters::SetValueSilently(*this, other, previous);
                mStoredValues[static_cast<std::size_t>(other)] = previous;
            }
    mStoredValues[static_cast<std::size_t>(position)] = value;
    ShowChosenEffects();
}

void Stomps::SwitchOnChosenEffect(int position, int item)
{
    const auto& list = mEffectLists[static_cast<std::size_t>(position)];
    if (item < 0 || item >= static_cast<int>(list.size()))
        return;
    // The button is looked up by the name of the child added last, so the order of children inside
    // a panel matters. If that child is not a Button, nothing is switched.
    SmartComponent* panel = list[static_cast<std::size_t>(item)];
    if (auto* button = dynamic_cast<Button*>(panel->FindChild(panel->GetLastAddedChildName(), false)))
        button->SetToggleState(true);
}

// Each empty position takes the lowest item that is neither empty nor used. Example with five
// items, empty index 0 and positions at 2, 0, 0: the second gets item 1 (value 0.25), the third
// item 3 (0.75), and item 4 stays unused and is only reset.
void Stomps::EndLoading()
{
    // Items chosen here count as used at once, whether or not the controller already reports them.
    std::set<int> used;
    for (int p = 0; p < mPositions; ++p)
        used.insert(Item(p));
    for (int p = 0; p < mPositions; ++p) {
        if (Item(p) != mEmptyIndex)
            continue;
        const int count = SlotParameters::ItemCountAt(*this, p);
        for (int j = 0; j < count; ++j) {
            if (j == mEmptyIndex || used.count(j) != 0)
                continue;
            const float value = count > 1 ? static_cast<float>(j) / static_cast<float>(count - 1) : 0.0f;
            mStoredValues[static_cast<std::size_t>(p)] = value;
            SlotParameters::SetValueSilently(*this, p, value);
            used.insert(j);
            ResetEffectControls(j);
            break;
        }
    }
    // The first position's item count stands for all of them here; with no positions there is
    // nothing to reset.
    const int count = mPositions > 0 ? SlotParameters::ItemCountAt(*this, 0) : 0;
    for (int i = 0; i < count; ++i)
        if (i != mEmptyIndex && used.count(i) == 0)
            ResetEffectControls(i);
}

void Stomps::ResetEffectControls(int item)
{
    // The panels are reached through the first position's list, so an item without a panel there
    // is left alone.
    if (mEffectLists.empty() || item < 0 || item >= static_cast<int>(mEffectLists.front().size()))
        return;
    for (const SmartChildEntry& entry : mEffectLists.front()[static_cast<std::size_t>(item)]->GetSmartChildren())
        if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(entry.child.get()))
            bound->ResetAllToDefault(true);
}

void Stomps::ShowChosenEffects()
{
    // Everything is hidden before anything is shown, so a panel left by a swap or a load cannot
    // stay visible. An item without a panel leaves its position blank.
    for (const auto& list : mEffectLists)
        for (SmartComponent* panel : list)
            panel->setVisible(false);
    for (int p = 0; p < mPositions; ++p) {
        const auto& list = mEffectLists[static_cast<std::size_t>(p)];
        const int item = Item(p);
        if (item >= 0 && item < static_cast<int>(list.size()))
            list[static_cast<std::size_t>(item)]->setVisible(true);
    }
}

} // namespace Ondrel::JuceOndrelLib
