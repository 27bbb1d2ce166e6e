#pragma once

#include "BasicShared.h"
#include "ComponentTemplate.h"
#include "DeclarativeUI/views/Resolution.h"
#include "Skin.h"
#include "TransparentStringHash.h"
#include "xml/XmlForward.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class ISamplesManager;
class MessageManager;
class ParamTooltipManager;
class TextTooltipManager;
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class IParameterControllerGenerator;
class IParamTooltipRegistry;
class ISmartComponentListener;
class MultiSampleMemory;
class SmartComponent;

// The shared context of one UI build, handed to every reader, component and
// action: the constants of its base, the tables of components, actions,
// styles, templates and sample memories, the parameter-name resolver and the
// options the builder's owner sets.
class SShared : public BasicShared {
public:
    template <class Value>
    using NameTable = std::unordered_map<std::string, Value, TransparentStringHash, std::equal_to<>>;
    // (component name, parameter name, out: internal) -> parameter id, -1 when unknown.
    using ParamIdResolver = std::function<int(const std::string&, const std::string&, bool&)>;

    SShared();
    ~SShared() override;
    SShared(const SShared&) = delete;
    SShared& operator=(const SShared&) = delete;

    // A component's tables first, then an action's, then (signals only) a
    // sample memory's; throws when none has the name.
    Signals& GetSignals(const std::string& name) override;
    Slots& GetSlots(const std::string& name) override;

    // The string constants substituted, then an "item_list(NAME)" text
    // replaced by the item names of parameter NAME joined with ",".
    std::string ReplaceConstants(const std::string& text) const override;

    float mScale = 1.0f;
    std::string mCurrentResolution;
    // The GUI's sizes in document order; the last is drawn at scale 1.
    std::vector<Resolution> mResolutions;
    std::vector<Skin> mSkins;
    int mSlotIndex = 0;
    std::string mResourcesFolder;
    std::string mCurrentSkin;
    std::string mCurrentSizeText;
    int mSizeParamId = -1;
    SmartComponent* mRootComponent = nullptr;
    std::map<std::string, rapidxml::xml_node<char>*, std::less<>> mPredefinedStyles;
    NameTable<SmartComponent*> mComponents;
    NameTable<ISmartComponentListener*> mActions;
    std::vector<std::unique_ptr<MultiSampleMemory>> mSampleMemories;
    // The shared components' message panel and tooltip managers (the builder owns them); null when absent.
    MessageManager* mMessageManager = nullptr;
    ParamTooltipManager* mParamTooltipManager = nullptr;
    // The same manager as the widget creators register with it.
    IParamTooltipRegistry* mParamTooltipRegistry = nullptr;
    TextTooltipManager* mTextTooltipManager = nullptr;
    NameTable<ComponentTemplate> mComponentTemplates;
    // Components that host the tooltips of others ("tooltip-container"), not owned.
    NameTable<SmartComponent*> mTooltipContainers;
    bool mInTemplate = false;
    IParameterControllerGenerator* mGenerator = nullptr;
    bool mRecordUsedComponents = false;
    std::set<std::string> mUsedComponents;
    ParamIdResolver mParamIdResolver;
    bool mStrictParamNames = false;
    bool mHosted = false;
    bool mSlowSizeUpdates = false;
    bool mStandalone = false;
    int mHostKind = 0;
    // The shown part's samples manager, set by the builder's owner around a build; null when the part has none.
    ISamplesManager* mSamplesManager = nullptr;
    bool mCheckPositions = true;

private:
    std::string ItemList(const std::string& parameterName) const;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
