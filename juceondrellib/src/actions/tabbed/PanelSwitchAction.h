#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "xml/XmlForward.h"

#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
class SmartComponent;

// The base of the actions that show one of a few fixed panels from the
// values of discrete parameters (the envelope editors' panels): the
// parameter binding without an owning component, the panels found by name
// at creation, nothing owned but the lists. Message thread only.
class PanelSwitchAction : public IViewControlled, public ISmartComponentListener {
public:
    PanelSwitchAction(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                      const std::string& actionName);
    ~PanelSwitchAction() override;

    const std::vector<ParamId>& GetParamIds() const { return mParamIds; }

    // The node's parameter list ("param", "multi-param", listed ones) in order.
    static std::vector<ParamId> ReadParamIds(rapidxml::xml_node<char>* node, const std::string& name, SShared& shared);
    // The built component of that name; throws errorStart + name + " does not exist.".
    static SmartComponent* FindPanel(const SShared& shared, const std::string& name, std::string_view errorStart);
    // The same for the component a child node names by its attribute (required; with
    // substitute, the build's constants replaced).
    static SmartComponent* FindPanelOf(const rapidxml::xml_node<char>& child, const char* attribute, bool substitute,
                                       const SShared& shared, std::string_view errorStart);
    // A selector list holds the selector and one parameter per envelope; throws
    // "[Envelope Panel Manager] Wrong number of parameters, ..." otherwise.
    static void CheckEnvelopeParamCount(int envelopes, std::size_t count);
    // The attribute (node, else style) as a decimal prefix: no digits or a value out of range give 0.
    static int ReadLeadingInt(std::string_view attribute, const rapidxml::xml_node<char>* node,
                              const rapidxml::xml_node<char>* style);

protected:
    // The item index of the parameter (0 for one this action does not bind).
    int ItemIndexOf(ParamId id);
    float ValueOf(ParamId id);
    // Selector scheme over envelopeCount envelopes: list position 0 is the
    // selector, whose item k makes the parameter at position k active;
    // another envelope's parameter counts only while it is the active one.
    // The active parameter, or kNoParamId when the change is to be ignored.
    ParamId ActiveParameter(ParamId id, int envelopeCount);

    std::vector<ParamId> mParamIds;
    int mCurrentEnv = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
