#pragma once

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;

// While preset files are written before the database records them (a save, an import), the
// database knows that its files may be ahead of it: a stop in between (kill -9, a crash) leaves the
// mark, and the next start then reads every preset file again, removes what a killed write left
// behind, and lists what is on disk. Marks nest; the last one takes the mark away once every write
// in its time was recorded. Writing the mark may fail (a read-only or held database): nothing is
// refused for it, the write is told and read again as before.
class FilesAheadMark {
public:
    // No browser: no database to mark.
    explicit FilesAheadMark(PresetBrowserController* browser);
    ~FilesAheadMark();
    FilesAheadMark(const FilesAheadMark&) = delete;
    FilesAheadMark& operator=(const FilesAheadMark&) = delete;

    // The database recorded what was written under this mark.
    void CaughtUp() { mCaughtUp = true; }

private:
    PresetBrowserController* mBrowser;
    bool mCaughtUp = false;
};

} // namespace Ondrel::JuceOndrelLib
