// The mini file browser: its element, its menu and file list, the file
// navigation slots and its signals. The file operations (Save As, Delete,
// Open) and the popups are in MiniFileBrowserOperations.cpp.
#include "widgets/files/MiniFileBrowser.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "text/StringUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/files/MiniFileBrowserControlled.h"
#include "Utils/PopupMenuRunner.h"

#include <boost/filesystem.hpp>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace fs = boost::filesystem;

namespace {

std::string AttributeText(const rapidxml::xml_node<char>* node, const char* name, const std::string& fallback)
{
    const auto* attribute = node->first_attribute(name);
    return attribute == nullptr ? fallback : std::string(attribute->value(), attribute->value_size());
}

bool ChildBool(const rapidxml::xml_node<char>* node, const char* name, DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetBoolAttribute(name, node, nullptr, false, shared.mNumericConstants);
}

std::string Stem(const std::string& path)
{
    return fs::path(path).stem().string();
}

// Menu order: equal stems by path, then a "Default" stem first, then by path.
bool GoesFirst(const std::string& a, const std::string& stemA, const std::string& b, const std::string& stemB)
{
    if (stemA == stemB)
        return a < b;
    if (stemA == "Default")
        return true;
    if (stemB == "Default")
        return false;
    return a < b;
}

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

MiniFileBrowser::MiniFileBrowser(const std::string& name, std::vector<SubNode> subNodes,
                                 std::vector<std::string> extensions, DeclarativeUI::SShared& shared)
    : ComboboxView(name), mSubNodes(std::move(subNodes)), mExtensions(std::move(extensions)), mShared(&shared)
{
}

MiniFileBrowser::~MiniFileBrowser() = default;

std::string MiniFileBrowser::ExtensionOf(const std::string& token)
{
    const fs::path last = fs::path(token).filename();
    if (last == "." || last == "..")
        return {};
    return LowerCase(last.extension().string());
}

std::unique_ptr<MiniFileBrowser> MiniFileBrowser::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    std::vector<std::string> extensions;
    for (const std::string& token :
         DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "extension", node, style, ";"))
        extensions.push_back(ExtensionOf(token));

    // Until the samples subsystem exists the build context has no samples manager: the base is empty.
    const std::string samplesRoot;
    std::vector<SubNode> subNodes;
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(node, shared, {}, [&](rapidxml::xml_node<char>* child) {
        const std::string tag(child->name(), child->name_size());
        if (child->type() != rapidxml::node_element)
            return;
        SubNode sub;
        if (tag == "folder") {
            const auto* path = child->first_attribute("path");
            XMLUtils::ThrowIfAttributeMissing(path, __FILE__, __LINE__, "path", name);
            const std::string base = ChildBool(child, "is-sample-path", shared) ? samplesRoot : shared.mResourcesFolder;
            const std::string relative = shared.ReplaceConstants({path->value(), path->value_size()});
            // A leading separator does not make the declared path absolute.
            sub.text = (fs::path(base) / fs::path(relative).relative_path()).string();
            sub.flags = (ChildBool(child, "is-read-only", shared) ? kReadOnly : 0) |
                        (ChildBool(child, "create-if-doesnt-exist", shared) ? kCreateIfMissing : 0) |
                        (ChildBool(child, "dont-show-in-list", shared) ? kHidden : 0);
            boost::system::error_code error;
            const fs::file_status status = fs::status(sub.text, error);
            if (fs::exists(status) && !fs::is_directory(status))
                throw CException("MiniFileBrowser : folder path " + sub.text + " is not a directory.", __FILE__,
                                 __LINE__);
            if (!fs::exists(status) && (sub.flags & kCreateIfMissing) == 0)
                throw CException("MiniFileBrowser : folder path " + sub.text +
                                     " doesn't exist. Add create-if-doesnt-exist=\"1\" to this node to force creating "
                                     "the folder at runtime.",
                                 __FILE__, __LINE__);
        } else if (tag == "separator") {
            sub.type = SubNodeType::Separator;
        } else if (tag == "save") {
            sub.type = SubNodeType::Save;
            sub.text = AttributeText(child, "text", "Save");
        } else if (tag == "save_as") {
            sub.type = SubNodeType::SaveAs;
            sub.text = AttributeText(child, "text", "Save as...");
            if (extensions.size() == 1)
                sub.extension = extensions.front();
            else {
                const auto* extension = child->first_attribute("extension");
                XMLUtils::ThrowIfAttributeMissing(extension, __FILE__, __LINE__, "extension", name);
                sub.extension = ExtensionOf(shared.ReplaceConstants({extension->value(), extension->value_size()}));
            }
        } else if (tag == "delete") {
            sub.type = SubNodeType::Delete;
            sub.text = AttributeText(child, "text", "Delete");
        } else if (tag == "open") {
            sub.type = SubNodeType::Open;
            sub.text = AttributeText(child, "text", "Open...");
        } else if (tag == "multiple_params") {
            return;
        } else {
            throw CException("MiniFileBrowser : invalid sub-node " + tag, __FILE__, __LINE__);
        }
        subNodes.push_back(std::move(sub));
    }, 0);

    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::unique_ptr<MiniFileBrowser> browser;
    if (parameters.paramId == DeclarativeUI::kNoParamId && parameters.paramIds.empty())
        browser = std::make_unique<MiniFileBrowser>(name, std::move(subNodes), std::move(extensions), shared);
    else
        browser = std::make_unique<MiniFileBrowserControlled>(name, parameters, std::move(subNodes),
                                                              std::move(extensions), shared);
    browser->mEmptySelectionText = XMLUtils::GetAttributeString(shared, "empty-selection-text", node, style, {});
    browser->SetUpDropDown(node, shared);
    return browser;
}

bool MiniFileBrowser::PrepareFolder(const SubNode& folder, bool create) const
{
    boost::system::error_code error;
    const fs::file_status status = fs::status(folder.text, error);
    if (fs::is_directory(status))
        return true;
    if (!fs::exists(status) && create && (folder.flags & kCreateIfMissing) != 0) {
        if (fs::create_directories(folder.text, error) || fs::is_directory(folder.text, error))
            return true;
        OLOG("gui", CLog::kError, "[MiniFileBroswer] Could not create the folder ", folder.text, " : ",
             error.message());
        return false;
    }
    OLOG("gui", CLog::kError, "[MiniFileBroswer] Trying to read in an invalid path ", folder.text);
    return false;
}

bool MiniFileBrowser::AcceptsFile(const std::string& path) const
{
    const fs::path file(path);
    if (file.filename() == ".DS_Store")
        return false;
    if (mExtensions.empty())
        return true;
    return std::find(mExtensions.begin(), mExtensions.end(), LowerCase(file.extension().string())) !=
           mExtensions.end();
}

void MiniFileBrowser::MenuItems::Add(const std::string& label, std::function<void()> action)
{
    actions.push_back(std::move(action));
    menu.addItem(static_cast<int>(actions.size()), label);
}

void MiniFileBrowser::FillFilenames(const std::string& folder, MenuItems* menu)
{
    // (path, stem) of each accepted file, the stem worked out once.
    std::vector<std::pair<std::string, std::string>> files;
    try {
        boost::system::error_code error;
        if (!fs::exists(folder, error))
            return;
        for (fs::directory_iterator it(folder), end; it != end && files.size() < kMaxFilesPerFolder; ++it) {
            if (!fs::is_regular_file(it->status(error)))
                continue;
            const fs::path& path = it->path();
            if (AcceptsFile(path.string()))
                files.emplace_back(path.string(), path.stem().string());
        }
    } catch (const fs::filesystem_error& failure) {
        // An unreadable folder is skipped; the menu still opens.
        OLOG("gui", CLog::kError, "[MiniFileBrowser] Could not read the folder ", folder, " : ", failure.what());
        return;
    }
    for (const auto& file : files)
        mFileSet.insert(file.first);
    if (menu == nullptr)
        return;
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return GoesFirst(a.first, a.second, b.first, b.second); });
    for (const auto& [path, stem] : files)
        menu->Add(stem, [this, path = path] { SelectFile(path); });
}

bool MiniFileBrowser::CompareFileNames(const std::string& a, const std::string& b)
{
    return GoesFirst(a, Stem(a), b, Stem(b));
}

void MiniFileBrowser::RefreshFileSet()
{
    mFileSet.clear();
    for (const SubNode& sub : mSubNodes)
        if (sub.type == SubNodeType::Folder)
            FillFilenames(sub.text, nullptr);
}

bool MiniFileBrowser::CurrentFileIsDeletable() const
{
    if (mCurrentFilePath.empty())
        return false;
    boost::system::error_code error;
    const fs::path parent = fs::path(mCurrentFilePath).parent_path();
    return std::any_of(mSubNodes.begin(), mSubNodes.end(), [&](const SubNode& sub) {
        return sub.type == SubNodeType::Folder && (sub.flags & kReadOnly) == 0 &&
               fs::equivalent(parent, sub.text, error) && !error;
    });
}

void MiniFileBrowser::mouseDown(const juce::MouseEvent& e)
{
    mFileSet.clear();
    auto items = std::make_shared<MenuItems>();
    for (const SubNode& sub : mSubNodes) {
        switch (sub.type) {
        case SubNodeType::Folder:
            if ((sub.flags & kHidden) == 0 && PrepareFolder(sub, true))
                FillFilenames(sub.text, items.get());
            break;
        case SubNodeType::Separator:
            items->menu.addSeparator();
            break;
        case SubNodeType::Save:
            if (!mCurrentFilePath.empty())
                items->Add(sub.text, [this] { onSaveSelected(); });
            break;
        case SubNodeType::SaveAs:
            items->Add(sub.text, [this, extension = sub.extension] { onSaveAsSelected(extension); });
            break;
        case SubNodeType::Delete:
            if (CurrentFileIsDeletable())
                items->Add(sub.text, [this] { onDeleteSelected(); });
            break;
        case SubNodeType::Open:
            items->Add(sub.text, [this] { onOpenSelected(); });
            break;
        }
    }
    items->menu.setLookAndFeel(&getLookAndFeel());
    // The actions capture this browser: they run only while it lives.
    PopupMenuRunner::Show(items->menu, juce::PopupMenu::Options().withTargetComponent(this),
                          [self = SafePointer<MiniFileBrowser>(this), items](int id) {
                              if (self != nullptr && id >= 1 && id <= static_cast<int>(items->actions.size()))
                                  items->actions[static_cast<std::size_t>(id - 1)]();
                          });
    mouseExit(e);
}

void MiniFileBrowser::ApplyFilePath(const std::string& path)
{
    mCurrentFilePath = path;
    const fs::path file(path);
    DeclarativeUI::EmitOwnedSignal(mFilePathChanged, path);
    DeclarativeUI::EmitOwnedSignal(mFileNameWithExtensionChanged, file.filename().string());
    DeclarativeUI::EmitOwnedSignal(mFileNameChanged, file.stem().string());
    ShowFileName(file.stem().string());
}

void MiniFileBrowser::SelectFile(const std::string& path)
{
    ApplyFilePath(path);
}

void MiniFileBrowser::ShowFileName(const std::string& name)
{
    SetDisplayedText(name.empty() ? mEmptySelectionText : name);
}

void MiniFileBrowser::onSaveSelected()
{
    DeclarativeUI::EmitOwnedSignal(mSaveFile, mCurrentFilePath);
}

void MiniFileBrowser::SetFile(const std::string& argument)
{
    if (argument == "prev" || argument == "next") {
        RefreshFileSet();
        if (mFileSet.size() < 2)
            return;
        auto current = mFileSet.find(mCurrentFilePath);
        std::string chosen;
        if (argument == "next")
            chosen = current == mFileSet.end() || std::next(current) == mFileSet.end() ? *mFileSet.begin()
                                                                                       : *std::next(current);
        else
            chosen = current == mFileSet.end() || current == mFileSet.begin() ? *mFileSet.rbegin()
                                                                              : *std::prev(current);
        SelectFile(chosen);
        return;
    }
    // A name from a slot stays inside the declared folders.
    const fs::path name(argument);
    if (argument.empty() || name.has_parent_path() || name.filename() == "." || name.filename() == "..") {
        OLOG("gui", CLog::kWarning, "[MiniFileBrowser] Not a file name: ", argument);
        return;
    }
    for (const SubNode& sub : mSubNodes) {
        if (sub.type != SubNodeType::Folder)
            continue;
        const std::string path = (fs::path(sub.text) / name).string();
        boost::system::error_code error;
        if (fs::exists(path, error)) {
            SelectFile(path);
            return;
        }
    }
}

bool MiniFileBrowser::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "FileNameChanged")
        return MakeOwnedSignal(mFileNameChanged, *this, name, e_void_string);
    if (name == "FileNameWithExtensionChanged")
        return MakeOwnedSignal(mFileNameWithExtensionChanged, *this, name, e_void_string);
    if (name == "FilePathChanged")
        return MakeOwnedSignal(mFilePathChanged, *this, name, e_void_string);
    if (name == "SaveFile")
        return MakeOwnedSignal(mSaveFile, *this, name, e_void_string);
    return ComboboxView::RegisterSignalImpl(name);
}

bool MiniFileBrowser::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Text = std::function<void(const std::string&)>;
    if (name == "SetFile")
        RegisterSlot(name, e_void_string, Text([this](const std::string& argument) { SetFile(argument); }));
    else if (name == "SetFilePath")
        RegisterSlot(name, e_void_string, Text([this](const std::string& path) {
                         boost::system::error_code error;
                         if (!path.empty() && fs::exists(path, error))
                             ApplyFilePath(path);
                     }));
    else if (name == "ResetFileName")
        RegisterSlot(name, e_void_void, std::function<void()>([this] {
                         DeclarativeUI::EmitOwnedSignal(mFileNameWithExtensionChanged, std::string());
                         DeclarativeUI::EmitOwnedSignal(mFileNameChanged, std::string());
                         ShowFileName({});
                     }));
    else
        return ComboboxView::RegisterSlotImpl(name);
    return true;
}

} // namespace Ondrel::JuceOndrelLib
