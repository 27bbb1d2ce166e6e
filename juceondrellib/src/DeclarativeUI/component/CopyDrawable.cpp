/*
 * Finds a drawable's dynamic type by trying casts in turn, then copy-constructs that class into an
 * object the caller owns.
 */
#include "CopyDrawable.h"

#include "log/CException.h"
#include "graphics/drawables/ADrawable.h"
#include "graphics/drawables/DrawableImage.h"
#include "graphics/drawables/DrawableLine.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

std::unique_ptr<IDrawable> CopyDrawable(const IDrawable* drawable)
{
    if (drawable == nullptr)
        return nullptr;
    // The image drawable first: it is a composite too.
    if (const auto* image = dynamic_cast<const DrawableImage*>(drawable))
        return std::make_unique<DrawableImage>(*image);
    // This cast also matches classes derived from ADrawable and copies just their ADrawable part,
    // so a subclass with state of its own needs its test above this one.
    if (const auto* composite = dynamic_cast<const ADrawable*>(drawable))
        return std::make_unique<ADrawable>(*composite);
    if (const auto* line = dynamic_cast<const DrawableLine*>(drawable))
        return std::make_unique<DrawableLine>(*line);
    throw Ondrel::CException("Can't copy drawable " + drawable->GetTitle() + ": Unknown drawable type.", __FILE__,
                             __LINE__);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
