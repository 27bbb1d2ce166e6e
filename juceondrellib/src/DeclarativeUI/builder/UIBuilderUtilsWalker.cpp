/*
 * Expands the control elements of GUI XML during the walk, so that a consumer needn't know them.
 * ForEachChildNode builds a short-lived ChildWalker, whose Walk passes element children to Handle;
 * loops, conditions, scopes and templates call Walk again on their own content, and ordinary
 * elements that match the filter go to the consumer. Nodes aren't copied: a loop hands over the
 * same node on every pass, and what differs is the state in SShared. A consumer therefore has to
 * resolve a node's constants during its call.
 */
#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "log/CTiming.h"
#include "ComponentTemplate.h"
#include "TemplateInstance.h"
#include "SShared.h"
#include "UIBuilderTextWalker.h"
#include "UIBuilderUtils.h"
#include "Utils/ArrayDuplicate.h"
#include "Utils/ForSource.h"
#include "Utils/XMLConstants.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils {

namespace {

using Node = rapidxml::xml_node<char>;

// Templates that instantiate themselves, directly or through others, stop here.
constexpr int kMaxTemplateDepth = 64;
// The rest of the tag is the key into mComponentTemplates: "template:knob" looks up "knob".
constexpr std::string_view kTemplatePrefix = "template:";

// A missing attribute and an empty one both give an empty string. The text is built from pointer
// and size, so it doesn't depend on a terminating zero.
std::string TextOf(const Node* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

// Looks at direct children only; a tag deeper down, for example inside an <if>, isn't seen.
bool HasChildTagged(const Node* node, std::string_view tag)
{
    for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && XMLUtils::TagOf(child) == tag)
            return true;
    return false;
}

// Internal option of the walk: text children are handed over too (no filter).
constexpr int kWithText = 1 << 16;

bool IsText(const Node* node)
{
    return node->type() == rapidxml::node_data || node->type() == rapidxml::node_cdata;
}

[[noreturn]] void ThrowArraysRefused()
{
    throw Ondrel::CException("<array> and <replace> nodes are not supported in this context. Use <for> instead.",
                             __FILE__, __LINE__);
}

// One walk with a fixed filter, consumer and options, which nested levels inherit. The filter text
// and the consumer are only referred to, so both must outlive the walker; its two users create it
// as a temporary and finish the walk within the same statement.
class ChildWalker {
public:
    ChildWalker(SShared& shared, std::string_view filter, const NodeConsumer& consumer, int options)
        : mShared(shared), mFilter(filter), mConsumer(consumer), mOptions(options)
    {
    }

    void Walk(Node* node)
    {
        if (HasChildTagged(node, "replace") || HasChildTagged(node, "group")) {
            if (mOptions & kNoArrays)
                ThrowArraysRefused();
            if (HasChildTagged(node, "for"))
                throw Ondrel::CException("Can't mix <for> and <replace> inside the same node", __FILE__, __LINE__);
            XMLUtils::ForEachArrayDuplicate(node, mShared, mFilter, mConsumer, NumericValues());
            return;
        }
        for (Node* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
            if (child->type() == rapidxml::node_element)
                Handle(node, child);
            else if ((mOptions & kWithText) != 0 && mFilter.empty() && IsText(child))
                mConsumer(child);
        }
    }

private:
    bool NumericValues() const { return (mOptions & kNumericLoopValues) != 0; }

    // Control tags are tested before the filter, so with the filter "item" an <item> inside a
    // <for> or <if> is still found. For the same reason a filter naming a control tag, such as
    // "for", never matches. A bare "template:" without an id is treated as an ordinary element.
    void Handle(Node* parent, Node* child)
    {
        const std::string_view tag = XMLUtils::TagOf(child);
        if (tag == "for")
            WalkFor(parent, child);
        else if (tag.size() > kTemplatePrefix.size() && tag.substr(0, kTemplatePrefix.size()) == kTemplatePrefix)
            WalkTemplate(child, tag.substr(kTemplatePrefix.size()));
        else if (tag == "if")
            WalkIf(child);
        else if (tag == "with")
            WalkWith(child);
        else if (tag == "array")
            WalkArray(parent, child);
        else if (tag == "message")
            LogMessage(child);
        else if (tag == "attribute")
            return;
        else if (mFilter.empty() || tag == mFilter)
            mConsumer(child);
    }

    // Null unless kTimeLoops is set and the element has a "title". The callers keep the result in
    // a local, so the timer lives until their loop is done.
    std::unique_ptr<Ondrel::CTiming> StartTiming(const Node* parent, const Node* child) const
    {
        if ((mOptions & kTimeLoops) == 0 || child->first_attribute("title") == nullptr)
            return nullptr;
        return std::make_unique<Ondrel::CTiming>(
            "Build Array " + TextOf(child, "title") + " - parent : " + TextOf(parent, "title"), CLog::kInfo, true,
            "timing");
    }

    void WalkFor(Node* parent, Node* loop)
    {
        const auto timing = StartTiming(parent, loop);
        // The sources are read once, then advanced together before each pass, including the first.
        std::vector<XMLUtils::ForSource> sources = XMLUtils::ReadForNode(loop, mShared);
        for (;;) {
            bool more = true;
            for (XMLUtils::ForSource& source : sources)
                more = XMLUtils::AdvanceForSource(source, mShared, NumericValues()) && more;
            if (!more)
                return;
            Walk(loop);
        }
    }

    void WalkTemplate(Node* instance, std::string_view id)
    {
        const auto found = mShared.mComponentTemplates.find(id);
        if (found == mShared.mComponentTemplates.end())
            throw Ondrel::CException("template: invalid id: '" + std::string(id) +
                                         "' not found in the component template map",
                                     __FILE__, __LINE__);
        // Counts the templates currently open in this walk, not those used so far: 100 instances
        // side by side are fine, while the 65th one nested inside the others throws.
        if (mTemplateDepth >= kMaxTemplateDepth)
            throw Ondrel::CException("template: '" + std::string(id) + "' nested more than " +
                                         std::to_string(kMaxTemplateDepth) + " levels deep (does it contain itself?)",
                                     __FILE__, __LINE__);
        const ComponentTemplate& componentTemplate = found->second;
        TemplateInstance instanceValues;
        // Read before the template's own constants are pushed, so the instance's values are
        // resolved in the scope of the place that uses the template.
        instanceValues.ReadValues(instance, mShared);
        instanceValues.PushConstants(mShared, componentTemplate.GetAttributes());
        // Remembered rather than reset to false afterwards, because an inner template must leave
        // the flag set for the rest of the outer one.
        const bool wasInTemplate = mShared.mInTemplate;
        mShared.mInTemplate = true;
        ++mTemplateDepth;
        try {
            // GetNode gives a const node, while Walk needs a mutable one because consumers take
            // mutable nodes.
            Walk(const_cast<Node*>(componentTemplate.GetNode()));
        } catch (...) {
            // The build stops, but the constants and the flag are left as they were.
            --mTemplateDepth;
            mShared.mInTemplate = wasInTemplate;
            instanceValues.PopConstants(mShared, componentTemplate.GetAttributes());
            throw;
        }
        --mTemplateDepth;
        mShared.mInTemplate = wasInTemplate;
        instanceValues.PopConstants(mShared, componentTemplate.GetAttributes());
    }

    void WalkIf(Node* condition)
    {
        const auto* constant = condition->first_attribute("constant");
        XMLUtils::ThrowIfAttributeMissing(constant, __FILE__, __LINE__, "constant", "if");
        // The fraction is dropped before the test: 1.9 becomes 1 and holds, 0.5 becomes 0 and
        // doesn't. By default only 1 holds, so 2 fails; with "positive_or_negative" present,
        // whatever its value, 1 and above hold.
        const double value =
            std::trunc(XMLUtils::EvaluateNumber(mShared, {constant->value(), constant->value_size()}));
        const bool holds =
            condition->first_attribute("positive_or_negative") != nullptr ? value > 0.0 : value == 1.0;
        if (holds)
            Walk(condition);
    }

    void WalkWith(Node* scope)
    {
        // The aliases are complete before the first is added, so an entry can use those of an
        // outer <with> but not those of its own element. They are removed after the walk, and the
        // siblings that follow are read without them.
        const UIBuilderSubstitutions substitutions = ReadWithNode(scope, mShared);
        XMLUtils::AddSubstitutions(substitutions, mShared);
        Walk(scope);
        XMLUtils::RemoveSubstitutions(substitutions, mShared);
    }

    void WalkArray(Node* parent, Node* array)
    {
        if (mOptions & kNoArrays)
            ThrowArraysRefused();
        const auto timing = StartTiming(parent, array);
        XMLUtils::ForEachArrayDuplicate(array, mShared, mFilter, mConsumer, NumericValues());
    }

    // Debugging aid of the GUI files; never handed to a reader.
    void LogMessage(const Node* message) const
    {
        // Checked first, so that a disabled log costs no substitution and a faulty expression in
        // "text" goes unevaluated.
        CLog& log = *CSingleton<CLog>::GetInstance();
        if (!log.IsEnabled("gui", CLog::kNotice))
            return;
        const std::string text = mShared.ReplaceConstants(TextOf(message, "text"));
        std::string line = "[XML][DEBUG] Message node " + TextOf(message, "title") + ": " + text;
        if (message->first_attribute("eval") != nullptr) {
            // Only the presence of "eval" counts. The substituted text is computed and cut to a
            // whole number: a result of 3.7 is logged as 3.
            const double value = std::trunc(ArithmeticExpression(text).Evaluate(mShared.mNumericConstants));
            line += ". Evaluated to: " + std::to_string(static_cast<long long>(value));
        }
        log.LogArgs("gui", CLog::kNotice, line);
    }

    SShared& mShared;
    std::string_view mFilter;
    const NodeConsumer& mConsumer;
    int mOptions;
    int mTemplateDepth = 0;
};

} // namespace

void ForEachChildNode(rapidxml::xml_node<char>* node, SShared& shared, std::string_view filter,
                      const NodeConsumer& consumer, int options)
{
    ChildWalker(shared, filter, consumer, options).Walk(node);
}

UIBuilderSubstitutions ReadWithNode(const rapidxml::xml_node<char>* node, SShared& shared)
{
    UIBuilderSubstitutions substitutions;
    // The first entry has no number, the next are "src2", "src3" and so on. Reading stops at the
    // first gap: after "src" and "src2", a "src4" without "src3" is ignored.
    for (int index = 1;; ++index) {
        const std::string suffix = index == 1 ? std::string() : std::to_string(index);
        const std::string srcName = "src" + suffix, stringName = "string" + suffix, doubleName = "double" + suffix,
                          colourName = "color" + suffix;
        const auto* src = node->first_attribute(srcName.c_str());
        if (src == nullptr)
            break;
        const auto* text = node->first_attribute(stringName.c_str());
        const auto* number = node->first_attribute(doubleName.c_str());
        const auto* colour = node->first_attribute(colourName.c_str());
        // Throws whenever it is called, so past the three checks below exactly one of the three
        // values is present.
        const auto both = [&](const std::string& first, const std::string& second) {
            throw Ondrel::CException("<with>: " + srcName + " can't have both " + first + " and " + second + ".",
                                     __FILE__, __LINE__);
        };
        if (text == nullptr && number == nullptr && colour == nullptr)
            throw Ondrel::CException("<with>: " + srcName + " needs " + stringName + " or " + doubleName + " or " +
                                         colourName + ".",
                                     __FILE__, __LINE__);
        if (text != nullptr && number != nullptr)
            both(stringName, doubleName);
        if (text != nullptr && colour != nullptr)
            both(stringName, colourName);
        if (number != nullptr && colour != nullptr)
            both(doubleName, colourName);
        // The alias name is taken as written; only the value goes through constants, arithmetic or
        // colour look-up.
        std::string name(src->value(), src->value_size());
        if (text != nullptr)
            substitutions.mStrings.emplace_back(std::move(name),
                                                shared.ReplaceConstants({text->value(), text->value_size()}));
        else if (number != nullptr)
            substitutions.mNumbers.emplace_back(std::move(name),
                                                XMLUtils::EvaluateNumber(shared, {number->value(), number->value_size()}));
        else
            substitutions.mColours.emplace_back(
                std::move(name), AColour::ColourFromString(shared, {colour->value(), colour->value_size()}));
    }
    return substitutions;
}

void ForEachChildNodeWithText(rapidxml::xml_node<char>* node, SShared& shared, const NodeConsumer& consumer)
{
    // The empty filter is required, since Walk hands over text only without one. No other option
    // is set, so arrays are allowed, loops aren't timed and loop values don't become numeric
    // constants.
    ChildWalker(shared, {}, consumer, kWithText).Walk(node);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils
