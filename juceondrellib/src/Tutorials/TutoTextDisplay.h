#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "Tutorials/TutorialRecords.h"
#include "Tutorials/TutorialTextStyle.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::JuceOndrelLib::Tutorials {

// The text of a tutorial step: one child per text item, paragraphs in one of
// the eleven text styles and pictures from "bitmap/tutorials/", stacked at
// the box's width; the box takes the height of the run. Message thread only.
class TutoTextDisplay : public DeclarativeUI::SmartComponent {
public:
    using TextStyle = TutorialTextStyle;
    static constexpr std::size_t kStyleCount = TutorialTextStyle::kCount;
    static constexpr int32_t kImageStyle = 8;

    // Reads a style child per style name ("title", "body", ...); a style
    // child without "font", "fontsize", "text-color" or "text-y" throws.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    explicit TutoTextDisplay(const std::string& name);

    void SetTextItems(std::vector<TextItem> items) { mItems = std::move(items); }
    const TextStyle& GetTextStyle(std::size_t style) const { return mStyles.at(style); }

    // Rebuilds the children at the current width; no items: the previous text stays.
    void UpdateText();
    void LayoutChildren() override { UpdateText(); }

private:
    // The child of one item and the height it takes in the run.
    int AddItemChild(const TextItem& item, std::size_t index, int y, int width, float scale);

    std::vector<TextItem> mItems;
    TutorialTextStyles mStyles{};
};

} // namespace Ondrel::JuceOndrelLib::Tutorials
