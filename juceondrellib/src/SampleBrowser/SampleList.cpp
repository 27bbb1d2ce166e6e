/*
 * Fills a column of sample rows from the files of one folder and turns mouse and keyboard actions
 * on them into calls to an owner. Create reads the XML attributes; FillItems builds the rows from
 * the resulting extensions, LayoutItems stacks them and PaintContent draws lines at the bounds
 * they got. Selection, deletion, double clicks and the Return and Left keys end in mOwner, a raw
 * pointer that is tested for null before each call.
 */
#include "SampleBrowser/SampleList.h"

#include "Preset/data/ToolModeFlags.h"
#include "SampleBrowser/SampleDeleteConfirmation.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "Utils/XMLDoubleAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "DeclarativeUI/builder/SShared.h"

#include <rapidxml/rapidxml.hpp>

#include <filesystem>
#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr double kDefaultItemHeight = 30.0;
constexpr float kRowWidthShare = 0.969f;
constexpr juce::uint8 kLineAlpha = 0x1A;

} // namespace

SampleList::SampleList(const std::string& name, double itemHeight, std::vector<std::string> extensions)
    : SampleBrowserList(name), mItemHeight(itemHeight), mExtensions(std::move(extensions))
{
}

std::unique_ptr<SampleList> SampleList::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    const double itemHeight = XMLUtils::GetDoubleAttributeWithMax("item-height", node, nullptr, shared.mNumericConstants,
                                                                  kDefaultItemHeight, std::numeric_limits<double>::max());
    const std::string wildcard = XMLUtils::GetAttributeString(shared, "wildcard", node, nullptr, "*.wav");
    auto list = std::make_unique<SampleList>(name, itemHeight, SampleFolderListing::ExtensionsFromWildcard(wildcard));
    list->ReadSelectedColours(node, shared);
    list->mSampleType = XMLUtils::GetAttributeString(shared, "sample-type", node, nullptr, "sample");
    return list;
}

void SampleList::FillItems(bool isProtected, bool addAdditional)
{
    const bool soundDesign = GetSoundDesignMode().soundDesignMode;
    // The extra row goes in before the files. Only file rows get this list as their container.
    if (addAdditional)
        AddItem(std::make_unique<SampleBrowserItem>(mAdditionalItemName, true, false, &mStyle, true, soundDesign));
    for (const std::string& path : SampleFolderListing::SampleFiles(mListFolder, mExtensions)) {
        SampleBrowserItem& item =
            AddItem(std::make_unique<SampleBrowserItem>(path, isProtected, false, &mStyle, false, soundDesign));
        item.SetContainer(this);
    }
}

int SampleList::LayoutItems()
{
    mStyle.keepExtension = false;
    // The fraction is dropped: a height of 30 at scale 1.25 gives 37 pixels, and a list width of
    // 300 gives rows 290 wide.
    const int h = static_cast<int>(GetScale() * mItemHeight);
    return StackItems(static_cast<int>(kRowWidthShare * static_cast<float>(getWidth())), h, h);
}

void SampleList::SelectItem(SampleBrowserItem* item)
{
    if (item == nullptr)
        return;
    if (mOwner != nullptr)
        mOwner->OnSampleSelected(item->getName().toStdString(), item->IsClearItem());
    ScrollToAndFocus(*item);
}

void SampleList::DeleteItem(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->OnSampleDeleted(name);
}

std::string SampleList::GetDeleteConfirmationText(const std::string& name)
{
    // The question names the file without its folder and last extension: "kicks/Deep.v2.wav"
    // becomes "Deep.v2".
    return SampleDeleteConfirmation::SampleText(mSampleType, std::filesystem::path(name).stem().string(),
                                                SampleDeleteConfirmation::Spacing::BlankBeforeQuestionMark);
}

bool SampleList::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey) {
        // Return counts as handled even with nothing selected, but the owner is then not called.
        if (mSelectedIndex != -1 && mOwner != nullptr)
            mOwner->OnCloseRequested(mSelectedName);
        return true;
    }
    if (code == juce::KeyPress::leftKey) {
        if (mOwner != nullptr)
            mOwner->OnMoveToBankList();
        return true;
    }
    // False leaves other keys unhandled, so JUCE can offer them to the parent component.
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;
    MoveSelection(code == juce::KeyPress::downKey);
    return true;
}

void SampleList::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (mOwner != nullptr && component != nullptr)
        mOwner->OnCloseRequested(component->getName().toStdString());
}

void SampleList::PaintContent(juce::Graphics& g)
{
    if (mItems.empty())
        return;
    const juce::Colour line = mStyle.textColour.withAlpha(kLineAlpha);
    const juce::Colour highlight = mStyle.selectedTextColour;
    const float thickness = SampleItemStyle::ListBorderThickness(*this);
    // The comparison is signed, so an index of -1 matches no row.
    const auto highlighted = [this](std::size_t i) { return static_cast<int64_t>(i) == mSelectedIndex; };
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        const juce::Rectangle<int> r = mItems[i]->getBounds();
        // The line above row i is also the lower edge of row i - 1, so it is lit when either is
        // selected. With three rows and row 1 selected, the lines above rows 1 and 2 are lit; the
        // first and the closing line are not.
        g.setColour(highlighted(i) || (i > 0 && highlighted(i - 1)) ? highlight : line);
        g.fillRect(juce::Rectangle<float>(float(r.getX()), float(r.getY()), float(r.getWidth()), thickness));
    }
    // The last row has no follower to draw its lower edge. The empty test above keeps size() - 1
    // from wrapping.
    const std::size_t last = mItems.size() - 1;
    const juce::Rectangle<int> r = mItems[last]->getBounds();
    g.setColour(highlighted(last) ? highlight : line);
    g.fillRect(juce::Rectangle<float>(float(r.getX()), float(r.getBottom()), float(r.getWidth()), thickness));
}

} // namespace Ondrel::JuceOndrelLib
