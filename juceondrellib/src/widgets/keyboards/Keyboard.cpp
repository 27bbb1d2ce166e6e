/*
 * Builds a piano keyboard from a folder of key pictures and turns mouse presses, drags and
 * releases into parameter values. Create reads the attributes and fills mKeys from the picture
 * names; InitAsynchronouslyAtTheEnd then makes the key components and LayoutChildren sizes them to
 * the widget's height. Mouse events reach the listener methods, which go through NoteOnMouse and
 * NoteOffMouse to WriteKey. mPressed ties the key the mouse went down on to the note now sounding,
 * so a release after a drag ends the right note. mSplitKeys, set while reading names, switches on
 * bottom parts, stacking and the drag margin.
 */
#include "widgets/keyboards/Keyboard.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "images/OndrelImageManager.h"
#include "files/Resources.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/keyboards/KeyStacking.h"
#include "widgets/keyboards/KeyboardKey.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <vector>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kSource = "juceondrellib/src/widgets/Keyboard";
constexpr const char* kNameError = "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";
constexpr const char* kSuffixError = "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND_top ";
// By note modulo 12, how far below a white note the previous white note lies (0: a black note).
constexpr int kPreviousWhite[12] = {1, 0, 2, 0, 2, 1, 0, 2, 0, 2, 0, 2};

// Cuts at underscores and drops empty parts, so a doubled or leading underscore shifts no index.
// "key_up_60_bounds_12_30_top" gives seven parts, with the note at 2, the start x at 4 and the
// suffix at 6.
std::vector<std::string> SplitName(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text) {
        if (c != '_') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// The search resumes behind the inserted text, so a replacement that itself holds the searched
// text is not replaced again.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

Keyboard::Keyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const Options& options)
    : SmartComponent(name), mGenerator(generator), mOptions(options)
{
    ISmartComponentListener::name = name + "_Listener";
}

Keyboard::~Keyboard()
{
    // Without a mouse-up the held notes would keep sounding.
    for (const auto& [parent, pressed] : mPressed) {
        // Looks the key up by sentNote and not by the map's key, because the two differ after a
        // drag.
        const auto entry = mKeys.find(static_cast<uint32_t>(pressed.sentNote));
        if (entry != mKeys.end() && entry->second.key != nullptr)
            WriteKey(*entry->second.key, 0.0f, false);
    }
}

// Fills the picture table only; the key components come later, in InitAsynchronouslyAtTheEnd. A
// missing folder, a malformed picture name or a table that does not match the XML throws.
std::unique_ptr<Keyboard> Keyboard::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    const std::string imgPath = XMLUtils::GetRequiredAttributeString(shared, "img-path", node);
    Options options;
    options.midiFirst = XMLUtils::GetRequiredAttribute<int>("midi-first", node, nullptr, constants, INT_MAX, kSource);
    const int keyCount = XMLUtils::GetRequiredAttribute<int>("nb-keys", node, nullptr, constants, INT_MAX, kSource);
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    options.firstParamId =
        parameters.paramId == DeclarativeUI::kNoParamId ? -1 : static_cast<int>(parameters.paramId);
    options.keyPosScale = XMLUtils::GetAttribute<float>("scale-keys-pos-x", node, nullptr, constants, 1.0f, FLT_MAX);
    options.transparency = XMLUtils::GetAttribute<int>("transparency", node, nullptr, constants, 0, INT_MAX) > 0;
    options.adjustSpacing = XMLUtils::GetAttribute<int>("adjust-spacing", node, nullptr, constants, 0, INT_MAX) > 0;
    options.minimalSpacing = XMLUtils::GetAttribute<int>("minimal-spacing", node, nullptr, constants, 0, INT_MAX);
    // Read as a float and truncated, so 7.9 becomes 7.
    options.dragMargin =
        static_cast<int>(XMLUtils::GetAttribute<float>("drag-margin", node, style, constants, 10.0f, FLT_MAX));
    bool only200 = true;
    if (const auto* attribute = XMLUtils::GetAttribute("only-200p-images", node, style))
        only200 = XMLUtils::ReadBoolAttribute(attribute, name, shared);

    // The folder among the resource folders; its text may name the GUI size's folder.
    const std::string resolved =
        ReplaceAll(imgPath, "__SIZE__", CSingleton<OndrelImageManager>::GetInstance()->ImageRootPath());
    std::string found;
    CSingleton<Resources>::GetInstance()->FindFile(resolved, found, false, true);
    const std::size_t at = found.empty() ? std::string::npos : found.find(resolved);
    if (at == std::string::npos || !std::filesystem::is_directory(found))
        throw Ondrel::CException("Keyboard image folder not found: " + resolved, kSource, __LINE__);
    // With only200 the stored paths point into the folder just found. Otherwise the unresolved
    // imgPath goes back in: found "/res/big/keys" with resolved "big/keys" and imgPath
    // "__SIZE__/keys" gives "/res/__SIZE__/keys", which leaves the size open.
    const std::string prefix = only200 ? found : found.substr(0, at) + imgPath;

    auto keyboard = std::make_unique<Keyboard>(name, shared.mGenerator, options);
    for (const auto& file : std::filesystem::directory_iterator(found))
        if (!file.is_directory())
            keyboard->AddPictureFile(file.path().string(), prefix, keyCount);
    const std::map<uint32_t, KeyEntry>& keys = keyboard->mKeys;
    // AddPictureFile drops notes outside midiFirst to midiFirst + keyCount - 1, so an equal count
    // means that the notes run without a gap. The parameter numbering by index relies on that.
    if (static_cast<int>(keys.size()) != keyCount)
        throw Ondrel::CException("Nb keys in xml (" + std::to_string(keyCount) + ") is different of nb resources files (" +
                                     std::to_string(keys.size()) + ")",
                                 kSource, __LINE__);
    if (!keys.empty() && static_cast<int>(keys.begin()->first) != options.midiFirst)
        throw Ondrel::CException("Midi Note found in xml (" + std::to_string(options.midiFirst) +
                                     ") is not in the file (" + std::to_string(keys.begin()->first) + ")",
                                 kSource, __LINE__);
    return keyboard;
}

void Keyboard::AddPictureFile(const std::string& fullPath, const std::string& prefix, int keyCount)
{
    const std::filesystem::path path(fullPath);
    const std::string stem = path.stem().string();
    const std::vector<std::string> parts = SplitName(stem);
    if (parts.size() < 5)
        return; // not a key picture (a folder's metadata file, say)
    if (parts[0] != "key" || parts[3] != "bounds")
        throw Ondrel::CException(kNameError + fullPath, kSource, __LINE__);
    const int note = std::stoi(parts[2]);
    // The folder may hold more notes than the keyboard shows: with midiFirst 36 and 25 keys, notes
    // 36 to 60 stay and the others are left out silently.
    if (note < mOptions.midiFirst || note >= mOptions.midiFirst + keyCount)
        return;
    const bool down = parts[1] == "down";
    if (!down && parts[1] != "up")
        throw Ondrel::CException(kNameError + fullPath, kSource, __LINE__);
    if (parts.size() == 7 && parts[6] != "top" && parts[6] != "bottom")
        throw Ondrel::CException(kSuffixError + fullPath, kSource, __LINE__);
    // A "top" picture and a whole-key picture go to the same fields; only "bottom" has fields of
    // its own.
    const bool bottom = parts.size() == 7 && parts[6] == "bottom";
    const std::string picture = prefix + "/" + stem + path.extension().string();
    // The scaled x is truncated: 25 at scale 0.5 becomes 12.
    const int x = static_cast<int>(mOptions.keyPosScale * static_cast<float>(std::stoi(parts[4])));
    KeyEntry& entry = mKeys[static_cast<uint32_t>(note)];
    if (down) {
        (bottom ? entry.downBottomImage : entry.downImage) = picture;
        entry.downX = x;
    } else {
        (bottom ? entry.upBottomImage : entry.upImage) = picture;
        entry.upX = x;
        // One released picture with a seven-part name makes the whole keyboard split; a pressed
        // picture alone does not.
        mSplitKeys |= parts.size() == 7;
    }
}

// Hands over ownership last, since the key is used through its pointer until then. The z-order -1
// puts the part in front of its siblings, 0 behind them.
void Keyboard::AddKey(std::unique_ptr<KeyboardKey> key, int x, bool front)
{
    key->AddListener(this);
    key->setVisible(true);
    addChildComponent(*key, front ? -1 : 0);
    int width = 0, height = 0;
    // Without a size for the released picture the part gets width 0, and LayoutChildren skips a
    // note whose key has no width.
    if (!key->GetImageSize("img-off", width, height))
        width = height = 0;
    key->setBounds(x, 0, width, height);
    AddSmartChild(std::move(key));
}

void Keyboard::InitAsynchronouslyAtTheEnd()
{
    // Lets a repeated call start afresh: old components and held notes go before the entries get
    // new pointers.
    RemoveAllSmartChildren();
    mPressed.clear();
    if (mKeys.empty())
        return; // nothing to show, and no key to take the offset from
    const std::string name = getName().toStdString();
    // The components wait here until the offset is known, because AddKey needs the final x.
    std::vector<std::pair<std::unique_ptr<KeyboardKey>, std::unique_ptr<KeyboardKey>>> created;
    int index = 0;
    for (auto& [note, entry] : mKeys) {
        // Parameters follow note order, black keys included: with firstParamId 10 and midiFirst
        // 36, note 40 has index 4 and plays parameter 14. Both parts of a split key share the
        // parameter.
        const int paramId = mOptions.firstParamId + index++;
        auto key = std::make_unique<KeyboardKey>(name + "_" + std::to_string(note), note, mGenerator,
                                                 static_cast<DeclarativeUI::ParamId>(paramId));
        for (const char* image : {"img-on", "img-hover-on"})
            key->SetImagePath(image, entry.downImage);
        for (const char* image : {"img-off", "img-hover-off"})
            key->SetImagePath(image, entry.upImage);
        std::unique_ptr<KeyboardKey> bottom;
        if (mSplitKeys && !entry.downBottomImage.empty()) {
            bottom = std::make_unique<KeyboardKey>(key->getName().toStdString() + "_Bottom", note, mGenerator,
                                                   static_cast<DeclarativeUI::ParamId>(paramId));
            for (const char* image : {"img-on", "img-hover-on"})
                bottom->SetImagePath(image, entry.downBottomImage);
            for (const char* image : {"img-off", "img-hover-off"})
                bottom->SetImagePath(image, entry.upBottomImage);
        }
        // Plain pointers are enough: moving the unique_ptr into created and on to AddKey leaves
        // the component at its address. bottomKey is null for a key without a bottom part.
        entry.key = key.get();
        entry.bottomKey = bottom.get();
        created.emplace_back(std::move(key), std::move(bottom));
    }
    const KeyEntry& lowest = mKeys.at(static_cast<uint32_t>(mOptions.midiFirst));
    // Shifts the keys so that the lowest one starts at 0 in whichever state reaches further left:
    // pressed 98 and released 100 become 0 and 2. On a repeated call the smaller value is already
    // 0, so nothing shifts twice.
    mXOffset = std::min(lowest.downX, lowest.upX);
    for (auto& [note, entry] : mKeys) {
        entry.downX -= mXOffset;
        entry.upX -= mXOffset;
    }
    const int count = static_cast<int>(created.size());
    index = 0;
    for (auto& [note, entry] : mKeys) {
        auto& [key, bottom] = created[static_cast<std::size_t>(index)];
        // With transparency the parts of the first half each go in front of the earlier ones and
        // the rest go behind, so the keys near the middle lie over those further down. Without it
        // each new part goes behind, and the lowest note ends on top.
        const bool front = mOptions.transparency && index < count / 2;
        AddKey(std::move(key), entry.upX, front);
        if (bottom)
            AddKey(std::move(bottom), entry.upX, front);
        ++index;
    }
    // Comes after the last AddKey, since toFront reorders only parts that are already children.
    if (mSplitKeys && count >= 2)
        StackSplitKeys();
    LayoutChildren();
}

void Keyboard::StackSplitKeys()
{
    StackKeysFromBothEnds(mOptions.midiFirst, static_cast<int>(mKeys.size()), [this](int note, bool bottom) {
        const auto entry = mKeys.find(static_cast<uint32_t>(note));
        return entry == mKeys.end() ? nullptr : (bottom ? entry->second.bottomKey : entry->second.key);
    });
}

void Keyboard::LayoutChildren()
{
    // The base layout runs first because the x positions are read back from the components below.
    SmartComponent::LayoutChildren();
    const float height = static_cast<float>(getHeight());
    for (auto& [note, entry] : mKeys) {
        if (entry.key == nullptr || entry.key->getWidth() <= 0)
            continue;
        entry.pressedX = entry.releasedX = entry.key->getX();
        // Fits a picture to the widget's height in proportion: 30 by 200 in a height of 100 gives
        // 15 by 100. Without a usable size the previous values stay.
        const auto stretch = [&](const char* image, int& width, int& stretchedHeight) {
            int w = 0, h = 0;
            if (!entry.key->GetImageSize(image, w, h) || h <= 0)
                return;
            const float r = height / static_cast<float>(h);
            width = static_cast<int>(static_cast<float>(w) * r);
            stretchedHeight = static_cast<int>(static_cast<float>(h) * r);
        };
        stretch("img-on", entry.pressedWidth, entry.pressedHeight);
        stretch("img-off", entry.releasedWidth, entry.releasedHeight);
        UpdateKeyBounds(note, false);
    }
    // Compares neighbours, so it needs the stretched widths of all keys and cannot move into the
    // loop.
    if (mOptions.adjustSpacing)
        AdjustSpacing();
}

// Gives neighbouring white keys equal gaps by changing the width of the left key; no key moves.
// Black keys have step 0 in kPreviousWhite and take no part.
void Keyboard::AdjustSpacing()
{
    // Each white key with the white key before it: (note, previous note).
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (const auto& [note, entry] : mKeys) {
        const int back = kPreviousWhite[note % 12];
        // The last test keeps the unsigned subtraction below from wrapping, as it would for note 0
        // with its step of 1.
        if (back == 0 || entry.key == nullptr || note < static_cast<uint32_t>(back))
            continue;
        const auto previous = mKeys.find(note - static_cast<uint32_t>(back));
        if (previous != mKeys.end() && previous->second.key != nullptr)
            pairs.emplace_back(note, previous->first);
    }
    const auto gapOf = [this](const std::pair<uint32_t, uint32_t>& pair) {
        const KeyEntry& key = mKeys.at(pair.first);
        const KeyEntry& previous = mKeys.at(pair.second);
        return key.pressedX - previous.pressedX - previous.pressedWidth;
    };
    int smallest = 1000;
    for (const auto& pair : pairs)
        smallest = std::min(smallest, gapOf(pair));
    // The common gap is the smallest one found, but not below minimalSpacing: gaps of 3, 5 and 2
    // with a minimum of 4 give 4.
    const int target = std::max(smallest, mOptions.minimalSpacing);
    for (const auto& pair : pairs) {
        const int gap = gapOf(pair);
        if (gap == target)
            continue;
        KeyEntry& previous = mKeys.at(pair.second);
        // Adding gap - target leaves exactly target: with target 4, a gap of 5 widens the key by 1
        // and a gap of 2 narrows it by 2. A white key is the left one of at most one pair, so no
        // other gap changes.
        previous.pressedWidth += gap - target;
        previous.releasedWidth += gap - target;
        UpdateKeyBounds(pair.second, false);
    }
}

// Gives both parts of a split key the same rectangle, with its top at y 0 in either state.
void Keyboard::UpdateKeyBounds(uint32_t note, bool pressed)
{
    const auto found = mKeys.find(note);
    if (found == mKeys.end())
        return;
    const KeyEntry& entry = found->second;
    const juce::Rectangle<int> bounds =
        pressed ? juce::Rectangle<int>(entry.pressedX, 0, entry.pressedWidth, entry.pressedHeight)
                : juce::Rectangle<int>(entry.releasedX, 0, entry.releasedWidth, entry.releasedHeight);
    if (entry.key != nullptr)
        entry.key->setBounds(bounds);
    if (mSplitKeys && entry.bottomKey != nullptr)
        entry.bottomKey->setBounds(bounds);
}

// A press on a black key counts double, so its upper half spans the full range: y 25 of 100 gives
// 0.5 and velocity 63, where a white key gives 0.25 and 31. From the middle down a black key gives
// 127. A true flag turns the doubling off.
int Keyboard::GetVelocity(int blackKey, bool flag, const int& y, const int& height)
{
    const float share = static_cast<float>(y) / static_cast<float>(height);
    return VelocityOfShare(blackKey != 0 && !flag ? 2.0f * share : share);
}

// Each write is a complete edit of its own, so a press and its release make two. The key must have
// a controller; NoteOnMouse and NoteOffMouse check that before calling.
void Keyboard::WriteKey(KeyboardKey& key, float value, bool notify)
{
    DeclarativeUI::IParameterController& controller = key.GetParameterController(DeclarativeUI::kNoParamId);
    OLOG("gui_event", CLog::kNotice, "Keyboard key clicked, param:", controller.GetName(), " velocity:", value);
    controller.BeginEdit();
    key.SetSelectedValue(notify, value);
    controller.EndEdit();
}

// inParentKey is the key the mouse went down on, inKeyNum the note to sound. After a press on 60
// and a drag to 62, mPressed[60] holds 62.
void Keyboard::NoteOnMouse(uint32_t inKeyNum, int velocity, uint32_t inParentKey)
{
    const auto found = mKeys.find(inKeyNum);
    if (found == mKeys.end() || found->second.key == nullptr || !found->second.key->HasController()) {
        OLOG("midi", CLog::kError, "Midi Note sent not enabled on Keyboard", LogDetail::LogValue("inKeyNum", inKeyNum),
             LogDetail::LogValue("inParentKey", inParentKey));
        return;
    }
    mPressed[inParentKey].sentNote = static_cast<int>(inKeyNum);
    WriteKey(*found->second.key, static_cast<float>(velocity) * kVelocityStep, true);
}

void Keyboard::NoteOffMouse(uint32_t inParentKey)
{
    // An unknown parent and a sounding note without a usable key end in the same log entry, with
    // nothing written.
    const auto pressed = mPressed.find(inParentKey);
    const auto found =
        pressed == mPressed.end() ? mKeys.end() : mKeys.find(static_cast<uint32_t>(pressed->second.sentNote));
    if (found == mKeys.end() || found->second.key == nullptr || !found->second.key->HasController()) {
        OLOG("midi", CLog::kError, "Midi Note sent not enabled on Keyboard",
             LogDetail::LogValue("inParentKey", inParentKey));
        return;
    }
    // With split keys the entry stays, since its reference point must outlive a change of note
    // during a drag; onSmartComponentMouseUp removes it. found points into mKeys, so erasing here
    // leaves it valid.
    if (!mSplitKeys)
        mPressed.erase(pressed);
    WriteKey(*found->second.key, 0.0f, true);
}

void Keyboard::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    auto* key = dynamic_cast<KeyboardKey*>(component);
    if (key == nullptr)
        return;
    const uint32_t note = key->GetNote();
    const int y = e.getPosition().y;
    const int velocity = GetVelocity(IsBlackNote(static_cast<int>(note)) ? 1 : 0, false, y, key->getHeight());
    NoteOnMouse(note, velocity, note);
    if (mSplitKeys) {
        PressedNote& pressed = mPressed[note];
        // Stored in keyboard coordinates, because the drag handler compares them with points over
        // other keys.
        pressed.refX = key->getX() + e.getPosition().x;
        pressed.refY = key->getY() + y;
    }
}

void Keyboard::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent&)
{
    auto* key = dynamic_cast<KeyboardKey*>(component);
    if (key == nullptr)
        return;
    // The event comes from the key that took the press, even when the button is let go over
    // another one, so its note finds the entry in mPressed.
    NoteOffMouse(key->GetNote());
    if (mSplitKeys)
        mPressed.erase(key->GetNote());
}

void Keyboard::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& e)
{
    auto* source = dynamic_cast<KeyboardKey*>(component);
    if (source == nullptr)
        return;
    // Drag events keep coming from the pressed key, so the point is converted to keyboard
    // coordinates to find the key under the mouse. Away from the keys the cast gives null and the
    // last note keeps sounding.
    const juce::Point<int> point = source->getPosition() + e.getPosition();
    auto* target = dynamic_cast<KeyboardKey*>(getComponentAt(point));
    if (target == nullptr)
        return;
    const auto pressed = mPressed.find(source->GetNote());
    if (pressed == mPressed.end())
        return;
    const uint32_t next = target->GetNote();
    const auto sent = static_cast<uint32_t>(pressed->second.sentNote);
    if (!mSplitKeys) {
        if (next == sent)
            return;
    } else {
        PressedNote& reference = pressed->second;
        // Small movements at a key's edge must not retrigger notes, so a change needs more than
        // this margin of travel. A dragMargin of 10 at scale 1.25 rounds up to 13: from x 100, a
        // higher note starts at 114.
        const int margin = static_cast<int>(std::ceil(GetScale() * static_cast<float>(mOptions.dragMargin)));
        bool change = (next > sent && point.x > reference.refX + margin) ||
                      (next < sent && point.x < reference.refX - margin);
        // Between the two colours a vertical move counts as well: up onto a black key, down onto a
        // white one. Keys of the same colour change by x alone.
        if (!change) {
            const bool sentBlack = IsBlackNote(static_cast<int>(sent));
            const bool nextBlack = IsBlackNote(static_cast<int>(next));
            const int inTarget = point.y - target->getY();
            if (!sentBlack && nextBlack)
                change = inTarget < reference.refY - margin;
            else if (sentBlack && !nextBlack)
                change = inTarget > reference.refY + margin;
        }
        if (!change)
            return;
        // The point of change becomes the new reference, so going back takes the full margin
        // again.
        reference.refX = point.x;
        reference.refY = point.y;
    }
    OLOG("gui_event", CLog::kNotice, "Drag kbd - release note ", sent);
    // The release comes first because both calls use the source key's entry: NoteOnMouse
    // overwrites the sentNote that is read here. Without split keys this call erases the entry, so
    // pressed must not be used after it.
    NoteOffMouse(source->GetNote());
    // The flag switches off the doubling, so a black key reached by a drag goes by its full
    // height: y 25 of 100 gives 31, not 63.
    const int velocity = GetVelocity(0, true, e.getPosition().y, target->getHeight());
    OLOG("gui_event", CLog::kNotice, "Drag event from ", source->GetNote(), " to ", next, "(velo:", velocity, ")");
    NoteOnMouse(next, velocity, source->GetNote());
}

void Keyboard::onSmartComponentToggled(SmartComponent* component)
{
    // The pressed and released pictures can differ in size, so the bounds follow the toggle state.
    if (auto* key = dynamic_cast<KeyboardKey*>(component))
        UpdateKeyBounds(key->GetNote(), key->GetToggleState());
}

} // namespace Ondrel::JuceOndrelLib
