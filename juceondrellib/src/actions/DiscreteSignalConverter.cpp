/*
 * Passes an incoming int, or the length of an incoming text, on to a single int output signal. The
 * constructor registers the signal and both input slots under fixed names, and the two Connect
 * methods refer to those same names, so they have to change together.
 */
#include "actions/DiscreteSignalConverter.h"

#include "DeclarativeUI/NamedSignal.h"
#include "DeclarativeUI/SignalConnector.h"

#include <functional>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The object comes from plain new and nothing here deletes it.
DiscreteSignalConverter* DiscreteSignalConverter::Create(const rapidxml::xml_node<char>* /*node*/,
                                                         const std::string& name, SShared& /*shared*/)
{
    return new DiscreteSignalConverter(name);
}

DiscreteSignalConverter::DiscreteSignalConverter(const std::string& converterName)
    : mOutput(std::make_unique<NamedSignal<void(int)>>())
{
    name = converterName;
    // Registered by raw pointer; the converter keeps ownership of the signal.
    RegisterSignal("Output", e_void_int, mOutput.get());
    RegisterSlot("InputInt", e_void_int, std::function<void(int)>([this](int value) { Send(value); }));
    RegisterSlot("InputString", e_void_string, std::function<void(const std::string&)>([this](const std::string& text) {
                     // The length counts bytes, not characters: "abc" sends 3.
                     Send(static_cast<int>(text.size()));
                 }));
}

DiscreteSignalConverter::~DiscreteSignalConverter()
{
    // The slots capture this and use mOutput, so connections end before the members are destroyed.
    EndSlotConnections();
}

void DiscreteSignalConverter::Send(int value)
{
    (*mOutput)(value);
}

bool DiscreteSignalConverter::ConnectInput(Signals* source, const std::string& signalName)
{
    SignalInfo signal;
    if (source == nullptr || !source->GetSignal(signalName, signal))
        return false;
    // Any signature other than a string is tried on the int slot, and Connect's result is
    // returned.
    return SignalConnector(*source, *this).Connect(signalName, signal.type == e_void_string ? "InputString" : "InputInt");
}

bool DiscreteSignalConverter::ConnectOutput(Slots* destination, const std::string& slotText)
{
    return destination != nullptr && SignalConnector(*this, *destination).Connect("Output", slotText);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
