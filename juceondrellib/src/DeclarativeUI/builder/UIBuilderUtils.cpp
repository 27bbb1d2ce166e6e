/*
 * Turns attribute text of GUI XML into styles, components, string lists, colours and file
 * extensions. An absent attribute gives a null or empty result, while a name its table lacks
 * throws a CException. The style and component look-ups read maps that have to be filled before
 * the call. The colour list is built on the split list, so both substitute constants and cut the
 * text alike.
 */
#include "UIBuilderUtils.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "SShared.h"
#include "text/StringUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cctype>

namespace Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils {

namespace {

rapidxml::xml_node<char>* FindStyle(const std::string& name, const StyleTable& table)
{
    // The table's transparent comparator would take a view as well; the string is needed for the
    // error text.
    const auto found = table.find(name);
    if (found == table.end())
        throw Ondrel::CException("Style " + name + " not existing", __FILE__, __LINE__);
    return found->second;
}

} // namespace

rapidxml::xml_node<char>* GetStyle(const SShared& shared, const rapidxml::xml_attribute<char>* attribute)
{
    // Null here means that no style was asked for; a style that was asked for but is unknown
    // throws instead.
    if (attribute == nullptr)
        return nullptr;
    return FindStyle(shared.ReplaceConstants({attribute->value(), attribute->value_size()}), shared.mPredefinedStyles);
}

rapidxml::xml_node<char>* GetStyleFromTable(const rapidxml::xml_attribute<char>* attribute, const StyleTable& table)
{
    if (attribute == nullptr)
        return nullptr;
    return FindStyle({attribute->value(), attribute->value_size()}, table);
}

namespace {

// "[context] Mandatory component <name><what>[ hint]".
std::string MandatoryComponentMessage(std::string_view name, std::string_view what, std::string_view context,
                                      std::string_view hint)
{
    // With name "Knob", what " not found.", context "Page" and hint "Check the id." this gives
    // "[Page] Mandatory component Knob not found. Check the id." The leading space belongs to
    // what.
    std::string message;
    if (!context.empty())
        message.append("[").append(context).append("] ");
    message.append("Mandatory component ").append(name).append(what);
    if (!hint.empty())
        message.append(" ").append(hint);
    return message;
}

} // namespace

SmartComponent* GetRequiredComponent(const SShared& shared, std::string_view name, std::string_view context,
                                     std::string_view hint)
{
    const auto found = shared.mComponents.find(name);
    // An entry holding null counts as missing, so the result is never null. GetRequiredComponentAs
    // relies on this: a null after its cast can only mean a wrong type.
    if (found != shared.mComponents.end() && found->second != nullptr)
        return found->second;
    throw Ondrel::CException(MandatoryComponentMessage(name, " not found.", context, hint), __FILE__, __LINE__);
}

void ThrowWrongComponentType(std::string_view name, std::string_view context, std::string_view hint)
{
    throw Ondrel::CException(MandatoryComponentMessage(name, " has wrong type.", context, hint), __FILE__, __LINE__);
}

std::vector<std::string> GetSplitAttribute(const BasicShared& shared, std::string_view name,
                                           const rapidxml::xml_node<char>* node,
                                           const rapidxml::xml_node<char>* style, std::string_view separators)
{
    std::vector<std::string> pieces;
    const auto* attribute = XMLUtils::GetAttribute(name, node, style);
    if (attribute == nullptr)
        return pieces;
    // Plain constants only: a list is never an item list.
    const std::string text = shared.BasicShared::ReplaceConstants({attribute->value(), attribute->value_size()});
    // Cutting comes after substitution, so a constant whose text contains a separator adds several
    // pieces.
    StringUtils::Split(text, pieces, separators, false);
    return pieces;
}

std::vector<juce::Colour> GetColourListAttribute(const BasicShared& shared, std::string_view name,
                                                 const rapidxml::xml_node<char>* node,
                                                 const rapidxml::xml_node<char>* style, std::string_view separators)
{
    std::vector<juce::Colour> colours;
    for (const std::string& piece : GetSplitAttribute(shared, name, node, style, separators))
        colours.push_back(AColour::ColourFromString(shared, piece));
    return colours;
}

std::string GetLowerCaseExtension(std::string_view path)
{
    // The directory part goes first, or "skin.v2/knob" would yield ".v2/knob".
    const std::size_t slash = path.find_last_of('/');
    const std::string_view element = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = element.find_last_of('.');
    if (dot == std::string_view::npos || element == "." || element == "..")
        return {};
    // Counted from the last dot: "a/Knob.tar.GZ" gives ".gz", and a name that starts with its only
    // dot, such as ".Hidden", comes back whole as ".hidden".
    std::string extension(element.substr(dot));
    // std::tolower is undefined for negative values other than EOF, which a signed char above 127
    // would become without the cast.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils
