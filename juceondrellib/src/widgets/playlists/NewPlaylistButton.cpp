/*
 * Starts new playlists from a click, a toolbar signal or presets dropped on the button. The
 * toolbar and drop routes gather a list of presets and hand it to CreateNewPlaylist, which asks
 * for a name in a popup; AcceptName then creates the playlist from the answer. The button listens
 * to its own clicks, and during a drag mDragOver records whether a drop should count.
 */
#include "widgets/playlists/NewPlaylistButton.h"

#include "DeclarativeUI/attributes/AttributeValue.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "widgets/buttons/ButtonAttributes.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "dialogs/TextInputPopup.h"

#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {
constexpr const char* kNoBrowser = "The preset Browser Controller hasn't been created yet";
}

NewPlaylistButton::NewPlaylistButton(const std::string& name, Ondrel::IPresetManager& presetManager,
                                     PlaylistController* controller)
    : Button(name, 0), mPresetManager(presetManager), mPlaylistController(controller)
{
    // The button is its own listener, and the suffix keeps the listener's name apart from the
    // component's.
    ISmartComponentListener::name = name + "_Listener";
    AddListener(this);
}

NewPlaylistButton::~NewPlaylistButton()
{
    UnregisterFromAll();
}

std::unique_ptr<NewPlaylistButton> NewPlaylistButton::Create(const rapidxml::xml_node<char>* node,
                                                             const std::string& name,
                                                             Ondrel::IPresetManager* presetManager,
                                                             DeclarativeUI::SShared& shared)
{
    if (presetManager == nullptr)
        throw std::runtime_error(kNoBrowser);
    PresetBrowserController* browser = presetManager->GetPresetBrowserController();
    // The cast gives null for a controller of another class. The button still exists then, but
    // CreateNewPlaylist does nothing.
    auto button = std::make_unique<NewPlaylistButton>(
        name, *presetManager, dynamic_cast<PlaylistController*>(browser->GetPlaylistController()));
    // The toggle and icon attributes as a plain button reads them.
    button->SetToggleAttributes(GetToggleAttribute(node, shared));
    button->ReadIconAndSwitch(node, shared, "icon-button");
    return button;
}

bool NewPlaylistButton::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    // Clears the highlight that itemDragExit leaves on. Names not handled here go to the base
    // class, so its slots stay available.
    if (name == "DragEnded")
        RegisterSlot(name, e_void_void, Void([this] {
                         mDragOver = false;
                         ShowHover(false);
                     }));
    else if (name == "NewPlaylistFromToolbar")
        RegisterSlot(name, e_void_void, Void([this] { CreateNewPlaylistFromToolbar(); }));
    else
        return Button::RegisterSlotImpl(name);
    return true;
}

void NewPlaylistButton::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    Button::InitAfterAllGUILoaded(shared);
    InitPopups(shared);
    setVisible(true);
}

void NewPlaylistButton::onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&)
{
    CreateEmptyPlaylist();
}

void NewPlaylistButton::CreateNewPlaylist(std::vector<DraggedPreset> presets)
{
    if (mPlaylistController == nullptr || mTextInputPopup == nullptr)
        return;
    // The popup may answer after the button has been deleted. The safe pointer is then null and
    // the callback returns true without touching the button. The presets are moved into the
    // callback, which keeps them until the answer comes.
    juce::Component::SafePointer<NewPlaylistButton> self(this);
    mTextInputPopup->Setup(
        [self, presets = std::move(presets)](const std::string& name) {
            return self == nullptr || self->AcceptName(name, presets);
        },
        mPlaylistController->MakeNewPlaylistName(), "New " + PlaylistController::GetPlaylistWord(false), kNewGlyph,
        kMaxNameLength);
    mTextInputPopup->Open();
}

bool NewPlaylistButton::AcceptName(const std::string& typed, const std::vector<DraggedPreset>& presets)
{
    if (mPlaylistController == nullptr)
        return true;
    std::vector<std::string> paths;
    for (const DraggedPreset& preset : presets)
        paths.push_back(preset.path);
    // A local copy, passed on to AddSong in the state CreatePlaylist leaves it.
    std::string name = typed;
    std::string error;
    // On failure the error is shown and false goes back to the popup's callback.
    if (!mPlaylistController->CreatePlaylist(name, error, true, paths)) {
        OpenMessagePopup("Error", error, false);
        return false;
    }
    // A playlist made without presets gets a first song, named with the word for a song and " 1".
    // If that fails the error is shown, but the result is still true because the playlist already
    // exists.
    if (presets.empty() &&
        !mPlaylistController->AddSong(name, PlaylistController::GetSongWord(false) + " 1", error, true))
        OpenMessagePopup("Error", error, false);
    return true;
}

void NewPlaylistButton::CreateNewPlaylistFromToolbar()
{
    PresetBrowserController* browser = mPresetManager.GetPresetBrowserController();
    if (browser == nullptr)
        throw std::runtime_error(kNoBrowser);
    std::vector<DraggedPreset> presets;
    IPresetBrowserPage* page = browser->GetBrowserComponent();
    // From two selected rows up, the selected files are used. With one row or none, the current
    // preset is taken, even if the selected row is another one.
    if (page != nullptr && page->GetSelectedRowCount() >= 2) {
        PresetBrowserModel& model = browser->GetModel();
        for (const std::string& path : model.GetFilePathsOfRows(model.SelectedRows())) {
            DraggedPreset preset;
            // Files that cannot be read are left out. If none can be read the list is empty, and
            // AcceptName treats the playlist as one made without presets.
            if (PresetData::ReadPresetFile(path, preset.preset, 0)) {
                preset.path = path;
                presets.push_back(std::move(preset));
            }
        }
    } else {
        const PresetData& current = mPresetManager.GetCurrentPreset();
        presets.push_back({current, browser->GetEntryFilePath(current.id)});
    }
    CreateNewPlaylist(std::move(presets));
}

void NewPlaylistButton::ShowHover(bool on)
{
    const juce::Colour hover = GetAttributesMap().GetEntry("text-color-hover").getter(*this);
    // Without a hover colour of its own, the button keeps the colour of its toggle state even
    // while highlighted.
    SetTextColour(on && hover != kUnsetColour ? hover : GetTextColourOfState(GetToggleState()));
    repaint();
}

bool NewPlaylistButton::isInterestedInDragSource(const SourceDetails& details)
{
    // A source deleted during the drag gives null here and is refused, like one that does not
    // supply presets.
    return dynamic_cast<IPresetDragSource*>(details.sourceComponent.get()) != nullptr;
}

void NewPlaylistButton::itemDragEnter(const SourceDetails&)
{
    mDragOver = true;
    ShowHover(true);
}

void NewPlaylistButton::itemDragMove(const SourceDetails& details)
{
    // Sets the flag and the highlight again on every move, so they return if something cleared
    // them during the drag.
    itemDragEnter(details);
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::CopyingCursor);
}

void NewPlaylistButton::itemDragExit(const SourceDetails& details)
{
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    // The hover look stays until the drag ends.
    mDragOver = false;
}

void NewPlaylistButton::itemDropped(const SourceDetails& details)
{
    if (juce::Component* source = details.sourceComponent.get())
        source->setMouseCursor(juce::MouseCursor::NormalCursor);
    // A drop counts only while the flag is set; the "DragEnded" slot, for one, clears it.
    if (mDragOver)
        if (auto* source = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get()))
            CreateNewPlaylist(source->TakeDraggedPresets());
    // JUCE sends no exit call after a drop, so the flag and the highlight are reset here.
    mDragOver = false;
    ShowHover(false);
}

} // namespace Ondrel::JuceOndrelLib
