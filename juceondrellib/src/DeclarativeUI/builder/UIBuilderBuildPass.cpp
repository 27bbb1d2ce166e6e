// The build pass: BuildUI, the document's top-level nodes in their fixed
// order, the after-load phases and the build statistics.
#include "files/BoundedFile.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "files/FileReplacement.h"
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "BuilderConstants.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "UIBuilder.h"
#include "UIBuilderUtils.h"
#include "images/OndrelImageManager.h"
#include "Performance/ScopedTimer.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "files/Resources.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "xml/XmlForward.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "widgets/buttons/Button.h"
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"
#include "widgets/playlists/TagsListComponent.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <filesystem>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using Node = rapidxml::xml_node<char>;
using Performance::ScopedTimer;

// Runs one complete build, from an XML path to a wired component tree. BuildUI checks the file and
// sets the per-build state, BuildUIFromXML parses and keeps the document, and BuildDocument walks
// its top-level nodes. The node order matters because constants, styles and templates fill tables
// in mShared that components and actions then read. The after-load phases follow once both exist.
// Exceptions thrown during parsing or building end in BuildUIFromXML, which turns them into
// mLastError and a false result.
CLog& Log()
{
    return *CSingleton<CLog>::GetInstance();
}

// The path without its last component (a trailing separator stripped first).
std::string FolderAbove(std::string path)
{
    // "a/b/c/" and "a/b/c" both give "a/b". A bare name such as "c" has nothing above it and gives
    // an empty string.
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Trailing separators are not stripped here, so "a/data" gives "data" but "a/data/" gives an empty
// string.
std::string LastComponent(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

std::string UIBuilder::GetSkinsFolder() const
{
    return std::string(BuilderConstants::kSkinsFolder);
}

// Returns a reference to write through. Asking for an unknown name creates it with the value 0.
double& UIBuilder::NumericConstant(std::string_view name)
{
    return mShared.mNumericConstants[std::string(name)];
}

std::string UIBuilder::RelativeToResources(const std::string& path) const
{
    namespace fs = std::filesystem;
    const std::string resources = Ondrel::Resources::GetInstance()->GetResourcesFolder();
    // A relative name (an include as written) is already relative to the resource folders.
    if (resources.empty() || path.empty() || fs::path(path).is_relative())
        return path;
    std::error_code error;
    // The error_code overloads keep a failing conversion from throwing, which matters because this
    // runs while another error is being reported.
    const fs::path absolutePath = fs::absolute(path, error).lexically_normal();
    const fs::path absoluteFolder = fs::absolute(resources, error).lexically_normal();
    // The result is empty when no relative form exists, for example across two Windows drives; the
    // path is then returned unchanged. A file outside the folder gets leading ".." parts.
    const fs::path relative = absolutePath.lexically_relative(absoluteFolder);
    return relative.empty() ? path : relative.generic_string();
}

// Entry point of a build. Returns false with mLastError set when the file is refused or the pass
// throws; false can also come from a step that reported failure without throwing. A given
// componentsNode replaces the document's own components node and leaves out its actions.
bool UIBuilder::BuildUI(const std::string& xmlFile, const std::string& instrumentName,
                        const std::string& overrideXmlFile, bool slotMode, rapidxml::xml_node<char>* componentsNode)
{
    ScopedTimer timer("UIBuilder::BuildUI", mPerformanceRecorder, 2);
    mXmlFile = xmlFile;
    mInstrumentName = instrumentName;
    mShared.mRecordUsedComponents = (mFlags & kFlagRecordUsedComponents) != 0;
    mShared.mStrictParamNames = (mFlags & kFlagStrictParamNames) != 0;
    // Frees the documents kept from the previous build, so nothing may still use nodes or styles
    // that point into them.
    mPassDocuments.clear();
    mPredefDocuments.clear();

    bool result = false;
    // Any status but kRead stops the build before parsing; a missing file gets its own message,
    // other refusals are described by BoundedFile.
    if (const Ondrel::BoundedFile::Status status = Ondrel::BoundedFile::Check(mXmlFile, xml_tools::kMaxXmlFileBytes);
        status != Ondrel::BoundedFile::Status::kRead) {
        mLastError = status == Ondrel::BoundedFile::Status::kMissing
                         ? "[XML] File not existing " + mXmlFile
                         : "[XML] File not read: " + Ondrel::BoundedFile::Refusal(mXmlFile, status, xml_tools::kMaxXmlFileBytes);
        Log().LogArgs("gui", CLog::kError, mLastError);
    } else {
        Log().LogArgs("gui", CLog::kNotice, "[XML] Parse file ", mXmlFile);
        // Done before the hook and the parse, so resources looked up during the build can come
        // from the instrument's folders.
        if (slotMode)
            AddSlotResourceFolders(instrumentName);
        OnBeforeBuild();
        // An override file is built with its own components and actions, since componentsNode is
        // not passed on. The qualified call stays with this class's BuildUIFromXML even where a
        // subclass has its own.
        result = overrideXmlFile.empty() ? BuildUIFromXML(mXmlFile, componentsNode)
                                         : UIBuilder::BuildUIFromXML(overrideXmlFile, nullptr);
    }
    // Written after a failed build too, with the tags recorded up to that point.
    if (mShared.mRecordUsedComponents)
        WriteUsedComponents();
    mTemplateDocuments.clear();
    return result;
}

// Derives the folders from the XML file's place. For /r/data/pack/Keys/resources/ui.xml, content
// is /r/data/pack and the folder above it is "data", so preferred equals own:
// /r/data/pack/<instrument>/resources. For /r/app/pack/Keys/resources/ui.xml it is not, so
// preferred becomes /r/<instrument>/resources, added ahead of own.
void UIBuilder::AddSlotResourceFolders(const std::string& instrumentName)
{
    auto& resources = *Ondrel::Resources::GetInstance();
    if (instrumentName.empty()) {
        resources.AddNewResourcesPath(FolderAbove(mXmlFile));
        return;
    }
    const std::string content = FolderAbove(FolderAbove(FolderAbove(mXmlFile)));
    const std::string own = content + "/" + instrumentName + "/resources";
    const std::string above = FolderAbove(content);
    const std::string preferred =
        LastComponent(above) == "data" ? own : FolderAbove(above) + "/" + instrumentName + "/resources";
    Log().LogArgs("init", CLog::kNotice, "[BuildUI Slot] Polyvane : instrument_resources_path : ", preferred);
    resources.AddNewResourcesPath(preferred);
    resources.AddNewResourcesPath(own);
}

// Writes beside the XML file: /ui/main.xml gives /ui/usedcomponents_main.csv. The tags form one
// line, with a comma after each, the last included.
void UIBuilder::WriteUsedComponents() const
{
    namespace fs = std::filesystem;
    const fs::path file(mXmlFile);
    const std::string target =
        FolderAbove(mXmlFile) + "/usedcomponents_" + file.stem().string() + ".csv";
    Log().LogArgs("description", CLog::kNotice, "Record all used components on file ", target);
    std::string text;
    for (const std::string& tag : mShared.mUsedComponents)
        text += tag + ',';
    ReplaceFileContents(target, text);
}

// Logs and stores the failure under the path in mCurrentXmlFile, so it must run before that is
// cleared. withText is false for exceptions that are not std::exception and carry no message.
void UIBuilder::ReportPassError(const std::string& text, bool withText)
{
    const std::string relative = RelativeToResources(mCurrentXmlFile);
    // Compares with rapidxml's own parse message word for word; the hint is logged in addition to
    // the general error.
    if (withText && text == "expected element name")
        Log().LogArgs("gui", CLog::kError,
                      " Error parsing the XML document, you might have too many closing brackets ", relative);
    mLastError = "[XML] Error on parse file " + relative;
    if (withText)
        mLastError += " : " + text;
    Log().LogArgs("gui", CLog::kError, mLastError);
}

bool UIBuilder::BuildUIFromXML(const std::string& xmlFile, rapidxml::xml_node<char>* componentsNode)
{
    mCurrentXmlFile = xmlFile;
    bool result = false;
    try {
        std::unique_ptr<xml_tools::XmlDocument> document = XMLUtils::LoadXmlDocument(xmlFile, false);
        Node* root = document ? document->Root() : nullptr;
        // A root that is not an element counts as missing.
        if (root != nullptr && root->type() != rapidxml::node_element)
            root = nullptr;
        if (root == nullptr)
            Log().LogArgs("gui", CLog::kError, " Error on opening XML document ", mXmlFile);
        // BuildDocument dereferences the root without testing it, so a null root has to be stopped
        // here.
        xml_tools::CheckMandatoryNode(root, __FILE__, __LINE__, "rootnode", {});
        // The style table points into the document: it stays until the next build.
        mPassDocuments.push_back(std::move(document));
        // root is still valid after the move above, because the unique_ptr hands over the same
        // document object.
        result = BuildDocument(root, componentsNode);
    } catch (const std::exception& error) {
        ReportPassError(error.what(), true);
        result = false;
    } catch (...) {
        ReportPassError({}, false);
        result = false;
    }
    // Reached after success and failure alike, so the next pass does not start with file names
    // left from this one.
    mFilesBeingRead.clear();
    mCurrentXmlFile.clear();
    return result;
}

bool UIBuilder::BuildDocument(rapidxml::xml_node<char>* root, rapidxml::xml_node<char>* componentsNode)
{
    // A document without syntax_version counts as version 1, which leaves the variable syntax off;
    // 2 and above turn it on. Set before the other nodes are read, so they are all read under the
    // same rules.
    const int version = static_cast<int>(
        XMLUtils::GetOptionalIntAttribute("syntax_version", root, nullptr, {}, INT_MAX).value_or(1));
    mShared.mSyntaxVersion = version;
    mShared.mVariableSyntax = version >= 2;

    BuildSkinList();
    bool result = BuildConstantsAndMacrosNode(root->first_node("constants"), true);
    // The look and feel is a singleton, so builders for other slots leave it as it is. The call
    // stands left of && so that it runs even when an earlier step returned false.
    if (mShared.mSlotIndex == 0)
        result = CSingleton<ALookAndFeel>::GetInstance()->InitFromXML(root->first_node("lookandfeel"), mShared) &&
                 result;
    BuildResolutionsNode(root->first_node("resolutions"));
    // Has to precede the component steps, which look their predefined styles up by name.
    ReadPredefinedStylesNode(root->first_node("predefined-styles"));
    {
        ScopedTimer timer("UIBuilder::BuildSharedComponentsNode", mPerformanceRecorder, 1);
        BuildSharedComponentsNode(root);
    }
    if (Node* templates = root->first_node("templates"))
        LoadTemplatesNode(templates);
    result = BuildRootComponentsNode(root, componentsNode) && result;
    // Actions come after components because they refer to them by name. Both this step and the
    // message manager are left out when the caller supplied its own components node.
    if (componentsNode == nullptr)
        if (Node* actions = root->first_node("actions"))
            result = BuildActionsNode(actions) && result;
    // Templates serve the steps above; the after-load phases start with the table empty.
    mShared.mComponentTemplates.clear();
    if (componentsNode == nullptr)
        AttachMessageManager();
    // A false result does not skip the phases; an exception from an earlier step does.
    RunAfterLoadPhases();
    LogBuildStatistics();
    return result;
}

bool UIBuilder::BuildRootComponentsNode(rapidxml::xml_node<char>* root, rapidxml::xml_node<char>* componentsNode)
{
    ScopedTimer timer("BuildComponentsNode", mPerformanceRecorder, 1);
    Node* node = componentsNode != nullptr ? componentsNode : root->first_node("components");
    xml_tools::CheckMandatoryNode(node, __FILE__, __LINE__, "components", {});
    if (mRootComponent == nullptr)
        throw Ondrel::CException("The builder has no root component", __FILE__, __LINE__);
    // A root without a parent supplies the parent size constants from its own size. A zero
    // dimension leaves its constant alone: 800 by 0 sets the width to 800 and does not touch the
    // height. This precedes the attributes and children so that their expressions can use the
    // values.
    if (mRootComponent->getParentComponent() == nullptr) {
        if (mRootComponent->getWidth() != 0)
            NumericConstant(BuilderConstants::kParentWidth) = mRootComponent->getWidth();
        if (mRootComponent->getHeight() != 0)
            NumericConstant(BuilderConstants::kParentHeight) = mRootComponent->getHeight();
    }
    ApplyCommonAttributes(node, *mRootComponent);
    const Node* style = UIBuilderUtils::GetStyle(mShared, node->first_attribute("predefined-style"));
    const std::string openGLBackground = XMLUtils::GetAttributeString(mShared, "opengl-bg", node, style, {});
    const bool result = BuildComponentsNode(node, mRootComponent, 0);
    // The attribute is read before the children are built, but the background is attached after
    // them.
    if (!openGLBackground.empty())
        AttachOpenGLBackground(openGLBackground);
    return result;
}

// Runs the hooks in stages: all components, then all actions, then accessibility layers, preset
// browser lookup and tool listeners, and last the second component hook. The copied pointers are
// not owning, so a hook must not delete a component that is still to be visited.
void UIBuilder::RunAfterLoadPhases()
{
    // Phases may add components or actions: they visit the tables as they were.
    std::vector<SmartComponent*> components;
    components.reserve(mShared.mComponents.size());
    for (const auto& entry : mShared.mComponents)
        if (entry.second != nullptr)
            components.push_back(entry.second);
    {
        ScopedTimer timer("InitAfterAllGUILoaded", mPerformanceRecorder, 1);
        for (SmartComponent* component : components)
            component->InitAfterAllGUILoaded(mShared);
        // Copied after the component hooks have run, so actions they add get onAllGUILoaded as
        // well. Components added by a hook are not in the earlier copy and get neither component
        // hook from here.
        std::vector<ISmartComponentListener*> actions;
        actions.reserve(mShared.mActions.size());
        for (const auto& entry : mShared.mActions)
            if (entry.second != nullptr)
                actions.push_back(entry.second);
        for (ISmartComponentListener* action : actions)
            action->onAllGUILoaded();
        mAccessibilityLayers->BuildLayers(mShared);
        if (!Ondrel::Resources::IsUILibraryTest())
            FindPresetBrowserComponents();
        AttachToolListeners();
    }
    ScopedTimer timer("InitAsynchronouslyAtTheEnd (not asynchronous for now)", mPerformanceRecorder, 1);
    // Runs synchronously on this thread, despite the hook's name, over the same copy as the first
    // hook.
    for (SmartComponent* component : components)
        component->InitAsynchronouslyAtTheEnd();
}

// Times are kept in microseconds and cut to whole milliseconds for the log. The sum is divided
// once at the end: three tags of 600 each log 0 ms, while their total logs 1 ms.
void UIBuilder::LogBuildStatistics()
{
    int64_t sum = 0;
    for (const auto* table : {&mComponentBuildTimes, &mActionBuildTimes})
        for (const auto& [tag, microseconds] : *table) {
            Log().LogArgs("timing", CLog::kDebug, "[", tag, "] BuildUI Loading time : ", microseconds / 1000,
                          " ms.");
            sum += microseconds;
        }
    Log().LogArgs("timing", CLog::kInfo, "[CONSTANTS] BuildUI Loading time : ", mConstantsBuildTime / 1000, " ms.");
    Log().LogArgs("timing", CLog::kInfo, "[COMPONENTS+ACTIONS] BuildUI Loading time : ", sum / 1000, " ms.");
    Log().LogArgs("timing", CLog::kInfo, "[IMAGES] BuildUI Loading time : ",
                  CSingleton<OndrelImageManager>::GetInstance()->LoadTimeMicroseconds() / 1000, " ms.");
    Log().LogArgs("timing", CLog::kInfo, "[XML] Parse file OK. (", mShared.mComponents.size(), " Components)");
}

void UIBuilder::FindPresetBrowserComponents()
{
    // A pointer already found is kept; a component of another class is none.
    const auto keepButton = [this](SmartComponent*& cached, const std::string& name) {
        // A missing name gives a null that dynamic_cast passes through, so the pointer stays empty
        // and is looked up again on the next call.
        if (cached == nullptr)
            cached = dynamic_cast<Button*>(FindComponent(name));
    };
    keepButton(mPresetBrowser.allSoundsButton, "All Sounds Button");
    keepButton(mPresetBrowser.presetLibButton, "Toolbar_Preset_Lib");
    if (mPresetBrowser.toolbarPreset == nullptr)
        mPresetBrowser.toolbarPreset = dynamic_cast<BrowserToolbarPreset*>(FindComponent("ToolbarPreset"));
    if (mPresetBrowser.searchBar == nullptr)
        mPresetBrowser.searchBar = dynamic_cast<SmartSearchBarPresetBrowser*>(FindComponent("searchbar"));
    if (mPresetBrowser.tagsList == nullptr)
        mPresetBrowser.tagsList = dynamic_cast<TagsListComponent*>(FindComponent("Tags List"));
}

// Null means the name is unknown. The pointer is not owning.
SmartComponent* UIBuilder::FindComponent(const std::string& name) const
{
    const auto found = mShared.mComponents.find(name);
    return found == mShared.mComponents.end() ? nullptr : found->second;
}

// An absent attribute gives null when optional and throws when required. One that is present must
// name an existing component, so an unknown name throws even when the attribute is optional.
SmartComponent* UIBuilder::GetComponentFromAttribute(const rapidxml::xml_attribute<char>* attribute,
                                                     const std::string& attributeName,
                                                     const std::string& nodeDescription, bool required)
{
    if (attribute == nullptr) {
        if (required)
            XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, attributeName, {});
        return nullptr;
    }
    // Constants are substituted before the lookup, so the attribute may hold a constant in place
    // of the literal component name.
    const std::string name = mShared.ReplaceConstants(std::string(attribute->value(), attribute->value_size()));
    SmartComponent* component = FindComponent(name);
    if (component == nullptr)
        throw Ondrel::CException("Widget (" + name + ") not found on node " + nodeDescription, __FILE__, __LINE__);
    return component;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
