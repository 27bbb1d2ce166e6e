#pragma once

// Filter lists built from inline GUI XML next to the shared popups they look
// up, a fake filter category to bind them to, and helpers to drive them.
#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"

#include "PresetBrowser/filters/SmartFilledController.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/filters/SimpleFilledComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OrvexTest {

namespace OJ = Ondrel::JuceOndrelLib;
using Strings = std::vector<std::string>;

// A bench whose GUI holds the message popup; each List call adds one list.
class FilterListBench : public ButtonBench {
public:
    FilterListBench() : ButtonBench(nullptr, 1000, 800) { EXPECT_TRUE(Build(kMessagePopupXml)) << Error(); }

    // The element <tag title=name x=0 y=0 w=width h=20 attributes/> built and returned.
    template <class T = OJ::SimpleFilledComponent>
    T& List(const std::string& attributes, const std::string& tag = "simplefilledcomponent",
            const std::string& name = "list", int width = 300)
    {
        const std::string xml = "<" + tag + " title='" + name + "' x='0' y='0' w='" + std::to_string(width) +
                                "' h='20' " + attributes + "/>";
        EXPECT_TRUE(Build(xml)) << Error();
        return Get<T>(name);
    }
};

// The items' texts that show now, in index order.
inline Strings ShownTexts(const OJ::SimpleFilledComponent& list)
{
    Strings texts;
    for (const OJ::EditableButton* item : list.GetItemButtons())
        if (item->isVisible())
            texts.push_back(item->GetText());
    return texts;
}

inline OJ::EditableButton& ItemOf(const OJ::SimpleFilledComponent& list, size_t index)
{
    OJ::EditableButton* item = list.GetItem(index);
    if (item == nullptr)
        throw std::runtime_error("no item " + std::to_string(index));
    return *item;
}

// A category over fixed names, with no database behind it.
inline void FillCategory(OJ::SmartFilledController& category, const Strings& names, bool multiSelect = false)
{
    OJ::SmartFilledControllerSettings settings;
    settings.multiSelect = multiSelect;
    category.Init(settings, nullptr);
    category.SetItems(names, false);
}

} // namespace OrvexTest
