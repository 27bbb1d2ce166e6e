/*
 * Shows the name of one chosen preset and lets the user pick another from a popup menu. The popup
 * menu object holds the selected preset, and hover text, shown text and change announcements are
 * derived from it. A press first raises the open signal, then informs click listeners, then opens
 * the menu. The menu's callback leads to SetPreset, which stores the pick, updates the text and
 * raises ComponentChanged for whoever is connected.
 */
#include "widgets/presets/PresetLoaderComponent.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <exception>

namespace Ondrel::JuceOndrelLib {
namespace {

constexpr juce::uint32 kEnabledForeground = 0x00FFFFFF;

bool BoolAttribute(const rapidxml::xml_node<char>* node, const char* name, bool defaultValue)
{
    // A null node counts as a missing attribute, so both give the default. The value is passed
    // with its size because rapidxml strings need not be zero-terminated.
    const rapidxml::xml_attribute<char>* attribute = node != nullptr ? node->first_attribute(name) : nullptr;
    if (attribute == nullptr)
        return defaultValue;
    return xml_tools::GetBoolAttributeValue({attribute->value(), attribute->value_size()},
                                            {node->name(), node->name_size()}, name);
}

} // namespace

PresetLoaderComponent::PresetLoaderComponent(const std::string& name, Ondrel::IPresetManager& manager, int loadMode,
                                             bool showMultiChildren)
    : SmartComponent(name), mPresetManager(manager), mPopupMenu(manager, loadMode, showMultiChildren),
      mOpenPopupSignal(std::make_unique<DeclarativeUI::NamedSignal<void(const std::string&)>>()),
      mHoveredSignal(std::make_unique<DeclarativeUI::NamedSignal<void(const std::string&)>>())
{
    // The registry receives raw pointers, while the unique_ptr members keep ownership of the
    // signals.
    RegisterSignal(kOpenPopupSignal, DeclarativeUI::e_void_string, mOpenPopupSignal.get());
    RegisterSignal(kHoveredSignal, DeclarativeUI::e_void_string, mHoveredSignal.get());
    // Listeners hear the click before the menu opens.
    mClickOnMouseDown = true;
    mPopupMenu.SetChoiceCallback([this](int chosen) { OnMenuChoice(chosen); });
}

// Defined here because the header only forward-declares NamedSignal, and unique_ptr needs the
// complete type to delete it.
PresetLoaderComponent::~PresetLoaderComponent() = default;

int PresetLoaderComponent::LoadModeOf(const std::string& text)
{
    if (text == "single")
        return 0;
    if (text == "multi")
        return 1;
    // The comparison is exact, so "Single" with a capital also ends up as 2.
    return 2;
}

std::unique_ptr<PresetLoaderComponent> PresetLoaderComponent::Create(const rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     Ondrel::IPresetManager* manager)
{
    if (manager == nullptr)
        throw Ondrel::CException("The PresetLoaderComponent needs a preset manager - " + name, __FILE__, __LINE__);
    const rapidxml::xml_attribute<char>* mode = node != nullptr ? node->first_attribute("mode") : nullptr;
    const int loadMode = mode != nullptr ? LoadModeOf(std::string(mode->value(), mode->value_size())) : 2;
    const bool showMultiChildren = BoolAttribute(node, "display-multi-child", true);
    auto loader = std::make_unique<PresetLoaderComponent>(name, *manager, loadMode, showMultiChildren);
    loader->mDisplayPresetName = BoolAttribute(node, "display-preset-name", true);
    return loader;
}

std::string PresetLoaderComponent::GetHoverText() const
{
    const PresetDataId& preset = mPopupMenu.mSelectedPreset;
    // Only mode 1 gets a part name appended; for every other mode the preset name is the whole
    // text.
    if (preset.mode != 1)
        return preset.name;
    const int part = mPopupMenu.mSelectedPart;
    // Negative values must be caught before the casts: -1 as uint32_t would become 4294967295 and
    // be looked up as a part. In that case the part name stays empty.
    const std::string partName =
        part < 0 || preset.instrumentId < 0
            ? std::string()
            : InstrumentCatalogue::GetPartPrefixAndName(static_cast<uint32_t>(part),
                                                        static_cast<uint32_t>(preset.instrumentId))
                  .second;
    return preset.name + " " + partName;
}

void PresetLoaderComponent::mouseEnter(const juce::MouseEvent&)
{
    (*mHoveredSignal)(GetHoverText());
}

void PresetLoaderComponent::mouseExit(const juce::MouseEvent&)
{
    (*mHoveredSignal)(std::string());
}

void PresetLoaderComponent::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    (*mOpenPopupSignal)(getName().toStdString());
    // Click listeners run inside the base call and may delete this component, so the pointer is
    // tested before any member is touched again.
    const juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(e);
    if (self == nullptr)
        return;
    // Without a browser controller the menu cannot be built: nothing is
    // shown and the press ends here.
    try {
        mPopupMenu.ShowPopupMenu(PresetPopupMenu::kPackMenu, true);
    } catch (const std::exception& error) {
        OLOG("gui", CLog::kError, "PresetLoaderComponent ", getName().toStdString(), ": ", error.what());
    }
}

void PresetLoaderComponent::OnMenuChoice(int chosen)
{
    // A dismissed menu reports 0, which leaves the preset, the text and the listeners alone.
    if (chosen > 0)
        SetPreset({mPopupMenu.mSelectedPreset, mPopupMenu.mSelectedPart}, true);
}

// Pass notify as false when the change comes from the program itself. The multi loader does so in
// its refresh, as ComponentChanged would otherwise run its load slot again.
void PresetLoaderComponent::SetPreset(const PresetPopupMenu::Item& item, bool notify)
{
    mPopupMenu.mSelectedPreset = item.preset;
    if (mDisplayPresetName)
        SetText(item.preset.name);
    RepaintWholePaintingArea();
    if (notify && HasSignal(BuiltInSignal::ComponentChanged))
        Raise(BuiltInSignal::ComponentChanged, getName().toStdString());
}

void PresetLoaderComponent::RefreshModifiedMark()
{
    if (mDisplayPresetName) {
        const std::string marker = mPresetManager.GetCurrentPreset().modified ? "*" : "";
        const std::string text(GetText());
        if (text.empty())
            SetText(mPopupMenu.mSelectedPreset.name + marker);
        else if (!(marker.size() == 1 && text.back() == marker[0]))
            SetText(text + marker);
    }
    RepaintWholePaintingArea();
}

void PresetLoaderComponent::enablementChanged()
{
    const juce::Colour colour = IsDisabledHere() ? mDisableColour : juce::Colour(kEnabledForeground);
    // The optional is empty until the first call, so that call always applies a colour. Later
    // calls repaint only when the colour really differs.
    if (!mStoredForeground || *mStoredForeground != colour) {
        mStoredForeground = colour;
        Foreground().SetColour(colour);
        RepaintWholePaintingArea();
    }
    SmartComponent::enablementChanged();
}

} // namespace Ondrel::JuceOndrelLib
