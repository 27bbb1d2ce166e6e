/*
 * Turns a tutorial's "screen" element into lists that the editor can change, and turns the lists
 * back into XML. The constructor reads the attributes and the "body", "zone" and "signal"
 * children; WriteComponentsAndListeners later removes those children and builds new ones from the
 * lists, leaving other content of the element in place. In between, edits live in the members
 * alone and the element lags behind. Zones are edited in scaled units, so the overlay's scale is
 * applied on reading and undone on writing.
 */
#include "TutoEditor/StepController.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "Tutorials/TutoZoneSelection.h"
#include "Utils/XMLAllocation.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <cmath>
#include <string_view>

namespace Ondrel::JuceOndrelLib::TutoEditor {

namespace {

using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// Copies by the stored length, since a rapidxml value need not be zero-terminated. A missing and
// an empty attribute both give an empty text, so a caller that must tell them apart tests the
// pointer first, as ReadLists does with "cond".
std::string ValueOf(const Attribute* attribute)
{
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

// Split at every ";", empty pieces kept.
std::vector<std::string> SplitList(const std::string& text)
{
    // "a;;b" gives "a", "" and "b", and an empty text gives one empty name, so the result always
    // has at least one entry. JoinNonEmpty drops the empty names on writing.
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        names.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return names;
        start = end + 1;
    }
}

std::string JoinNonEmpty(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        // The separator goes in front of a name only when one is already there: {"", "a", "", "b"}
        // becomes "a;b".
        if (!joined.empty())
            joined += ';';
        joined += name;
    }
    return joined;
}

// Outward rounding with the int range clamped.
int FloorClamped(float value)
{
    const float floored = std::floor(value);
    return floored <= static_cast<float>(INT_MIN) ? INT_MIN : static_cast<int>(floored);
}

int CeilClamped(float value)
{
    // INT_MAX has no exact float and converts to 2147483648, one above the int range. The test
    // with >= also catches that value, whose cast to int would be undefined.
    const float ceiled = std::ceil(value);
    return ceiled >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(ceiled);
}

void RemoveChildrenNamed(Node& element, const char* name)
{
    // Searches from the start each round, because an unlinked child can no longer lead to its next
    // sibling. The node's memory stays in the document's pool.
    while (Node* child = element.first_node(name))
        element.remove_node(child);
}

Node* AppendElement(rapidxml::xml_document<char>& document, Node& parent, const char* name)
{
    Node* element = XMLUtils::AllocateNode(document, rapidxml::node_element, name, 0, nullptr, 0);
    parent.append_node(element);
    return element;
}

void AppendAttribute(rapidxml::xml_document<char>& document, Node& element, const char* name, const std::string& value)
{
    // An empty value has no bytes to copy: its length 0 is the empty text.
    element.append_attribute(XMLUtils::AllocateAttribute(document, name, 0, value.c_str(), value.size()));
}

} // namespace

StepController::StepController(int index, Node* screen, Tutorials::TutoZoneSelection* zoneSelection)
    : mIndex(index), mScreen(screen), mZoneSelection(zoneSelection)
{
    // A null element gives an empty step with just the index and the overlay set.
    // TutoEditorController::AddStep relies on this and sets mScreen afterwards.
    if (mScreen == nullptr)
        return;
    ReadLists();
    // The attribute becomes the first substep, ahead of those from "body", with style 2. It leaves
    // the element once copied, so that after a save the text exists only as a "body" and a reload
    // does not add it twice.
    if (Attribute* text = mScreen->first_attribute("text")) {
        mSubsteps.emplace_back(ValueOf(text), 2);
        mScreen->remove_attribute(text);
    }
    mTitle = ValueOf(mScreen->first_attribute("title"));
    mPreset = ValueOf(mScreen->first_attribute("preset"));
    ReadBodies();
    ReadZones();
    ReadSignals();
}

float StepController::Scale() const
{
    return mZoneSelection != nullptr ? mZoneSelection->GetScale() : 1.0f;
}

void StepController::ReadLists()
{
    if (const Attribute* listeners = mScreen->first_attribute("listeners"))
        mListeners = SplitList(ValueOf(listeners));
    if (const Attribute* components = mScreen->first_attribute("components"))
        mComponents = SplitList(ValueOf(components));
    // Read last, so "focus" replaces a list read above. Without "cond" it names components, with a
    // non-empty "cond" listeners, and with an empty "cond" it is ignored: focus="a;b" with
    // cond="next" sets mListeners to "a" and "b" and leaves mComponents as it was.
    const Attribute* focus = mScreen->first_attribute("focus");
    if (focus == nullptr)
        return;
    const Attribute* condition = mScreen->first_attribute("cond");
    if (condition == nullptr)
        mComponents = SplitList(ValueOf(focus));
    else if (condition->value_size() > 0)
        mListeners = SplitList(ValueOf(focus));
}

void StepController::ReadBodies()
{
    const auto& styles = TextStyle::IdByName();
    for (const Node* body = mScreen->first_node("body"); body != nullptr; body = body->next_sibling("body")) {
        const Attribute* style = body->first_attribute("style");
        if (style == nullptr)
            continue;
        const auto found = styles.find(ValueOf(style));
        if (found == styles.end()) {
            OLOG("gui", CLog::kWarning, "[StepController::StepController] Style not found : ", ValueOf(style));
            continue;
        }
        // Style 8 keeps its content in "path", the other styles in "text". WriteBodies makes the
        // same choice, so both places must change together.
        const bool image = found->second == 8;
        if (const Attribute* content = body->first_attribute(image ? "path" : "text"))
            mSubsteps.emplace_back(ValueOf(content), found->second);
    }
}

void StepController::ReadZones()
{
    for (const Node* element = mScreen->first_node("zone"); element != nullptr;
         element = element->next_sibling("zone")) {
        const Attribute* x = element->first_attribute("x");
        const Attribute* y = element->first_attribute("y");
        const Attribute* w = element->first_attribute("w");
        const Attribute* h = element->first_attribute("h");
        if (x == nullptr || y == nullptr || w == nullptr || h == nullptr)
            continue;
        Tutorials::Zone zone;
        // std::stoi throws on text that does not start with a number and on values outside int.
        // Nothing here catches it, so the constructor fails and LoadTutoFromPath logs the error
        // and goes on without this step.
        zone.x = std::stoi(ValueOf(x));
        zone.y = std::stoi(ValueOf(y));
        zone.w = std::stoi(ValueOf(w));
        zone.h = std::stoi(ValueOf(h));
        zone.id = ValueOf(element->first_attribute("id"));
        if (const Attribute* parent = element->first_attribute("parent")) {
            zone.parent = ValueOf(parent);
            if (const Attribute* offset = element->first_attribute("offset-y"))
                zone.offsetY = std::stoi(ValueOf(offset));
        }
        mZones.push_back(zone);
    }
    const float scale = Scale();
    for (Tutorials::Zone& zone : mZones) {
        // Left and top round down, right and bottom round up, so the scaled rectangle covers the
        // whole zone. With scale 0.5, x = 3 and w = 4 give a left of 1.5, stored as 1, and a right
        // of 3.5, taken as 4; the stored width is 3.
        const float left = static_cast<float>(zone.x) * scale;
        const float top = static_cast<float>(zone.y) * scale;
        const int scaledLeft = FloorClamped(left);
        const int scaledTop = FloorClamped(top);
        const int right = CeilClamped(left + static_cast<float>(zone.w) * scale);
        const int bottom = CeilClamped(top + static_cast<float>(zone.h) * scale);
        // Differences of clamped ints: computed wide so that they cannot overflow.
        zone.scaledBounds = {scaledLeft, scaledTop,
                             static_cast<int32_t>(static_cast<long long>(right) - scaledLeft),
                             static_cast<int32_t>(static_cast<long long>(bottom) - scaledTop)};
    }
}

void StepController::ReadSignals()
{
    const auto& slots = SwitchState::IdByName();
    for (const Node* signal = mScreen->first_node("signal"); signal != nullptr;
         signal = signal->next_sibling("signal")) {
        const Attribute* dest = signal->first_attribute("dest");
        const Attribute* slot = signal->first_attribute("slot");
        if (dest == nullptr || slot == nullptr)
            continue;
        const auto found = slots.find(ValueOf(slot));
        if (found == slots.end()) {
            OLOG("gui", CLog::kWarning, "[StepController::StepController] slot not found : ", ValueOf(slot));
            continue;
        }
        // A later signal for the same "dest" replaces the slot of an earlier one. The map is
        // sorted, so WriteSignals puts the elements out in name order.
        mSignals[ValueOf(dest)] = found->second;
    }
}

void StepController::WriteComponentsAndListeners(rapidxml::xml_document<char>& document)
{
    if (mScreen == nullptr)
        return;
    // "focus" has to go once its names are in the lists: ReadLists would otherwise let it override
    // "components" or "listeners" on the next load.
    if (Attribute* focus = mScreen->first_attribute("focus"))
        mScreen->remove_attribute(focus);
    WriteList(document, "components", mComponents);
    WriteList(document, "listeners", mListeners);
    WriteSignals(document);
    WriteBodies(document);
    WriteZones(document);
}

void StepController::WriteList(rapidxml::xml_document<char>& document, const char* name,
                               const std::vector<std::string>& names)
{
    const std::string joined = JoinNonEmpty(names);
    Attribute* fresh = nullptr;
    if (Attribute* existing = mScreen->first_attribute(name)) {
        fresh = XMLUtils::AllocateAttribute(document, name, 0, joined.c_str(), joined.size());
        // Inserting before the old attribute and then removing it keeps the list's place among the
        // attributes. An emptied list also comes through here and leaves the attribute with an
        // empty value.
        mScreen->insert_attribute(existing, fresh);
        mScreen->remove_attribute(existing);
        return;
    }
    // An empty list without an attribute adds nothing to the element.
    if (joined.empty())
        return;
    fresh = XMLUtils::AllocateAttribute(document, name, 0, joined.c_str(), joined.size());
    if (Attribute* text = mScreen->first_attribute("text"))
        mScreen->insert_attribute(text, fresh);
    else
        mScreen->append_attribute(fresh);
}

void StepController::WriteSignals(rapidxml::xml_document<char>& document)
{
    RemoveChildrenNamed(*mScreen, "signal");
    const auto& names = SwitchState::NameById();
    for (const auto& [dest, slot] : mSignals) {
        const auto found = names.find(slot);
        if (found == names.end()) {
            OLOG("gui", CLog::kWarning, "[StepController::WriteComponentsAndListeners] Slot not found : ", slot);
            continue;
        }
        Node* element = AppendElement(document, *mScreen, "signal");
        AppendAttribute(document, *element, "dest", dest);
        AppendAttribute(document, *element, "slot", found->second);
        AppendAttribute(document, *element, "value", "1");
    }
}

void StepController::WriteBodies(rapidxml::xml_document<char>& document)
{
    RemoveChildrenNamed(*mScreen, "body");
    const auto& names = TextStyle::NameById();
    for (const auto& [content, style] : mSubsteps) {
        const auto found = names.find(style);
        if (found == names.end()) {
            OLOG("gui", CLog::kWarning, "[StepController::WriteComponentsAndListeners] Style not found : ", style);
            continue;
        }
        Node* element = AppendElement(document, *mScreen, "body");
        AppendAttribute(document, *element, style == 8 ? "path" : "text", content);
        AppendAttribute(document, *element, "style", found->second);
    }
}

void StepController::WriteZones(rapidxml::xml_document<char>& document)
{
    RemoveChildrenNamed(*mScreen, "zone");
    const float inverse = 1.0f / Scale();
    // Goes back to unscaled units and cuts the fraction: with scale 2, a scaled 20 is written as
    // 10, and so is 21.
    const auto fileUnits = [inverse](int32_t value) {
        return std::to_string(static_cast<long long>(static_cast<float>(value) * inverse));
    };
    for (const Tutorials::Zone& zone : mZones) {
        Node* element = AppendElement(document, *mScreen, "zone");
        // The numbers come from scaledBounds, not from x, y, w and h, so a changed zone reaches
        // the file only through scaledBounds.
        AppendAttribute(document, *element, "x", fileUnits(zone.scaledBounds.x));
        AppendAttribute(document, *element, "y", fileUnits(zone.scaledBounds.y));
        AppendAttribute(document, *element, "w", fileUnits(zone.scaledBounds.w));
        AppendAttribute(document, *element, "h", fileUnits(zone.scaledBounds.h));
        AppendAttribute(document, *element, "id", zone.id);
        // The name of a live parentComponent wins over the stored one. With neither, "offset-y" is
        // left out too, which matches ReadZones: it reads the offset only beside a "parent".
        std::string parent = zone.parent;
        if (zone.parentComponent != nullptr)
            parent = zone.parentComponent->getName().toStdString();
        if (parent.empty())
            continue;
        AppendAttribute(document, *element, "parent", parent);
        AppendAttribute(document, *element, "offset-y", std::to_string(zone.offsetY));
    }
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
