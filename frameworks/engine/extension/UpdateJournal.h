#pragma once
// The switch of an update folder from one version's files to the next, safe against the process
// ending half-way (a kill, a crash, a power cut). The new version is staged whole in the temporary
// folder first; then everything the switch will do is written down in the journal (one file, made
// whole by a rename: the moment the new version is chosen); then it is done: the staged files move
// over the old ones, the old version's files the new one lacks go, the new manifest and archive
// record are kept, and the journal goes last. A manager that starts over the folder and finds a
// journal does the switch again to its end before it reads any manifest, so the game sees the
// whole old version (no journal yet) or the whole new one, never a mix.
//
// Each step can be done twice: a staged file still there moves, one already moved is not there
// any more; a deleted file is simply gone; the manifest and the record are written whole again.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace extension {

class UpdateJournal {
public:
    // Names in the storage folder: the journal, and what each archive of the kept version put
    // in the folder (JSON: archive asset -> its files).
    static const std::string JOURNAL;
    static const std::string ARCHIVE_RECORD;
    // Largest journal or record read.
    static constexpr size_t kMaxBytes = 64u << 20;

    using ArchiveFiles = std::map<std::string, std::vector<std::string>>;
    struct Switch {
        std::string manifest;              // the new version's manifest text (kept as the cached manifest)
        ArchiveFiles archives;             // the new version's archive record
        std::vector<std::string> moves;    // staged files (relative) that replace the folder's
        std::vector<std::string> deletes;  // files (relative) of the old version the new one lacks
    };

    // Writes the journal of a switch whose files are all staged in the storage's temporary folder.
    static bool write(const std::string& storage, const Switch& sw, std::string* error);
    // Does (or finishes) the switch; the journal and the temporary folder are gone after. False
    // when a file could not be put in place: the journal stays, for a later try.
    static bool apply(const std::string& storage, const Switch& sw);
    // Finishes a switch that a process left half done; true when no switch is left pending. An
    // unreadable journal (never written half: it is renamed into place) is logged and removed.
    static bool recover(const std::string& storage);

    // The record of the kept version's archives (empty without one).
    static ArchiveFiles readArchiveRecord(const std::string& storage);

    // Test hook: called with the number of each step of a switch (0: staged, nothing written; 1:
    // the journal kept; then one per file moved, one per file deleted, the manifest, the record,
    // the journal removed, the temporary folder removed). A test ends the process there.
    static void setStepHookForTesting(std::function<void(int step)> hook);
};

}  // namespace extension
}  // namespace engine
