/*
 * Sets up a placeholder with a white loading text and two signals that pass a string.
 */
#include "widgets/windows/WebBrowser.h"

#include "DeclarativeUI/signals/NamedSignal.h"

namespace Ondrel::JuceOndrelLib {

WebBrowser::WebBrowser(const std::string& name, std::string url)
    : SmartComponent(name),
      mUrl(std::move(url)),
      mNewUrl(std::make_unique<DeclarativeUI::NamedSignal<void(const std::string&)>>()),
      mNewUrlFinished(std::make_unique<DeclarativeUI::NamedSignal<void(const std::string&)>>())
{
    SetTextColour(juce::Colour(0xffffffff));
    SetText("Loading...");
    // Registration gets raw pointers; the unique_ptr members keep ownership, so the signals live
    // as long as this object.
    RegisterSignal("newurl", DeclarativeUI::e_void_string, mNewUrl.get());
    RegisterSignal("newurlfinished", DeclarativeUI::e_void_string, mNewUrlFinished.get());
}

// Defined here because the header only forward-declares NamedSignal, and unique_ptr needs the
// complete type to delete it.
WebBrowser::~WebBrowser() = default;

std::unique_ptr<WebBrowser> WebBrowser::Create(rapidxml::xml_node<char>*, const std::string& name,
                                               DeclarativeUI::SShared&)
{
    return std::make_unique<WebBrowser>(name, std::string());
}

void WebBrowser::SetUrl(const std::string& url)
{
    // The component's URL (not the construction's) and the pointing hand.
    SmartComponent::SetUrl(url);
}

} // namespace Ondrel::JuceOndrelLib
