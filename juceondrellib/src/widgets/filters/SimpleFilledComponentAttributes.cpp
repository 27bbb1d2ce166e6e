// The filter list's GUI XML vocabulary: the attribute record every filter
// list, chip list and bank tile reads.
#include "widgets/filters/SimpleFilledComponent.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLConstants.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/DrawableFlagParsers.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <climits>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

namespace {

// Looks attributes up on the element, then on its style.
class FilledAttributeReader {
public:
    // The style is itself named by an attribute, so "predefined-style" is looked up with a null
    // style, on the element alone. The reader keeps the node pointer and a reference to the shared
    // state without owning them, so both must outlive it.
    FilledAttributeReader(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
        : mNode(node),
          mStyle(DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node,
                                                                                         nullptr))),
          mShared(shared)
    {
    }

    const rapidxml::xml_attribute<char>* Find(const char* name) const
    {
        // Null means that neither place has the attribute. Callers rely on this to tell an absent
        // attribute from an empty one.
        return XMLUtils::GetAttribute(name, mNode, mStyle);
    }
    void Expression(const char* name, int& value) const
    {
        // The field's present value goes in as the fallback, so the initialisers of
        // FilledComponentData serve as the defaults. A caller must therefore pass an initialised
        // field.
        value = XMLUtils::GetAttribute<int>(name, mNode, mStyle, mShared.mNumericConstants, value, INT_MAX);
    }
    void Bool(const char* name, bool& value) const
    {
        // The result is an optional, so an attribute that says false is told apart from one that
        // is absent. Only the latter leaves the field as it was.
        if (const auto read = XMLUtils::GetOptionalBoolAttribute(name, mNode, mStyle, mShared.mNumericConstants))
            value = *read;
    }
    // A number that counts as true above 0.
    void Positive(const char* name, bool& value) const
    {
        // The text is evaluated as a number, so "2" gives true while "0" and "-1" give false.
        // Without the presence check, an absent attribute would overwrite the default with the
        // value of an empty text.
        if (Find(name) != nullptr)
            value = XMLUtils::EvaluateNumber(mShared, Text(name)) > 0.0;
    }
    void Colour(const char* name, juce::Colour& value) const
    {
        // An absent colour stays at kUnsetColour, which lets later code tell "not given" from a
        // real colour.
        if (const rapidxml::xml_attribute<char>* attribute = Find(name))
            value = AColour::GetColourFromAttribute(attribute, mShared);
    }
    std::string Text(const char* name, const std::string& defaultText = {}) const
    {
        return XMLUtils::GetAttributeString(mShared, name, mNode, mStyle, defaultText);
    }
    // The field is both the fallback and the target. Text returns a new string, so the old content
    // is still intact while it is being read.
    void TextInto(const char* name, std::string& value) const { value = Text(name, value); }
    std::string Raw(const char* name) const
    {
        const rapidxml::xml_attribute<char>* attribute = Find(name);
        // The length is passed because rapidxml values need not end in a zero when the parser runs
        // without string terminators. The text is taken as written, with no constants or
        // expressions resolved.
        return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
    }

    const rapidxml::xml_node<char>* Node() const { return mNode; }
    const rapidxml::xml_node<char>* Style() const { return mStyle; }
    DeclarativeUI::SShared& Shared() const { return mShared; }

private:
    const rapidxml::xml_node<char>* mNode;
    const rapidxml::xml_node<char>* mStyle;
    DeclarativeUI::SShared& mShared;
};

} // namespace

// Starts from a record full of defaults and overwrites only what the element or its style gives.
// Errors from the helpers pass through to the caller, so a half-filled record is never returned.
SimpleFilledComponent::SFilledComponentData ParseSimpleFilledComponentAttributes(const rapidxml::xml_node<char>* node,
                                                                                 DeclarativeUI::SShared& shared)
{
    SimpleFilledComponent::SFilledComponentData d;
    const FilledAttributeReader r(node, shared);
    r.Expression("elem-by-row", d.mElemByRow);
    r.Expression("max-rows", d.mMaxRows);
    r.Expression("padding", d.mPadding);
    r.Bool("bottom-padding", d.mBottomPadding);
    r.Colour("item-active-color", d.mItemActiveColour);
    r.Colour("text-color-active", d.mTextColourActive);
    r.Colour("border-color-active", d.mBorderColourActive);
    r.Colour("border-hover-color", d.mBorderHoverColour);
    r.Colour("text-color-hover", d.mTextColourHover);
    r.Colour("item-hover-color", d.mItemHoverColour);
    r.Colour("hover-active-color", d.mHoverActiveColour);
    r.Colour("item-disable-color", d.mItemDisableColour);
    r.Colour("item-bg-disable-color", d.mItemBgDisableColour);
    r.Colour("item-border-disable-color", d.mItemBorderDisableColour);
    r.TextInto("default-selected", d.mDefaultSelected);
    // The check has to stand before the read: Expression alone would quietly keep the default
    // height of 24 when the attribute is missing.
    XMLUtils::ThrowIfAttributeMissing(r.Find("item-h"), __FILE__, __LINE__, "item-h", {});
    r.Expression("item-h", d.mItemH);
    r.Colour("item-bg-color", d.mItemBgColour);
    r.Colour("title-text-color", d.mTitleTextColour);
    r.Colour("title-text-selected-color", d.mTitleTextSelectedColour);
    const std::string notMatching = r.Raw("not-matching");
    // The comparison is exact and case-sensitive. An absent or unknown word matches no branch and
    // leaves the default of 1, kObscure.
    if (notMatching == "hide")
        d.mNotMatching = SimpleFilledComponent::kHide;
    else if (notMatching == "obscure")
        d.mNotMatching = SimpleFilledComponent::kObscure;
    else if (notMatching == "show")
        d.mNotMatching = SimpleFilledComponent::kShow;
    r.Bool("multiple-selection", d.mMultipleSelection);
    r.Bool("multiple-selection-using-command", d.mMultipleSelectionUsingCommand);
    r.Bool("enable-icon", d.mEnableIcon);
    // atoi reads leading digits only and knows no constants: "12abc" gives 12, and a text that
    // starts with a letter gives 0.
    if (r.Find("nb-char-before-ellipsize") != nullptr)
        d.mNbCharBeforeEllipsize = std::atoi(r.Raw("nb-char-before-ellipsize").c_str());
    r.TextInto("item-bg-img-on", d.mItemBgImgOn);
    r.TextInto("item-bg-img-off", d.mItemBgImgOff);
    r.TextInto("item-bg-img-on-hover", d.mItemBgImgOnHover);
    r.TextInto("item-bg-img-off-hover", d.mItemBgImgOffHover);
    r.TextInto("item-bg-img-disable", d.mItemBgImgDisable);
    // The name is read only when "last-element" is present. With "last-element" at 0 the name is
    // still stored, but the flag stays false, so code that uses the name has to look at the flag
    // too.
    if (r.Find("last-element") != nullptr) {
        r.Positive("last-element", d.mLastElement);
        r.TextInto("last-element-name", d.mLastElementName);
    }
    r.Bool("dynamic-width", d.mDynamicWidth);
    r.Bool("display-title-out-of-element", d.mDisplayTitleOutOfElement);
    r.TextInto("title-bounds", d.mTitleBounds);
    // The presence check keeps the ratio at 1.0, as there would otherwise be only an empty text to
    // evaluate.
    if (r.Find("title-fontsize-ratio") != nullptr)
        d.mTitleFontsizeRatio = static_cast<float>(XMLUtils::EvaluateNumber(shared, r.Text("title-fontsize-ratio")));
    // An absent attribute keeps the initialiser and never reaches the parser, which gets the
    // attribute's name along with its text.
    if (r.Find("title-justification") != nullptr)
        d.mTitleJustification = GetJustificationFromAttribute(r.Text("title-justification"), "title-justification");
    r.Bool("element-resize", d.mElementResize);
    r.TextInto("element-bounds", d.mElementBounds);
    r.TextInto("image-path", d.mImagePath);
    r.TextInto("image-type", d.mImageType);
    r.Positive("separator", d.mSeparator);
    r.Colour("separator-color", d.mSeparatorColour);
    r.Positive("cross", d.mCross);
    // The reader has no helper for floats, so the lookup is spelled out here with the same
    // element, style and constants. The fallback is the initialiser, 0.6.
    d.mHighlightAlpha = XMLUtils::GetAttribute<float>("highlight-alpha", r.Node(), r.Style(), shared.mNumericConstants,
                                                      d.mHighlightAlpha, FLT_MAX);
    r.Bool("preview-panel", d.mPreviewPanel);
    r.Bool("close-on-click", d.mCloseOnClick);
    r.Bool("is-title-button", d.mIsTitleButton);
    r.Bool("adapt-to-children-width", d.mAdaptToChildrenWidth);
    // Here and for the border thickness below, the fallback is a literal 0 and not the field's own
    // value. Changing the initialisers in the struct would therefore not change what an element
    // without these attributes gets.
    d.mItemRoundedCornersSize = XMLUtils::GetAttribute<int>("item-rounded-corners-size", r.Node(), r.Style(),
                                                            shared.mNumericConstants, 0, INT_MAX);
    d.mItemBorderThickness = XMLUtils::GetAttribute<int>("item-border-thickness", r.Node(), r.Style(),
                                                         shared.mNumericConstants, 0, INT_MAX);
    // The icon parser is handed the element and the shared state, not the style this reader has
    // already found.
    d.mIcon = GetIconAttribute(node, shared);
    return d;
}

} // namespace Ondrel::JuceOndrelLib
