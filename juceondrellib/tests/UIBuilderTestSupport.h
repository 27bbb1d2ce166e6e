#pragma once

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilder.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "GuiTestSupport.h"

#include <rapidxml/rapidxml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

// An XML text parsed into a document whose nodes may be changed.
class MutableXml {
public:
    explicit MutableXml(const std::string& text) : mBuffer(text.begin(), text.end())
    {
        mBuffer.push_back('\0');
        mDocument.parse<0>(mBuffer.data());
    }
    rapidxml::xml_node<char>* Root() { return mDocument.first_node(); }
    rapidxml::xml_document<char>& Document() { return mDocument; }

private:
    std::vector<char> mBuffer;
    rapidxml::xml_document<char> mDocument;
};

// A discrete or continuous parameter as the builder sees it.
struct FakeParameter {
    std::string name;
    std::vector<std::string> items; // empty: continuous
    int index = 0;
    std::string valueText;
};

class FakeController : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController {
public:
    explicit FakeController(FakeParameter parameter) : mParameter(std::move(parameter)) {}
    std::vector<std::string> GetItemList() const override { return mParameter.items; }
    int GetItemCount() const override { return static_cast<int>(mParameter.items.size()); }
    int GetItemIndex() const override { return mParameter.index; }
    std::string GetName() const override { return mParameter.name; }
    std::string GetValueText() const override { return mParameter.valueText; }

private:
    FakeParameter mParameter;
};

// A builder whose parameters are a table: ids by position, names resolved.
class FakeBuilder : public Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilder {
public:
    explicit FakeBuilder(Ondrel::IPresetManager* presets = nullptr) : UIBuilder(presets, nullptr, 0) {}

    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController* CreateParameterController(int id) override
    {
        if (id < 0 || id >= static_cast<int>(mParameters.size()))
            return nullptr;
        return new FakeController(mParameters[static_cast<std::size_t>(id)]);
    }
    int GetParamIdFromName(const std::string&, const std::string& name, bool&) override
    {
        for (std::size_t i = 0; i < mParameters.size(); ++i)
            if (mParameters[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared& Shared() { return mShared; }

    std::vector<FakeParameter> mParameters;
};

// The tags (and a constant's text at each call) that a walk hands over.
struct WalkRecord {
    std::vector<std::string> tags;
    std::vector<std::string> values;
};

inline WalkRecord Walk(rapidxml::xml_node<char>* node, Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared,
                       std::string_view filter = {}, int options = 0, const std::string& watched = {})
{
    WalkRecord record;
    Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, filter,
        [&](rapidxml::xml_node<char>* child) {
            record.tags.emplace_back(child->name(), child->name_size());
            if (!watched.empty()) {
                const auto found = shared.mStringConstants.find(watched);
                record.values.push_back(found == shared.mStringConstants.end() ? "<none>" : found->second);
            }
        },
        options);
    return record;
}

} // namespace OrvexTest
