// The "sharedcomponents" node: tooltip displays, the message manager, the
// colour selector, sample memories and the sub-files and styles that the
// components need first; and the message manager's placement after the build.
#include "log/CException.h"
#include "DeclarativeUI/views/ColorSelector.h"
#include "DeclarativeUI/views/MultiSampleMemory.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "UIBuilder.h"
#include "UIBuilderUtils.h"
#include "widgets/windows/MessageManager.h"
#include "widgets/windows/ParamTooltipManager.h"
#include "widgets/windows/TextTooltipManager.h"
#include "widgets/controls/Tooltip.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Builds the objects that the components share and publishes them as plain pointers in mShared,
// while the builder's own members keep the ownership. BuildSharedComponentsNode first drops what
// an earlier pass left and then hands each child node to BuildSharedComponent, which picks the
// action by tag. A message manager stays in mMessageManagerOwner during the build;
// AttachMessageManager, called once the components exist, passes it on to its parent component.
// From then on GetMessageManager finds it by its registered name.
constexpr const char* kMessageManagerName = "Message Manager";

// The first drawing context from component upwards through its parents.
OndrelContext* FindContext(SmartComponent* component)
{
    // A null component gives null, so this can be called before there is a root.
    for (; component != nullptr; component = component->GetSmartParent())
        if (OndrelContext* context = component->GetContext())
            return context;
    return nullptr;
}

} // namespace

void UIBuilder::ResetSharedComponents()
{
    // The tooltip managers go first, because they may have been constructed on the message manager
    // destroyed below.
    mParamTooltipManager.reset();
    mTextTooltipManager.reset();
    // This applies only to a manager that was never attached; an attached one belongs to its
    // parent and is not destroyed here. The map entry is erased before the object, so the map
    // doesn't keep a dangling pointer.
    if (mMessageManagerOwner) {
        mShared.mComponents.erase(kMessageManagerName);
        mMessageManagerOwner.reset();
    }
    mColorSelector.reset();
    // These pointers own nothing and would dangle now that their objects are gone.
    mShared.mParamTooltipManager = nullptr;
    mShared.mParamTooltipRegistry = nullptr;
    mShared.mTextTooltipManager = nullptr;
    mShared.mMessageManager = nullptr;
    mMessageManagerParent.clear();
}

void UIBuilder::BuildSharedComponentsNode(rapidxml::xml_node<char>* root)
{
    // The reset comes before the check for the node, so a document without one ends up with no
    // tooltips, message manager or colour selector from the previous pass.
    ResetSharedComponents();
    rapidxml::xml_node<char>* node = root->first_node("sharedcomponents");
    if (node == nullptr)
        return;
    UIBuilderUtils::ForEachChildNode(
        node, mShared, {}, [this](rapidxml::xml_node<char>* child) { BuildSharedComponent(child); }, 0);
}

void UIBuilder::BuildSharedComponent(rapidxml::xml_node<char>* element)
{
    const std::string tag(element->name(), element->name_size());
    // The tag is recorded before it is dispatched, so even one that is refused below has been
    // noted.
    if (mShared.mRecordUsedComponents)
        mShared.mUsedComponents.insert(tag);
    if (tag == "text_tooltip") {
        // Here the text tooltips get a display of their own; with a message manager they are built
        // on that instead.
        mTextTooltipManager = std::make_unique<TextTooltipManager>(std::make_unique<Tooltip>());
        mShared.mTextTooltipManager = mTextTooltipManager.get();
    } else if (tag == "messagemanager") {
        CreateMessageManager(element);
    } else if (tag == "color_selector") {
        // The old selector is destroyed before the new one is created. A plain assignment would
        // have both alive for a moment.
        mColorSelector.reset();
        mColorSelector = ColorSelector::Create();
    } else if (tag == "predef-xml-file") {
        ReadPredefXmlFile(element);
    } else if (tag == "predefined-style") {
        ReadPredefinedStyle(element);
    } else if (tag == "template-xml-file") {
        LoadTemplateXmlFile(element);
    } else if (tag == "dialog_midi_assign") {
        // Nothing to build: the MIDI assignment dialog is made by its own subsystem.
    } else if (tag == "multi_sample_memory" || tag == "swappable_sample_memory") {
        std::unique_ptr<MultiSampleMemory> memory = tag == "multi_sample_memory"
                                                        ? MultiSampleMemory::Create(element, mShared)
                                                        : SwappableSampleMemory::Create(element, mShared);
        // A null result from Create adds nothing to the list.
        if (memory)
            mShared.mSampleMemories.push_back(std::move(memory));
    } else if (!CreateSharedComponent(element)) {
        // Reached only when CreateSharedComponent doesn't take the tag either.
        throw Ondrel::CException("sharedcomponent - Node not existing " + tag, __FILE__, __LINE__);
    }
}

void UIBuilder::CreateMessageManager(rapidxml::xml_node<char>* element)
{
    // A message manager shows the text tooltips too: a second display is refused.
    if (mTextTooltipManager)
        throw Ondrel::CException("Can't have both \"text_tooltip\" and \"messagemanager\".", __FILE__, __LINE__);
    mMessageManagerOwner = MessageManager::Create(element, kMessageManagerName, mShared);
    // The reference stays valid when ownership later moves to the parent, because only the pointer
    // moves and not the object.
    MessageManager& manager = *mMessageManagerOwner;
    manager.SetContext(FindContext(mRootComponent));
    manager.SetHosted(mShared.mHosted);
    manager.mUsesOpenGL = mRootComponent != nullptr && mRootComponent->UsesOpenGL();
    mShared.mMessageManager = &manager;
    // An attached manager of an earlier pass leaves its entry in the map; insert_or_assign
    // replaces it where a plain insert would keep the old pointer.
    mShared.mComponents.insert_or_assign(kMessageManagerName, &manager);
    // Only the name is kept, since the parent component may not have been built yet.
    // AttachMessageManager looks it up.
    if (const rapidxml::xml_attribute<char>* parent = element->first_attribute("parent"))
        mMessageManagerParent.assign(parent->value(), parent->value_size());
    mParamTooltipManager = std::make_unique<ParamTooltipManager>(manager);
    mTextTooltipManager = std::make_unique<TextTooltipManager>(manager);
    // One object is published through two pointers, so both have to be set and cleared together.
    mShared.mParamTooltipManager = mParamTooltipManager.get();
    mShared.mParamTooltipRegistry = mParamTooltipManager.get();
    mShared.mTextTooltipManager = mTextTooltipManager.get();
}

MessageManager* UIBuilder::GetMessageManager() const
{
    // Before attachment the manager is held here; afterwards this pointer is empty and the name
    // lookup takes over. The result is null when there is no manager.
    if (mMessageManagerOwner)
        return mMessageManagerOwner.get();
    return dynamic_cast<MessageManager*>(FindComponent(kMessageManagerName));
}

void UIBuilder::AttachMessageManager()
{
    // Also true after a first call, which empties the owner, so calling this again does nothing.
    if (!mMessageManagerOwner)
        return;
    SmartComponent* parent = mRootComponent;
    if (!mMessageManagerParent.empty()) {
        // A parent that was named but can't be found is an error; the root is used only when no
        // parent was named.
        parent = FindComponent(mMessageManagerParent);
        if (parent == nullptr)
            throw Ondrel::CException("Couldn't find component " + mMessageManagerParent + " (parent of messagemanager)",
                                     __FILE__, __LINE__);
    }
    // The plain pointer is taken before the move below empties the owner, as the manager is still
    // needed afterwards.
    MessageManager* manager = mMessageManagerOwner.get();
    manager->setVisible(true);
    parent->addAndMakeVisible(manager);
    // addAndMakeVisible only makes it a child for display and takes no ownership; this call hands
    // the ownership over.
    parent->AddSmartChild(std::move(mMessageManagerOwner));
    // Comes last, when the manager already has its parent.
    manager->UpdateAfterChildrenLoading();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
