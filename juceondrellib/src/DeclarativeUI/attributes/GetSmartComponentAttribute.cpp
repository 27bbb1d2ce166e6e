/*
 * Configures a SmartComponent from an XML element and its predefined style, using a short-lived
 * object whose steps run in a fixed order. Steps hand results on in two ways: through members such
 * as position and size, and through the numeric constants in SShared, where names like PW, PXE,
 * FILL and THIS_W are written for later expressions to use. Size therefore comes after position,
 * and the drawables come after the bounds. A failed check throws a CException, and whatever
 * earlier steps changed in the component or the constants stays changed.
 */
#include "GetSmartComponentAttribute.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "images/OndrelImageManager.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/BaseLookAndFeel.h"
#include "graphics/effects/ComponentFXStack.h"
#include "graphics/drawables/DrawableImage.h"
#include "graphics/drawables/DrawableLine.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

constexpr int kIntMax = 2147483647;
constexpr float kFloatMax = std::numeric_limits<float>::max();

// A number in messages: fixed notation, six decimals (as std::to_string writes doubles).
std::string Real(double value)
{
    return std::to_string(value);
}

// The length comes from rapidxml, so no terminator is needed. The view points into the document's
// text and lives no longer than it; the attribute must not be null.
std::string_view TextOf(const Attribute* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

// The "align-self" names and their juce::FlexItem::AlignSelf values.
std::optional<int> AlignSelfFromText(std::string_view text)
{
    // The index is the result, so the order of the names matters: "flex-end" gives 2.
    static constexpr std::array<std::string_view, 5> kNames{"auto-align", "flex-start", "flex-end", "center",
                                                            "stretch"};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == text)
            return static_cast<int>(i);
    return std::nullopt;
}

// One value for the whole process, empty until a set-up first fills it. Later set-ups see that it
// has a value and leave it alone.
std::optional<bool>& HostKindLatch()
{
    static std::optional<bool> latch;
    return latch;
}

// One run of the set-up: the element, its style, the component and the build,
// with the readers of each value kind.
class ComponentSetUp {
public:
    // The node is dereferenced by the steps without a check, so the caller must rule out null. The
    // component's name is copied once, for use in messages.
    ComponentSetUp(const Node* node, SmartComponent& component, SShared& shared)
        : mNode(node), mComponent(component), mShared(shared), mName(component.getName().toStdString())
    {
    }

    void Run()
    {
        // The style has to be known first, because the readers look attributes up in both the
        // element and mStyle.
        mStyle = UIBuilderUtils::GetStyle(mShared, mNode->first_attribute("predefined-style"));
        ReadParent();
        ReadBackgroundImage();
        ReadPlacement();
        ReadLayoutFlags();
        ApplyBounds();
        ReadDrawables();
        ReadPaintingRegions();
        ReadMouseAndImages();
        ReadColoursAndStates();
        ReadTooltip();
        ReadVisibility();
        ReadFitToText();
        ReadPopupPosition();
        ReadLookAndFeel();
        ReadEffects();
        mComponent.SetWidgetAttributes(mNode, mStyle, mShared);
        // Reached only when every step above has succeeded, so a set-up that throws earlier does
        // not fix the value.
        if (!HostKindLatch().has_value())
            HostKindLatch() = mShared.mHostKind == 2;
        // Must stay last: it removes THIS_W and THIS_H and may redefine PW and PH, which the steps
        // above still need with their old meaning.
        ReadExtraDrawables();
    }

private:
    // --- value readers --------------------------------------------------------
    const Attribute* Find(std::string_view name) const { return XMLUtils::GetAttribute(name, mNode, mStyle); }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // Evaluates against the constants as they are at this moment, so a step must set the constants
    // an expression may use before reading it.
    double Expression(const Attribute* attribute) const
    {
        return ArithmeticExpression(TextOf(attribute)).Evaluate(mShared.mNumericConstants);
    }
    // An empty result means the attribute is absent, which callers need to tell apart from an
    // expression worth 0.
    std::optional<double> OptionalExpression(std::string_view name) const
    {
        const Attribute* attribute = Find(name);
        return attribute == nullptr ? std::nullopt : std::optional<double>(Expression(attribute));
    }
    int Integer(const std::string& name, int defaultValue) const
    {
        return XMLUtils::GetAttribute<int>(name, mNode, mStyle, mShared.mNumericConstants, defaultValue, kIntMax);
    }
    float Float(const std::string& name, float defaultValue) const
    {
        return XMLUtils::GetAttribute<float>(name, mNode, mStyle, mShared.mNumericConstants, defaultValue, kFloatMax);
    }
    std::optional<std::string> Text(std::string_view name) const
    {
        const Attribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return mShared.ReplaceConstants(std::string(TextOf(attribute)));
    }
    std::string_view NodeName() const { return {mNode->name(), mNode->name_size()}; }
    // The three flag readers differ in how a value is resolved, but each gives an empty result for
    // an absent attribute. Callers can thus keep a present setting, or choose their own default
    // with value_or. This one passes the build's numeric constants to the resolver.
    std::optional<bool> Flag(std::string_view name) const
    {
        const Attribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return XMLUtils::ResolveConstantReference(TextOf(attribute), name, NodeName(), mShared.mNumericConstants);
    }
    // Receives the text and the names for messages, but no constants.
    std::optional<bool> StrictFlag(std::string_view name) const
    {
        const Attribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return xml_tools::GetBoolAttributeValue(TextOf(attribute), NodeName(), name);
    }
    std::optional<bool> FlagWithConstants(std::string_view name) const
    {
        const Attribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return XMLUtils::ReadBoolAttribute(attribute, NodeName(), mShared);
    }
    std::optional<juce::Colour> Colour(std::string_view name) const
    {
        const Attribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return AColour::GetColourFromAttribute(attribute, mShared);
    }
    // Uses find instead of operator[], so that reading an unknown name gives 0 without adding it
    // to the shared map.
    double Constant(const char* name) const
    {
        const auto found = mShared.mNumericConstants.find(name);
        return found == mShared.mNumericConstants.end() ? 0.0 : found->second;
    }
    void SetConstant(const char* name, double value) { mShared.mNumericConstants[name] = value; }

    // The line is a parameter so that the exception reports the check that failed and not this
    // helper.
    [[noreturn]] void Fail(const std::string& message, int line) const
    {
        throw Ondrel::CException(message, __FILE__, line);
    }
    void ThrowIfMissing(std::string_view name, int line) const
    {
        XMLUtils::ThrowIfAttributeMissing(Find(name), __FILE__, line, name, mName);
    }

    // --- steps ----------------------------------------------------------------
    void ReadParent()
    {
        // Without a parent the function returns at once and PW, PH and the sibling constants keep
        // the values they had.
        juce::Component* parent = mComponent.getParentComponent();
        if (parent == nullptr)
            return;
        SetConstant("PW", parent->getWidth());
        SetConstant("PH", parent->getHeight());
        // A plain JUCE parent supplies its size only; siblings and flex layout need a
        // SmartComponent.
        auto* smartParent = dynamic_cast<SmartComponent*>(parent);
        if (smartParent == nullptr)
            return;
        if (!smartParent->GetSmartChildren().empty()) {
            // The last added child is normally the last entry: no search through the others.
            const auto& children = smartParent->GetSmartChildren();
            const std::string& lastName = smartParent->GetLastAddedChildName();
            const SmartComponent* previous = children.back().name == lastName
                                                 ? children.back().child.get()
                                                 : smartParent->FindChild(lastName, false);
            if (previous == nullptr)
                Fail("Error when getting previous component of component " + mName, __LINE__);
            const juce::Rectangle<int> b = previous->getBounds();
            // Begin, end and centre of the previous sibling on each axis. The centre uses integer
            // division: x 10 and width 25 give PXB 10, PXE 35 and PXC 22.
            SetConstant("PXB", b.getX());
            SetConstant("PXE", b.getRight());
            SetConstant("PXC", b.getX() + b.getWidth() / 2);
            SetConstant("PYB", b.getY());
            SetConstant("PYE", b.getBottom());
            SetConstant("PYC", b.getY() + b.getHeight() / 2);
        }
        if (smartParent->IsFlexContainer())
            ReadFlexItem();
    }

    // Fills a local item and assigns it after the alignment name has been checked, so an unknown
    // name throws before the component's flex settings change.
    void ReadFlexItem()
    {
        SmartComponent::FlexItem item;
        item.order = Integer("flex-order", 0);
        item.grow = Integer("flex", -1);
        item.minWidth = Integer("min-width", 0);
        item.maxWidth = Integer("max-width", -1);
        item.minHeight = Integer("min-height", 0);
        item.maxHeight = Integer("max-height", -1);
        item.marginLeft = Integer("flex-margin-left", 0);
        item.marginRight = Integer("flex-margin-right", 0);
        item.marginTop = Integer("flex-margin-top", 0);
        item.marginBottom = Integer("flex-margin-bottom", 0);
        const bool forceScaleResize = Flag("force-scale-resize").value_or(true);
        // A missing attribute takes the same path as an explicit "auto-align" and ends as 0.
        const std::string align = Text("align-self").value_or("auto-align");
        const std::optional<int> alignSelf = AlignSelfFromText(align);
        if (!alignSelf)
            Fail(align + ": '" + align + "' doesn't exist.", __LINE__);
        item.alignSelf = *alignSelf;
        mComponent.mFlexItem = item;
        mComponent.mForceScaleResize = forceScaleResize;
    }

    // Supplies the default size that ReadPlacement starts from: the component's current size
    // without an image, otherwise the image's own size.
    void ReadBackgroundImage()
    {
        const Attribute* image = Find("bg-image");
        if (image == nullptr) {
            mImageWidth = mComponent.getWidth();
            mImageHeight = mComponent.getHeight();
            return;
        }
        const std::string path = mShared.ReplaceConstants(std::string(TextOf(image)));
        if (!mComponent.SetImagePath("bg-image", path))
            Fail("Can't find background image " + std::string(TextOf(image)) + " for component " + mName, __LINE__);
        mComponent.SetSizeFromImage("bg-image");
        // The hover image starts as a copy of the normal one; ReadMouseAndImages replaces it later
        // when the XML names another.
        mComponent.SetImagePath("bg-image-hover", path);
        // From here on -1 stands for an unknown size. If neither branch below can supply one,
        // ReadSize insists on explicit w and h, unless an offset takes the size from the sibling.
        mImageWidth = mImageHeight = -1;
        // A vector image is measured by its drawable's bounds, which may be fractional, instead of
        // by GetImageSize.
        if (UIBuilderUtils::GetLowerCaseExtension(path) == ".svg") {
            if (const juce::Drawable* drawable = OndrelImageManager::GetInstance()->GetDrawable(path)) {
                const juce::Rectangle<float> bounds = drawable->getDrawableBounds();
                mImageWidth = bounds.getWidth();
                mImageHeight = bounds.getHeight();
            }
            return;
        }
        int w = 0;
        int h = 0;
        if (mComponent.GetImageSize("bg-image", w, h)) {
            mImageWidth = w;
            mImageHeight = h;
        }
    }

    // Guards the divisions by the image size in ReadSize; an unknown size of -1 fails it too.
    bool ImageSizeUsable() const { return mImageWidth > 0 && mImageHeight > 0; }

    // Works out mX and mY, then the size. On each axis an explicit coordinate wins over an offset,
    // and a centre is read only when both are absent.
    void ReadPlacement()
    {
        // Offsets follow the previous sibling and take its size.
        const auto offsetX = OptionalExpression("offset-x");
        const auto offsetY = OptionalExpression("offset-y");
        double w0 = mImageWidth;
        double h0 = mImageHeight;
        // One offset is enough to switch both axes to the sibling. With a sibling at x 4, y 10, 50
        // wide and 20 high, offset-y="5" alone gives x 4, y 35 and a default size of 50 by 20.
        if (offsetX || offsetY) {
            mX = offsetX ? *offsetX + Constant("PXE") : Constant("PXB");
            mY = offsetY ? *offsetY + Constant("PYE") : Constant("PYB");
            w0 = Constant("PXE") - Constant("PXB");
            h0 = Constant("PYE") - Constant("PYB");
        }
        const Attribute* x = Find("x");
        const Attribute* y = Find("y");
        if (!offsetX && x == nullptr)
            if (const auto centre = OptionalExpression("center-x")) {
                mX = *centre;
                // mX now holds the middle, not the left edge; it stays so until ApplyBounds, and
                // Room needs to know it.
                mXIsCentre = true;
            }
        if (!offsetY && y == nullptr)
            if (const auto centre = OptionalExpression("center-y")) {
                mY = *centre;
                mYIsCentre = true;
            }
        // A position still at its initial -1 makes the attribute mandatory.
        if (mX == -1.0)
            ThrowIfMissing("x", __LINE__);
        // Overrides an offset's position, yet the default size taken from the sibling in w0 and h0
        // remains in force.
        if (x != nullptr)
            mX = Expression(x);
        if (mY == -1.0)
            ThrowIfMissing("y", __LINE__);
        if (y != nullptr)
            mY = Expression(y);
        // Comes after both positions because FILL is computed from them.
        ReadSize(w0, h0);
    }

    // The largest size that fits from this position. In a parent of 200, position 50 leaves 150 as
    // an edge; as a centre it leaves 100, twice the distance to the nearer side.
    static double Room(double parentSize, double position, bool isCentre)
    {
        return isCentre ? 2.0 * std::min(parentSize - position, position) : parentSize - position;
    }

    // Resolves width first, then height, then a width that follows the height. w0 and h0 are the
    // defaults for absent attributes, with -1 meaning that there is no default.
    void ReadSize(double w0, double h0)
    {
        // FILL serves both axes in turn. The width expression has to be evaluated before the
        // constant is overwritten with the vertical room below.
        SetConstant("FILL", Room(Constant("PW"), mX, mXIsCentre));
        if (w0 == -1.0)
            ThrowIfMissing("w", __LINE__);
        const Attribute* w = Find("w");
        const bool widthByScale = w != nullptr && TextOf(w) == "scale";
        // With "scale" this is a placeholder, replaced once the height is known.
        mW = w != nullptr && !widthByScale ? Expression(w) : w0;

        SetConstant("FILL", Room(Constant("PH"), mY, mYIsCentre));
        if (h0 == -1.0)
            ThrowIfMissing("h", __LINE__);
        const Attribute* h = Find("h");
        if (h != nullptr && TextOf(h) == "scale") {
            if (!ImageSizeUsable())
                Fail(mName + ": 'scale' is available only when using an image to deduce the size.", __LINE__);
            // Each side would need the other first, so only one of them may be scaled.
            if (widthByScale)
                Fail(mName + ": can't use 'scale' for both w and h.", __LINE__);
            // Keeps the image's proportions: an image of 200 by 100 with a width of 50 gives a
            // height of 25.
            mH = mImageHeight * mW / mImageWidth;
        } else {
            mH = h != nullptr ? Expression(h) : h0;
        }
        // Written as a negation so that NaN is refused as well as zero and negative values. The
        // check precedes the scaled width, which is computed from this height.
        if (!(mH > 0.0))
            Fail("Height is negative or null for component " + mName + " (h=" + Real(mH) + ")", __LINE__);
        if (widthByScale) {
            if (!ImageSizeUsable())
                Fail(mName + ": 'scale' is available only when using an image to deduce the size.", __LINE__);
            // The same proportion the other way round: a height of 50 for that 200 by 100 image
            // gives a width of 100.
            mW = mH * mImageWidth / mImageHeight;
        }
        // Once this passes, later steps can divide by mW and mH.
        if (!(mW > 0.0))
            Fail("Width is negative or null for component " + mName + " (w=" + Real(mW) + ")", __LINE__);
    }

    void ReadLayoutFlags()
    {
        // Has to be read before ApplyBounds, which consults mCheckBounds.
        if (const auto check = StrictFlag("check-bounds"))
            mComponent.mCheckBounds = *check;
        if (const auto save = StrictFlag("should-save-bounds"))
            mComponent.SetBoolAttributeFlag(*save);

        const Attribute* resizing = Find("is-resizing");
        const bool hasDesktopScale = Has("using-desktop-scale");
        const bool usingScale = Flag("using-scale").value_or(false);
        // The layout mode is left untouched unless one of the attributes asks for a decision;
        // using-scale set to false does not count as asking. Then the first match wins: scale,
        // desktop scale, a positive is-resizing, and otherwise Fixed. Thus using-desktop-scale set
        // to false, with nothing else, selects Fixed.
        if (resizing != nullptr || hasDesktopScale || usingScale) {
            const bool desktopScale = StrictFlag("using-desktop-scale").value_or(false);
            if (usingScale && desktopScale)
                Fail(mName + ": Can't use both 'using-scale' and 'using-desktop-scale'", __LINE__);
            if (usingScale)
                mComponent.mLayoutMode = SmartComponent::ByScale;
            else if (desktopScale)
                mComponent.mLayoutMode = SmartComponent::ByDesktopScale;
            else if (resizing != nullptr && Expression(resizing) > 0.0)
                mComponent.mLayoutMode = SmartComponent::RelativeToParent;
            else
                mComponent.mLayoutMode = SmartComponent::Fixed;
        }
        if (const auto buffered = StrictFlag("save-buffer-to-image"))
            mComponent.setBufferedToImage(*buffered);
        if (const auto opaque = StrictFlag("is-opaque"))
            mComponent.setOpaque(*opaque);
    }

    // Turns the computed position into a top-left corner and gives the component its bounds.
    void ApplyBounds()
    {
        // A centre of 100 with a width of 50 becomes a left edge of 75.
        const double x = mX - (mXIsCentre ? mW / 2.0 : 0.0);
        const double y = mY - (mYIsCentre ? mH / 2.0 : 0.0);
        const juce::Component* parent = mComponent.getParentComponent();
        // The check needs the build's switch, the component's own flag and a parent to measure
        // against. It sees the fractional values, before they are cut to integers.
        if (mShared.mCheckPositions && mComponent.mCheckBounds && parent != nullptr)
            CheckInside(x, y, *parent);
        // The casts cut towards zero, so 10.9 becomes 10.
        const juce::Rectangle<int> bounds(static_cast<int>(x), static_cast<int>(y), static_cast<int>(mW),
                                          static_cast<int>(mH));
        // Stored before setBounds, which can call resized() synchronously, so code running there
        // already finds the new value.
        mComponent.mXmlBounds = bounds;
        mComponent.setBounds(bounds);
        // Taken from the component after setBounds, so expressions see the whole-pixel size and
        // not the fractional mW and mH.
        SetConstant("THIS_W", mComponent.getWidth());
        SetConstant("THIS_H", mComponent.getHeight());
    }

    // Touching the far edge is allowed: x 150 with width 50 passes in a parent 200 wide, while a
    // width of 50.5 fails.
    void CheckInside(double x, double y, const juce::Component& parent) const
    {
        if (x < 0.0)
            Fail("Position X is negative for component " + mName + " (x=" + Real(x) + ")", __LINE__);
        if (y < 0.0)
            Fail("Position Y is negative for component " + mName + " (y=" + Real(y) + ")", __LINE__);
        const std::string parentName = parent.getName().toStdString();
        if (x + mW > parent.getWidth())
            Fail("Horizontal Bounds Failure: " + mName + " (x:" + Real(x) + ",w:" + Real(mW) + ",right:" +
                     Real(x + mW) + ") Parent : " + parentName + " (w:" + std::to_string(parent.getWidth()) + ")\n",
                 __LINE__);
        if (y + mH > parent.getHeight())
            Fail("Vertical Bounds Failure: " + mName + " (y:" + Real(y) + ",h:" + Real(mH) + ",bot:" + Real(y + mH) +
                     ") Parent : " + parentName + " (h:" + std::to_string(parent.getHeight()) + ")\n",
                 __LINE__);
    }

    // The component is itself a drawable, and its bounds as such are local, starting at 0,0. They
    // must follow ApplyBounds, as they are taken from the component's final size.
    void ReadDrawables()
    {
        mComponent.ADrawable::SetBounds(mComponent.getLocalBounds().toFloat());
        mComponent.ReadXmlAttributes(mNode, mStyle, mShared, "", false);
        // Any attribute with the prefix counts, so hover-color or hover-bg-image is enough to
        // request repainting on mouse activity.
        if (XMLUtils::HasAttributeStartingWith("hover-", mNode, mStyle)) {
            mComponent.GetHoverDrawable().ReadXmlAttributes(mNode, mStyle, mShared, "hover-", false);
            mComponent.SetRepaintOnMouseActivity(true);
        }
        if (XMLUtils::HasAttributeStartingWith("disable-", mNode, mStyle))
            mComponent.GetDisableDrawable().ReadXmlAttributes(mNode, mStyle, mShared, "disable-", false);
    }

    // Both regions are stored as fractions of the component's size instead of pixels.
    void ReadPaintingRegions()
    {
        if (Has("excluded-region")) {
            const std::vector<std::string> parts =
                UIBuilderUtils::GetSplitAttribute(mShared, "excluded-region", mNode, mStyle, ",");
            if (parts.size() != 4)
                Fail("Excluded region must explicit x, y, w & h coordinates for component " + mName, __LINE__);
            // Size comes before position because "c" centres the region using it. In a component
            // of 200 by 100, "c,10,50,20" gives x 75 and is stored as 0.375, 0.1, 0.25, 0.2.
            const double w = Evaluate(parts[2]);
            const double h = Evaluate(parts[3]);
            const double x = parts[0] == "c" ? (mW - w) / 2.0 : Evaluate(parts[0]);
            const double y = parts[1] == "c" ? (mH - h) / 2.0 : Evaluate(parts[1]);
            mComponent.SetExcludedRegion({static_cast<float>(x / mW), static_cast<float>(y / mH),
                                          static_cast<float>(w / mW), static_cast<float>(h / mH)});
        }
        const std::vector<std::string> extension =
            UIBuilderUtils::GetSplitAttribute(mShared, "extend-painting-bounds-by", mNode, mStyle, ",");
        // An empty list leaves the painting bounds as they were; any other count than four is an
        // error.
        if (!extension.empty()) {
            if (extension.size() != 4)
                Fail("Extended painting bounds must explicit l, t, r & b offsets for component " + mName, __LINE__);
            const double left = Evaluate(extension[0]);
            const double top = Evaluate(extension[1]);
            const double right = Evaluate(extension[2]);
            const double bottom = Evaluate(extension[3]);
            // Origin and size relative to the component: for a width of 100, left 10 and right 20
            // give an origin of -0.1 and a width of 1.3.
            mComponent.SetExtendedPaintingBounds(
                {-left / mW, -top / mH, 1.0 + (left + right) / mW, 1.0 + (top + bottom) / mH});
        }
    }

    double Evaluate(const std::string& text) const
    {
        return ArithmeticExpression(text).Evaluate(mShared.mNumericConstants);
    }

    void ReadMouseAndImages()
    {
        // The attribute is positive and the member negative, hence the inversion.
        if (const auto alphaHitTest = StrictFlag("alpha-hit-test"))
            mComponent.mNoAlphaHitTest = !*alphaHitTest;
        // Read with atof, so constants and expressions are not evaluated here and text that
        // doesn't start with a number gives 0.
        if (const Attribute* threshold = Find("alpha-hit-test-threshold"))
            mComponent.mAlphaHitTestThreshold = static_cast<float>(std::atof(std::string(TextOf(threshold)).c_str()));
        // Comparing the optional with false holds only for a present, false value; when the
        // attribute is absent, the component's mouse handling is not touched.
        if (Flag("intercept-mouse") == false)
            mComponent.setInterceptsMouseClicks(false, Flag("allow-click-on-children").value_or(false));

        // Two spellings are accepted, and hover-bg-image wins when both are given.
        const Attribute* hoverImage = Find("hover-bg-image");
        if (hoverImage == nullptr)
            hoverImage = Find("bg-image-hover");
        if (hoverImage != nullptr &&
            !mComponent.SetImagePath("bg-image-hover", mShared.ReplaceConstants(std::string(TextOf(hoverImage)))))
            Fail("Can't find background image hover " + std::string(TextOf(hoverImage)) + " for component " + mName,
                 __LINE__);
        mComponent.mBgImageCorners = Flag("bg-image-corners").value_or(false);
        const float marginX = Float("bg-image-margin-x", 0.0f);
        // A margin as large as the component or larger is ignored, and the member keeps its
        // earlier value.
        if (marginX < static_cast<float>(mComponent.getWidth()))
            mComponent.mBgImageMarginX = marginX;
        const float marginY = Float("bg-image-margin-y", 0.0f);
        if (marginY < static_cast<float>(mComponent.getHeight()))
            mComponent.mBgImageMarginY = marginY;
    }

    // Runs after ReadDrawables, so these single colours are applied on top of what the hover and
    // disabled drawables read for themselves.
    void ReadColoursAndStates()
    {
        if (const auto colour = Colour("hover-color"))
            mComponent.GetHoverDrawable().Background().SetColour(*colour);
        if (const auto colour = Colour("bg-disable-color"))
            mComponent.GetDisableDrawable().Background().SetColour(*colour);
        if (const auto colour = Colour("text-disable-color"))
            mComponent.GetDisableDrawable().SetTextColour(*colour);
        if (const auto colour = Colour("border-disable-color"))
            mComponent.GetDisableDrawable().Border().SetColour(*colour);
        if (const auto colour = Colour("disable-color"))
            mComponent.mDisableColour = *colour;
        if (const auto colour = Colour("opengl-overlay-color"))
            mComponent.mOpenGLOverlayColour = *colour;

        if (const auto disabled = FlagWithConstants("disable"))
            mComponent.setEnabled(!*disabled);
        if (const auto react = Flag("react-to-mouse-when-disabled"))
            mComponent.mReactToMouseWhenDisabled = *react;
        if (const auto url = Text("url"))
            mComponent.SetUrl(*url);
        // Applied even without the attribute, which sets the rotation to 0.
        mComponent.SetRotation(Float("rotate", 0.0f));
    }

    void ReadTooltip()
    {
        if (auto tooltip = Text("tooltip"))
            mComponent.mTooltip = std::move(*tooltip);
        // Unlike the tooltip text, which is kept when absent, these settings are written on every
        // run with their defaults.
        mComponent.mTooltipDelayMs = Integer("tooltip-delay-ms", 350);
        mComponent.mTooltipOffsetX = Integer("tooltip-offset-x", 1);
        mComponent.mTooltipOffsetXLeft = Integer("tooltip-offset-x-left", 1);
        mComponent.mTooltipOffsetY = Integer("tooltip-offset-y", 1);
        mComponent.mTooltipOnLeft = Flag("tooltip-on-left").value_or(false);
        if (const auto container = Text("tooltip-container")) {
            // The container is looked up by name among those already registered, so it has to be
            // set up before the components that refer to it.
            const auto found = mShared.mTooltipContainers.find(*container);
            if (found == mShared.mTooltipContainers.end())
                Fail("The tooltip container " + *container + " has not been found.", __LINE__);
            mComponent.mTooltipContainer = found->second;
        }
    }

    void ReadVisibility()
    {
        // An expression, not a flag: any value above 0 closes the component, while 0 or less does
        // not reopen it.
        if (const auto hide = OptionalExpression("hide"); hide && *hide > 0.0)
            mComponent.Close();
        if (StrictFlag("clip-children").value_or(false)) {
            if (Has("excluded-region"))
                Fail(mName + ": excluded-region and clip-children are incompatible", __LINE__);
            mComponent.mClipChildren = true;
            // Read only together with clip-children; otherwise the member keeps its value.
            mComponent.mClipInsideBorders = StrictFlag("clip-inside-borders").value_or(false);
        } else {
            mComponent.mClipChildren = false;
        }
        mComponent.setBroughtToFrontOnMouseClick(StrictFlag("bring-to-front-on-click").value_or(false));
        // These come after "disable" has been handled, so disable-if-hosted wins over disable set
        // to false.
        if (mShared.mHosted) {
            if (StrictFlag("hide-if-hosted").value_or(false))
                mComponent.Close();
            if (StrictFlag("disable-if-hosted").value_or(false))
                mComponent.setEnabled(false);
        }
        if (Flag("bg-noise").value_or(false)) {
            mComponent.mBgNoise = true;
            XMLUtils::ThrowIfAttributeMissing(Find("bg-noise-texture"), __FILE__, __LINE__, "bg-noise-texture", {});
            // The dereference relies on the check above having thrown when the attribute is
            // absent.
            mComponent.SetImagePath("bg-noise-texture", *Text("bg-noise-texture"));
            mComponent.mBgNoiseAlpha = Float("bg-noise-alpha", 1.0f);
        }
    }

    // Fits one dimension to the text at most. This can resize the component after the bounds were
    // applied, which is why ReadExtraDrawables asks the component for its size again instead of
    // using mW and mH.
    void ReadFitToText()
    {
        const bool fitHeight = Flag("fit-height-to-text").value_or(false);
        const bool fitWidth = Flag("fit-width-to-text").value_or(false);
        if (fitHeight && fitWidth)
            Fail(mName + ": fit-height-to-text and fit-width-to-text are incompatible", __LINE__);
        const bool multiLine = mComponent.Text().GetLayout() == TextDrawable::MultiLine;
        if (fitHeight) {
            if (mComponent.Text().IsEllipsisOn())
                Fail(mName + ": fit-height-to-text=\"1\" is not compatible with ellipsize=\"1\"", __LINE__);
            mComponent.SetFitHeightToText(true);
            // A single-line text only gets the flag; the padding and the immediate fitting are for
            // multi-line text.
            if (multiLine) {
                mComponent.mPaddingForFitToText = Integer("padding-for-fit-to-text", 0);
                mComponent.FitHeightToText(0);
            }
        } else if (fitWidth) {
            if (multiLine)
                Fail(mName + ": fit-width-to-text and text-multiline are incompatible", __LINE__);
            mComponent.SetFitWidthToText(true);
            mComponent.mPaddingForFitToText = Integer("padding-for-fit-to-text", 0);
            mComponent.FitWidthToText();
        }
    }

    // Accepts an optional sign and one to ten digits, with no spaces. The limit keeps std::atoll
    // from overflowing; a ten-digit number too large for 32 bits, such as 9999999999, is left to
    // the caller's range check.
    static bool IsWholeInteger(const std::string& text)
    {
        if (text.empty() || !(text[0] == '-' || text[0] == '+' || std::isdigit(static_cast<unsigned char>(text[0]))))
            return false;
        const std::size_t digits = text[0] == '-' || text[0] == '+' ? 1 : 0;
        return text.size() > digits && text.size() - digits <= 10 &&
               std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    }

    void ReadPopupPosition()
    {
        const std::string text = Text("popup-position").value_or("");
        if (text.empty())
            return;
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Splits at every comma and keeps empty pieces, so "10," gives two parts and fails on the
        // second, while "1,2,3" fails on the count.
        for (std::size_t comma = text.find(','); ; comma = text.find(',', start)) {
            parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        if (parts.size() != 2)
            Fail("Poupup position must be defined as a string \"x,y\" for component " + mName, __LINE__);
        std::array<int32_t, 2> position{};
        for (std::size_t i = 0; i < 2; ++i) {
            // Text that is not an integer is replaced by a number outside the 32-bit range, so
            // that both kinds of bad input end in the same error below. "10, 20" fails here
            // because of its space.
            const long long value = IsWholeInteger(parts[i]) ? std::atoll(parts[i].c_str()) : 1LL << 40;
            if (value < INT32_MIN || value > INT32_MAX)
                Fail("x and y position for popup must be integers for component " + mName, __LINE__);
            position[i] = static_cast<int32_t>(value);
        }
        // Assigned once both coordinates have passed, so a bad second value cannot leave half a
        // position.
        mComponent.mPopupPosition = position;
    }

    void ReadLookAndFeel()
    {
        // The element's own child takes precedence over the style's; the two are not merged.
        const Node* element = mNode->first_node("lookandfeel");
        if (element == nullptr && mStyle != nullptr)
            element = mStyle->first_node("lookandfeel");
        if (element == nullptr)
            return;
        // Initialised completely before it is handed over, so an exception from the XML leaves the
        // component with the look and feel it had. Ownership then passes to the component.
        auto lookAndFeel = std::make_unique<BaseLookAndFeel>(mName, mComponent.getLookAndFeel());
        lookAndFeel->InitFromXML(element, mShared);
        mComponent.SetOwnLookAndFeel(std::move(lookAndFeel));
    }

    void ReadEffects()
    {
        // Without effects a stack set before stays.
        if (auto stack = ComponentFXStack::ReadFromXml(mComponent, mNode, mStyle, mShared))
            mComponent.SetFXStack(std::move(stack));
    }

    void ReadExtraDrawables()
    {
        // Erased even when there is no graphics element, so this component's size does not leak
        // into the expressions of the next one.
        mShared.mNumericConstants.erase("THIS_W");
        mShared.mNumericConstants.erase("THIS_H");
        const Node* graphics = mNode->first_node("graphics");
        if (graphics == nullptr)
            return;
        // For the extra drawables this component is the parent, so PW and PH now mean its own
        // size.
        SetConstant("PW", mComponent.getWidth());
        SetConstant("PH", mComponent.getHeight());
        // Positions relative to a sibling or to FILL belong to the component's own placement and
        // must not be picked up by its drawables.
        for (const char* name : {"PXB", "PXE", "PXC", "PYB", "PYE", "PYC", "FILL"})
            mShared.mNumericConstants.erase(name);
        for (const Node* child = graphics->first_node(); child != nullptr; child = child->next_sibling())
            if (child->type() == rapidxml::node_element)
                AddExtraDrawable(child);
    }

    void AddExtraDrawable(const Node* child)
    {
        // Each drawable has its own style, independent of the component's.
        const Node* style = UIBuilderUtils::GetStyle(mShared, child->first_attribute("predefined-style"));
        const Attribute* titleAttribute = XMLUtils::GetAttribute("title", child, style);
        XMLUtils::ThrowIfAttributeMissing(titleAttribute, __FILE__, __LINE__, "title", {});
        // Resolved before the tag is examined because the error for an unknown tag quotes the
        // title.
        const std::string title = mShared.ReplaceConstants(std::string(TextOf(titleAttribute)));
        const std::string_view tag(child->name(), child->name_size());
        std::unique_ptr<IDrawable> drawable;
        if (tag == "drawable")
            drawable = std::make_unique<ADrawable>();
        else if (tag == "line")
            drawable = std::make_unique<DrawableLine>();
        else if (tag == "drawable-image")
            drawable = std::make_unique<DrawableImage>();
        else
            throw Ondrel::CException("Unknown drawable type : " + std::string(tag) + " for drawable " + title,
                                     "GetSmartComponentAttribute", __LINE__);
        drawable->SetTitle(title);
        // Set before the attributes are read, and covering the whole component.
        drawable->SetBounds(mComponent.getLocalBounds().toFloat());
        drawable->ReadXmlAttributes(child, style, mShared, "", true);
        mComponent.AddExtraDrawable(std::move(drawable));
    }

    // Node and style are borrowed from the parsed document, which must outlive the run.
    const Node* mNode;
    const Node* mStyle = nullptr;
    SmartComponent& mComponent;
    SShared& mShared;
    std::string mName;
    // -1 means not known yet, for the image size as for the position and size below.
    double mImageWidth = -1.0;
    double mImageHeight = -1.0;
    double mX = -1.0;
    double mY = -1.0;
    double mW = -1.0;
    double mH = -1.0;
    // True when the matching coordinate is a centre and not an edge.
    bool mXIsCentre = false;
    bool mYIsCentre = false;
};

} // namespace

void GetSmartComponentAttribute(const rapidxml::xml_node<char>* node, SmartComponent& component, SShared& shared)
{
    // Checked here because the steps dereference the node straight away.
    if (node == nullptr)
        throw Ondrel::CException("Node null when accessing to attribute predefined-style", __FILE__, __LINE__);
    ComponentSetUp(node, component, shared).Run();
}

// Also answers false while no set-up has got far enough to record the host kind.
bool IsSetUpHostKindTwo()
{
    return HostKindLatch().value_or(false);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
