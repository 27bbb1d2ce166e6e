/*
 * Shows one row of on/off cells whose states are the bits of a single parameter, column 0 being
 * the lowest bit. Create reads the attributes and images, layout sets the cell size and pitch, and
 * both painting and hit testing depend on that pitch. The parameter is the source of truth:
 * painting and clicking read it afresh, and a click sends back the whole pattern with one bit
 * flipped. A fixed mask selects which columns are drawn and clickable.
 */
#include "widgets/sequencers/MatrixLine.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

namespace {

// A float represents every integer up to 2^24 exactly, so a pattern of 24 bits passes through the
// float parameter value without loss.
constexpr uint32_t kBitLimit = (1u << MatrixLine::kMaxColumns) - 1u;

// The active columns of a mask text within the column count; none for a count outside 1 to 24.
uint32_t MaskOf(const std::string& text, int columns)
{
    if (text.empty() || columns < 1 || columns > MatrixLine::kMaxColumns)
        return 0;
    // Base 0 lets the prefix choose the notation: 0x for hexadecimal, a leading 0 for octal,
    // otherwise decimal. The text 0xFF with 4 columns is cut to 0xF.
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 0);
    return static_cast<uint32_t>(value & ((1ull << columns) - 1ull));
}

} // namespace

MatrixLine::MatrixLine(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       DeclarativeUI::ParamId id, uint32_t mask, int columns, bool mouseToParent)
    : SmartComponent(name), IViewControlled(generator, {id}, this), mMask(mask), mColumnCount(columns),
      mMouseToParent(mouseToParent)
{
    mBits = CurrentBits();
}

MatrixLine::~MatrixLine() = default;

std::unique_ptr<MatrixLine> MatrixLine::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               IMidiAssignmentManager* midiManager, DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto path = [&](const char* attribute) {
        return XMLUtils::GetAttributeString(shared, attribute, node, style, {});
    };
    std::string on;
    std::string off;
    // The common prefix supplies both images, and the individual attributes below replace either
    // one, so this order matters.
    if (const std::string base = path("img-path"); !base.empty()) {
        on = base + "On.png";
        off = base + "Off.png";
    }
    if (const std::string text = path(kOnKey); !text.empty())
        on = text;
    if (const std::string text = path(kOffKey); !text.empty())
        off = text;
    const auto* columnsAttribute = node->first_attribute("nb-column");
    const int columns = columnsAttribute != nullptr ? std::atoi(columnsAttribute->value()) : kMaxColumns;
    const std::string maskText = XMLUtils::GetStringAttribute("mask", node, style, {});
    const uint32_t mask = MaskOf(maskText, columns);
    // Tests the uncut text: zero or unreadable text is logged, but a mask that only the column
    // count reduces to zero is not. An absent mask also leaves no visible cells, without a
    // warning.
    if (!maskText.empty() && std::strtoull(maskText.c_str(), nullptr, 0) == 0)
        OLOG("description", CLog::kWarning, "unknown mask :" + maskText);
    const std::string toParent = XMLUtils::GetStringAttribute("mouse-to-parent", node, style, {});
    // Without the attribute the row does report to its parent.
    const bool mouseToParent = toParent.empty() || xml_tools::GetBoolAttributeValue(toParent, name, "mouse-to-parent");

    auto line = std::make_unique<MatrixLine>(name, shared.mGenerator, parameters.paramId, mask, columns, mouseToParent);
    // An image that isn't named is skipped, and its cells are left unpainted; one that is named
    // but can't be set aborts the creation.
    for (const auto& [key, image] : {std::pair{kOnKey, on}, std::pair{kOffKey, off}})
        if (!image.empty() && !line->SetImagePath(key, image))
            throw CException("Can't find image " + image + " for matrixline " + name, __FILE__, __LINE__);
    line->InitMidiAssignables(midiManager);
    DeclarativeUI::AttachComponent(line.get(), line.get(), shared.mParamTooltipRegistry, parameters);
    return line;
}

uint32_t MatrixLine::CurrentBits()
{
    if (!HasController())
        return 0;
    const float value = GetParameterController(DeclarativeUI::kNoParamId).GetValue();
    // Up to 24 bits; a value outside them (or not a number) is bounded rather than wrapped.
    if (!(value > 0.0f))
        return 0;
    // The bound is tested before the conversion because casting a float outside the integer's
    // range is undefined. Fractions are dropped, so 5.9 reads as 5, columns 0 and 2.
    return value >= static_cast<float>(kBitLimit) ? kBitLimit : static_cast<uint32_t>(value);
}

// Each column's range starts a quarter cell before its image and lasts one pitch, so the gap to
// the right belongs to the cell on its left. With 20 pixel cells and a pitch of 40, x = 34 gives
// 39 / 40, column 0, and x = 38 gives 43 / 40, column 1.
int MatrixLine::ColumnAt(int x) const
{
    // The pitch may still be zero before the first layout; no column is hit then.
    if (!(mPitch > 0.0f))
        return -1;
    const float column = std::floor(static_cast<float>(mCellSize / 4 + x) / mPitch);
    if (column < 0.0f || column >= static_cast<float>(mColumnCount))
        return -1;
    // Keeps the result below 32, a valid shift count for the 32-bit mask.
    return static_cast<int>(column) % 32;
}

// Counts the columns the mask lets through, whether they are on or off.
int MatrixLine::VisibleCellCount() const
{
    int count = 0;
    for (int i = 0; i < mColumnCount && i < kMaxColumns; ++i)
        count += (mMask >> i) & 1u ? 1 : 0;
    return count;
}

void MatrixLine::LayoutChildren()
{
    mCellSize = getHeight();
    mHalfCell = mCellSize / 2;
    // One column is a single cell at x = 0, one cell wide.
    mPitch = mColumnCount > 1
                 ? static_cast<float>(getWidth() - 2 * mHalfCell) / static_cast<float>(mColumnCount - 1)
                 : static_cast<float>(mCellSize);
    repaint();
}

void MatrixLine::PaintContent(juce::Graphics& g)
{
    // Read once per paint, so all cells show the same state of the parameter.
    const uint32_t bits = CurrentBits();
    const int width = getWidth();
    for (int i = 0; i < mColumnCount && i < kMaxColumns; ++i) {
        if (((mMask >> i) & 1u) == 0)
            continue;
        const int x = static_cast<int>(std::floor(static_cast<float>(i) * mPitch));
        const juce::Image& image = GetImage(((bits >> i) & 1u) != 0 ? kOnKey : kOffKey);
        if (!image.isValid())
            continue;
        // An odd height can push the last cell over the edge. At width 100, height 21 and 2
        // columns the pitch is 80, and 80 + 21 exceeds 100, so the image is squeezed into 20
        // pixels.
        const int w = x + mCellSize > width ? width - x : mCellSize;
        if (w > 0 && mCellSize > 0)
            g.drawImage(image, x, 0, w, mCellSize, 0, 0, image.getWidth(), image.getHeight());
    }
}

void MatrixLine::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    const int column = ColumnAt(e.x);
    // The sign is tested first, as shifting by -1 would be undefined. Clicks on hidden columns
    // change nothing but still reach the base class.
    if (column >= 0 && ((mMask >> column) & 1u) != 0) {
        // Starts from the parameter's present value, not the last bits sent, so changes made
        // elsewhere survive: 5 with column 1 clicked becomes 7, and a second click restores 5.
        mBits = CurrentBits() ^ (1u << column);
        SetSelectedValue(true, static_cast<float>(mBits));
    }
    SmartComponent::mouseDown(e);
}

void MatrixLine::mouseMove(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    SmartComponent::mouseMove(e);
}

void MatrixLine::mouseEnter(const juce::MouseEvent& e)
{
    // Enter and exit reach the base class only when the row reports to its parent.
    if (mMouseToParent)
        SmartComponent::mouseEnter(e);
}

void MatrixLine::mouseExit(const juce::MouseEvent& e)
{
    if (mMouseToParent)
        SmartComponent::mouseExit(e);
}

void MatrixLine::UpdateAfterChildrenLoading()
{
    if (!mMouseToParent)
        return;
    // A parent that isn't a listener is passed over. The row must already sit in its parent here;
    // MatrixHighlight is one that receives these events.
    if (auto* listener = dynamic_cast<DeclarativeUI::ISmartComponentListener*>(getParentComponent()))
        AddListener(listener);
}

bool MatrixLine::IsHovered() const
{
    // Asks the component itself, so it also works when enter and exit aren't forwarded; false
    // leaves out child components.
    return isMouseOver(false);
}

void MatrixLine::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    // A repaint is enough, since painting fetches the parameter value itself.
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
