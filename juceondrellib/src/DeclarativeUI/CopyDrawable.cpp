#include "DeclarativeUI/CopyDrawable.h"

#include "CException.h"
#include "graphics/ADrawable.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

std::unique_ptr<IDrawable> CopyDrawable(const IDrawable* drawable)
{
    if (drawable == nullptr)
        return nullptr;
    // TEMPORARY: the image and line drawables are copied here, before the
    // composite (of which the image drawable is one), once they exist.
    if (const auto* composite = dynamic_cast<const ADrawable*>(drawable))
        return std::make_unique<ADrawable>(*composite);
    throw Ondrel::CException("Can't copy drawable " + drawable->GetTitle() + ": Unknown drawable type.", __FILE__,
                             __LINE__);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
