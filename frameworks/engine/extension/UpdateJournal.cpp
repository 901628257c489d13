/*
 * Carries out the switch to a staged update as a log that can be replayed. write() stores the
 * whole plan as JSON, apply() follows it, and recover() reads a leftover journal back and hands it
 * to the same apply(). No file of the delete list goes while a move has failed, and the journal
 * goes only after the touched folders are flushed. Paths are built by plain concatenation, so the
 * storage string must end in "/". The step counter and its hook are process-wide and have no lock.
 */
#include "extension/UpdateJournal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <set>

#include "base/Log.h"
#include "extension/AssetsManagerEx.h"
#include "extension/LimitedJson.h"
#include "extension/UpdateStorage.h"

namespace engine {
namespace extension {

const std::string UpdateJournal::JOURNAL = "_update_temp.journal";
const std::string UpdateJournal::ARCHIVE_RECORD = "project.manifest.archives";

namespace {

std::function<void(int)> g_stepHook;
int g_step = 0;

// The hook gets the number before it is raised, so the first call after a reset to 0 reports 0.
void step() {
    if (g_stepHook) g_stepHook(g_step);
    ++g_step;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(Writer& w, const std::string& s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

void writeList(Writer& w, const std::vector<std::string>& list) {
    w.StartArray();
    for (const std::string& s : list) writeString(w, s);
    w.EndArray();
}

void writeArchives(Writer& w, const UpdateJournal::ArchiveFiles& archives) {
    w.StartObject();
    for (const auto& entry : archives) {
        w.Key(entry.first.data(), static_cast<rapidjson::SizeType>(entry.first.size()));
        writeList(w, entry.second);
    }
    w.EndObject();
}

// On a wrong item the strings read before it stay in out, so callers must drop the result when
// this returns false.
bool readList(const rapidjson::Value& v, std::vector<std::string>* out) {
    if (!v.IsArray()) return false;
    for (const auto& item : v.GetArray()) {
        if (!item.IsString()) return false;
        out->emplace_back(item.GetString(), item.GetStringLength());
    }
    return true;
}

bool readArchives(const rapidjson::Value& v, UpdateJournal::ArchiveFiles* out) {
    if (!v.IsObject()) return false;
    // A name met twice would add to the same list, because operator[] finds the existing entry.
    for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m)
        if (!readList(m->value, &(*out)[std::string(m->name.GetString(), m->name.GetStringLength())])) return false;
    return true;
}

// The whole file, when it is a regular file of at most maxBytes.
bool readSmallFile(const std::string& path, size_t maxBytes, std::string* out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st;
    // The size is checked before the buffer is made, so a huge file costs no memory.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes;
    if (ok) {
        out->resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < out->size()) {
            const ssize_t n = read(fd, &(*out)[done], out->size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A read of 0 bytes means the file shrank after fstat; it fails here rather than leave
            // zero bytes at the end of the text.
            if (n <= 0)
                ok = false;
            else
                done += static_cast<size_t>(n);
        }
    }
    close(fd);
    return ok;
}

// "/data/a/b.png" gives "/data/a", and "/b.png" gives "/".
std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string tempFolderOf(const std::string& storage) { return storage + AssetsManagerEx::TEMP_FOLDER + "/"; }

}  // namespace

void UpdateJournal::setStepHookForTesting(std::function<void(int step)> hook) { g_stepHook = std::move(hook); }

bool UpdateJournal::write(const std::string& storage, const Switch& sw, std::string* error) {
    g_step = 0;
    step();
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("manifest");
    writeString(w, sw.manifest);
    w.Key("archives");
    writeArchives(w, sw.archives);
    w.Key("move");
    writeList(w, sw.moves);
    w.Key("delete");
    writeList(w, sw.deletes);
    w.EndObject();
    // recover() reads with the same limit, so a journal that passes here is never refused later
    // for its size.
    if (buffer.GetSize() > kMaxBytes) {
        *error = "the update is too large to switch to";
        return false;
    }
    // Written under another name and renamed: the journal is whole or absent.
    if (!UpdateStorage::writeFile(storage, JOURNAL, buffer.GetString(), buffer.GetSize(), error)) return false;
    // The rename is sure to outlast a power cut only once the folder's entries are flushed.
    UpdateStorage::syncFolder(storage);
    return true;
}

bool UpdateJournal::apply(const std::string& storage, const Switch& sw) {
    // Reports step 1: write() left the counter there, and recover() sets it so.
    step();
    const std::string temp = tempFolderOf(storage);
    // A set, so a folder that receives many files is flushed once.
    std::set<std::string> touched{storage};
    bool ok = true;
    for (const std::string& file : sw.moves) {
        // Gone from the temporary folder: moved already (by the run that ended half-way).
        const std::string source = UpdateStorage::resolveInside(temp, file);
        if (!source.empty() && UpdateStorage::isRegularFile(source)) {
            const std::string target = UpdateStorage::resolveInside(storage, file);
            if (target.empty() || !UpdateStorage::makeParentFolders(storage, target)) {
                log("AssetsManagerEx: %s not moved into the storage folder", file.c_str());
                // The loop goes on after a failure, so one pass places as many files as it can.
                ok = false;
            } else {
                struct stat st;
                // rename() cannot put a file over a folder. If the old version had a folder "data"
                // and the new one has a file "data", the folder must go first.
                if (lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) UpdateStorage::removeTree(target);
                if (rename(source.c_str(), target.c_str()) != 0) {
                    log("AssetsManagerEx: %s not moved", file.c_str());
                    ok = false;
                }
                touched.insert(parentOf(target));
            }
        }
        step();
    }
    if (!ok) {
        // The journal stays: a later try, or the next start, moves what is still staged.
        for (const std::string& folder : touched) UpdateStorage::syncFolder(folder);
        return false;
    }
    // A path must not be in both lists: it would be moved in above and deleted here. A file that
    // cannot be deleted does not stop the switch.
    for (const std::string& file : sw.deletes) {
        const std::string target = UpdateStorage::resolveInside(storage, file);
        if (!target.empty() && UpdateStorage::isRegularFile(target) && remove(target.c_str()) == 0)
            touched.insert(parentOf(target));
        step();
    }
    std::string error;
    // The manifest follows the files, so it names the new version only when no move has failed. On
    // failure the journal stays, and a rerun skips the moves already made.
    if (!UpdateStorage::writeFile(storage, AssetsManagerEx::CACHED_MANIFEST, sw.manifest.data(), sw.manifest.size(),
                                  &error)) {
        log("AssetsManagerEx: the new manifest was not kept: %s", error.c_str());
        return false;
    }
    step();
    // An old record left here would make readArchiveRecord() return the previous version's files.
    if (sw.archives.empty()) {
        UpdateStorage::removeTree(storage + ARCHIVE_RECORD);
    } else {
        rapidjson::StringBuffer buffer;
        Writer w(buffer);
        writeArchives(w, sw.archives);
        if (!UpdateStorage::writeFile(storage, ARCHIVE_RECORD, buffer.GetString(), buffer.GetSize(), &error))
            log("AssetsManagerEx: the archive record was not kept: %s", error.c_str());
    }
    step();
    // What the switch did is on the disk before the journal that would redo it goes.
    for (const std::string& folder : touched) UpdateStorage::syncFolder(folder);
    unlink((storage + JOURNAL).c_str());
    UpdateStorage::syncFolder(storage);
    step();
    // The temporary folder goes after the journal: a run that ends between the two leaves only
    // leftovers, not a pending switch.
    UpdateStorage::removeTree(temp);
    step();
    return true;
}

bool UpdateJournal::recover(const std::string& storage) {
    const std::string path = storage + JOURNAL;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return true;
    std::string text;
    rapidjson::Document doc;
    Switch sw;
    bool ok = readSmallFile(path, kMaxBytes, &text) && parseLimitedJson(text, &doc, 4) && doc.IsObject();
    if (ok) {
        auto manifest = doc.FindMember("manifest");
        auto archives = doc.FindMember("archives");
        auto moves = doc.FindMember("move");
        auto deletes = doc.FindMember("delete");
        // All four members are required. Each iterator is compared with MemberEnd() before its
        // value is used, so the order of these tests matters.
        ok = manifest != doc.MemberEnd() && manifest->value.IsString() && archives != doc.MemberEnd() &&
             moves != doc.MemberEnd() && deletes != doc.MemberEnd() && readArchives(archives->value, &sw.archives) &&
             readList(moves->value, &sw.moves) && readList(deletes->value, &sw.deletes);
        if (ok) sw.manifest.assign(manifest->value.GetString(), manifest->value.GetStringLength());
    }
    if (!ok) {
        // Never written half (it is renamed into place): damaged on the disk. It cannot be
        // followed; it goes, so that updates can run again.
        log("AssetsManagerEx: the update journal %s cannot be read; it is removed", path.c_str());
        unlink(path.c_str());
        return true;
    }
    log("AssetsManagerEx: finishing the update an earlier run left half done");
    // write() did not run this time, so the counter skips the step 0 it would have reported.
    g_step = 1;
    return apply(storage, sw);
}

// A record that cannot be opened gives an empty map without a log line; one that opens but does
// not parse is logged.
UpdateJournal::ArchiveFiles UpdateJournal::readArchiveRecord(const std::string& storage) {
    ArchiveFiles archives;
    std::string text;
    rapidjson::Document doc;
    if (!readSmallFile(storage + ARCHIVE_RECORD, kMaxBytes, &text)) return archives;
    if (!parseLimitedJson(text, &doc, 3) || !readArchives(doc, &archives)) {
        log("AssetsManagerEx: the archive record of %s cannot be read", storage.c_str());
        // readArchives() may have filled some entries before it failed; clearing keeps half a
        // record from the caller.
        archives.clear();
    }
    return archives;
}

}  // namespace extension
}  // namespace engine
