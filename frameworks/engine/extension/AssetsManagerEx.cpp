/*
 * Updates a game's files from a remote manifest: it fetches a small version file, then the full
 * manifest, downloads what differs into a staging folder and switches the storage folder over
 * through a journal. checkUpdate() and update() enter one state machine, downloader callbacks
 * carry it on, and _updateEntry decides whether a found version is reported or installed. In an
 * update, ids go from _queue to _inFlight and end as done or in _failed; finishIfDone() closes the
 * run once both are empty. Events and unit starts are limited per frame, the rest continuing from
 * a posted callback.
 */
#include "extension/AssetsManagerEx.h"

#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>
#include <set>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "base/FrameHost.h"
#include "base/Log.h"
#include "extension/UpdateJournal.h"
#include "extension/UpdateStorage.h"
#include "network/Downloader.h"
#include "platform/FileUtils.h"

namespace engine {
namespace extension {

// This id and the next mark the two downloads that are not assets: the downloader callbacks
// compare a task's identifier with them before they look it up among the units.
const std::string AssetsManagerEx::VERSION_ID = "@version";
const std::string AssetsManagerEx::MANIFEST_ID = "@manifest";
const std::string AssetsManagerEx::TEMP_FOLDER = "_update_temp";
const std::string AssetsManagerEx::CACHED_MANIFEST = "project.manifest";

namespace {

// Numbers the managers so that listeners of one do not hear another: the first gets the event name
// __engine_assets_manager_1. Atomic, so that managers made on two threads cannot draw the same
// number.
std::atomic<unsigned> g_managerCount{0};

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Puts exactly one slash between the parts when the base lacks one: "pkg" and "a.png" give
// "pkg/a.png", as does "pkg/". An empty base leaves the path as it is.
std::string joinUrl(const std::string& base, const std::string& path) {
    if (base.empty()) return path;
    if (base.back() == '/') return base + path;
    return base + "/" + path;
}

// The folder part of a relative path ("" or ending in "/").
std::string folderOf(const std::string& path) {
    // "res/ui.zip" gives "res/" and "ui.zip" gives "", so the result can be put straight in front
    // of a file name.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The caller gets an autoreleased manager and must retain it to keep it. Null when memory runs
// out. The local manifest is already read, and the search paths may already be changed, when this
// returns.
AssetsManagerEx* AssetsManagerEx::create(const std::string& manifestUrl, const std::string& storagePath) {
    auto* manager = new (std::nothrow) AssetsManagerEx(manifestUrl, storagePath);
    if (manager) manager->autorelease();
    return manager;
}

AssetsManagerEx::AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath)
    : _eventName("__engine_assets_manager_" + std::to_string(++g_managerCount)) {
    FileUtils* files = FileUtils::getInstance();
    // Without a storage path _storagePath stays empty: the local manifest still loads and versions
    // can still be compared, but no search path is added and startUpdate() fails.
    if (!storagePath.empty()) {
        std::string path = storagePath;
        // A relative folder is placed under the writable path: "up" becomes the writable path
        // followed by "up/". The closing slash matters, as the other methods append file names
        // directly.
        if (path[0] != '/') path = withSlash(files->getWritablePath()) + path;
        path = withSlash(path);
        files->createDirectory(path);
        _storagePath = path;
    }
    // Both manifests exist from here on unless memory ran out, and the remote one stays unloaded
    // until an answer is parsed. Callers therefore test isLoaded() as well as the pointer.
    _localManifest = new (std::nothrow) Manifest();
    _remoteManifest = new (std::nothrow) Manifest();
    loadLocalManifest(manifestUrl);
}

AssetsManagerEx::~AssetsManagerEx() {
    _downloader.reset();  // no callback runs after this
    if (_localManifest) _localManifest->release();
    if (_remoteManifest) _remoteManifest->release();
}

void AssetsManagerEx::setMaxConcurrentTask(int max) {
    // Zero or less would keep pump() from starting anything, and an update would then wait for an
    // answer that cannot come. The earlier limit stays in force.
    if (max < 1) {
        log("AssetsManagerEx: %d concurrent tasks refused", max);
        return;
    }
    _maxConcurrentTask = std::min(max, kMaxConcurrentTasks);
    // A raised limit starts waiting downloads now rather than at the next answer.
    if (_updateState == State::UPDATING && !_queue.empty()) {
        // pump() and finishIfDone() may send events whose listeners release the manager; the hold
        // keeps it alive until both have returned.
        RefHold hold(this);
        pump();
        finishIfDone();
    }
}

// At least one second. This is only the fixed part of a transfer's time: startDownload() adds more
// for larger files.
void AssetsManagerEx::setTransferTimeout(uint32_t seconds) { _transferTimeout = std::max(1u, seconds); }

// Names the manager keeps for itself in the storage folder, which no asset or archive entry may
// take. The temp folder is matched as a prefix, so "_update_temp/a.png" is reserved and so is
// "_update_temporary.png"; the other two must match whole.
bool AssetsManagerEx::isReservedPath(const std::string& path) {
    return path.compare(0, TEMP_FOLDER.size(), TEMP_FOLDER) == 0 || path == CACHED_MANIFEST ||
           path == UpdateJournal::ARCHIVE_RECORD;
}

void AssetsManagerEx::setCAFile(const std::string& caFile) {
    _caFile = caFile;
    _downloader.reset();  // made again with the new file
}

std::vector<std::string> AssetsManagerEx::getFailedAssets() const {
    std::vector<std::string> ids;
    for (const auto& entry : _failed) ids.push_back(entry.first);
    return ids;
}

// Empty without a storage folder, otherwise ends in a slash. Downloads are staged here under the
// same relative paths they will have in the storage folder.
std::string AssetsManagerEx::tempPath() const { return _storagePath.empty() ? "" : _storagePath + TEMP_FOLDER + "/"; }

std::string AssetsManagerEx::assetUrl(const std::string& path) const {
    return joinUrl(_remoteManifest ? _remoteManifest->getPackageUrl() : "", path);
}

// Picks the manifest that stands for the installed version: the shipped one or the one kept in the
// storage folder. It also decides whether that folder may be searched, since a folder with a mix
// of two versions would shadow the game's own files.
void AssetsManagerEx::loadLocalManifest(const std::string& manifestUrl) {
    if (!_localManifest) return;
    if (!manifestUrl.empty()) _localManifest->parseFile(manifestUrl);
    bool storageUsable = true;
    // The manifest an earlier update left wins when it is not older than the shipped one. A switch
    // an earlier run left half done is finished first: the folder holds one whole version.
    if (!_storagePath.empty()) {
        // A switch that cannot be finished (its files cannot be moved) leaves a mix: not searched.
        storageUsable = UpdateJournal::recover(_storagePath);
        // Read only after recover(), because finishing a switch can change which manifest lies
        // here.
        const std::string cachedPath = _storagePath + CACHED_MANIFEST;
        if (UpdateStorage::isRegularFile(cachedPath)) {
            auto* cached = new (std::nothrow) Manifest();
            if (cached && cached->parseFile(cachedPath)) {
                // Without a loaded shipped manifest the kept one wins with no comparison.
                // Otherwise the versions are compared with no custom handle.
                if (!_localManifest->isLoaded() || cached->versionGreater(_localManifest, nullptr)) {
                    _localManifest->release();
                    _localManifest = cached;
                    // The member now owns this reference. Clearing the local pointer keeps the
                    // release below from freeing the manifest just adopted; a manifest that lost
                    // or did not parse is released there.
                    cached = nullptr;
                } else {
                    // The shipped game is newer: the old update's files would shadow it.
                    storageUsable = dropKeptUpdate(cached) && storageUsable;
                }
            }
            if (cached) cached->release();
        }
    }
    if (!_localManifest->isLoaded())
        log("AssetsManagerEx: no local manifest at %s", manifestUrl.c_str());
    else if (storageUsable)
        prependSearchPaths(_localManifest);
    else
        log("AssetsManagerEx: the storage folder holds no whole version; it is not searched");
}

// Removes the files of an outdated update: the kept manifest's plain assets, then what its
// archives unpacked, as listed in the archive record. Compressed assets are skipped because an
// archive is deleted once unpacked and does not itself reach the storage folder. Returns false if
// a file could not be removed, and the folder is then not searched.
bool AssetsManagerEx::dropKeptUpdate(const Manifest* kept) {
    bool whole = true;
    auto removeFile = [&](const std::string& path) {
        // The paths come from files on disk, so each is checked before it is deleted. One that
        // would leave the folder, or that names the manager's own files, is passed over and does
        // not count as a failure.
        if (!UpdateStorage::isSafeRelativePath(path) || isReservedPath(path)) return;
        const std::string target = UpdateStorage::resolveInside(_storagePath, path);
        // A file already gone is no failure either, so a removal cut short can be run again. Only
        // a regular file that remove() refuses makes the result false.
        if (!target.empty() && UpdateStorage::isRegularFile(target) && remove(target.c_str()) != 0) whole = false;
    };
    for (const auto& entry : kept->getAssets())
        if (!entry.second.compressed) removeFile(entry.first);
    for (const auto& archive : UpdateJournal::readArchiveRecord(_storagePath))
        for (const std::string& file : archive.second) removeFile(file);
    if (!whole) {
        // Its manifest stays, so that the next start tries again.
        log("AssetsManagerEx: the kept update %s is older than the game but cannot be removed whole",
            kept->getVersion().c_str());
        return false;
    }
    // The manifest goes last: a start that ends half-way through here removes the rest next time.
    UpdateStorage::removeTree(_storagePath + UpdateJournal::ARCHIVE_RECORD);
    // Without this manifest the next start sees no kept update, so from here on the removal counts
    // as complete.
    UpdateStorage::removeTree(_storagePath + CACHED_MANIFEST);
    log("AssetsManagerEx: the kept update %s is older than the game; removed", kept->getVersion().c_str());
    return true;
}

// Puts the update's folders ahead of the game's, so that updated files are found first. With
// storage "/up/" and the manifest path "res", the order is "/up/res/", "/up/", then the paths that
// were there before. Calling it again replaces the folders added earlier instead of stacking them.
void AssetsManagerEx::prependSearchPaths(const Manifest* manifest) {
    if (_storagePath.empty() || !manifest) return;
    std::vector<std::string> front;
    for (const std::string& path : manifest->getSearchPaths()) {
        if (!UpdateStorage::isSafeRelativePath(path, true)) {
            log("AssetsManagerEx: search path %s refused (it leaves the storage folder)", path.c_str());
            continue;
        }
        front.push_back(withSlash(_storagePath + path));
    }
    front.push_back(_storagePath);
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> paths = front;
    // The paths an earlier manifest added and this one dropped go: their folders would still
    // shadow the game's files.
    auto ours = [&](const std::string& path) {
        // Compared with a closing slash, so that "/up/res" and "/up/res/" count as the same folder
        // and neither stays behind as a duplicate.
        const std::string p = withSlash(path);
        return std::find(front.begin(), front.end(), p) != front.end() ||
               std::find(_addedSearchPaths.begin(), _addedSearchPaths.end(), p) != _addedSearchPaths.end();
    };
    for (const std::string& path : files->getSearchPaths())
        if (!ours(path)) paths.push_back(path);
    files->setSearchPaths(paths);
    // Remembered so that the next call can take out the folders a newer manifest no longer lists.
    _addedSearchPaths = front;
}

void AssetsManagerEx::dispatch(UpdateEventCode code, const std::string& assetId, const std::string& message,
                               int curleCode, int curlmCode) {
    // The event says how far the update was when it happened, whenever it is dispatched.
    PendingEvent pending{code, assetId, message, curleCode, curlmCode, 0.0f, 0.0f};
    // Finished bytes plus those of running downloads: with 1000 bytes in all, 400 done and 100
    // under way, percent is 50. The cap at 100 covers files that turn out larger than their
    // manifest size. With no known sizes it stays 0, and percentByFile still moves.
    if (_totalBytes > 0) {
        double partial = 0;
        for (const auto& entry : _partial) partial += static_cast<double>(entry.second);
        pending.percent = static_cast<float>(std::min(100.0, (_doneBytes + partial) * 100.0 / _totalBytes));
    }
    if (_totalUnits > 0) pending.percentByFile = static_cast<float>(_doneUnits * 100.0 / _totalUnits);
    // In order: once one waits for a later frame, every later one waits behind it.
    if (_pendingEvents.empty() && takeFrameBudget(&_eventsThisFrame, kEventsPerFrame)) {
        sendEvent(pending);
        return;
    }
    _pendingEvents.push_back(std::move(pending));
    continueNextFrame();
}

void AssetsManagerEx::sendEvent(const PendingEvent& pending) {
    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    // Without a director or dispatcher the event is dropped, not kept for later.
    if (!dispatcher) return;
    RefHold hold(this);  // a listener may let the manager go
    auto* event =
        new (std::nothrow) EventAssetsManagerEx(_eventName, this, pending.code, pending.percent, pending.percentByFile,
                                                pending.assetId, pending.message, pending.curleCode, pending.curlmCode);
    if (!event) return;
    dispatcher->dispatchEvent(event);
    // Gives up the reference held since new: the event lives for this one dispatch, so a listener
    // that keeps it must retain it.
    event->release();
}

// Takes one unit from a per-frame allowance and returns false when it is used up. The event and
// unit counters share one frame stamp, so the first call in a new frame resets both, whichever of
// them it asks for.
bool AssetsManagerEx::takeFrameBudget(int* used, int limit) {
    Director* director = Director::getInstance();
    const unsigned int frame = director ? director->getTotalFrames() : 0;
    if (frame != _budgetFrame) {
        _budgetFrame = frame;
        _eventsThisFrame = 0;
        _unitsThisFrame = 0;
    }
    if (*used >= limit) return false;
    ++*used;
    return true;
}

void AssetsManagerEx::continueNextFrame() {
    // One posted callback is enough, since it handles both waiting events and waiting units.
    // Without this flag each queued event would post another.
    if (_continuationPosted) return;
    _continuationPosted = true;
    // The callback can outlive the manager. The weak token expires with it, and testing that first
    // keeps the callback from touching a dead object through this.
    std::weak_ptr<char> alive = _life.watch();
    FrameHost::performInEngineThread([this, alive]() {
        if (alive.expired()) return;
        RefHold hold(this);
        // Cleared before the work, so that drainEvents() or pump() can post the next round if this
        // frame's allowance runs out again.
        _continuationPosted = false;
        drainEvents();
        if (_updateState == State::UPDATING && !_queue.empty()) {
            pump();
            finishIfDone();
        }
    });
}

// Sends waiting events oldest first until the frame's allowance is used, then posts itself on. A
// listener may dispatch meanwhile: its event joins the end of the queue while others wait, so the
// order holds.
void AssetsManagerEx::drainEvents() {
    RefHold hold(this);
    while (!_pendingEvents.empty() && takeFrameBudget(&_eventsThisFrame, kEventsPerFrame)) {
        // Taken off first: a listener's call may dispatch again.
        const PendingEvent pending = std::move(_pendingEvents.front());
        _pendingEvents.pop_front();
        sendEvent(pending);
    }
    if (!_pendingEvents.empty()) continueNextFrame();
}

// Made on first use and kept until setCAFile() or the destructor drops it. Null when memory runs
// out.
network::Downloader* AssetsManagerEx::downloader() {
    if (_downloader) return _downloader.get();
    network::DownloaderHints hints;
    // Set to the highest limit allowed, not the current one: pump() enforces _maxConcurrentTask
    // itself, so the limit can change without a new downloader.
    hints.countOfMaxProcessingTasks = static_cast<uint32_t>(kMaxConcurrentTasks);
    hints.caFilePath = _caFile;
    _downloader.reset(new (std::nothrow) network::Downloader(hints));
    if (!_downloader) return nullptr;
    std::weak_ptr<char> alive = _life.watch();
    _downloader->onDataTaskSuccess = [this, alive](const network::DownloadTask& task,
                                                   std::vector<unsigned char>& data) {
        // Each callback starts with the same two steps: leave if the manager is gone, then hold
        // it, as the handlers send events whose listeners may release it.
        if (alive.expired()) return;
        RefHold hold(this);
        const std::string id = task.identifier;
        if (id == VERSION_ID)
            parseVersion(std::string(data.begin(), data.end()));
        else if (id == MANIFEST_ID)
            parseManifest(std::string(data.begin(), data.end()));
        else
            onDownloaded(id, data);
    };
    _downloader->onTaskProgress = [this, alive](const network::DownloadTask& task, int64_t, int64_t total, int64_t) {
        if (alive.expired()) return;
        RefHold hold(this);
        onProgress(task.identifier, total);
    };
    _downloader->onTaskError = [this, alive](const network::DownloadTask& task, int errorCode, int internalCode,
                                             const std::string& text) {
        if (alive.expired()) return;
        RefHold hold(this);
        onDownloadError(task.identifier, errorCode, internalCode, text);
    };
    return _downloader.get();
}

// Starts one transfer with a size and a time limit. The caller must have got a non-null
// downloader() first, because _downloader is used here without a test.
void AssetsManagerEx::startDownload(const std::string& url, const std::string& id, uint64_t maxBytes) {
    network::DownloadLimits limits;
    limits.maxBytes = maxBytes;
    // Larger files get more time: the fixed timeout plus the seconds maxBytes takes at the slowest
    // accepted rate. The sum is made in 64 bits and then capped, so that it cannot wrap to a short
    // limit.
    const uint64_t seconds = _transferTimeout + maxBytes / kMinBytesPerSecond;
    limits.transferTimeoutInSeconds = static_cast<uint32_t>(std::min<uint64_t>(seconds, UINT32_MAX));
    _downloader->createDownloadDataTask(url, id, limits);
}

// Looks for a new version without installing it. It resumes where the state stands: a version
// already found is reported again with no download, while a failed update starts over from the
// version file.
void AssetsManagerEx::checkUpdate() {
    if (!_localManifest || !_localManifest->isLoaded()) {
        dispatch(UpdateEventCode::ERROR_NO_LOCAL_MANIFEST);
        return;
    }
    // Read when the manifest arrives, not now. If update() is called while a check is downloading,
    // it changes this entry and the same download ends in an installation.
    _updateEntry = Entry::CHECK_UPDATE;
    switch (_updateState) {
    case State::UNCHECKED:
    case State::PREDOWNLOAD_VERSION:
    case State::FAIL_TO_UPDATE:
        downloadVersion();
        break;
    case State::VERSION_LOADED:
    case State::PREDOWNLOAD_MANIFEST:
        downloadManifest();
        break;
    case State::UP_TO_DATE:
        dispatch(UpdateEventCode::ALREADY_UP_TO_DATE);
        break;
    case State::NEED_UPDATE:
    case State::MANIFEST_LOADED:
        dispatch(UpdateEventCode::NEW_VERSION_FOUND);
        break;
    default:
        break;  // a download is running: its outcome is reported
    }
}

void AssetsManagerEx::update() {
    if (!_localManifest || !_localManifest->isLoaded()) {
        dispatch(UpdateEventCode::ERROR_NO_LOCAL_MANIFEST);
        return;
    }
    _updateEntry = Entry::DO_UPDATE;
    switch (_updateState) {
    case State::UNCHECKED:
    case State::PREDOWNLOAD_VERSION:
        downloadVersion();
        break;
    case State::VERSION_LOADED:
    case State::PREDOWNLOAD_MANIFEST:
        downloadManifest();
        break;
    case State::MANIFEST_LOADED:
    case State::NEED_UPDATE:
        startUpdate();
        break;
    case State::FAIL_TO_UPDATE:
        // The manifest from the failed run is still valid, so the files are compared again at once
        // instead of fetching the version first, as checkUpdate() does.
        if (_remoteManifest && _remoteManifest->isLoaded())
            startUpdate();
        else
            downloadVersion();
        break;
    case State::UP_TO_DATE:
        dispatch(UpdateEventCode::ALREADY_UP_TO_DATE);
        break;
    default:
        break;
    }
}

void AssetsManagerEx::downloadVersion() {
    const std::string url = _localManifest->getVersionFileUrl();
    // The version file is optional: it only saves fetching the whole manifest when nothing is new.
    if (url.empty()) {
        downloadManifest();
        return;
    }
    network::Downloader* d = downloader();
    if (!d) return;
    _updateState = State::DOWNLOADING_VERSION;
    startDownload(url, VERSION_ID, Manifest::kMaxBytes);
}

void AssetsManagerEx::parseVersion(const std::string& text) {
    if (!_remoteManifest || !_remoteManifest->parseVersionJSONString(text)) {
        log("AssetsManagerEx: the version file is invalid; the manifest decides");
        _updateState = State::PREDOWNLOAD_MANIFEST;
        downloadManifest();
        return;
    }
    // Stays if no downloader can be made for the manifest, so that the next call goes on from
    // there and does not fetch the version again.
    _updateState = State::VERSION_LOADED;
    // True here means the local version is not older than the remote one, so the manifest is not
    // fetched at all.
    if (_localManifest->versionGreater(_remoteManifest, _versionCompareHandle)) {
        _updateState = State::UP_TO_DATE;
        dispatch(UpdateEventCode::ALREADY_UP_TO_DATE);
        return;
    }
    downloadManifest();
}

void AssetsManagerEx::downloadManifest() {
    const std::string url = _localManifest->getManifestFileUrl();
    if (url.empty()) {
        // Set before the event, so that a listener that calls checkUpdate() or update() comes back
        // to the manifest step and not to the version file.
        _updateState = State::PREDOWNLOAD_MANIFEST;
        dispatch(UpdateEventCode::ERROR_DOWNLOAD_MANIFEST, MANIFEST_ID, "no remote manifest url");
        return;
    }
    network::Downloader* d = downloader();
    if (!d) return;
    _updateState = State::DOWNLOADING_MANIFEST;
    startDownload(url, MANIFEST_ID, Manifest::kMaxBytes);
}

void AssetsManagerEx::parseManifest(const std::string& text) {
    // The text was already limited while it was downloaded; the size is tested again before the
    // parser sees it.
    if (!_remoteManifest || text.size() > Manifest::kMaxBytes || !_remoteManifest->parseJSONString(text)) {
        _updateState = State::PREDOWNLOAD_MANIFEST;
        dispatch(UpdateEventCode::ERROR_PARSE_MANIFEST, MANIFEST_ID, "the remote manifest is invalid");
        return;
    }
    _updateState = State::MANIFEST_LOADED;
    compareWithRemote();
}

// The versions are compared again, now with the full manifest, because the version file may have
// been absent, invalid or not downloaded.
void AssetsManagerEx::compareWithRemote() {
    if (_localManifest->versionGreater(_remoteManifest, _versionCompareHandle)) {
        _updateState = State::UP_TO_DATE;
        dispatch(UpdateEventCode::ALREADY_UP_TO_DATE);
        return;
    }
    _updateState = State::NEED_UPDATE;
    if (_updateEntry == Entry::DO_UPDATE)
        startUpdate();
    else
        dispatch(UpdateEventCode::NEW_VERSION_FOUND);
}

// Starts a run from nothing: it empties the staging folder and the counters, then queues each
// asset that is new or changed. Deleted ones are only noted and removed at the switch, so the
// installed version stays whole while files download.
void AssetsManagerEx::startUpdate() {
    if (_storagePath.empty()) {
        _updateState = State::FAIL_TO_UPDATE;
        dispatch(UpdateEventCode::UPDATE_FAILED, "", "no storage folder");
        return;
    }
    // A switch left half done is finished before its staged files could go.
    if (!UpdateJournal::recover(_storagePath)) {
        _updateState = State::FAIL_TO_UPDATE;
        dispatch(UpdateEventCode::UPDATE_FAILED, "", "the previous update could not be put in place");
        return;
    }
    _updateState = State::UPDATING;
    UpdateStorage::removeTree(tempPath());
    FileUtils::getInstance()->createDirectory(tempPath());
    _units.clear();
    _unpacked.clear();
    _queue.clear();
    _failed.clear();
    _partial.clear();
    _deletedAssets.clear();
    _totalBytes = _doneBytes = 0;
    _totalUnits = _doneUnits = 0;

    std::vector<Unit> units;
    for (const auto& entry : _localManifest->genDiff(_remoteManifest)) {
        if (entry.second.type == Manifest::DiffType::DELETED) {
            _deletedAssets.push_back(entry.first);
            continue;
        }
        Unit unit;
        unit.id = entry.first;
        unit.storagePath = entry.first;
        unit.url = assetUrl(entry.first);
        unit.asset = entry.second.asset;
        units.push_back(unit);
    }
    // No file to fetch still means a switch: the new manifest must be stored and dropped files
    // deleted, so this goes straight to the end of an update.
    if (units.empty()) {
        updateSucceeded();
        return;
    }
    // Negative sizes count as zero. assetDone() adds with the same rule, so the finished bytes add
    // up to this total.
    for (const Unit& unit : units) _totalBytes += std::max(0.0, unit.asset.size);
    _totalUnits = units.size();
    queueUnits(units);
}

// Retries only the units that failed. Staged files, the list of deleted assets and the progress
// totals are kept, unlike in startUpdate(): if 2 of 10 units failed, progress goes on from 8.
// Nothing happens while an update runs or when nothing failed.
void AssetsManagerEx::downloadFailedAssets() {
    if (_failed.empty() || _updateState == State::UPDATING) return;
    if (!_remoteManifest || !_remoteManifest->isLoaded()) return;
    _updateState = State::UPDATING;
    FileUtils::getInstance()->createDirectory(tempPath());
    std::vector<Unit> units;
    for (const auto& entry : _failed) units.push_back(entry.second);
    // Emptied before queueing, so that finishIfDone() sees only the failures of this round.
    _failed.clear();
    queueUnits(units);
}

void AssetsManagerEx::queueUnits(const std::vector<Unit>& units) {
    for (const Unit& unit : units) {
        _units[unit.id] = unit;
        _queue.push_back(unit.id);
    }
    pump();
    // If pump() refuses all the units, no download is running and no callback will come, so the
    // end must be tested here too.
    finishIfDone();
}

// Starts queued units until the concurrency limit or the frame's allowance is reached. A refused
// unit takes no download slot, so the loop goes on to the next one. It does not end the update
// itself: callers follow it with finishIfDone().
void AssetsManagerEx::pump() {
    while (!_queue.empty() && static_cast<int>(_inFlight.size()) < _maxConcurrentTask) {
        // A huge update's refusals spread over frames, as their events do.
        if (!takeFrameBudget(&_unitsThisFrame, kUnitsPerFrame)) {
            continueNextFrame();
            return;
        }
        const std::string id = _queue.front();
        _queue.pop_front();
        const Unit& unit = _units[id];
        // Links inside the storage folder count: the file's place must resolve inside it.
        if (isReservedPath(unit.storagePath) || !UpdateStorage::isSafeRelativePath(unit.storagePath) ||
            UpdateStorage::resolveInside(_storagePath, unit.storagePath).empty()) {
            assetFailed(unit, UpdateEventCode::ERROR_UPDATING, "asset path leaves the storage folder", 0);
            continue;
        }
        // The digest is what proves a download right, so a unit without one is refused before any
        // transfer.
        if (unit.asset.md5.empty()) {
            assetFailed(unit, UpdateEventCode::ERROR_UPDATING, "asset has no md5 digest", 0);
            continue;
        }
        network::Downloader* d = downloader();
        if (!d) {
            assetFailed(unit, UpdateEventCode::ERROR_UPDATING, "no downloader", 0);
            continue;
        }
        _inFlight.insert(id);
        _units[id].asset.downloadState = static_cast<int>(AssetDownloadState::DOWNLOADING);
        // Never more than the manifest says the file has (nor than any file may have).
        uint64_t maxBytes = UpdateStorage::kMaxFileBytes;
        // Comparing as doubles first keeps a huge size from overflowing the cast. A fractional
        // size is rounded up: 10.2 allows 11 bytes. A size of zero or less means unknown, and the
        // general file limit applies.
        if (unit.asset.size > 0 && unit.asset.size < static_cast<double>(maxBytes))
            maxBytes = static_cast<uint64_t>(std::ceil(unit.asset.size));
        startDownload(unit.url, id, maxBytes);
    }
}

void AssetsManagerEx::onProgress(const std::string& id, int64_t total) {
    // Version and manifest downloads are not in _inFlight, so they report no progress. A late
    // report for a finished unit is dropped too; it would otherwise count its bytes twice.
    if (!_inFlight.count(id)) return;
    _partial[id] = total;
    dispatch(UpdateEventCode::UPDATE_PROGRESSION, id);
}

void AssetsManagerEx::onDownloadError(const std::string& id, int errorCode, int internalCode, const std::string& text) {
    if (id == VERSION_ID) {
        log("AssetsManagerEx: version file not downloaded (%s); the manifest decides", text.c_str());
        // A missing version file does not stop the check, as the manifest carries a version as
        // well.
        _updateState = State::PREDOWNLOAD_MANIFEST;
        downloadManifest();
        return;
    }
    if (id == MANIFEST_ID) {
        _updateState = State::PREDOWNLOAD_MANIFEST;
        // Stopped while it came: the same refusal as a too large manifest read whole.
        if (internalCode == network::kDownloadTooLargeCode)
            dispatch(UpdateEventCode::ERROR_PARSE_MANIFEST, MANIFEST_ID, "the remote manifest is too large");
        else
            dispatch(UpdateEventCode::ERROR_DOWNLOAD_MANIFEST, id, text, internalCode);
        return;
    }
    // Erasing doubles as the test: an answer for a unit not in flight is ignored, so that one unit
    // cannot be counted twice.
    if (!_inFlight.erase(id)) return;
    // The partial bytes go before the failure event, whose percentage would otherwise still
    // include them.
    _partial.erase(id);
    assetFailed(_units[id], UpdateEventCode::ERROR_UPDATING, text, internalCode);
    pump();
    finishIfDone();
}

void AssetsManagerEx::onDownloaded(const std::string& id, std::vector<unsigned char>& data) {
    if (!_inFlight.erase(id)) return;
    _partial.erase(id);
    // A copy, so that installing does not depend on the entry in _units while listeners and the
    // verify callback run.
    const Unit unit = _units[id];
    installAsset(unit, data);
    pump();
    finishIfDone();
}

// Checks a download and stages it, cheapest test first: size limit, manifest size, digest, then
// writing, the verify callback and unpacking. Each path ends in exactly one assetFailed() or
// assetDone(), which is what the counts rely on. The storage folder's installed files are not
// touched yet.
void AssetsManagerEx::installAsset(const Unit& unit, std::vector<unsigned char>& data) {
    const ManifestAsset& asset = unit.asset;
    if (data.size() > UpdateStorage::kMaxFileBytes) {
        assetFailed(unit, UpdateEventCode::ERROR_UPDATING, "asset too large", 0);
        return;
    }
    // Tested only when the manifest gives a size; otherwise the digest alone decides.
    if (asset.size > 0 && static_cast<double>(data.size()) != static_cast<double>(asset.size)) {
        assetFailed(unit, UpdateEventCode::ERROR_UPDATING, "asset size does not match its manifest", 0);
        return;
    }
    std::string digest = asset.md5;
    // Manifests may write the digest in capitals: "AB12" is compared as "ab12".
    std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return std::tolower(c); });
    if (digest.empty() || UpdateStorage::md5Hex(data.data(), data.size()) != digest) {
        assetFailed(unit, UpdateEventCode::ERROR_UPDATING, "asset md5 does not match its manifest", 0);
        return;
    }
    const std::string temp = tempPath();
    std::string error;
    if (!UpdateStorage::writeFile(temp, unit.storagePath, data.data(), data.size(), &error)) {
        assetFailed(unit, UpdateEventCode::ERROR_UPDATING, error, 0);
        return;
    }
    const std::string written = UpdateStorage::resolveInside(temp, unit.storagePath);
    if (_verifyCallback) {
        // The callback may only reject what the digest accepted.
        RefHold hold(this);
        // A copy, so that the function stays alive if the callback replaces _verifyCallback while
        // it runs.
        auto callback = _verifyCallback;
        if (!callback(written, asset)) {
            // The refused file must leave the staging folder, as updateSucceeded() installs
            // whatever it finds there.
            UpdateStorage::removeTree(written);
            assetFailed(unit, UpdateEventCode::ERROR_UPDATING, "asset refused by the verify callback", 0);
            return;
        }
    }
    if (asset.compressed) {
        _updateState = State::UNZIPPING;
        std::vector<std::string> files;
        // Unpacked beside the archive's own place: "res/ui.zip" puts its entries under "res/" in
        // the staging folder. The archive is removed whether or not this works, so that it is not
        // installed as a file.
        const bool unpacked = UpdateStorage::unzipArchive(written, temp, folderOf(unit.storagePath), &error, &files);
        UpdateStorage::removeTree(written);
        // Restored before success or failure is reported, because pump's callers and
        // finishIfDone() go on only in UPDATING.
        _updateState = State::UPDATING;
        if (!unpacked) {
            assetFailed(unit, UpdateEventCode::ERROR_DECOMPRESS, error, 0);
            return;
        }
        // What it put in the folder belongs to the new version (and goes with its archive later).
        _unpacked[unit.id] = std::move(files);
    }
    assetDone(unit);
}

void AssetsManagerEx::assetFailed(const Unit& unit, UpdateEventCode code, const std::string& message, int curleCode) {
    log("AssetsManagerEx: asset %s failed: %s", unit.id.c_str(), message.c_str());
    Unit failed = unit;
    failed.asset.downloadState = static_cast<int>(AssetDownloadState::UNSTARTED);
    // Keyed by id, so a unit that fails again replaces its entry. It is stored before the event,
    // so that a listener that calls getFailedAssets() finds it.
    _failed[unit.id] = failed;
    dispatch(code, unit.id, message, curleCode);
}

void AssetsManagerEx::assetDone(const Unit& unit) {
    // Counted before the events, so that their percentages include this asset.
    _doneBytes += std::max(0.0, unit.asset.size);
    ++_doneUnits;
    if (_remoteManifest) _remoteManifest->setAssetDownloadState(unit.id, AssetDownloadState::SUCCESSED);
    dispatch(UpdateEventCode::ASSET_UPDATED, unit.id);
    dispatch(UpdateEventCode::UPDATE_PROGRESSION, unit.id);
}

void AssetsManagerEx::finishIfDone() {
    // May be called at any time: it acts only when an update is running with nothing queued or in
    // flight. The new state is set before the closing event, so a second call does nothing.
    if (_updateState != State::UPDATING || !_queue.empty() || !_inFlight.empty()) return;
    // One failed unit is enough to hold back the switch. The files already staged stay for
    // downloadFailedAssets().
    if (!_failed.empty()) {
        _updateState = State::FAIL_TO_UPDATE;
        dispatch(UpdateEventCode::UPDATE_FAILED, "", std::to_string(_failed.size()) + " assets failed");
        return;
    }
    updateSucceeded();
}

// Installs the staged files in three steps: check the places, write a journal of moves and
// deletes, apply it. Until the journal is written, a failure leaves the installed version as it
// was.
void AssetsManagerEx::updateSucceeded() {
    // Every file arrived and was checked: switch the folder to the new version, keep its manifest
    // and use its search paths.
    const std::string temp = tempPath();
    // The list comes from the staging folder and not from the manifest, because files unpacked
    // from archives are not listed there.
    std::vector<std::string> staged, files;
    UpdateStorage::listFiles(temp, &staged);
    for (const std::string& file : staged) {
        // An archive's entry may not take the manager's own names.
        if (isReservedPath(file))
            log("AssetsManagerEx: %s is a name of the update folder's own; not installed", file.c_str());
        else
            files.push_back(file);
    }
    // Every file's place is checked before anything moves (an archive's entry may lie under a link
    // of the storage folder that leaves it): one that leaves it fails the update, nothing moves.
    for (const std::string& file : files) {
        if (UpdateStorage::resolveInside(_storagePath, file).empty()) {
            _updateState = State::FAIL_TO_UPDATE;
            dispatch(UpdateEventCode::ERROR_UPDATING, file, "file path leaves the storage folder");
            dispatch(UpdateEventCode::UPDATE_FAILED, "", "a file leaves the storage folder");
            return;
        }
    }

    UpdateJournal::Switch sw;
    sw.manifest = _remoteManifest->toJSON();
    sw.moves = files;
    // The new version's archives: those unpacked now list what they put in the folder, those it
    // keeps unchanged keep their earlier list.
    const UpdateJournal::ArchiveFiles kept = UpdateJournal::readArchiveRecord(_storagePath);
    // Without a record for each archive, a later update could not tell which files to remove with
    // it. An archive counts as unchanged only if its digest equals the local manifest's.
    for (const auto& entry : _remoteManifest->getAssets()) {
        if (!entry.second.compressed) continue;
        auto unpacked = _unpacked.find(entry.first);
        auto earlier = kept.find(entry.first);
        const Manifest::Asset* before = _localManifest ? _localManifest->getAsset(entry.first) : nullptr;
        if (unpacked != _unpacked.end())
            sw.archives[entry.first] = unpacked->second;
        else if (earlier != kept.end() && before && before->md5 == entry.second.md5)
            sw.archives[entry.first] = earlier->second;
    }
    // What the new version has is never deleted: its files staged now (archives' entries too), its
    // listed files and what its archives put in the folder.
    std::set<std::string> newVersion(files.begin(), files.end());
    for (const auto& entry : _remoteManifest->getAssets())
        if (!entry.second.compressed) newVersion.insert(entry.first);
    for (const auto& archive : sw.archives) newVersion.insert(archive.second.begin(), archive.second.end());
    // Deleted: the old version's files the new one lacks, listed ones and those of its archives
    // that the new version dropped or changed.
    std::set<std::string> deletes;
    for (const std::string& deleted : _deletedAssets)
        if (UpdateStorage::isSafeRelativePath(deleted) && !isReservedPath(deleted) && !newVersion.count(deleted))
            deletes.insert(deleted);
    for (const auto& archive : kept)
        for (const std::string& file : archive.second)
            if (UpdateStorage::isSafeRelativePath(file) && !isReservedPath(file) && !newVersion.count(file))
                deletes.insert(file);
    sw.deletes.assign(deletes.begin(), deletes.end());

    std::string error;
    // Written before any file moves, so that recover() can finish a switch that is cut short.
    if (!UpdateJournal::write(_storagePath, sw, &error)) {
        _updateState = State::FAIL_TO_UPDATE;
        dispatch(UpdateEventCode::UPDATE_FAILED, "", "the update could not be switched to: " + error);
        return;
    }
    const bool switched = UpdateJournal::apply(_storagePath, sw);
    _deletedAssets.clear();
    _unpacked.clear();
    // Files have moved or gone, perhaps only some of them, so cached lookups are dropped even when
    // the switch failed.
    FileUtils::getInstance()->purgeCachedEntries();
    if (!switched) {
        // The journal stays: the next update, or the next start, finishes the switch.
        _updateState = State::FAIL_TO_UPDATE;
        dispatch(UpdateEventCode::UPDATE_FAILED, "", "the new version could not be put in place yet");
        return;
    }
    // The local manifest becomes the one kept in the storage folder (what the next start reads);
    // the remote one stays the downloaded one, with its assets' download states.
    auto* installed = new (std::nothrow) Manifest();
    if (installed &&
        (installed->parseFile(_storagePath + CACHED_MANIFEST) || installed->parseJSONString(sw.manifest))) {
        if (_localManifest) _localManifest->release();
        _localManifest = installed;
    } else {
        log("AssetsManagerEx: the new manifest could not be read back; the local one is unchanged");
        if (installed) installed->release();
    }
    // Done before the closing event, so that a listener that reloads resources already finds the
    // new files.
    prependSearchPaths(_localManifest);
    _updateState = State::UP_TO_DATE;
    dispatch(UpdateEventCode::UPDATE_FINISHED);
}

}  // namespace extension
}  // namespace engine
