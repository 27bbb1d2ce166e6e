#include "widgets/curves/Joystick.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "MidiLearn/MidiAssignable.h"
#include "files/PathUtils.h"
#include "mapping/PotardMappingFactory.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "stlutils/float_to_string.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

namespace {
using DeclarativeUI::ParamId;

// The grid of the diamond is the square turned by (almost) a quarter of pi.
constexpr float kDiamondAngle = 0.785379f;
constexpr float kValuesToGridScale = 0.70710677f;
constexpr float kScreenToValuesScale = 1.4142135f;

// The map about (0.5, 0.5): c + s R(angle) (p - c).
juce::Point<float> TurnAboutCentre(juce::Point<float> p, float angle, float scale)
{
    const float x = p.x - 0.5f;
    const float y = p.y - 0.5f;
    return {0.5f + scale * (std::cos(angle) * x - std::sin(angle) * y),
            0.5f + scale * (std::sin(angle) * x + std::cos(angle) * y)};
}

// The leading number of the file name's part after its last '_' ("pad_7x7.png": 7), 0 when none.
int CountFromFileName(const std::string& path)
{
    std::string stem = PathUtils::RemoveExtension(path);
    const std::size_t slash = stem.find_last_of("/\\");
    if (slash != std::string::npos)
        stem = stem.substr(slash + 1);
    const std::size_t underscore = stem.rfind('_');
    const std::string part = underscore == std::string::npos ? stem : stem.substr(underscore + 1);
    if (part.empty() || part[0] < '0' || part[0] > '9')
        return 0;
    return std::atoi(part.c_str());
}

std::string AttributeText(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                          const char* name)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, style);
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}
} // namespace

Joystick::Joystick(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<ParamId>& ids, int imageCount, bool rotate)
    : SmartComponent(name), IViewControlled(generator, ids, this), mImageNb(imageCount), mParamIds(ids),
      mRotate(rotate)
{
    mClickOnMouseDown = true;
    mMappingX = GetParameterController(mParamIds[0]).GetMapping();
    mMappingY = GetParameterController(mParamIds[1]).GetMapping();
    mGuiOldValueNormalizedX = Value(0);
    mGuiOldValueNormalizedY = Value(1);
    UpdateViewFromModel(0);
}

Joystick::~Joystick() = default;

std::unique_ptr<Joystick> Joystick::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           IMidiAssignmentManager* midiManager, DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    std::vector<ParamId> ids = parameters.paramIds;
    if (ids.empty() || ids.front() != parameters.paramId)
        ids.insert(ids.begin(), parameters.paramId);
    std::erase(ids, DeclarativeUI::kNoParamId);
    // Two axes need two parameters; fewer would leave one axis reading nothing.
    if (ids.size() < 2)
        throw CException("Joystick " + name + " needs two parameters, X and Y", __FILE__, __LINE__);
    ids.resize(2);

    const std::string image = XMLUtils::GetAttributeString(shared, kImageKey, node, style, {});
    int count = 0;
    if (!image.empty()) {
        count = CountFromFileName(image);
        if (count == 0) {
            XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute("image-nb", node, style), __FILE__, __LINE__,
                                              "image-nb", {});
            count = std::max(0, std::atoi(AttributeText(node, style, "image-nb").c_str()));
        }
    }
    std::optional<MappingTools::PotardMappingVariant> mapping;
    if (XMLUtils::GetAttribute("mapping", node, style) != nullptr ||
        XMLUtils::GetAttribute("mapping-min", node, style) != nullptr ||
        XMLUtils::GetAttribute("mapping-max", node, style) != nullptr) {
        const std::string curve = AttributeText(node, style, "mapping");
        XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute("mapping-min", node, style), __FILE__, __LINE__,
                                          "mapping-min", {});
        XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute("mapping-max", node, style), __FILE__, __LINE__,
                                          "mapping-max", {});
        mapping = MappingTools::CreatePotardMapping(
            curve.empty() ? "linear" : curve, -1, static_cast<float>(std::atof(AttributeText(node, style, "mapping-min").c_str())),
            static_cast<float>(std::atof(AttributeText(node, style, "mapping-max").c_str())));
    }
    const std::string precisionText = AttributeText(node, style, "mapping-precision");
    const int precision = precisionText.empty() ? -1 : std::atoi(precisionText.c_str());
    const std::string rotateText = AttributeText(node, style, "rotate");
    const bool rotate =
        !rotateText.empty() && xml_tools::GetBoolAttributeValue(rotateText, "joystick", "rotate");

    auto joystick = std::make_unique<Joystick>(name, shared.mGenerator, ids, count, rotate);
    if (mapping) {
        joystick->SetMappings(*mapping, *mapping);
    }
    if (precision != -1) {
        joystick->mMappingX.SetPrecision(precision);
        joystick->mMappingY.SetPrecision(precision);
    }
    if (!image.empty()) {
        if (!joystick->LoadImageForKey(kImageKey, image))
            throw CException("Can't find image " + image + " for joystick " + name, __FILE__, __LINE__);
        joystick->SetSizeFromFrame();
    }
    joystick->InitMidiAssignables(midiManager);
    DeclarativeUI::AttachComponent(joystick.get(), joystick.get(), shared.mParamTooltipRegistry, parameters);
    return joystick;
}

void Joystick::SetMappings(const MappingTools::PotardMappingVariant& x, const MappingTools::PotardMappingVariant& y)
{
    mMappingX = x;
    mMappingY = y;
}

const AttributesMap& Joystick::GetAttributesMap() const
{
    static const AttributesMap map = [this] {
        AttributesMap built("joystick", SmartComponent::GetAttributesMap());
        built.DefAccessors(
            "image-nb", [](const Joystick& j) { return j.mImageNb; },
            [](Joystick& j, int count) {
                if (count != j.mImageNb) {
                    j.mImageNb = count;
                    j.RepaintWholePaintingArea();
                }
            },
            0);
        built.DefAccessors(
            "rotate", [](const Joystick& j) { return j.mRotate; },
            [](Joystick& j, bool rotate) {
                if (rotate != j.mRotate) {
                    j.mRotate = rotate;
                    j.RepaintWholePaintingArea();
                }
            },
            false);
        return built;
    }();
    return map;
}

// --- values and frames ---------------------------------------------------------------------

float Joystick::Value(int axis)
{
    return GetParameterController(mParamIds[static_cast<std::size_t>(axis)]).GetValue();
}

float Joystick::Displayed(int axis, bool clamp)
{
    const MappingTools::PotardMappingVariant& m = axis == 0 ? mMappingX : mMappingY;
    float v = Value(axis);
    if (m.IsFlipped())
        v = 1.0f - v;
    if (clamp)
        v = std::clamp(v, 0.0f, 1.0f);
    const float d = m.Mapping().Map(v);
    return m.IsCustom() ? d : m.GetMin() + (m.GetMax() - m.GetMin()) * d;
}

int Joystick::ComputeFrame(float x, float y) const
{
    const int n = static_cast<int>(std::sqrt(static_cast<float>(std::max(mImageNb, 0))));
    if (n <= 0)
        return 1;
    const auto cell = [n](float position) {
        return std::clamp(static_cast<int>(static_cast<float>(n) * position), 0, n - 1);
    };
    int column = 0;
    int row = 0;
    if (mRotate) {
        const juce::Point<float> grid = TurnAboutCentre({x, y}, -kDiamondAngle, kValuesToGridScale);
        column = cell(grid.x);
        row = cell(grid.y);
    } else {
        column = cell(x);
        row = cell(1.0f - y);
    }
    return column + n * row + 1;
}

juce::Point<float> Joystick::TransformOffset(juce::Point<float> offset) const
{
    // Offsets, not positions: only the maps' linear parts apply (the centre terms would add a pixel).
    if (!mRotate)
        return {offset.x, -offset.y};
    const float c = std::cos(kDiamondAngle) * kScreenToValuesScale;
    const float s = std::sin(kDiamondAngle) * kScreenToValuesScale;
    return {c * offset.x - s * offset.y, s * offset.x + c * offset.y};
}

void Joystick::UpdateViewFromModel(ParamId)
{
    const int frame = ComputeFrame(Value(0), Value(1));
    if (frame >= 1 && frame != mFrame) {
        mFrame = frame;
        RepaintWholePaintingArea();
    }
}

std::string Joystick::GetValueText(ParamId axis)
{
    if (axis == 0 || axis == 1)
        return stlutils::float_to_string(Displayed(static_cast<int>(axis), true),
                                         (axis == 0 ? mMappingX : mMappingY).GetPrecision());
    return stlutils::float_to_string(0.0f, mMappingX.GetPrecision());
}

void Joystick::GetParamDisplayInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
{
    infos.clear();
    char text[30];
    std::snprintf(text, sizeof text, "X:%.3f, Y:%.3f", static_cast<double>(Displayed(0, false)),
                  static_cast<double>(Displayed(1, false)));
    DeclarativeUI::ParamDisplayInfo info;
    info.paramId = mParamIds[0];
    info.name = GetParamDisplayName(mParamIds[0]);
    info.text = text;
    infos.push_back(std::move(info));
}

// --- painting ------------------------------------------------------------------------------

void Joystick::SetSizeFromFrame()
{
    const juce::Image& frame = GetImageFromStrip(kImageKey, mFrame);
    if (!frame.isValid())
        return;
    // A strip of frames gives the frame's height as well, as a single image does.
    setSize(getWidth() > 0 ? getWidth() : frame.getWidth(), getHeight() > 0 ? getHeight() : frame.getHeight());
}

void Joystick::PaintContent(juce::Graphics& g)
{
    if (mImageNb <= 0)
        return;
    const juce::Image& frame = GetImageFromStrip(kImageKey, mFrame);
    if (!frame.isValid())
        return;
    const auto draw = [&](bool fillAlpha) {
        g.drawImage(frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight(), fillAlpha);
    };
    draw(false);
    if (GetMidiAssignable(mParamIds[0]).PaintMidiLearnOverlay(g))
        draw(true);
    if (!IsDisabledHere() && isMouseOver(false)) {
        // Only a hover colour of its own: the normal look's colour is not a hover look.
        const juce::Colour hover =
            GetHoverDrawable().Background().GetOwnColour().value_or(juce::Colour(0x00FFFFFFu));
        if (hover.getAlpha() != 0) {
            g.setColour(hover);
            draw(true);
        }
    }
}

// --- mouse ---------------------------------------------------------------------------------

bool Joystick::IsLearning()
{
    return GetMidiAssignable(mParamIds[0]).IsAssignmentActive();
}

void Joystick::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    GetParameterController(mParamIds[0]).BeginEdit();
    GetParameterController(mParamIds[1]).BeginEdit();
    const bool popup = e.mods.isRightButtonDown() || e.mods.isCtrlDown();
    GetParameterController(mParamIds[e.mods.isShiftDown() ? 1 : 0]).SelectForMidiLearn(popup, false);
    if (IsLearning())
        return;
    mGuiOldValueNormalizedX = Value(0);
    mGuiOldValueNormalizedY = Value(1);
    SmartComponent::mouseDown(e);
}

void Joystick::mouseDrag(const juce::MouseEvent& e)
{
    if (IsMouseBlocked() || IsLearning())
        return;
    const float divider = e.mods.isRightButtonDown() || e.mods.isCtrlDown() ? kFinePixelsPerUnit : kPixelsPerUnit;
    const juce::Point<float> moved = e.position - e.mouseDownPosition;
    const juce::Point<float> offset = TransformOffset({std::nearbyint(moved.x), std::nearbyint(moved.y)});
    const float x = std::clamp(mGuiOldValueNormalizedX + offset.x / divider, 0.0f, 1.0f);
    const float y = std::clamp(mGuiOldValueNormalizedY + offset.y / divider, 0.0f, 1.0f);
    SetParamIdValue(mParamIds[0], true, x);
    SetParamIdValue(mParamIds[1], true, y);
    LogDrag("X", mGuiOldValueNormalizedX, Value(0), divider, offset.x);
    LogDrag("Y", mGuiOldValueNormalizedY, Value(1), divider, offset.y);
    SmartComponent::mouseDrag(e);
}

void Joystick::LogDrag(const char* axis, float atPress, float now, float divider, float offset)
{
    using Ondrel::LogDetail::LogValue;
    const std::string diff = std::string("mouseDiff") + axis;
    const std::string moved = std::string("offset") + axis;
    OLOG("gui_event", CLog::kNotice, "Joystick::MouseDrag mGuiOldValueNormalized", axis, "=", atPress,
         " - mParamFloatValue=", now, LogValue("sensitivity", divider), LogValue(diff.c_str(), offset / divider),
         LogValue(moved.c_str(), offset));
}

void Joystick::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    GetParameterController(mParamIds[0]).EndEdit();
    GetParameterController(mParamIds[1]).EndEdit();
    SmartComponent::mouseUp(e);
}

void Joystick::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (IsLearning())
        return;
    for (const std::size_t axis : {0u, 1u}) {
        const ParamId id = mParamIds[axis];
        if (e.mods.isCtrlDown())
            SetParamIdValue(id, false, Value(static_cast<int>(axis))); // re-set, unannounced
        else
            SetParamIdValue(id, true, 0.5f); // the centre, not the defaults
    }
}

} // namespace Ondrel::JuceOndrelLib
