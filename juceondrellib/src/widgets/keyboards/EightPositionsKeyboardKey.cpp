/*
 * Draws one picture part of a perspective key and decides whether the mouse hits it.
 * RefreshPosition turns the toggle state and the two neighbour flags into an index, keeps it in
 * mPosition and has LoadPositionImage put the picture into mImage. Painting and hit testing both
 * read mImage stretched to the component's bounds, so what is seen and what can be clicked agree.
 * A changed flag has no effect until the next RefreshPosition.
 */
#include "widgets/keyboards/EightPositionsKeyboardKey.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "images/OndrelImageManager.h"
#include "text/StringUtils.h"
#include "graphics/drawables/ADrawable.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// A picture pixel counts as the key from this alpha on.
constexpr juce::uint8 kHitAlpha = 64;

} // namespace

EightPositionsKeyboardKey::EightPositionsKeyboardKey(const std::string& name, int note,
                                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                                     DeclarativeUI::ParamId paramId)
    : ButtonControlled(name, 1, generator, paramId), mNote(note)
{
    mClickOnMouseDown = true;
    mLayoutMode = Fixed; // the keyboard places its parts itself
    // HasController comes first, so the controller is asked for only when there is one.
    if (HasController() && GetParameterController(DeclarativeUI::kNoParamId).IsDiscrete())
        throw Ondrel::CException("Do not use a discrete parameter for EightPositionsKeyboard keys - it makes the top "
                                 "part of the keys inactive due to a velocity < 0.5",
                                 "EightPositionsKeyboardKey", __LINE__);
}

EightPositionsKeyboardKey::~EightPositionsKeyboardKey() = default;

int EightPositionsKeyboardKey::ComputePositionIndex() const
{
    // A pressed key with the white key to its left down and the black one up gives 1 + 0 + 4 = 5,
    // the sixth entry of mPositionPaths.
    return (GetToggleState() ? 1 : 0) + (mLeftBlackKeyDown ? 2 : 0) + (mLeftWhiteKeyDown ? 4 : 0);
}

std::string EightPositionsKeyboardKey::GetKeyPositionImagePath(int index) const
{
    if (index < 0 || index >= static_cast<int>(mPositionPaths.size())) {
        OLOG("internal", CLog::kError,
             "[EightPositionsKeyboard] Trying to access an element at an invalid position, mPositionPaths size : ",
             mPositionPaths.size(), " , position : ", index);
        return {};
    }
    // Works on a copy, so the stored path keeps "__SIZE__" and a later load resolves it against
    // the image root of that moment.
    std::string path = mPositionPaths[static_cast<std::size_t>(index)];
    if (path.empty())
        OLOG("internal", CLog::kError, "[EightPositionsKeyboard] Position path is an empty string");
    return StringUtils::ReplaceAll(std::move(path), "__SIZE__",
                                   CSingleton<OndrelImageManager>::GetInstance()->ImageRootPath());
}

void EightPositionsKeyboardKey::LoadPositionImage()
{
    const std::string path = GetKeyPositionImagePath(mPosition);
    // An empty path clears the old picture; the part then paints nothing and hitTest falls back to
    // the drawable.
    mImage = path.empty() ? juce::Image() : CSingleton<OndrelImageManager>::GetInstance()->LoadImageFromFile(path);
    repaint();
}

void EightPositionsKeyboardKey::RefreshPosition()
{
    const int index = ComputePositionIndex();
    // After a load that gave no picture the second test holds, so the next refresh tries again
    // even at an unchanged position.
    if (index != mPosition || !mImage.isValid()) {
        mPosition = index;
        LoadPositionImage();
    }
}

void EightPositionsKeyboardKey::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
}

void EightPositionsKeyboardKey::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
}

bool EightPositionsKeyboardKey::hitTest(int x, int y)
{
    OLOG("gui_event", CLog::kNotice, "Down  on component ", getName().toStdString());
    if (mImage.isValid()) {
        if (getWidth() <= 0 || getHeight() <= 0)
            return false;
        // Maps the point from component to picture pixels: x 10 in a part 20 wide with a picture
        // 40 wide reads column 20.
        const int px = static_cast<int>(static_cast<float>(x) * static_cast<float>(mImage.getWidth()) /
                                        static_cast<float>(getWidth()));
        const int py = static_cast<int>(static_cast<float>(y) * static_cast<float>(mImage.getHeight()) /
                                        static_cast<float>(getHeight()));
        if (px < 0 || py < 0 || px >= mImage.getWidth() || py >= mImage.getHeight())
            return false;
        return mImage.getPixelAt(px, py).getAlpha() >= kHitAlpha;
    }
    const ADrawable* drawable = GetCurrentDrawable();
    return drawable != nullptr && drawable->Background().GetColour().getAlpha() > 0;
}

void EightPositionsKeyboardKey::PaintContent(juce::Graphics& g)
{
    if (mImage.isValid())
        g.drawImage(mImage, 0, 0, getWidth(), getHeight(), 0, 0, mImage.getWidth(), mImage.getHeight());
}

} // namespace Ondrel::JuceOndrelLib
