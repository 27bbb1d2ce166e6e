#pragma once

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/SShared.h"
#include "XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {
namespace TutoEditor {
class TutoEditorController;
}
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// Turns a GUI XML description into components and actions. This part holds
// the constants node, the predefined styles and the small operations the
// editor calls; the build pass comes with the rest of the builder.
// Abstract: derived builders make the parameter controllers.
class UIBuilder : public IParameterControllerGenerator {
public:
    UIBuilder(Ondrel::IPresetManager* presetManager, SmartComponent* rootComponent, int slotIndex);
    ~UIBuilder() override;
    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;

    Ondrel::IPresetManager* GetPresetManager() const { return mPresetManager; }
    // The decimal value of paramName; derived builders look the name up.
    virtual int GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal);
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
    bool ModeFileExists(const std::string& mode) const;
    // Moves the tutorial editor's listener onto the current components (none detaches it).
    void SetEditorListener(TutoEditor::TutoEditorController* listener);

    SShared& GetShared() { return mShared; }
    int64_t GetConstantsBuildTime() const { return mConstantsBuildTime; }

    uint64_t mFlags = 0;

protected:
    SShared mShared;

private:
    void DefineBuiltIns();
    void ReadConstant(rapidxml::xml_node<char>* child, bool& result);
    void ReadStringConstant(rapidxml::xml_node<char>* child, const std::string& name, bool ignore);
    void ReadSkinConstant(rapidxml::xml_node<char>* child);
    void ReadSizeConstant(rapidxml::xml_node<char>* child, const std::string& name);
    // The "val" text of the child at the parameter's current item ("param" names it).
    std::string ParameterBoundValue(rapidxml::xml_node<char>* child, const std::string& name);
    int ReadParamId(rapidxml::xml_node<char>* child, const std::string& name);

    Ondrel::IPresetManager* mPresetManager;
    SmartComponent* mRootComponent;
    std::unique_ptr<IParameterController> mSizeParamController;
    int64_t mConstantsBuildTime = 0;
    TutoEditor::TutoEditorController* mEditorListener = nullptr;
    // Copies and documents that hold inherited styles; they live as long as the builder.
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mStyleDocuments;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
