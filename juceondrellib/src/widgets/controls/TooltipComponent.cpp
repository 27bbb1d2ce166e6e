/*
 * Turns a list of parameter records into a tooltip, drawn as a speech bubble or written into the
 * labels of a template component. SetContent picks one record and routes it by whether
 * SelectTemplate left a template current. Both routes set the size before calling UpdatePosition,
 * because placement reads the width and height. UpdatePosition keeps the chosen side in mOnLeft,
 * which PaintContent reads to put the arrow on the matching edge. Target, offsets and colours
 * therefore have to be in place before SetContent.
 */
#include "widgets/controls/TooltipComponent.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "files/PathUtils.h"
#include "files/BoundedFile.h"

#include <limits>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace Ondrel::JuceOndrelLib {

namespace {

// The arrow's share of the bubble height: a height of 30 gives an arrow 10 deep whose base runs
// from y = 10 to y = 20.
constexpr float kThird = 0.33333334f;

} // namespace

TooltipComponent::TooltipComponent(const std::string& name)
    : OpenGLRenderedSmartComponent(name), mTooltipMode(ReadTooltipMode())
{
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

// Runs once, in the constructor, so a marker file added or removed later only affects components
// created after that. The size limit is the largest possible value, so the file's length does not
// matter.
bool TooltipComponent::ReadTooltipMode()
{
    std::string folder;
    if (!PathUtils::GetSpecialFolder(SpecialFolder::ProgramData, folder))
        return false;
    // Only a regular file's presence matters; its content is never read.
    return BoundedFile::Check(PathUtils::RemoveTrailingSeparators(folder) + "/Ondrel/tooltipmode.txt",
                              std::numeric_limits<std::uintmax_t>::max())
        == BoundedFile::Status::kRead;
}

void TooltipComponent::SetOffsets(float left, float right, float vertical)
{
    mLeftOffset = left;
    mRightOffset = right;
    mVerticalOffset = vertical;
}

void TooltipComponent::SetColours(juce::Colour text, juce::Colour bubble)
{
    mDefaultTextColour = text;
    mBubbleColour = bubble;
}

void TooltipComponent::SelectTemplate(DeclarativeUI::SmartComponent* templateComponent)
{
    // The previous template is only hidden and stays a child, so selecting it again needs no new
    // label search. Null also passes through here, which hides the template before text mode takes
    // over.
    if (mCurrentTemplate != nullptr && mCurrentTemplate != templateComponent)
        mCurrentTemplate->setVisible(false);
    if (templateComponent == nullptr) {
        mCurrentTemplate = mNameLabel = mValueLabel = nullptr;
        return;
    }
    // The component's name is both the cache key and the prefix of its labels: a template "tip" is
    // searched for "tip_param_name" and "tip_param_value". Names must be unique among templates,
    // since a cached name resolves to the first component stored under it. The cache holds raw
    // pointers, so a template must stay alive for as long as it can be selected.
    const std::string key = templateComponent->getName().toStdString();
    CachedTemplate& cached = mTemplates[key];
    if (cached.component == nullptr) {
        cached.component = templateComponent;
        cached.nameLabel = templateComponent->FindChild(key + "_param_name", true);
        cached.valueLabel = templateComponent->FindChild(key + "_param_value", true);
        addChildComponent(templateComponent);
    }
    cached.component->setVisible(true);
    mCurrentTemplate = cached.component;
    mNameLabel = cached.nameLabel;
    mValueLabel = cached.valueLabel;
}

void TooltipComponent::SetContent(const std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
{
    if (infos.empty())
        return;
    // With flags 0, 1, 1 the second record is shown; with no flag set, the first.
    const auto flagged = std::find_if(infos.begin(), infos.end(), [](const auto& info) { return info.flag != 0; });
    const DeclarativeUI::ParamDisplayInfo& entry = flagged != infos.end() ? *flagged : infos.front();
    if (mCurrentTemplate != nullptr)
        ShowTemplateContent(entry);
    else
        ShowTextContent(entry);
}

void TooltipComponent::ShowTemplateContent(const DeclarativeUI::ParamDisplayInfo& entry)
{
    setSize(mCurrentTemplate->getWidth(), mCurrentTemplate->getHeight());
    if (mNameLabel != nullptr)
        mNameLabel->SetText(entry.name);
    if (mValueLabel != nullptr)
        mValueLabel->SetText(entry.text);
    // Without a target, the position last given to SetPopupPosition stays in force.
    if (DeclarativeUI::SmartComponent* target = GetTarget())
        mPopupPosition = target->GetPopupPosition();
    UpdatePosition();
    SmartComponent::SetText("");
    // The template paints; the bubble itself paints nothing.
    Background().SetColour(juce::Colour(0x00FFFFFFu));
    RepaintWithExtension();
}

void TooltipComponent::ShowTextContent(const DeclarativeUI::ParamDisplayInfo& entry)
{
    Background().SetColour(mBubbleColour);
    const juce::Colour entryColour(entry.colour);
    // An entry colour of 0x00FFFFFF selects the default text colour; other values are used as they
    // are.
    SetTextColour(entry.colour != 0x00FFFFFFu ? entryColour : mDefaultTextColour);
    std::string text = entry.text;
    // Text "50 %" with parameter name "Cutoff" and value string "0.5" becomes "50 % [Cutoff:0.5]".
    if (mTooltipMode && !entry.valueString.empty())
        text += " [" + entry.paramName + ":" + entry.valueString + "]";
    if (text.empty())
        return;
    // The height is an input that must be set beforehand; only the width follows the text. With
    // height 30 and text 100 wide, the body is max(60, 21 + 100) = 121 and the arrow adds 10,
    // giving 131. A text 20 wide falls back to the minimum body of 60, giving 70.
    const float h = static_cast<float>(getHeight());
    mBubbleHeight = h;
    mArrowDepth = mArrowHalfGap = h * kThird;
    const float textWidth =
        std::ceil(Text().GetFont().getStringWidthFloat(juce::String::fromUTF8(text.c_str())));
    const float bodyWidth = std::max(2.0f * h, 0.7f * h + textWidth);
    setSize(static_cast<int>(bodyWidth + mArrowDepth), static_cast<int>(h));
    // UpdatePosition never leaves the left side by itself, so a bubble does not jump back when its
    // text gets shorter. Clearing mOnLeft here, once per new placement, lets the right side be
    // tried again.
    if (mFreshPlacement) {
        mFreshPlacement = false;
        mOnLeft = false;
    }
    UpdatePosition();
    // The drawable keeps lengths over its drawing scale: this is 0.15 x h on screen.
    const float radius = h * 0.15f;
    if (GetCornerRadius() != radius)
        SetCornerRadius(radius);
    SmartComponent::SetText(text);
    RepaintWithExtension();
}

float TooltipComponent::ContextScale() const
{
    const DeclarativeUI::OndrelContext* context = GetContext();
    return context != nullptr ? context->GetScale() : 1.0f;
}

void TooltipComponent::RepaintWithExtension()
{
    repaint();
    RepaintPaintBounds();
}

juce::Rectangle<int> TooltipComponent::TargetBoundsInParent() const
{
    const DeclarativeUI::SmartComponent* target = GetTarget();
    if (target == nullptr)
        return {};
    return target->getBoundsInParent();
}

void TooltipComponent::UpdatePosition()
{
    DeclarativeUI::SmartComponent* target = GetTarget();
    juce::Component* parent = getParentComponent();
    juce::Rectangle<int> t = TargetBoundsInParent();
    const int w = getWidth();
    const int h = getHeight();
    // One coordinate that differs from kUnsetPosition is enough to count as a given point.
    const bool positionSet = mPopupPosition[0] != kUnsetPosition || mPopupPosition[1] != kUnsetPosition;
    if (positionSet && target != nullptr && parent != nullptr) {
        if (mCurrentTemplate != nullptr) {
            // In template mode the point is in the target's coordinates and the template is
            // centred on it vertically.
            const juce::Point<int> p = parent->getLocalPoint(target, juce::Point<int>(mPopupPosition[0], mPopupPosition[1]));
            const int y = p.y - h / 2;
            int x = p.x + static_cast<int>(mRightOffset);
            // Past the parent's right edge the template flips to the left: with parent width 800,
            // p.x 700, w 150, target width 60 and zero offsets, 850 exceeds 800 and x becomes 490.
            if (x + w > parent->getWidth())
                x = p.x + static_cast<int>(mLeftOffset) - target->getWidth() - w;
            setTopLeftPosition(x, y);
        } else {
            // In text mode the point is scaled and added to the target's corner, with no edge
            // check: at scale 1.5, (10, 20) moves the bubble by (15, 30).
            const juce::Point<int> corner = parent->getLocalPoint(target, juce::Point<int>());
            const float s = GetScale();
            setTopLeftPosition(corner.x + static_cast<int>(static_cast<float>(mPopupPosition[0]) * s),
                               corner.y + static_cast<int>(static_cast<float>(mPopupPosition[1]) * s));
        }
        return;
    }
    if (parent == nullptr)
        return;
    // The target may sit deeper in the tree than the bubble's siblings, so its corner is converted
    // to the bubble's parent; the size from TargetBoundsInParent is kept.
    if (target != nullptr)
        t.setPosition(parent->getLocalPoint(target, juce::Point<int>()));
    // Centres the bubble on the target: y 100, height 40, no offset and a bubble 30 high give 105.
    const int y = t.getY() + t.getHeight() / 2 + static_cast<int>(mVerticalOffset) - h / 2;
    const auto placeLeft = [&] {
        mOnLeft = true;
        setTopLeftPosition(t.getX() - kGap + static_cast<int>(mLeftOffset) - w, y);
    };
    if (mOnLeft) {
        placeLeft();
        return;
    }
    const int xr = t.getRight() + kGap;
    // The right side is used only if the whole bubble fits: a target ending at 700 with a bubble
    // 100 wide needs 805, so a parent of 800 sends it left.
    if (xr + static_cast<int>(mRightOffset) + w > parent->getWidth()) {
        placeLeft();
        return;
    }
    mOnLeft = target != nullptr && target->mTooltipOnLeft;
    if (mOnLeft)
        setTopLeftPosition(xr + static_cast<int>(mLeftOffset) - w, y);
    else
        setTopLeftPosition(xr + static_cast<int>(mRightOffset), y);
}

void TooltipComponent::PaintContent(juce::Graphics& g)
{
    if (mCurrentTemplate != nullptr) {
        SmartComponent::PaintContent(g);
        return;
    }
    const float w = static_cast<float>(getWidth());
    const float hh = static_cast<float>(getHeight());
    const float h = mBubbleHeight;
    const float d = mArrowDepth;
    const float gap = mArrowHalfGap;
    // The body leaves out the strip of width d that the arrow occupies, on the side facing the
    // target.
    const juce::Rectangle<float> body = mOnLeft ? juce::Rectangle<float>(0.0f, 0.0f, w - d, hh)
                                                : juce::Rectangle<float>(d, 0.0f, w - d, hh);
    juce::Path path;
    if (mOnLeft) {
        path.startNewSubPath(w, h / 2.0f);
        path.lineTo(w - d, gap);
        path.lineTo(w - d, h - gap);
    } else {
        path.startNewSubPath(0.0f, h / 2.0f);
        path.lineTo(d, gap);
        path.lineTo(d, h - gap);
    }
    path.closeSubPath();
    path.addRoundedRectangle(body, GetCornerRadius());
    if (!path.isEmpty() && !g.getClipBounds().isEmpty()) {
        g.setColour(Background().GetColour());
        g.fillPath(path);
    }
    g.setColour(GetTextColour());
    g.setFont(Text().GetFont());
    // Centring in the body instead of the full width keeps the text clear of the arrow; text that
    // is too long ends in an ellipsis.
    g.drawText(juce::String::fromUTF8(GetText().c_str()), body, juce::Justification::centred, true);
}

} // namespace Ondrel::JuceOndrelLib
