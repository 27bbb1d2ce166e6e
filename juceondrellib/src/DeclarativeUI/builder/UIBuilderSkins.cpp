// Skins: the skin files of the skins folder, the skin stored for the GUI and
// the string constant "__SKIN__" through which the GUI files follow it.
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/views/BaseView.h"
#include "UIBuilder.h"
#include "Preset/manager/IPresetManager.h"
#include "files/Resources.h"
#include "Utils/XMLConstants.h"
#include "xml/XmlDocument.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <filesystem>
#include <set>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Finds the skins available to the GUI and decides which one is current. BuildSkinList reads the
// skin files, drops those that are subskins of another, and matches the rest against the choice
// stored in the preset manager. The result is published as a string constant under this same key.
// SetSkin only stores a new choice and can ask the view to rebuild; it leaves mCurrentSkin to
// BuildSkinList.
constexpr const char* kSkinKey = "__SKIN__";

} // namespace

void UIBuilder::BuildSkinList()
{
    namespace fs = std::filesystem;
    // Everything is cleared up front, so the early returns below leave no current skin and no
    // constant from an earlier pass.
    mShared.mCurrentSkin.clear();
    mShared.mSkins.clear();
    mShared.mStringConstants.erase(kSkinKey);

    auto& resources = *Ondrel::Resources::GetInstance();
    std::string folder;
    if (!resources.FindFile(GetSkinsFolder(), folder, false, true))
        return;
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kInfo, "Found skin folder: ", folder);

    std::vector<fs::path> files;
    std::error_code error;
    // With the error code, a folder that can't be opened yields no files instead of an exception.
    // Subfolders are not searched, and the extension must be exactly ".xml".
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".xml")
            files.push_back(fs::absolute(entry.path(), error));

    // Collects the subskins named by all files, since a subskin's own file may be read before the
    // one that refers to it.
    std::set<std::string> subskins;
    for (const fs::path& file : files) {
        Skin skin;
        skin.mName = file.stem().string();
        skin.mDisplayName = skin.mName;
        std::string path;
        if (!resources.FindFile(file.string(), path, false, true))
            throw Ondrel::CException("template-xml-file: File " + file.string() + " not found", __FILE__, __LINE__);
        int version = 1;
        const std::unique_ptr<xml_tools::XmlDocument> document = LoadXmlFileAndSyntaxVersion(path, version);
        // A file of another syntax version is left out, and the subskins it names are not
        // collected either.
        if (version != mShared.mSyntaxVersion)
            continue;
        if (const rapidxml::xml_node<char>* element = document->Root()->first_node("skin")) {
            if (const rapidxml::xml_attribute<char>* display = element->first_attribute("display-name"))
                skin.mDisplayName.assign(display->value(), display->value_size());
            for (const rapidxml::xml_node<char>* child = element->first_node("subskin"); child != nullptr;
                 child = child->next_sibling("subskin")) {
                const rapidxml::xml_attribute<char>* filename = child->first_attribute("filename");
                if (filename == nullptr)
                    throw Ondrel::CException("Missing attribut filename which is mandatory for subskin", __FILE__,
                                             __LINE__);
                // With several subskin nodes the skin keeps the last file name, while the set
                // receives each of them.
                skin.mSubskinFile.assign(filename->value(), filename->value_size());
                subskins.insert(skin.mSubskinFile);
            }
        }
        mShared.mSkins.push_back(std::move(skin));
    }
    // Names are compared with the file stem, so a subskin has to be given without its extension:
    // "dark" removes dark.xml, "dark.xml" would not.
    std::erase_if(mShared.mSkins, [&subskins](const Skin& skin) { return subskins.count(skin.mName) != 0; });
    // Directory order is unspecified; sorting by file stem, not by display name, gives a stable
    // list.
    std::sort(mShared.mSkins.begin(), mShared.mSkins.end(),
              [](const Skin& a, const Skin& b) { return a.mName < b.mName; });

    // The choice is shared by every GUI: it is always read from slot 0.
    std::string stored;
    if (mPresetManager == nullptr || !mPresetManager->GetSlotText(kSkinKey, stored, 0))
        return;
    // The stored text may also name a subskin, in which case the skin that refers to it becomes
    // current.
    const auto chosen = std::find_if(mShared.mSkins.begin(), mShared.mSkins.end(), [&stored](const Skin& skin) {
        return skin.mName == stored || skin.mSubskinFile == stored;
    });
    // A stored name that matches nothing is an error in slot 0. Another slot takes the only skin
    // if there is exactly one; otherwise its current skin stays empty, and the constant is defined
    // with that empty text.
    if (chosen != mShared.mSkins.end())
        mShared.mCurrentSkin = chosen->mName;
    else if (mShared.mSlotIndex == 0)
        throw Ondrel::CException("[UIBuilder] Default value for __SKIN__ macro is not a valid skin (" + stored + ")",
                                 __FILE__, __LINE__);
    else if (mShared.mSkins.size() == 1)
        mShared.mCurrentSkin = mShared.mSkins.front().mName;
    XMLUtils::AddStringConstant(mShared, kSkinKey, mShared.mCurrentSkin, true);
}

void UIBuilder::SetSkin(const std::string& name, bool rebuild)
{
    // Choosing the current skin again neither stores anything nor rebuilds.
    if (name == mShared.mCurrentSkin)
        return;
    const bool known = std::any_of(mShared.mSkins.begin(), mShared.mSkins.end(),
                                   [&name](const Skin& skin) { return skin.mName == name; });
    // An unknown name is ignored without a message, so it never reaches the preset manager.
    if (!known)
        return;
    if (mPresetManager != nullptr)
        mPresetManager->SetSlotText(kSkinKey, name, true, mShared.mSlotIndex);
    // Without a rebuild the new choice is only stored, and mCurrentSkin still holds the old name.
    if (rebuild && mView != nullptr)
        mView->RequestRebuild();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
