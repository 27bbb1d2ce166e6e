#pragma once

#include "DeclarativeUI/attributes/IParameterController.h"
#include "SShared.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace xml_tools {
class XmlDocument;
}

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {
class IMidiAssignmentManager;
class MessageManager;
class ParamTooltipManager;
class TextTooltipManager;
namespace TutoEditor {
class TutoEditorController;
}
namespace Performance {
class IPerformanceManager;
}
namespace Debug {
class DebugWindow;
}
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class AccessibilityLayersManager;
class BaseView;
class ColorSelector;
class ISmartComponentListener;
class IWindowResizer;
class ISmartComponentListener;
class MultiSampleMemory;

// Turns a GUI XML description into components and actions: one build pass
// over the main file and its sub-files (constants, look and feel,
// resolutions, styles, shared components, templates, components, actions),
// then the after-load phases. Every build error is thrown inside the pass and
// reported once at its end (GetLastError).
// Abstract: derived builders make the parameter controllers.
class UIBuilder : public IParameterControllerGenerator {
public:
    // Flag values of mFlags.
    static constexpr uint64_t kFlagStrictParamNames = 2;
    static constexpr uint64_t kFlagRecordUsedComponents = 4;

    // The controller's MIDI assignment manager is seen through its dimension
    // check (the manager's interface belongs to the controller's library); a
    // null one skips the check (developer tools and tests).
    UIBuilder(Ondrel::IPresetManager* presetManager, IMidiAssignmentManager* midiAssignmentManager,
              SmartComponent* rootComponent, int slotIndex);
    ~UIBuilder() override;
    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;

    Ondrel::IPresetManager* GetPresetManager() const override { return mPresetManager; }
    IMidiAssignmentManager* GetMidiAssignmentManager() const { return mMidiAssignmentManager; }
    int GetSlotIndex() const { return mShared.mSlotIndex; }
    SmartComponent* GetRootComponent() const { return mRootComponent; }
    const std::string& GetInstrumentName() const { return mInstrumentName; }
    const std::string& GetLastError() const { return mLastError; }
    const std::string& GetCurrentXmlFile() const { return mCurrentXmlFile; }
    int GetSyntaxVersion() const { return mShared.mSyntaxVersion; }
    void SetPerformanceRecorder(Performance::IPerformanceManager* recorder) { mPerformanceRecorder = recorder; }

    virtual void DumpParameters() {}

    // --- the build ----------------------------------------------------------
    // Builds xmlFile (or overrideXmlFile when not empty); with slotMode the
    // instrument's resource folders are searched too. componentsNode, when
    // given, is built instead of the file's own components node (without its
    // actions). False on any error, whose text GetLastError gives.
    virtual bool BuildUI(const std::string& xmlFile, const std::string& instrumentName,
                         const std::string& overrideXmlFile, bool slotMode,
                         rapidxml::xml_node<char>* componentsNode);
    // The build pass over one file; errors end it with false.
    virtual bool BuildUIFromXML(const std::string& xmlFile, rapidxml::xml_node<char>* componentsNode);
    virtual void OnBeforeBuild() {}
    virtual std::string GetSkinsFolder() const;

    // --- hooks of the factories ---------------------------------------------
    // An unknown shared-components tag is accepted.
    virtual bool CreateSharedComponent(rapidxml::xml_node<char>* /*node*/) { return true; }
    virtual SmartComponent* CreateCustomComponent(rapidxml::xml_node<char>* /*node*/, const std::string& /*name*/)
    {
        return nullptr;
    }
    virtual SmartComponent* CreateCustomComponentWithChildrenFlag(rapidxml::xml_node<char>* node,
                                                                  const std::string& name, bool& buildChildren);
    // True (out set) when tag names a slider.
    virtual bool CreateSlider(SmartComponent*& out, rapidxml::xml_node<char>* node, const std::string& tag,
                              const std::string& name);
    // Caches the preset-browser components that the owner reads.
    virtual void FindPresetBrowserComponents();

    // --- the components node ------------------------------------------------
    virtual bool BuildComponentsNode(rapidxml::xml_node<char>* node, SmartComponent* parent, int depth);
    virtual void BuildComponentNode(rapidxml::xml_node<char>* node, SmartComponent* parent, int depth);
    virtual void BuildXMLFileComponentNode(SmartComponent* parent, int depth, rapidxml::xml_node<char>* node);
    // Makes component a child of parent, applies its common attributes and
    // registers it; on an error the component is taken out and deleted.
    SmartComponent* AttachComponent(SmartComponent* parent, std::unique_ptr<SmartComponent> component,
                                    rapidxml::xml_node<char>* node);
    // The widget of a tag (null when no creator makes it); the caller owns it.
    SmartComponent* CreateComponentFromTag(rapidxml::xml_node<char>* node, const std::string& tag,
                                           const std::string& name, bool& buildChildren);
    MultiSampleMemory* GetSampleMemoryFromNode(rapidxml::xml_node<char>* node);
    SmartComponent* FindComponent(const std::string& name) const;
    // The component an attribute names; throws "Widget (<name>) not found on node <nodeDescription>".
    SmartComponent* GetComponentFromAttribute(const rapidxml::xml_attribute<char>* attribute,
                                              const std::string& attributeName, const std::string& nodeDescription,
                                              bool required);

    // --- sub-files and the predefined-styles pass ---------------------------
    void ReadPredefinedStylesNode(rapidxml::xml_node<char>* node);
    void ReadPredefXmlFile(rapidxml::xml_node<char>* node);
    void LoadTemplateXmlFile(rapidxml::xml_node<char>* node);
    void ReadXmlFileNode(rapidxml::xml_node<char>* node);
    std::unique_ptr<xml_tools::XmlDocument> LoadGuiSubFile(const std::string& name);
    std::unique_ptr<xml_tools::XmlDocument> LoadAndCheckSyntaxVersion(const std::string& path);
    std::unique_ptr<xml_tools::XmlDocument> LoadXmlFileAndSyntaxVersion(const std::string& path, int& version);
    using SubFileReader = std::function<void(rapidxml::xml_node<char>* root)>;
    void ReadXmlSubFile(const std::string& name, const SubFileReader& reader);

    // --- steps of the pass that plug in other parts --------------------------
    // Lists the skin files, chooses the stored skin and defines "__SKIN__".
    void BuildSkinList();
    // Builds the children of root's "sharedcomponents" (none: only the reset).
    void BuildSharedComponentsNode(rapidxml::xml_node<char>* root);
    void AttachOpenGLBackground(const std::string& componentName);
    bool BuildActionsNode(const void* node);
    // Places the message manager of the shared components in its parent.
    void AttachMessageManager();

    // --- skins (UIBuilderSkins.cpp) ----------------------------------------
    // Stores name as the slot's skin and asks the view for a rebuild; the
    // current or an unknown skin does nothing.
    void SetSkin(const std::string& name, bool rebuild);

    // --- shared components (UIBuilderSharedComponents.cpp) -------------------
    // Null when the shared components made none.
    MessageManager* GetOwnedMessageManager() const { return mMessageManagerOwner.get(); }
    // The GUI's message manager, before and after it is placed in its parent; null when there is none.
    MessageManager* GetMessageManager() const;
    ColorSelector* GetColorSelector() const { return mColorSelector.get(); }

    // --- the actions node (UIBuilderActions.cpp, UIBuilderTabbedGroups.cpp) ---
    // The action of a tag outside the action table; none here (the tag then fails).
    virtual ISmartComponentListener* CreateCustomAction(rapidxml::xml_node<char>* /*node*/,
                                                        const std::string& /*name*/)
    {
        return nullptr;
    }
    // Wires a tabbed group (any other action is left alone) to its tab buttons and pages.
    void BuildTabbedGroupActions(ISmartComponentListener* action, const void* node, const std::string& name);
    // A discrete converter connected to its node's source and destination.
    ISmartComponentListener* CreateDiscreteConverter(rapidxml::xml_node<char>* node, const std::string& name,
                                                     bool isParam);
    // The layouts of the last actions node.
    const std::vector<ISmartComponentListener*>& GetActionsNodeList() const { return mActionsNodeList; }
    ISmartComponentListener* GetTutorialAction() const { return mTutorialAction; }

    // --- records the owner and the factories read ----------------------------
    std::vector<IWindowResizer*>& GetResolutionListeners() { return mResolutionListeners; }
    SmartComponent* GetSampleMissingPopup() const { return mSampleMissingPopup; }
    SmartComponent* GetTutoZoneSelection() const { return mTutoZoneSelection; }
    void SetSampleMissingPopup(SmartComponent* popup) { mSampleMissingPopup = popup; }
    void SetTutoZoneSelection(SmartComponent* selection) { mTutoZoneSelection = selection; }
    AccessibilityLayersManager& GetAccessibilityLayers() { return *mAccessibilityLayers; }
    const std::map<std::string, int>& GetComponentBuildTimes() const { return mComponentBuildTimes; }
    std::map<std::string, int>& GetActionBuildTimes() { return mActionBuildTimes; }
    // The preset-browser components found after the last build (null when absent).
    struct PresetBrowserComponents {
        SmartComponent* toolbarPreset = nullptr;
        SmartComponent* searchBar = nullptr;
        SmartComponent* allSoundsButton = nullptr;
        SmartComponent* presetLibButton = nullptr;
        SmartComponent* tagsList = nullptr;
    };
    const PresetBrowserComponents& GetPresetBrowserComponents() const { return mPresetBrowser; }
    // The decimal value of paramName; derived builders look the name up.
    virtual int GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal);
    // The id of a parameter a component uses when its element names none; the plug-in's builder decides.
    virtual uint32_t GetDefaultParamId(const std::string& /*componentName*/, const std::string& /*paramName*/,
                                       bool& flag)
    {
        flag = true;
        return 0;
    }
    // The value of the constant PRODUCT_NAME.
    virtual std::string GetProductName() const;

    // Reads a constants node (none is fine): the built-in constants when
    // withBuiltIns, then each child. False when a child had an unknown tag.
    bool BuildConstantsAndMacrosNode(rapidxml::xml_node<char>* node, bool withBuiltIns);

    // Defines the style of a "predefined-style" node ("NAME" or "NAME:PARENT").
    void ReadPredefinedStyle(rapidxml::xml_node<char>* node);
    // Removes the styles that the children of node defined.
    void CleanPredefinedStylesFromNode(rapidxml::xml_node<char>* node);
    // A copy of source (attributes with string constants substituted, a
    // "${NAME}" that is no string constant kept) named tag, under parent when given.
    static rapidxml::xml_node<char>* CopyNodeWithConstants(rapidxml::xml_document<char>& document, std::string_view tag,
                                                           rapidxml::xml_node<char>* parent,
                                                           const rapidxml::xml_node<char>* source,
                                                           const std::map<std::string, std::string>& constants,
                                                           bool braceSyntax);

    void OpenAboutBox();
    void CloseSoundStore();
    // Whether "<program data>/Ondrel/<mode>mode.txt" can be read.
    static bool ModeFileExists(const std::string& mode);
    // Moves the tutorial editor's listener onto the current components (none detaches it).
    void SetEditorListener(TutoEditor::TutoEditorController* listener);
    TutoEditor::TutoEditorController* GetEditorListener() const { return mEditorListener; }
    // Expires as the builder goes: a component that may outlive its builder (a GUI rebuild
    // replaces the builder before the old components) asks it before calling back.
    std::weak_ptr<const bool> GetLifetime() const { return mLifetime; }

    SShared& GetShared() { return mShared; }
    const SShared& GetShared() const { return mShared; }
    int64_t GetConstantsBuildTime() const { return mConstantsBuildTime; }

    // --- resolutions (UIBuilderResolutions.cpp) ---------------------------
    // Reads a resolutions node (none keeps the list) and checks it against the size parameter.
    void BuildResolutionsNode(rapidxml::xml_node<char>* node);
    // Makes a resolution current: size parameter, image folder, root size and scale, resizers.
    virtual void SetResolution(const std::string& name);
    // The image folder for the current resolution and the density of the display showing the GUI.
    virtual void UpdateImageResolution();
    // The root's size and the drawing scale for the current resolution.
    virtual void UpdateRootCompSize();
    // The largest resolution that fits the display under the root component.
    void FitResolutionToDisplay();
    // Chooses as above and marks which resolutions fit the area: the size menus and the steps offer only those.
    void ChooseResolutionForArea(int width, int height, float scale);
    // Whether the resolution at index fits the display the GUI was last fitted to (all do before a fit).
    bool ResolutionFits(std::size_t index) const;
    // The next (previous) resolution that fits; false at the last (first) one that does.
    bool SelectNextResolution();
    bool SelectPreviousResolution();
    bool HasNextResolution() const;
    bool HasPreviousResolution() const;
    void AddResolutionListener(IWindowResizer* resizer);
    void RemoveResolutionListener(IWindowResizer* resizer);

    // --- debug window (UIBuilderDebugWindow.cpp) --------------------------
    // Opens the window when none is open, its controller listening to every component.
    void OpenDebugWindow(bool flag);
    void ToggleDebugWindow(bool flag);
    // Detaches the window's listener and deletes the window (none open: nothing).
    void CloseDebugWindow();
    // Moves the debug listener onto the current components (null detaches it).
    void SetDebugListener(ISmartComponentListener* listener);
    Debug::DebugWindow* GetDebugWindow() const { return mDebugWindow.get(); }
    ISmartComponentListener* GetDebugListener() const { return mDebugListener; }

    uint64_t mFlags = 0;
    // Settings of the builder's owner: the folder that holds the GUI's instrument resources (a part's
    // view names its part's folder), whether the owner finished setting the builder up, and whether
    // the build checks the case of the file names it reads.
    std::string mBaseFolder;
    bool mConfigured = false;
    bool mCheckFileNames = false;
    // The last file error; the view shows it.
    std::string mLastError;
    // The view that hosts this GUI, not owned; the view sets it.
    BaseView* mView = nullptr;

protected:
    // BuildUI sets it; builders made for one instrument's view set it themselves.
    void SetInstrumentName(const std::string& name) { mInstrumentName = name; }

    SShared mShared;

private:
    void BuildActionsChild(rapidxml::xml_node<char>& child);
    std::unique_ptr<ISmartComponentListener> CreateAction(rapidxml::xml_node<char>& node, const std::string& tag,
                                                          uint64_t hash, const std::string& name);
    void RegisterAction(std::unique_ptr<ISmartComponentListener> action, const std::string& name);
    void BuildConnectNode(rapidxml::xml_node<char>& node);
    void BuildMultiConnectNode(rapidxml::xml_node<char>& node);
    // Connects by name; false, with the reason logged as an error, for an unknown signal or slot.
    static bool ConnectNamed(Signals& source, Slots& destination, const std::string& signal, const std::string& slot);

    // The pass's steps after the document is open (BuildUIFromXML).
    bool BuildDocument(rapidxml::xml_node<char>* root, rapidxml::xml_node<char>* componentsNode);
    bool BuildRootComponentsNode(rapidxml::xml_node<char>* root, rapidxml::xml_node<char>* componentsNode);
    void RunAfterLoadPhases();
    // Registers the open developer tools' listeners (debug window, tutorial editor) on every
    // component in the table, so that a pass's new components report to them as the old ones did.
    void AttachToolListeners();
    void LogBuildStatistics();
    void ReportPassError(const std::string& text, bool withText);
    void AddSlotResourceFolders(const std::string& instrumentName);
    void WriteUsedComponents() const;
    // The path relative to the resources folder (as given when it is not below it).
    std::string RelativeToResources(const std::string& path) const;
    // The per-child step of BuildComponentsNode.
    void BuildComponentsChild(rapidxml::xml_node<char>* child, SmartComponent* parent, int depth);
    void SetParentSizeConstants(const SmartComponent* parent);
    void SetPreviousSiblingConstants(const SmartComponent* parent);
    void ReadXmlFileComponentContent(rapidxml::xml_node<char>* root, SmartComponent* parent, int depth,
                                     const std::string& name, const std::string& filename);
    // Reads an include named by node's "filename" into documents and hands its root to reader.
    void ReadKeptInclude(rapidxml::xml_node<char>* node,
                         std::vector<std::unique_ptr<xml_tools::XmlDocument>>& documents,
                         const std::function<void(rapidxml::xml_node<char>*)>& reader);
    void ReadPredefinedStylesChild(rapidxml::xml_node<char>* child);
    // The predefined-styles pass's form of the <if> rule.
    bool StrictIfHolds(rapidxml::xml_node<char>* node) const;
    std::string IncludeFileName(rapidxml::xml_node<char>* node) const;
    // A copy of node (attributes substituted) that lives as long as the builder.
    rapidxml::xml_node<char>* KeepNodeCopy(rapidxml::xml_node<char>* node);
    double& NumericConstant(std::string_view name);
    // The common component attributes of node applied to component (the component XML set-up).
    void ApplyCommonAttributes(rapidxml::xml_node<char>* node, SmartComponent& component);
    // The templates of a "templates" node entered in the template table.
    void LoadTemplatesNode(rapidxml::xml_node<char>* node);
    // Takes the templates that a "templates" node defined out of the table again.
    void RemoveTemplatesOf(rapidxml::xml_node<char>* node);

    void DefineBuiltIns();
    void ReadConstant(rapidxml::xml_node<char>* child, bool& result);
    void ReadStringConstant(rapidxml::xml_node<char>* child, const std::string& name, bool ignore);
    void ReadSkinConstant(rapidxml::xml_node<char>* child);
    void ReadSizeConstant(rapidxml::xml_node<char>* child, const std::string& name);
    // The "val" text of the child at the parameter's current item ("param" names it).
    std::string ParameterBoundValue(rapidxml::xml_node<char>* child, const std::string& name);
    int ReadParamId(rapidxml::xml_node<char>* child, const std::string& name);
    // Made on first use and kept; null when the id names no parameter.
    IParameterController* SizeParamController();

    Ondrel::IPresetManager* mPresetManager;
    IMidiAssignmentManager* mMidiAssignmentManager;
    SmartComponent* mRootComponent;
    std::string mXmlFile;
    std::string mInstrumentName;
    std::string mCurrentXmlFile;
    std::unique_ptr<AccessibilityLayersManager> mAccessibilityLayers;
    std::vector<IWindowResizer*> mResolutionListeners;
    std::map<std::string, int> mComponentBuildTimes;
    std::map<std::string, int> mActionBuildTimes;
    Performance::IPerformanceManager* mPerformanceRecorder = nullptr;
    PresetBrowserComponents mPresetBrowser;
    SmartComponent* mSampleMissingPopup = nullptr;
    SmartComponent* mTutoZoneSelection = nullptr;
    // Documents of predef-xml-file and template-xml-file includes: their nodes are used until the build ends.
    std::vector<std::unique_ptr<xml_tools::XmlDocument>> mPredefDocuments;
    std::vector<std::unique_ptr<xml_tools::XmlDocument>> mTemplateDocuments;
    // Documents of the build passes: the style table points into them until the next build.
    std::vector<std::unique_ptr<xml_tools::XmlDocument>> mPassDocuments;
    // Node copies of <for> and <array> in predefined styles; they live as long as the builder.
    std::unique_ptr<rapidxml::xml_document<char>> mNodeCopies;
    // The sub-files being read, innermost last: naming one again would recurse without end.
    std::vector<std::string> mFilesBeingRead;
    std::unique_ptr<IParameterController> mSizeParamController;
    // The actions the actions nodes registered; they live as long as the builder.
    std::vector<std::unique_ptr<ISmartComponentListener>> mOwnedActions;
    std::vector<ISmartComponentListener*> mActionsNodeList;
    ISmartComponentListener* mTutorialAction = nullptr;
    int64_t mConstantsBuildTime = 0;
    TutoEditor::TutoEditorController* mEditorListener = nullptr;
    std::shared_ptr<const bool> mLifetime = std::make_shared<const bool>(true);
    // Copies and documents that hold inherited styles; they live as long as the builder.
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mStyleDocuments;
    bool mResolutionChanging = false;
    // Per resolution, whether it fits the display of the last fit; empty: no fit yet, all offered.
    std::vector<bool> mResolutionFits;
    // The size menus (combo boxes of the size parameter) show the sizes that do not fit disabled.
    void OfferFittingSizes();
    std::unique_ptr<Debug::DebugWindow> mDebugWindow;
    ISmartComponentListener* mDebugListener = nullptr;

    // The shared components: the builder owns them until the next pass.
    void ResetSharedComponents();
    void BuildSharedComponent(rapidxml::xml_node<char>* element);
    void CreateMessageManager(rapidxml::xml_node<char>* element);
    // Declared first of these: the managers show through it, so it goes last.
    std::unique_ptr<MessageManager> mMessageManagerOwner;
    std::string mMessageManagerParent;
    std::unique_ptr<TextTooltipManager> mTextTooltipManager;
    std::unique_ptr<ParamTooltipManager> mParamTooltipManager;
    std::unique_ptr<ColorSelector> mColorSelector;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
