/*
 * Shows the presets of one song as a stack of row buttons and keeps the column's size and
 * visibility in step with them. SetSong replaces the rows and stacks them from the top, then
 * FitToRows sizes the column; LayoutChildren widens the rows after a size change and fits the
 * column again. The rows are owned by mPresetItems, from which key handling and the focus ring
 * draw their list through PresetRows. The viewport is looked up by name, which needs the other
 * components to be registered first.
 */
#include "widgets/playlists/PlaylistLiveComponent.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "graphics/drawables/TextDrawable.h"
#include "widgets/lists/ZoomableComponent.h"

namespace Ondrel::JuceOndrelLib {

int ParentOrScreenWidth(const juce::Component& component)
{
    if (const juce::Component* parent = component.getParentComponent())
        return parent->getWidth();
    // Headless there is no display to ask.
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return display != nullptr ? display->userArea.getWidth() : 0;
}

PlaylistLiveComponent::PlaylistLiveComponent(const std::string& name) : SmartComponent(name) {}

PlaylistLiveComponent::~PlaylistLiveComponent()
{
    DeleteRows();
}

std::unique_ptr<PlaylistLiveComponent> PlaylistLiveComponent::Create(const rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    auto component = std::make_unique<PlaylistLiveComponent>(name);
    component->Read(node, shared);
    return component;
}

void PlaylistLiveComponent::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    const auto found = shared.mComponents.find(kContentViewportName);
    // A component of that name but of another type ends up as null too and throws like a missing
    // one.
    mContentViewport = found != shared.mComponents.end() ? dynamic_cast<ZoomableComponent*>(found->second) : nullptr;
    if (mContentViewport == nullptr)
        throw Ondrel::CException("Cannot find zoomable parent of PlaylistLiveComponent(" + getName().toStdString() +
                                     ") named " + kContentViewportName,
                                 "InitAfterAllGUILoaded", 90);
}

void PlaylistLiveComponent::DeleteRows()
{
    // The child list holds plain pointers, so each row is taken out of it before clear() destroys
    // the row.
    for (const auto& row : mPresetItems)
        removeChildComponent(row.get());
    mPresetItems.clear();
}

void PlaylistLiveComponent::SetSong(const std::string& songName, int songIndex,
                                    const std::vector<PlaylistPresetEntry>& presets)
{
    mSongName = songName;
    mPresets = presets;
    DeleteRows();
    const int height = RowHeight(GetScale());
    int y = 0;
    for (const PlaylistPresetEntry& preset : mPresets) {
        // An entry without a name or a path gets no row and leaves no gap, though it stays in
        // mPresets. Row numbers can therefore differ from preset numbers, which is why the row
        // stores preset.idx: if the second of three entries has no path, the second row carries
        // the third entry's idx.
        if (preset.name.empty() || preset.path.empty())
            continue;
        auto row = std::make_unique<PresetLiveComponent>(preset.name);
        row->SetContext(GetContext());
        row->mSongIndex = songIndex;
        row->mPresetIndex = preset.idx;
        row->setBounds(0, y, getWidth(), height);
        row->mNormalBackground = row->Background().GetColour();
        row->SetText(preset.name);
        row->SetToggleState(false);
        row->setWantsKeyboardFocus(true);
        row->Text().SetFontSize(FontHeight(height));
        ApplyTo(*row, GetScale());
        addAndMakeVisible(*row);
        y += height;
        mPresetItems.push_back(std::move(row));
    }
    FitToRows();
    repaint();
}

// The pointers do not own the rows and hold only until the next DeleteRows, so the list is built
// anew for each use.
ItemFocus::Items PlaylistLiveComponent::PresetRows() const
{
    ItemFocus::Items rows;
    for (const auto& row : mPresetItems)
        rows.push_back(row.get());
    return rows;
}

bool PlaylistLiveComponent::keyPressed(const juce::KeyPress& key)
{
    // The first handler that returns true consumes the key: Tab is tried first, then the moves
    // among the rows, and the base class gets what is left.
    return ItemFocus::PassTabToList(*this, key) || ItemFocus::MoveAmong(PresetRows(), key) || SmartComponent::keyPressed(key);
}

void PlaylistLiveComponent::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    ItemFocus::PaintRing(g, PresetRows());
}

void PlaylistLiveComponent::FitToRows()
{
    // The rows are stacked from y 0, so the bottom of the last one is the height of them all.
    const int bottom = mPresetItems.empty() ? 0 : mPresetItems.back()->getBottom();
    if (bottom != 0) {
        setBounds(0, 0, getWidth(), bottom);
        setVisible(true);
        return;
    }
    // The hidden column still takes a real width, because the next SetSong gives its rows
    // getWidth().
    setBounds(0, 0, ParentOrScreenWidth(*this), 1);
    setVisible(false);
}

void PlaylistLiveComponent::LayoutChildren()
{
    // The rows span the column, also once the GUI's size has changed after they were made; their
    // text keeps its inset (a row's text area follows the row's size).
    for (const auto& row : mPresetItems) {
        if (row->getWidth() != getWidth()) {
            // Only the width changes; the height stays, so the rows remain stacked at the
            // positions SetSong gave them.
            row->setSize(getWidth(), row->getHeight());
            row->SetTextX(static_cast<float>(mTextXPos) * GetScale());
        }
        row->LayoutChildren();
    }
    SmartComponent::LayoutChildren();
    FitToRows();
}

} // namespace Ondrel::JuceOndrelLib
