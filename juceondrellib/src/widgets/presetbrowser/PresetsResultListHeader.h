#pragma once

#include "DeclarativeUI/signals/NamedSignal.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "xml/XmlForward.h"
#include "widgets/lists/ResultListHeader.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class Button;
namespace DeclarativeUI {
class SShared;
}

// The header above the preset browser's result list: the name and type
// columns with an optional third column (sound designer or bank), a
// favourites toggle over the hearts, a featured toggle over the featured
// marks, and the result-count texts. Message thread only.
class PresetsResultListHeader : public ResultListHeader, public IResultListHeader {
public:
    // What the browser page hears beyond the column choices and sorting.
    class IListener : public ResultListHeader::IListener {
    public:
        virtual void OnFavoritesToggled(bool /*on*/, bool /*refresh*/) {}
        virtual void OnFeaturedToggled(bool /*on*/, bool /*refresh*/) {}
    };

    static constexpr int kDefaultFeaturedIconOffset = 40;

    // productKind is the catalogue type of this product: an effect has no bank column choice.
    PresetsResultListHeader(const std::string& name, const SResultListInfos& infos, int productKind);
    ~PresetsResultListHeader() override;

    // Two columns (name, type) or three (name, type, designer or bank), each on its first option.
    void SetTwoColumnMode(bool twoColumns);
    bool IsTwoColumnMode() const { return mTwoColumnMode; }
    void SetFeaturedIconOffset(int offset) { mFeaturedIconOffset = offset; }

    // Throws Ondrel::CException when the favourites or featured button is missing.
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    // The count texts of the result: "N preset(s)" with the selection (painted at the header's right), and
    // "Show results (N)".
    void SetCounts(int selectedCount, int total);
    // Name and type back to their first option without a lit title; kind (-1: kept) chooses the
    // third column's text and is told to the listeners.
    void ResetSortIndicators(int thirdColumnKind);

    Button* GetRandomButton() const { return mRandomButton; }
    Button* GetFavoritesButton() const { return mFavoritesButton; }
    Button* GetFeaturedButton() const { return mFeaturedButton; }

    // IResultListHeader: the controller's restoring of the list preferences.
    int GetColumnCount() const override { return static_cast<int>(mColumns.size()); }
    int GetTypeChoiceCount(int column) const override;
    void SetColumnType(int column, int choice) override;
    void SetFavoritesToggle(bool on) override;
    void SetFeaturedToggle(bool on) override;

private:
    template <class Call>
    void TellPresetListeners(Call&& call)
    {
        TellListeners([&](ResultListHeader::IListener& listener) {
            if (auto* own = dynamic_cast<IListener*>(&listener))
                call(*own);
        });
    }
    Button* RequiredButton(const std::string& suffix, int line);
    void PlaceButtons();

    int mProductKind;
    bool mTwoColumnMode = false;
    int mFeaturedIconOffset = kDefaultFeaturedIconOffset;
    Button* mFavoritesButton = nullptr;
    Button* mFeaturedButton = nullptr;
    Button* mRandomButton = nullptr;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mCountSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mShowResultsSignal;
};

// The form GUI files create, tag "presetbrowserresultlistheader".
class PresetBrowserResultListHeader : public PresetsResultListHeader {
public:
    using PresetsResultListHeader::PresetsResultListHeader;
    // Style from the node; "display-only-two-columns" and "featured-icon-middle-offset-x" (node, else style).
    static std::unique_ptr<PresetBrowserResultListHeader> Create(const rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared);
};

} // namespace Ondrel::JuceOndrelLib
