/*
 * Reads the sender's or the receiver's end of a connection from a node's attributes and resolves
 * it to a signal or slot table of the shared context. Both finders work alike: they fill the out
 * names, let one helper check that the two names come as a pair, and only then look the object up.
 * A null result therefore means that the node names neither, while a half-named end is an error.
 */
#include "Utils/XMLConnectors.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

namespace XMLUtils {

namespace {

// Whether the node names this end: both names given; neither gives false; one alone throws.
bool NamesEnd(const rapidxml::xml_node<char>* node, const std::string& what, const char* whatAttribute,
              const std::string& who, const char* whoAttribute)
{
    // Only the texts are judged, so an attribute with an empty value counts as not given.
    if (what.empty() && who.empty())
        return false;
    // rapidxml need not zero-terminate a name, so its size has to be passed along.
    const std::string tag(node->name(), node->name_size());
    if (who.empty())
        throw Ondrel::CException(tag + ": can't have attribute " + whatAttribute + " without attribute " +
                                     whoAttribute + ".",
                                 __FILE__, __LINE__);
    // For example, a node with a "src" but no "signal" is refused here, with its tag at the start
    // of the message.
    if (what.empty())
        throw Ondrel::CException(tag + ": can't have attribute " + whoAttribute + " without attribute " +
                                     whatAttribute + ".",
                                 __FILE__, __LINE__);
    return true;
}

} // namespace

Ondrel::JuceOndrelLib::DeclarativeUI::Signals* FindConnectorSource(Ondrel::JuceOndrelLib::BasicShared& shared,
                                                                   const rapidxml::xml_node<char>* node,
                                                                   std::string& signalName, std::string& sourceName)
{
    signalName = GetAttributeString(shared, "signal", node, nullptr, {});
    sourceName = GetAttributeString(shared, "src", node, nullptr, {});
    // This check has to precede the look-up, so that an empty source name does not reach it.
    if (!NamesEnd(node, signalName, "signal", sourceName, "src"))
        return nullptr;
    // The shared context's look-up throws for an unknown name; it never gives none.
    return &shared.GetSignals(sourceName);
}

Ondrel::JuceOndrelLib::DeclarativeUI::Slots* FindConnectorDestination(Ondrel::JuceOndrelLib::BasicShared& shared,
                                                                      const rapidxml::xml_node<char>* node,
                                                                      std::string& slotName,
                                                                      std::string& destinationName)
{
    slotName = GetAttributeString(shared, "slot", node, nullptr, {});
    destinationName = GetAttributeString(shared, "dest", node, nullptr, {});
    if (!NamesEnd(node, slotName, "slot", destinationName, "dest"))
        return nullptr;
    // The address of a reference, so null stays reserved for a node that names no destination.
    return &shared.GetSlots(destinationName);
}

} // namespace XMLUtils
