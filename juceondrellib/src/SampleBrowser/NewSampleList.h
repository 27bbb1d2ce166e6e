#pragma once

#include "SampleBrowser/NewSampleBrowserList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "newsamplelist": the sample column of the second-generation browser, the
// accepted sample files of one folder sorted byte-wise, with an optional
// first row that clears the sample. With "use-cue-item" a single click or an
// arrow key only previews (the cue) and a double click or Return loads.
// Reports to its owner. Message thread only.
class NewSampleList : public NewSampleBrowserList {
public:
    // The browser behind the list.
    class Owner {
    public:
        virtual void OnMoveToBankList() = 0;
        virtual void LoadSample(const std::string& name, bool clear, int64_t level) = 0;
        virtual void LoadCueSample(const std::string& name, int64_t level) = 0;
        virtual void RemoveSample(const std::string& name) = 0;
        virtual void OnItemDoubleClicked(const std::string& name) = 0;

    protected:
        ~Owner() = default;
    };

    NewSampleList(const std::string& name, DeclarativeUI::SShared& shared, const std::string& wildcard);

    static std::unique_ptr<NewSampleList> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    // cue: the preview cursor's row (its border only); else the selection.
    void SelectItemByName(const std::string& name, bool cue) override;
    using NewSampleBrowserList::GetSelectedIndex;
    using NewSampleBrowserList::SetSelectedIndex;
    // selected: the selection; else the cue (the keyboard cursor).
    int64_t GetSelectedIndex(bool selected) const { return selected ? mSelectedIndex : mCueIndex; }
    void SetSelectedIndex(int64_t index, bool selected) { (selected ? mSelectedIndex : mCueIndex) = index; }

    int LayoutItems() override;
    void FillItems(bool isProtected, bool addAdditional) override;
    void DeleteItem(const std::string& name) override;
    void ItemSelected(NewSampleBrowserItem* item, bool notify) override;
    std::string GetDeleteConfirmationText(const std::string& name) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void PaintContent(juce::Graphics& g) override;
    // The cue goes with its row: after a refill the cursor starts afresh.
    void ForgetItem(NewSampleBrowserItem* item) override;

    const std::vector<std::string>& GetExtensions() const { return mExtensions; }
    const std::string& GetCueName() const { return mCueName; }

    Owner* mOwner = nullptr;
    std::string mAdditionalItemName;
    bool mUseCueItem = false;
    bool mHighlightLastLine = true;
    bool mTreeMode = false;
    bool mCloseOnItemDoubleClick = false;

protected:
    // The attributes every sample column reads after its own ones.
    static void ReadSampleListAttributes(NewSampleList& list, const rapidxml::xml_node<char>* node,
                                         DeclarativeUI::SShared& shared);
    void ShowSelectionLook(NewSampleBrowserItem& item) override;
    // The row's bounds at index with its level's indent; returns the next row's y.
    int PlaceRow(NewSampleBrowserItem& item, int y, int indent);
    // The row height and the gap below each row at the current scale.
    int RowHeight() const;
    int RowGap() const;

    std::vector<std::string> mExtensions;
    std::string mCueName;
    int64_t mCueIndex = -1;
};

} // namespace Ondrel::JuceOndrelLib
