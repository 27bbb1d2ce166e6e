/*
 * Reports which component of an ordered group is the first visible one. Create resolves the child
 * nodes to components and passes them to Listen, whose call order fixes the positions that are
 * later sent. Each showing notification triggers a fresh search through the list, and the position
 * found goes out through mSendFirstVisible.
 */
#include "MultiComponentListener.h"

#include "log/CException.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

MultiComponentListener* MultiComponentListener::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       SShared& shared)
{
    // Owned here until the end, so an exception from a bad child destroys the listener along with
    // the components already watched being released from it.
    auto listener = std::make_unique<MultiComponentListener>(name);
    UIBuilderUtils::ForEachChildNode(
        const_cast<rapidxml::xml_node<char>*>(node), shared, {},
        [&](rapidxml::xml_node<char>* child) {
            const std::string_view tag(child->name(), child->name_size());
            if (tag != "smartcomponent")
                throw Ondrel::CException("[MultiComponentListener] Unknown node " + std::string(tag), __FILE__,
                                         __LINE__);
            const auto* title = child->first_attribute("title");
            XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", {});
            const std::string componentName = shared.ReplaceConstants({title->value(), title->value_size()});
            const auto found = shared.mComponents.find(componentName);
            // A name mapped to a null pointer is refused too, since Listen dereferences the
            // component without a test.
            if (found == shared.mComponents.end() || found->second == nullptr)
                throw Ondrel::CException("The component " + componentName + " has not been found.", __FILE__,
                                         __LINE__);
            listener->Listen(found->second);
        },
        0);
    return listener.release();
}

MultiComponentListener::MultiComponentListener(const std::string& listenerName)
    : mSendFirstVisible(std::make_unique<NamedSignal<void(int)>>())
{
    name = listenerName;
    RegisterSignal("sendfirstvisible", e_void_int, mSendFirstVisible.get());
}

// The listener base unregisters from every component still watched.
MultiComponentListener::~MultiComponentListener() = default;

void MultiComponentListener::Listen(SmartComponent* component)
{
    // A component added twice takes two positions, and the search reports the lower one.
    mComponents.push_back(component);
    component->AddListener(this);
}

void MultiComponentListener::onSmartComponentShowingChanged(SmartComponent*, bool)
{
    // The arguments are ignored and the state is read anew. With the first component hidden and
    // the next two visible, 1 is sent, even if 1 was also sent last time. When none is visible,
    // receivers keep the last position they got.
    const auto first = std::find_if(mComponents.begin(), mComponents.end(),
                                    [](const SmartComponent* component) { return component->isVisible(); });
    if (first != mComponents.end())
        (*mSendFirstVisible)(static_cast<int>(first - mComponents.begin()));
}

void MultiComponentListener::onSmartComponentDeleted(SmartComponent*)
{
    // The others are left alone: the listener's base unregisters from them when it goes.
    mComponents.clear();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
