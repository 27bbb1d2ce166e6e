// Steps of the build pass whose subsystems come later. Each does nothing (or
// the least the pass needs) until its subsystem lands and replaces it here.
#include "DeclarativeUI/UIBuilder.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// TEMPORARY: skins come with the skins subsystem (no skins, no "__SKIN__").
void UIBuilder::BuildSkinList()
{
}

// TEMPORARY: shared components come with their subsystem; until then each
// child is only recorded and offered to the builder's hook.
void UIBuilder::BuildSharedComponentsNode(rapidxml::xml_node<char>* root)
{
    rapidxml::xml_node<char>* node = root->first_node("sharedcomponents");
    if (node == nullptr)
        return;
    UIBuilderUtils::ForEachChildNode(
        node, mShared, {},
        [this](rapidxml::xml_node<char>* child) {
            if (mShared.mRecordUsedComponents)
                mShared.mUsedComponents.emplace(child->name(), child->name_size());
            CreateSharedComponent(child);
        },
        0);
}

// TEMPORARY: the message manager comes with the shared components.
void UIBuilder::AttachMessageManager()
{
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
