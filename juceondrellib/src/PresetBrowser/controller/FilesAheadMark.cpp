/*
 * Ties beginFilesAhead and endFilesAhead to a scope; leaving it without CaughtUp, by an exception
 * too, reports unrecorded files.
 */
#include "FilesAheadMark.h"

#include "PresetBrowserController.h"

namespace Ondrel::JuceOndrelLib {

FilesAheadMark::FilesAheadMark(PresetBrowserController* browser) : mBrowser(browser)
{
    if (mBrowser != nullptr)
        mBrowser->beginFilesAhead();
}

FilesAheadMark::~FilesAheadMark()
{
    if (mBrowser != nullptr)
        mBrowser->endFilesAhead(mCaughtUp);
}

} // namespace Ondrel::JuceOndrelLib
