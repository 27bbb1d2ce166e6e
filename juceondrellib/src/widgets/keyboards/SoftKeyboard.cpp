/*
 * Plays a list of parameters from a row of piano key buttons. The keys report presses, drags and
 * releases to the listener methods, which write through WriteKey; UpdateViewFromModel goes the
 * other way and sets a key's pressed look from its parameter. Both directions use the start-note
 * offset to pass between key index and parameter entry. mHeldKeys remembers which key sounds for
 * each press, so that a release reaches the right note after a drag. SetWidgetAttributes has to
 * run before UpdateAfterChildrenLoading, which uses its values to build and place the keys;
 * LayoutChildren then only scales their container.
 */
#include "widgets/keyboards/SoftKeyboard.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/effects/ComponentFXStack.h"
#include "widgets/buttons/IButton.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;
using DeclarativeUI::SmartComponent;

SoftKeyboard::SoftKeyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           std::vector<ParamId> ids, int keyCount)
    : SmartComponent(name), IViewControlled(generator, ids, this), mKeyCount(keyCount)
{
    // Qualified because the constructor's parameter hides the listener's member of the same name.
    ISmartComponentListener::name = name + "_Listener";
    RegisterSlot("SetStartNoteOffset", DeclarativeUI::e_void_int,
                 std::function<void(int)>([this](int offset) { SetStartNoteOffset(offset); }));
}

SoftKeyboard::~SoftKeyboard()
{
    // Without a mouse-up the held notes would keep sounding.
    for (const auto& [pressed, sounding] : mHeldKeys)
        if (sounding != -1)
            WriteKey(sounding, 0.0f, false);
}

IButton* SoftKeyboard::GetKey(int index) const
{
    return index >= 0 && index < static_cast<int>(mKeys.size()) ? mKeys[static_cast<std::size_t>(index)] : nullptr;
}

// With first note 60 and 13 keys, C to C, the count is 8. The layout divides the free width by
// this count less one.
int SoftKeyboard::CountWhiteKeys() const
{
    int count = 0;
    for (int i = 0; i < mKeyCount; ++i)
        count += IsBlackNote(mFirstMidiNote + i) ? 0 : 1;
    return count;
}

int SoftKeyboard::GetVelocity(int /*blackKey*/, bool /*flag*/, const int& y, const int& height)
{
    // The casts come before the division: y = 30 in a key 120 high gives a share of 0.25, where
    // integers would give 0.
    return VelocityOfShare(static_cast<float>(y) / static_cast<float>(height));
}

int SoftKeyboard::IndexOf(const SmartComponent* component) const
{
    const auto found = mKeyTable.find(component);
    return found == mKeyTable.end() ? 0 : found->second;
}

void SoftKeyboard::WriteKey(int index, float value, bool notify)
{
    // With an offset of 12, key 3 writes entry 15. UpdateViewFromModel subtracts the same offset
    // to get back to the key.
    const int entry = index + mStartNoteOffset;
    // This check has to come before the entry is used as an unsigned index below.
    if (GetParamIdFromIdx(entry) == DeclarativeUI::kNoParamId)
        return;
    if (GetEntries()[static_cast<std::size_t>(entry)].controller)
        GetParameterControllerAt(entry).SetValue(notify, value);
}

void SoftKeyboard::onSmartComponentMouseDown(SmartComponent* component, const juce::MouseEvent& e)
{
    // Only buttons are keys; other components that report here are ignored.
    if (dynamic_cast<IButton*>(component) == nullptr)
        return;
    const int index = IndexOf(component);
    const int velocity = GetVelocity(0, false, juce::roundToInt(e.mouseDownPosition.y), component->getHeight());
    // The map key is the button that was pressed, the value the key now sounding for it. Press key
    // 5: 5 -> 5. Drag to key 7: 5 -> 7. Leave the keys: 5 -> -1.
    mHeldKeys[index] = index;
    WriteKey(index, static_cast<float>(velocity) * kVelocityStep, true);
}

void SoftKeyboard::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& /*e*/)
{
    if (dynamic_cast<IButton*>(component) == nullptr)
        return;
    const auto held = mHeldKeys.find(IndexOf(component));
    // At -1 the drag has already silenced the note, so there is nothing left to write; the next
    // press of this key overwrites the entry.
    if (held == mHeldKeys.end() || held->second == -1)
        return;
    // Copied first because erase invalidates the iterator.
    const int sounding = held->second;
    mHeldKeys.erase(held);
    WriteKey(sounding, 0.0f, true);
}

// Black keys overlap the white ones, so they are tried first. A black key must also pass its own
// hitTest, in its local coordinates; where it refuses the point, the search goes on to the white
// key beneath, for which the bounds are enough.
int SoftKeyboard::KeyAt(juce::Point<int> q) const
{
    const auto enabled = [](const IButton& key) { return key.isEnabled() || key.mReactToMouseWhenDisabled; };
    for (int i = 0; i < static_cast<int>(mKeys.size()); ++i) {
        IButton& key = *mKeys[static_cast<std::size_t>(i)];
        if (!mKeyIsBlack[static_cast<std::size_t>(i)] || !key.getBounds().contains(q) || !enabled(key))
            continue;
        const juce::Point<int> local = key.getLocalPoint(mKeysContainer.get(), q);
        if (key.hitTest(local.x, local.y))
            return i;
    }
    for (int i = 0; i < static_cast<int>(mKeys.size()); ++i) {
        const IButton& key = *mKeys[static_cast<std::size_t>(i)];
        if (!mKeyIsBlack[static_cast<std::size_t>(i)] && key.getBounds().contains(q) && enabled(key))
            return i;
    }
    return -1;
}

// JUCE keeps sending a drag to the component where the press began, so component stays the pressed
// key and the key under the pointer has to be searched for. The old note is released before the
// new one starts, so one press sounds at most one key.
void SoftKeyboard::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& e)
{
    if (dynamic_cast<IButton*>(component) == nullptr || !mKeysContainer)
        return;
    const int pressed = IndexOf(component);
    const int target = KeyAt(mKeysContainer->getLocalPoint(component, e.getPosition()));
    const auto held = mHeldKeys.find(pressed);
    if (held == mHeldKeys.end())
        return;
    if (target != held->second && held->second != -1) {
        const int released = held->second;
        // Marked silent before the new key is considered: if the pointer has left the keys, the
        // entry stays at -1, and coming back onto a key sounds it.
        held->second = -1;
        WriteKey(released, 0.0f, true);
    }
    // Either the pointer is on no key, or it moved within the sounding one, which is not struck
    // again.
    if (target == -1 || target == held->second)
        return;
    const int velocity = GetVelocity(0, false, e.getPosition().y, GetKey(target)->getHeight());
    held->second = target;
    WriteKey(target, static_cast<float>(velocity) * kVelocityStep, true);
}

// Shows one parameter's state on its key, or refreshes all of them when called with kNoParamId.
// That recursion goes one level deep, because entries without a parameter are skipped.
void SoftKeyboard::UpdateViewFromModel(ParamId id)
{
    if (id == DeclarativeUI::kNoParamId) {
        for (const Entry& entry : GetEntries())
            if (entry.paramId != DeclarativeUI::kNoParamId)
                UpdateViewFromModel(entry.paramId);
        return;
    }
    const int index = GetParamIdxFromId(id);
    // With an offset of 12, entry 15 lights key 3, while entry 5 gives -7 and belongs to no
    // visible key.
    const int key = index - mStartNoteOffset;
    if (index < 0 || key < 0 || key >= static_cast<int>(mKeys.size()))
        return;
    const Entry& entry = GetEntries()[static_cast<std::size_t>(index)];
    // An entry without a controller shows as released.
    const bool pressed = entry.controller && std::clamp(entry.controller->GetValue(), 0.0f, 1.0f) > 0.0f;
    IButton& button = *mKeys[static_cast<std::size_t>(key)];
    if (pressed != button.GetToggleState())
        button.SetToggleState(pressed);
}

// Shifts which entries the existing keys play, without rebuilding them: from offset 0 to 12, key 0
// moves from entry 0 to entry 12.
void SoftKeyboard::SetStartNoteOffset(int offset)
{
    if (offset == mStartNoteOffset)
        return;
    mStartNoteOffset = offset;
    if (std::none_of(mKeys.begin(), mKeys.end(), [](const IButton* key) { return key->GetToggleState(); }))
        return;
    for (std::size_t i = 0; i < GetEntries().size(); ++i)
        UpdateViewFromModel(GetEntries()[i].paramId);
}

// Only first-midi-note is required. Without the others, the offset keeps its current value and
// stretching stays as it was, which is on by default.
void SoftKeyboard::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                       DeclarativeUI::SShared& shared)
{
    const std::string context = getName().toStdString();
    mFirstMidiNote = XMLUtils::GetRequiredAttribute<int>("first-midi-note", node, style, shared.mNumericConstants,
                                                         INT_MAX, context);
    mStartNoteOffset = XMLUtils::GetAttribute<int>("start-note-offset", node, style, shared.mNumericConstants,
                                                   mStartNoteOffset, INT_MAX);
    if (const auto* stretch = XMLUtils::GetAttribute("stretch", node, style))
        mStretch = XMLUtils::ReadBoolAttribute(stretch, context, shared);
}

std::unique_ptr<IButton> SoftKeyboard::CloneKey(IButton& keyTemplate, int index)
{
    // The clone gets no generator and no ids; its parameter is reached through this keyboard's
    // entry list instead.
    auto owned = std::make_unique<IButton>(getName().toStdString() + "_Key" + std::to_string(index), nullptr,
                                           std::vector<ParamId>{});
    IButton& key = *owned;
    key.setVisible(true);
    mKeysContainer->addChildComponent(key);
    if (key.getWidth() <= 0 || key.getHeight() <= 0)
        key.setSize(keyTemplate.getWidth(), keyTemplate.getHeight());
    // The template's context is lent for copying the attributes and effects, and taken away again
    // at the end.
    if (key.GetContext() == nullptr)
        key.SetContext(keyTemplate.GetContext());
    AttributesMap::CopyValues(key, keyTemplate);
    if (const ComponentFXStack* effects = keyTemplate.GetFXStack())
        effects->CopyTo(key);
    key.SetMonostable(true);
    // This is what brings the key's mouse events to the onSmartComponent methods above.
    key.AddListener(this);
    key.SetContext(nullptr);
    return owned;
}

void SoftKeyboard::UpdateAfterChildrenLoading()
{
    const int width = getWidth();
    const int height = getHeight();
    // A new layout: the notes the old keys hold are released first.
    for (const auto& [pressed, sounding] : mHeldKeys)
        if (sounding != -1)
            WriteKey(sounding, 0.0f, true);
    mHeldKeys.clear();
    // These tables hold plain pointers to buttons that the old container owns. They are emptied
    // before it is replaced, which destroys those buttons.
    mKeys.clear();
    mKeyIsBlack.clear();
    mKeyTable.clear();
    mKeysContainer = std::make_unique<SmartComponent>(getName().toStdString() + "_KeysContainer");
    mKeysContainer->setBounds(0, 0, width, height);
    mKeysContainer->setVisible(true);
    addChildComponent(*mKeysContainer);

    const std::string name = getName().toStdString();
    if (mWhiteKeyTemplate == nullptr)
        mWhiteKeyTemplate = GetRequiredChildAs<IButton>(name + " White Key Template", false);
    if (mBlackKeyTemplate == nullptr)
        mBlackKeyTemplate = GetRequiredChildAs<IButton>(name + " Black Key Template", false);

    const int whites = CountWhiteKeys();
    const int whiteWidth = mWhiteKeyTemplate->getWidth();
    const int blackWidth = mBlackKeyTemplate->getWidth();
    // The free width shared between neighbouring white keys; a single white key has no gap, and
    // dividing by whites - 1 would fail. For a width of 1001 and 7 white keys of 140 it is 21 / 6
    // = 3.5, split into 3 whole pixels and a fraction of 0.5.
    const float gap = whites >= 2 ? static_cast<float>(width - whiteWidth * whites) / static_cast<float>(whites - 1)
                                  : 0.0f;
    const int wholeGap = static_cast<int>(gap);
    const float fraction = gap - static_cast<float>(wholeGap);
    // Without stretching, half of the dropped fractions on each side keeps the row centred.
    int nextWhiteX = mStretch ? 0 : static_cast<int>((static_cast<float>(whites) * 0.5f - 0.5f) * fraction);
    int nextBlackX = 0;
    float carry = 0.0f;
    for (int i = 0; i < mKeyCount; ++i) {
        const bool white = !IsBlackNote(mFirstMidiNote + i + mStartNoteOffset);
        // When stretching, a white key grows by a pixel once the dropped fractions add up to one.
        // In the 3.5 example, keys 2, 4 and 6 become 141 wide and the last one ends exactly at
        // 1001.
        const int widen = mStretch && carry >= 1.0f && white ? 1 : 0;
        std::unique_ptr<IButton> key = CloneKey(white ? *mWhiteKeyTemplate : *mBlackKeyTemplate, i);
        key->setBounds(white ? nextWhiteX : nextBlackX, key->getY(), key->getWidth() + widen, key->getHeight());
        mKeys.push_back(key.get());
        mKeyIsBlack.push_back(!white);
        mKeyTable[key.get()] = i;
        mKeysContainer->AddSmartChild(std::move(key));
        if (white) {
            // Centres the next black key on the gap after this white key, so it must be computed
            // before nextWhiteX moves on. With a white key at 0, a gap of 3 and a black width of
            // 80, it starts at 102. A black key that comes first in the row starts at 0.
            nextBlackX = nextWhiteX + whiteWidth + (wholeGap - blackWidth) / 2 + widen;
            nextWhiteX += whiteWidth + wholeGap + widen;
            carry += fraction - static_cast<float>(widen);
        }
    }
    // Raised after all keys are added, so that black keys are drawn over the white ones and get
    // the mouse first, the order KeyAt follows too.
    for (std::size_t i = 0; i < mKeys.size(); ++i)
        if (mKeyIsBlack[i])
            mKeys[i]->toFront(false);
    mWhiteKeyTemplate->Close();
    mBlackKeyTemplate->Close();
}

void SoftKeyboard::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mKeysContainer || mKeysContainer->getWidth() <= 0 || mKeysContainer->getHeight() <= 0)
        return;
    // The container keeps the size it had at loading, so the whole-pixel layout is stretched, not
    // computed again: loaded at 1001 wide and now 2002, it scales by 2.
    mKeysContainer->setTransform(juce::AffineTransform::scale(
        static_cast<float>(getWidth()) / static_cast<float>(mKeysContainer->getWidth()),
        static_cast<float>(getHeight()) / static_cast<float>(mKeysContainer->getHeight())));
}

} // namespace Ondrel::JuceOndrelLib
