/*
 * Builds, lays out and steps through the rows of the bank column. The owner sets mOwner,
 * mDefaultUserBank, mBankSubfolder and mBankMode after creation, and these must be in place before
 * the rows are filled, since FillItems chooses its source by them. A chosen row goes through
 * ItemSelected to the owner, which in turn calls back into SelectItemByName and reads
 * GetSelectedBankItem. mSelectedBankItem only points at a row held in mItems, so ForgetItem has to
 * clear it when that row goes.
 */
#include "SampleBrowser/NewSampleBankList.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include <rapidxml/rapidxml.hpp>
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "SampleBrowser/SampleDeleteConfirmation.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "SampleBrowser/UserFolderFile.h"
#include "SampleBrowser/SampleItemStyle.h"
#include "text/StringUtils.h"
#include "Utils/XMLTextAttributes.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace fs = std::filesystem;

NewSampleBankList::NewSampleBankList(const std::string& name, DeclarativeUI::SShared& shared)
    : NewSampleBrowserList(name, shared)
{
}

std::unique_ptr<NewSampleBankList> NewSampleBankList::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<NewSampleBankList>(name, shared);
    list->ReadAttributes(node, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // The comma-separated names are left out of the factory and the user listing alike.
    const std::string ignored = XMLUtils::GetAttributeString(shared, "ignore-banks", node, style, "");
    if (!ignored.empty())
        StringUtils::Split(ignored, list->mIgnoredBanks, ",", true);
    list->mSampleType = XMLUtils::GetAttributeString(shared, "sample-type", node, style, "sample");
    return list;
}

// With list folder "/S", kind "User" and sub-folder "Kits" this gives "/S/User/Kits"; without a
// sub-folder, "/S/User".
std::string NewSampleBankList::BankRoot(const char* kind) const
{
    fs::path root = fs::path(mListFolder) / kind;
    if (!mBankSubfolder.empty())
        root /= mBankSubfolder;
    return root.string();
}

// Returns the new row so that the caller can set its mContainer, which the fill methods do for
// user rows but not for factory ones.
NewSampleBrowserItem& NewSampleBankList::AddBank(const std::string& name, bool isProtected, bool bankIcons,
                                                 bool clearFlag, int64_t index)
{
    return AddItem(std::make_unique<NewSampleBrowserItem>(name, isProtected, bankIcons, &mStyle, clearFlag, true,
                                                          false),
                   index);
}

// Both arguments are ignored; mBankMode alone decides.
void NewSampleBankList::FillItems(bool, bool)
{
    if (mBankMode)
        FillBanks();
    else
        FillUserFolders();
}

void NewSampleBankList::FillBanks()
{
    // A factory root that cannot be listed shows no factory banks (the listing logs why).
    const std::string factoryRoot = BankRoot("Factory");
    // Counts the factory rows, because the default user bank is later inserted right behind them.
    std::size_t factoryCount = 0;
    if (SampleFolderListing::Exists(factoryRoot))
        for (const std::string& bank : SampleFolderListing::Subfolders(factoryRoot, mIgnoredBanks)) {
            AddBank(bank, true, true, false);
            ++factoryCount;
        }

    std::vector<std::string> userBanks;
    // A failure to create or list a folder is logged and leaves the user banks out; the factory
    // rows added above stay.
    try {
        const fs::path userRoot = BankRoot("User");
        if (!fs::exists(userRoot))
            fs::create_directories(userRoot);
        const fs::path defaultBank = userRoot / mDefaultUserBank;
        if (!fs::exists(defaultBank))
            fs::create_directories(defaultBank);
        userBanks = SampleFolderListing::Subfolders(userRoot.string(), mIgnoredBanks);
    } catch (const fs::filesystem_error& failure) {
        OLOG("sample", CLog::kError, "Failed to create sample default user bank directory: ", failure.what());
        userBanks.clear();
    }
    // The default bank goes to index factoryCount wherever the listing had it: with 3 factory
    // banks it becomes row 3, counted from 0. The others pass -1, the default of AddBank.
    for (const std::string& bank : userBanks) {
        const bool isDefault = bank == mDefaultUserBank;
        AddBank(bank, false, true, isDefault, isDefault ? static_cast<int64_t>(factoryCount) : -1).mContainer = this;
    }
}

void NewSampleBankList::FillUserFolders()
{
    for (const std::string& folder : UserFolderFile::ReadFolders(mListFolder))
        AddBank(folder, false, false, false).mContainer = this;
}

// A style height of 0 and a negative padding mean "not set" and fall back to a share of the width
// or the row height; a padding of 0 is a real value. At scale 1, height 20 and gap 4 make a step
// of 24, so three rows sit at 0, 24 and 48. The returned height counts one step more, here 96.
int NewSampleBankList::LayoutItems()
{
    const float width = static_cast<float>(getWidth());
    const float scale = GetScale();
    const float h = mStyle.itemHeight != 0.0f ? mStyle.itemHeight * scale : kBankRowHeightShare * width;
    const float g = mStyle.itemPaddingY >= 0.0f ? mStyle.itemPaddingY * scale : kBankRowGapShare * std::trunc(h);
    const float p = mStyle.itemPaddingX >= 0.0f ? mStyle.itemPaddingX * scale : kBankRowInsetShare * width;
    const int rowHeight = static_cast<int>(h);
    const int step = rowHeight + static_cast<int>(g);
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        mItems[i]->setBounds(0, static_cast<int>(i) * step, getWidth() - static_cast<int>(p), rowHeight);
        ApplyStyleToItem(*mItems[i]);
    }
    return step * (static_cast<int>(mItems.size()) + 1);
}

void NewSampleBankList::ItemSelected(NewSampleBrowserItem* item, bool)
{
    if (item == nullptr)
        return;
    mSelectedBankItem = item;
    if (mOwner != nullptr) {
        // The name is copied because the owner's update works on this list while the call runs. A
        // bank named like the default user bank is reported as a user bank even if its row is
        // protected.
        const std::string name = item->GetItemName();
        mOwner->OnBankSelected(name, item->mProtected && name != mDefaultUserBank);
    }
    // Tested again, since the owner's call can change or clear the pointer; the item argument is
    // not used after it.
    if (mSelectedBankItem != nullptr)
        ScrollToItem(*mSelectedBankItem);
    GrabFocus();
}

bool NewSampleBankList::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::rightKey) {
        if (mOwner != nullptr)
            mOwner->OnMoveToSampleList();
        return true;
    }
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;
    // Down wraps round (row 4 of 5 goes to 0), Up stops at the first row, and without a selection
    // either key takes row 0. A target of -1 moves nothing, yet the key still counts as handled.
    const auto count = static_cast<int64_t>(mItems.size());
    const int64_t s = mSelectedIndex;
    int64_t target = -1;
    if (s == -1)
        target = 0;
    else if (code == juce::KeyPress::downKey)
        target = count > 0 ? (s + 1) % count : -1;
    else if (s > 0)
        target = s - 1;
    if (IndexIsValid(target)) {
        // The index is set last, so it has the final word over the reselection by name that the
        // owner's update makes.
        ItemSelected(mItems[static_cast<std::size_t>(target)].get(), true);
        SetSelectedIndex(target);
    }
    return true;
}

void NewSampleBankList::SelectItemByName(const std::string& name, bool notify)
{
    // The base class finds the row; the pointer then follows its index, because the owner asks for
    // the selected bank item right after this call.
    NewSampleBrowserList::SelectItemByName(name, notify);
    if (IndexIsValid(mSelectedIndex))
        mSelectedBankItem = mItems[static_cast<std::size_t>(mSelectedIndex)].get();
}

// Nothing is removed here: the owner does the deletion, and without one the call has no effect.
void NewSampleBankList::DeleteItem(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->OnBankDeleted(name);
}

std::string NewSampleBankList::GetDeleteConfirmationText(const std::string& name)
{
    return SampleDeleteConfirmation::BankText(mSampleType, name, SampleDeleteConfirmation::Spacing::NoBlank);
}

// Called with any row; only the selected one matters, as its pointer would otherwise dangle.
void NewSampleBankList::ForgetItem(NewSampleBrowserItem* item)
{
    if (item == mSelectedBankItem)
        mSelectedBankItem = nullptr;
}

} // namespace Ondrel::JuceOndrelLib
