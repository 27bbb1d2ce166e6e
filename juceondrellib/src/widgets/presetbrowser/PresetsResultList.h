#pragma once

#include "DeclarativeUI/signals/NamedSignal.h"
#include "PresetBrowser/controller/IPresetDragSource.h"
#include "PresetBrowser/database/queries/PresetResultRow.h"
#include "PresetBrowser/filters/PresetsResultListController.h"
#include "dialogs/PopupsHelper.h"
#include "widgets/lists/ResultList.h"
#include "widgets/presetbrowser/SBrowserRow.h"
#include "xml/XmlForward.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel {
class IPresetManager;
class PresetDataId;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib {

// The preset browser's result list: one row per preset of the current
// result, with hearts for liked presets, the count text and the accessible
// description, the row menu (delete, tags, playlists, copy to bank) and
// preset drags. It is its own row model. Message thread only.
class PresetsResultList : public SRows<SBrowserRow>,
                          public ResultList,
                          public IPresetDragSource,
                          public PopupsHelper {
public:
    enum ColumnsToDisplay : int { kOneColumn = 0, kTwoColumns = 1, kThreeColumns = 2 };

    class IListener : public ResultList::IListener {
    public:
        // The rows whose liked flag changed, with their records after the change.
        virtual void OnLikedChanged(const std::unordered_map<int, SBrowserRow>& /*rows*/) {}
    };

    PresetsResultList(const std::string& name, std::unique_ptr<PresetsResultListController> controller,
                      const SResultListInfos& style, ColumnsToDisplay columns, juce::Colour colour);
    ~PresetsResultList() override;

    // After the rows were replaced: relayout, repaint, "ListChanged" and the count text.
    virtual void RowsChanged();
    // The rows replaced, then RowsChanged: the selection stays on the presets it holds (by their rows'
    // keys, in its order, so the end a shift-click reaches on from too) and drops those gone; the
    // listeners hear it when its rows moved. Rows without a key keep their index.
    void ReplaceRows(std::vector<SBrowserRow> rows);
    void OnRowsChanged() override { RowsChanged(); }

    // "N preset(s)" on "NbPresetsChanged".
    void EmitCountText();
    std::string CountText() const;
    // Without a selection "<context> presets, N presets found"; with one the last selected row's name.
    void UpdateAccessibilityTitle(const std::string& context = {}, bool force = false) override;

    // Liked flags of the rows within range; the listeners hear the changed rows once.
    virtual void SetRowsLiked(const std::vector<int>& rows, bool liked);
    // The first row showing that preset (name, and type or subtype) shows its heart in that state.
    void SetPresetLiked(const PresetDataId& preset, const std::string& type, const std::string& subtype, bool liked);

    // A click on a row's heart likes it (or the whole selection it belongs to) instead of clicking it; a row
    // that is not available goes to the controller alone.
    void HandleRowClick(int kind, int row, int x, juce::ModifierKeys mods) override;
    // The end of a drag from this list ("PresetDropped"); a release on a heart goes to the heart alone (the
    // selection stays); the pop-up click opens the row menu, except in an effect; with recommendations, a
    // release at the right edge of a selected row opens its recommendation.
    void mouseUp(const juce::MouseEvent& e) override;
    // Selects the row under the pointer unless it is selected, then shows the row menu of the selection
    // through PopupMenuRunner: delete, tags, playlists, the controller's extra section and copy to bank.
    virtual void HandleRightClick(const juce::MouseEvent& e);
    // The row's available flag; false out of range. Only such rows are selected by a click.
    bool IsRowEnabled(int row) const;
    bool IsRowClickable(int row) const override { return IsRowEnabled(row); }
    // A copy of the model's record of the row; a default record without a model or out of its records.
    virtual PresetResultRow GetRowPresetRecord(int row) const;
    // "OpenRecommendation", then the first selected row scrolled to the top of the view; nothing while a
    // drag from this list goes on.
    void RunRecommendation();
    // The confirmation of deleting the presets of those files on the shared message popup; "Ok" deletes
    // them through the controller.
    void OpenDeletePopup(const std::vector<std::string>& paths);
    // The base rows, then the featured marks, the hearts and the recommendation mark of the shown rows.
    void PaintContent(juce::Graphics& g) override;
    int GetColumnTextWidth(int column) const override;
    // x of the hearts' centre.
    int HeartCentreX() const;

    // The row of the current preset, for the recommendation mark among several selected rows; none here.
    virtual int GetCurrentPresetRow() const { return -1; }

    PresetsResultListController& Controller() const { return *mController; }
    // The product's catalogue type: an effect has no row menu (its pop-up click is a plain click).
    void SetCatalogueType(int type) { mCatalogueType = type; }

    // Offered by the row menu only when enabled; on by default.
    void SetPlaylistsEnabled(bool enabled) { mPlaylistsEnabled = enabled; }
    bool ArePlaylistsEnabled() const { return mPlaylistsEnabled; }
    void SetRecommendationsEnabled(bool enabled) { mRecommendationsEnabled = enabled; }
    bool AreRecommendationsEnabled() const { return mRecommendationsEnabled; }
    // Distance of the featured marks' centre from the hearts' centre.
    void SetFeaturedIconOffset(int offset) { mFeaturedIconOffset = offset; }
    int GetFeaturedIconOffset() const { return mFeaturedIconOffset; }

    // The tags and files of the given rows that have a name and a bank.
    struct SelectionInfos {
        std::set<std::string> tags;
        std::vector<std::string> paths;
    };
    virtual SelectionInfos GetSelectionInfos(const std::vector<int>& rows) const;
    // Adds the presets to the tag, or removes them when any has it, and announces it; false without presets.
    bool ToggleTag(const std::string& tag, const SelectionInfos& infos);
    // The same for the tag at that place in the tag order.
    void ToggleTagAt(int index, const SelectionInfos& infos);
    // Escape, Ctrl+1…9 (tags), Ctrl+L (like) and forward delete (leave the tag browsed).
    bool keyPressed(const juce::KeyPress& key) override;
    // The title with the tag browsed, the focus listeners, then the count text.
    void focusGained(FocusChangeType cause) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;

    // Dragging: the selected rows, copied by the base list when the drag starts.
    void StartDrag(juce::DragAndDropContainer& container, const juce::Image& image, juce::Point<int> offset) override;
    virtual int GetNumDraggedRows() const { return static_cast<int>(mDragRows.size()); }
    int GetNumDraggedPresets() const override { return GetNumDraggedRows(); }
    // The dragged rows' presets as read from their files; a file that cannot be read is logged and left out.
    std::vector<DraggedPreset> GetDraggedPresets() override;
    std::string GetDraggedPresetPath() const override;
    virtual std::string GetDragDescription() const { return kPresetDragDescription; }

private:
    template <class Call>
    void TellPresetListeners(Call&& call)
    {
        TellListeners([&](ResultList::IListener& listener) {
            if (auto* own = dynamic_cast<IListener*>(&listener))
                call(*own);
        });
    }
    bool IsOnHeart(int x) const;
    // The release of a press whose preset left the list meanwhile: told on the message popup.
    void PressedRowGone() override;
    // Selected, hovered or highlighted, else plain; half as opaque when the row cannot be clicked.
    juce::Colour MarkColour(int row) const;
    // The model's record of a row; null without a model or out of its records.
    const PresetResultRow* RecordOf(int row) const;
    std::string FilePathOf(const PresetResultRow& record) const;
    IPresetManager* PresetManager() const;
    // "Delete Preset" unless deletion is off, or a factory preset is among the rows outside sound design.
    bool OffersDelete(const std::vector<int>& rows) const;
    void AddPlaylistMenu(juce::PopupMenu& menu, const SelectionInfos& infos);
    // The controller's extra section for the row, and its copy-to-bank sub-menus.
    void AddControllerSections(juce::PopupMenu& menu, int row, const SelectionInfos& infos);

    std::unique_ptr<PresetsResultListController> mController;
    ColumnsToDisplay mColumnsToDisplay;
    juce::Colour mColour;
    bool mPlaylistsEnabled = true;
    bool mRecommendationsEnabled = false;
    int mFeaturedIconOffset = 40;
    int mCatalogueType;
    std::string mGoneRowName; // the name of the pressed row a read of the list took away
    DeclarativeUI::NamedSignal<void()> mStartDraggingPreset;
    DeclarativeUI::NamedSignal<void()> mEscapePressed;
    DeclarativeUI::NamedSignal<void(int)> mStartDraggingPresetList;
    DeclarativeUI::NamedSignal<void()> mPresetDropped;
    DeclarativeUI::NamedSignal<void()> mOpenRecommendation;
    DeclarativeUI::NamedSignal<void()> mCreateNewPlaylist;
    DeclarativeUI::NamedSignal<void(const std::string&)> mCountSignal;
};

// The form GUI files create, tag "presetbrowserresultlist".
class PresetBrowserResultList : public PresetsResultList {
public:
    using PresetsResultList::PresetsResultList;
    // Shows the list and gives it the keyboard focus.
    virtual void FocusList();
    // With recommendations, the row of the preset manager's current preset file (by its database key); -1.
    int GetCurrentPresetRow() const override;
    // Style from the node; the columns from "display-only-preset-name" and "display-only-two-columns";
    // throws without the preset manager's browser controller.
    static std::unique_ptr<PresetBrowserResultList> Create(const rapidxml::xml_node<char>* node,
                                                           const std::string& name, DeclarativeUI::SShared& shared,
                                                           IPresetManager* presetManager);
};

} // namespace Ondrel::JuceOndrelLib
