/*
 * Fills and drives a column of bank folders read from disk, split into a factory and a user
 * section. Create takes the look and the ignored names from the XML node; the owner, default user
 * bank, sub-folder and shown sections come through setters and must be in place before the first
 * fill, because FillItems reads them. Choosing or deleting a row is passed to the owner, and
 * deletion of the folder is left to it. The one thing written to disk here is the user folder with
 * its default bank.
 */
#include "SampleBrowser/SampleBankList.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Preset/data/ToolModeFlags.h"
#include "SampleBrowser/SampleDeleteConfirmation.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "text/StringUtils.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace fs = std::filesystem;

SampleBankList::SampleBankList(const std::string& name) : SampleBrowserList(name) {}

SampleBankList::~SampleBankList() = default;

std::unique_ptr<SampleBankList> SampleBankList::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<SampleBankList>(name);
    list->ReadSelectedColours(node, shared);
    const std::string ignored = XMLUtils::GetAttributeString(shared, "ignore-banks", node, nullptr, "");
    if (!ignored.empty())
        StringUtils::Split(ignored, list->mIgnoredBanks, ",", false);
    list->mSampleType = XMLUtils::GetAttributeString(shared, "sample-type", node, nullptr, "sample");
    list->mAdditionalElementName = XMLUtils::GetAttributeString(shared, "additional-element-name", node, nullptr, "");
    return list;
}

std::string SampleBankList::SectionFolder(const char* section) const
{
    fs::path folder = fs::path(mListFolder) / section;
    if (!mBankSubfolder.empty())
        folder /= mBankSubfolder;
    return folder.string();
}

std::vector<std::string> SampleBankList::ListUserBanks() const
{
    const std::string folder = SectionFolder("User");
    try {
        // Runs before the listing so that the default bank already appears on a first start. Both
        // calls throw on failure, for example on a read-only disk; that is only logged, and
        // whatever folders exist are still listed.
        fs::create_directories(folder);
        fs::create_directories(fs::path(folder) / mDefaultUserBank);
    } catch (const std::exception& error) {
        OLOG("sample", CLog::kError, std::string("Failed to create sample default user bank directory: ") + error.what());
    }
    return SampleFolderListing::Subfolders(folder, mIgnoredBanks);
}

void SampleBankList::FillItems(bool, bool)
{
    const bool soundDesign = GetSoundDesignMode().soundDesignMode;
    std::size_t factoryCount = 0;
    if (mShowFactoryBanks) {
        const std::string folder = SectionFolder("Factory");
        std::vector<std::string> names;
        if (SampleFolderListing::Exists(folder))
            names = SampleFolderListing::Subfolders(folder, mIgnoredBanks);
        // The extra row has no folder behind it but counts as a factory row: with two factory
        // folders it makes factoryCount 3, so the default user bank is placed at index 3.
        if (!mAdditionalElementName.empty())
            names.insert(names.begin(), mAdditionalElementName);
        for (const std::string& name : names)
            AddItem(std::make_unique<SampleBrowserItem>(name, true, true, &mStyle, false, soundDesign));
        factoryCount = names.size();
    }
    if (!mShowUserBanks)
        return;
    for (const std::string& name : ListUserBanks()) {
        const bool isDefault = name == mDefaultUserBank;
        auto item = std::make_unique<SampleBrowserItem>(name, isDefault, false, &mStyle, false, soundDesign);
        // The default bank is given the first place after the factory rows wherever the listing
        // had it; the other user banks pass no position.
        SampleBrowserItem& added = AddItem(std::move(item), isDefault ? std::optional(factoryCount) : std::nullopt);
        added.SetContainer(this);
    }
}

int SampleBankList::LayoutItems()
{
    const auto width = static_cast<float>(getWidth());
    // Height and gap follow the width, so rows scale with the panel; each is cut to whole pixels
    // before they are added.
    const int h = static_cast<int>(kBankRowHeightShare * width);
    const int pitch = h + static_cast<int>(static_cast<float>(h) * kBankRowGapShare);
    return StackItems(static_cast<int>((1.0f - kBankRowInsetShare) * width), h, pitch);
}

void SampleBankList::SelectItem(SampleBrowserItem* item)
{
    if (item == nullptr)
        return;
    if (mOwner != nullptr) {
        const std::string name = item->getName().toStdString();
        // The default user bank is protected just like a factory bank, so the flag alone can't
        // tell the sections apart and the name has to be compared too.
        mOwner->OnBankSelected(name, item->IsProtected() && name != mDefaultUserBank);
        SelectItemByName(name);
    }
    ScrollToAndFocus(*item);
}

void SampleBankList::DeleteItem(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->OnBankDeleted(name);
}

std::string SampleBankList::GetDeleteConfirmationText(const std::string& name)
{
    return SampleDeleteConfirmation::BankText(mSampleType, name,
                                              SampleDeleteConfirmation::Spacing::BlankBeforeQuestionMark);
}

bool SampleBankList::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::rightKey) {
        if (mOwner != nullptr)
            mOwner->OnMoveToSampleList();
        return true;
    }
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;
    MoveSelection(code == juce::KeyPress::downKey);
    return true;
}

void SampleBankList::PaintContent(juce::Graphics&) {}

} // namespace Ondrel::JuceOndrelLib
