#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// Stands where a web page would be shown: "Loading..." in white, the
// pointing hand once a URL is set, and the signals "newurl" and
// "newurlfinished" that a page view would emit. It loads nothing.
class WebBrowser : public DeclarativeUI::SmartComponent {
public:
    WebBrowser(const std::string& name, std::string url);
    ~WebBrowser() override;

    static std::unique_ptr<WebBrowser> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                              DeclarativeUI::SShared& shared);

    void visibilityChanged() override {}
    void UpdateAfterChildrenLoading() override {}
    void LayoutChildren() override { SmartComponent::LayoutChildren(); }
    void SetUrl(const std::string& url) override;

private:
    std::string mUrl;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mNewUrl;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mNewUrlFinished;
};

} // namespace Ondrel::JuceOndrelLib
