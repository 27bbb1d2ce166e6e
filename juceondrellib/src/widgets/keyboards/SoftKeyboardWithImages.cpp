/*
 * Builds soft keyboards from XML and supports the older description, which gives four key pictures
 * instead of template children. Create chooses between the plain class and this one. For this one,
 * SetWidgetAttributes stores the picture paths under fixed image keys, and
 * UpdateAfterChildrenLoading makes two template buttons from them before handing over to the base
 * class, which clones them. The attributes therefore have to be read before the children are laid
 * out.
 */
#include "widgets/keyboards/SoftKeyboardWithImages.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/IButton.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

// Pairs an XML attribute with the image key its path is stored under. The layout below asks for
// these keys by their literal names, so a renamed key has to change there too.
struct KeyImage {
    const char* attribute;
    const char* key;
};
constexpr KeyImage kKeyImages[] = {{"white-pressed", "WhitePressed"},
                                   {"white-released", "WhiteReleased"},
                                   {"black-pressed", "BlackPressed"},
                                   {"black-released", "BlackReleased"}};

} // namespace

SoftKeyboardWithImages::SoftKeyboardWithImages(const std::string& name,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               std::vector<ParamId> ids, int keyCount)
    : SoftKeyboard(name, generator, std::move(ids), keyCount)
{
}

std::unique_ptr<SoftKeyboard> SoftKeyboardWithImages::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const int keyCount =
        XMLUtils::GetRequiredAttribute<int>("nb-keys", node, style, shared.mNumericConstants, INT_MAX, name);
    // May exceed nb-keys: with 25 keys and 128 handled, the start-note offset can move the keys
    // along the longer list. Without the attribute, each key has one entry.
    const int handled =
        XMLUtils::GetAttribute<int>("nb-keys-handled", node, style, shared.mNumericConstants, keyCount, INT_MAX);
    // A negative count would make the id list below ask for an impossible size.
    if (handled < 0)
        throw Ondrel::CException(name + ": attribute nb-keys-handled must be 0 or more, not " + std::to_string(handled),
                                 __FILE__, __LINE__);
    // Without a parameter the keys play nothing (rather than the ids that follow "no parameter").
    std::vector<ParamId> ids;
    // The ids run on from the first one: a first id of 100 with 3 handled gives 100, 101 and 102.
    if (parameters.paramId != DeclarativeUI::kNoParamId)
        for (int i = 0; i < handled; ++i)
            ids.push_back(parameters.paramId + static_cast<ParamId>(i));
    // The presence of this attribute on the node itself marks the older description.
    if (node->first_attribute("white-pressed") != nullptr) {
        OLOG("gui", CLog::kWarning,
             "Using old XML description for <soft-keyboard/>, you might consider moving to the new description with "
             "templates.");
        return std::make_unique<SoftKeyboardWithImages>(name, shared.mGenerator, std::move(ids), keyCount);
    }
    return std::make_unique<SoftKeyboard>(name, shared.mGenerator, std::move(ids), keyCount);
}

void SoftKeyboardWithImages::SetWidgetAttributes(const rapidxml::xml_node<char>* node,
                                                 const rapidxml::xml_node<char>* style, DeclarativeUI::SShared& shared)
{
    // The base class reads the notes, offset and stretching first; the pictures and the margin are
    // extra.
    SoftKeyboard::SetWidgetAttributes(node, style, shared);
    for (const KeyImage& image : kKeyImages) {
        const std::string path = XMLUtils::GetAttributeString(shared, image.attribute, node, style, {});
        // All four pictures must be named, on the node or in its style; the error tells which
        // attribute is absent.
        if (path.empty())
            throw Ondrel::CException(getName().toStdString() + ": Attribute (" + image.attribute + ") required not defined",
                                     __FILE__, __LINE__);
        // An image not found stays unset: a missing white key picture is refused by the layout.
        SetImagePath(image.key, path);
    }
    mWhiteMargin = XMLUtils::GetAttribute<int>("white-margin", node, style, shared.mNumericConstants, mWhiteMargin,
                                               INT_MAX);
}

// Makes one hidden-parameter-free button under the name the base class looks for: released picture
// as background, pressed picture as active background.
void SoftKeyboardWithImages::AddTemplate(const std::string& suffix, int width, int height, const char* releasedKey,
                                         const char* pressedKey)
{
    const std::string name = getName().toStdString() + suffix;
    // A child that already has this name is kept with its size and look, so a second layout adds
    // no duplicate.
    if (FindChild(name, false) != nullptr)
        return;
    auto key = std::make_unique<IButton>(name, nullptr, std::vector<ParamId>{});
    key->SetImagePath("bg-image", GetImagePathForKey(releasedKey));
    key->SetImagePath("active-bg-image", GetImagePathForKey(pressedKey));
    // The template takes over the keyboard's own alpha hit-test settings.
    key->mNoAlphaHitTest = mNoAlphaHitTest;
    key->mAlphaHitTestThreshold = mAlphaHitTestThreshold;
    key->setBounds(0, 0, width, height);
    key->setVisible(true);
    addChildComponent(*key);
    AddSmartChild(std::move(key));
}

// Sizes the templates from the component and the pictures. With a width of 700, 7 white keys and a
// margin of 2, a white key is 98 wide. With a height of 200, a white picture of 196 x 400 and a
// black one of 112 x 240, the black key becomes 56 x 120, keeping its proportion to the white key
// in each direction.
void SoftKeyboardWithImages::UpdateAfterChildrenLoading()
{
    const int whites = CountWhiteKeys();
    int whiteW = 0, whiteH = 0, blackW = 0, blackH = 0;
    if (!GetImageSize("WhiteReleased", whiteW, whiteH))
        whiteW = whiteH = 0;
    if (!GetImageSize("BlackReleased", blackW, blackH))
        blackW = blackH = 0;
    // The number of white keys and the white picture's sides are divisors below, so none may be 0.
    // The black picture is only multiplied and is not checked here.
    if (whites == 0 || whiteW <= 0 || whiteH <= 0)
        throw Ondrel::CException(getName().toStdString() +
                                     ": a soft keyboard needs a white key and a readable white-released image",
                                 __FILE__, __LINE__);
    const int width = getWidth();
    const int height = getHeight();
    // The margin taken off each key comes back as the gap that the base class spreads between the
    // white keys.
    const int keyWidth = static_cast<int>(static_cast<float>(width) / static_cast<float>(whites)) - mWhiteMargin;
    AddTemplate(" White Key Template", keyWidth, height, "WhiteReleased", "WhitePressed");
    AddTemplate(" Black Key Template",
                static_cast<int>(static_cast<float>(blackW) * static_cast<float>(keyWidth) / static_cast<float>(whiteW)),
                static_cast<int>(static_cast<float>(blackH) * static_cast<float>(height) / static_cast<float>(whiteH)),
                "BlackReleased", "BlackPressed");
    // Called last, because the base class looks up both templates by name and clones them at the
    // sizes set here.
    SoftKeyboard::UpdateAfterChildrenLoading();
}

} // namespace Ondrel::JuceOndrelLib
