/*
 * Answers a request for a zoom position with the largest ratio among several editors. Create fills
 * the editor list from the XML children, and the constructor wires the slot to the signal. The
 * editors are held as plain pointers and are not owned here.
 */
#include "MultiEnvAutoZoom.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kSource = "juceondrellib/src/actions/MultiEnvAutoZoom";

} // namespace

MultiEnvAutoZoom* MultiEnvAutoZoom::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared)
{
    // The unique_ptr frees the half-filled object when a child below throws; release hands it to
    // the caller at the end.
    auto zoom = std::make_unique<MultiEnvAutoZoom>(name);
    for (const auto* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        const std::string tag(child->name(), child->name_size());
        const auto* attribute = child->first_attribute("name");
        // Text nodes are visited too and are rejected here, as their name is empty.
        if (tag != "comp" || attribute == nullptr)
            throw Ondrel::CException("[MultiEnvAutoZoom] Unknown node " + tag + ", or missing name attribute", kSource,
                                     __LINE__);
        const std::string componentName(attribute->value(), attribute->value_size());
        const auto found = shared.mComponents.find(componentName);
        if (found == shared.mComponents.end() || found->second == nullptr)
            throw Ondrel::CException("The component " + componentName + " has not been found.", kSource, __LINE__);
        auto* owner = dynamic_cast<DraggablePoint::Owner*>(found->second);
        if (owner == nullptr)
            throw Ondrel::CException("[MultiEnvAutoZoom] Node " + tag + " is not a DraggablePoint::Owner", kSource,
                                     __LINE__);
        zoom->mEditors.push_back(owner);
    }
    return zoom.release();
}

MultiEnvAutoZoom::MultiEnvAutoZoom(const std::string& name)
{
    this->name = name;
    // The signal is registered by address and the slot captures this, so the object must stay
    // where it was constructed.
    RegisterSignal("SendLastPtPosition", DeclarativeUI::e_void_double, &mSendLastPtPosition);
    RegisterSlot("LastPtPositionAsked", DeclarativeUI::e_void_void, std::function<void()>([this] {
                     LastPtPositionAsked();
                 }));
}

MultiEnvAutoZoom::~MultiEnvAutoZoom() = default;

void MultiEnvAutoZoom::LastPtPositionAsked()
{
    // Starting at 0 makes an empty list send 0 and keeps negative ratios out. Ratios of 0.4 and
    // 0.75 send 0.75, and an editor listed twice changes nothing.
    double position = 0.0;
    for (DraggablePoint::Owner* editor : mEditors)
        if (dynamic_cast<DeclarativeUI::SmartComponent*>(editor) != nullptr)
            position = std::max(position, static_cast<double>(editor->GetAutoZoomRatio()));
    mSendLastPtPosition(position);
}

} // namespace Ondrel::JuceOndrelLib
