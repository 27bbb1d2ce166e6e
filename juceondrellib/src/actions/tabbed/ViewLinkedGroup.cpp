/*
 * Ties parameters together by group number, so that a change of one is copied to, or shifts, the
 * others in its group. Create builds the object and then ReadOptions sets the mode, the starting
 * values for offset mode and the suspend key. Each later change enters UpdateViewFromModel, which
 * finds the parameter's group in mEntries and writes the other members while mBusy blocks
 * re-entry. In offset mode mOffsetValues holds the last known value of each parameter, from which
 * the size of a change is worked out.
 */
#include "ViewLinkedGroup.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <functional>
#include <memory>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;

ViewLinkedGroup* ViewLinkedGroup::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes::SParameterAttribute attribute =
        DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto group = std::make_unique<ViewLinkedGroup>(
        name, shared.mGenerator, std::vector<unsigned int>(attribute.paramIds.begin(), attribute.paramIds.end()));
    // Has to follow construction, since offset mode reads the current values through the entries
    // and the bound controllers.
    group->ReadOptions(node);
    return group.release();
}

ViewLinkedGroup::ViewLinkedGroup(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 std::vector<unsigned int> paramIds)
    : IViewControlled(generator, std::vector<DeclarativeUI::ParamId>(paramIds.begin(), paramIds.end()), nullptr)
{
    this->name = name;
    mEntries.reserve(paramIds.size());
    // Group 0 means not linked, so nothing follows until ChangeGroupValue gives parameters a
    // shared non-zero number.
    for (const unsigned int id : paramIds)
        mEntries.push_back({id, 0});
    RegisterSlot("ChangeGroupValue", DeclarativeUI::e_void_int_int,
                 std::function<void(int, int)>([this](int index, int group) {
                     if (index >= 0 && static_cast<std::size_t>(index) < mEntries.size())
                         mEntries[static_cast<std::size_t>(index)].group = group;
                 }));
    RegisterSlot("SuspendLinks", DeclarativeUI::e_void_int,
                 std::function<void(int)>([this](int value) { mSuspended = value > 0; }));
}

ViewLinkedGroup::~ViewLinkedGroup()
{
    // Ends the connections first, as the slots capture this.
    EndSlotConnections();
}

void ViewLinkedGroup::ReadOptions(const rapidxml::xml_node<char>* node)
{
    auto text = [node](const char* attributeName) {
        const auto* attribute = node->first_attribute(attributeName);
        return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
    };
    // Any text other than "offset", or no attribute, selects copying.
    mMode = text("mode") == "offset" ? kOffset : kCopy;
    if (mMode == kOffset) {
        // Without these starting values the first change would have nothing to be measured
        // against.
        mOffsetValues.reserve(mEntries.size());
        for (const SLinkedGroupEntry& entry : mEntries)
            mOffsetValues.push_back({entry.paramId, CurrentValue(entry.paramId)});
    }
    const std::string key = text("suspend-link");
    mSuspendKey = key == "alt" ? kAlt : key == "ctrlcmd" ? kCommand : key == "shift" ? kShift : kNoKey;
}

bool ViewLinkedGroup::SuspendKeyHeld() const
{
    // JUCE keeps the modifier state globally, so it can be asked for outside a mouse or key event.
    // isCommandDown means Command on macOS and Ctrl elsewhere.
    const juce::ModifierKeys& keys = juce::ModifierKeys::currentModifiers;
    switch (mSuspendKey) {
    case kAlt:
        return keys.isAltDown();
    case kCommand:
        return keys.isCommandDown();
    case kShift:
        return keys.isShiftDown();
    default:
        return false;
    }
}

float ViewLinkedGroup::CurrentValue(uint32_t id) const
{
    const IParameterController* controller = FindParameterController(id);
    return controller == nullptr ? 0.0f : controller->GetValue();
}

void ViewLinkedGroup::SetValue(uint32_t id, float value)
{
    if (IParameterController* controller = FindParameterController(id))
        controller->SetValue(true, value);
}

void ViewLinkedGroup::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // SetValue notifies, and a notification returning here during the loops must neither spread
    // further nor alter the stored values.
    if (mBusy)
        return;
    mBusy = true;
    const auto changed =
        std::find_if(mEntries.begin(), mEntries.end(), [id](const SLinkedGroupEntry& e) { return e.paramId == id; });
    if (changed != mEntries.end()) {
        const int32_t group = changed->group;
        const float current = CurrentValue(id);
        float delta = 0.0f;
        if (mMode == kOffset) {
            const auto stored = std::find_if(mOffsetValues.begin(), mOffsetValues.end(),
                                             [id](const SLinkedGroupValue& v) { return v.paramId == id; });
            if (stored != mOffsetValues.end() && stored->value != current) {
                delta = current - stored->value;
                // Updated even while the link is suspended or the group is 0, so that such a move
                // becomes part of the offset. Going from 0.2 to 0.5 with the key held, then to 0.6
                // without it, moves the others by 0.1 and not by 0.4.
                stored->value = current;
            }
        }
        if (!mSuspended && !SuspendKeyHeld() && group != 0) {
            if (mMode == kCopy) {
                // The changed parameter is in this list too, but it already equals current and is
                // skipped.
                for (const SLinkedGroupEntry& entry : mEntries)
                    if (entry.group == group && CurrentValue(entry.paramId) != current)
                        SetValue(entry.paramId, current);
            } else if (delta != 0.0f) {
                for (SLinkedGroupValue& stored : mOffsetValues) {
                    if (stored.paramId == id)
                        continue;
                    const auto member = std::find_if(mEntries.begin(), mEntries.end(), [&](const SLinkedGroupEntry& e) {
                        return e.paramId == stored.paramId;
                    });
                    // Parameters of other groups keep their stored value, which matches the fact
                    // that they are not moved.
                    if (member == mEntries.end() || member->group != group)
                        continue;
                    stored.value += delta;
                    // Only the written value is clamped; the stored one may leave the range so
                    // that the distance survives. A member at 0.9 shifted by 0.2 is stored as 1.1
                    // and written as 1.0, and a shift of -0.2 brings it back to 0.9.
                    SetValue(stored.paramId, std::clamp(stored.value, 0.0f, 1.0f));
                }
            }
        }
    }
    mBusy = false;
}

} // namespace Ondrel::JuceOndrelLib
