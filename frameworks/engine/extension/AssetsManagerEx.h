#pragma once
// Updates a game's files from a server. The local manifest (the one shipped, or the one the last
// update left in the storage folder) says where the remote version file and manifest are;
// checkUpdate compares versions, update downloads what the remote manifest adds or changes into a
// temporary folder inside the storage folder, and only when every file arrived and was checked
// switches the storage folder to the new version (UpdateJournal: all at once, even across a
// crash), keeps the new manifest there and puts its search paths in front of the file utilities'
// own. A kept update older than the shipped game is removed whole when a manager starts.
//
// Every download is bounded while it runs (a manifest or version file to Manifest::kMaxBytes, an
// asset to the size its manifest states, else UpdateStorage::kMaxFileBytes; and in time) and
// checked before it is kept: its size (when the manifest gives one) and its MD5 against the
// manifest's digest (an asset without one is refused), then the verify callback, which can only
// reject. Paths from the manifest and entries of its archives stay inside the storage folder.
// Failed assets are reported one by one and can be fetched again (downloadFailedAssets).
// Progress and outcomes are custom events named after the manager (EventAssetsManagerEx), in the
// order they happen, at most kEventsPerFrame in a frame (the rest follow in the next frames).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "extension/EventAssetsManagerEx.h"
#include "extension/ExtensionTypes.h"
#include "extension/LifeToken.h"
#include "extension/Manifest.h"

namespace engine {
namespace network {
class Downloader;
class DownloadTask;
}  // namespace network

namespace extension {

class AssetsManagerEx : public Ref {
public:
    using State = UpdateState;
    using VerifyCallback = std::function<bool(const std::string& path, ManifestAsset asset)>;
    using VersionCompareHandle = std::function<int(const std::string& versionA, const std::string& versionB)>;

    // Asset ids of the events about the version file and the manifest.
    static const std::string VERSION_ID;
    static const std::string MANIFEST_ID;
    // Names inside the storage folder that belong to the manager (assets may not use them).
    static const std::string TEMP_FOLDER;
    static const std::string CACHED_MANIFEST;
    static constexpr int kDefaultConcurrentTasks = 32;
    static constexpr int kMaxConcurrentTasks = 64;
    // Work of one frame: events dispatched, and waiting assets looked at (started or refused).
    static constexpr int kEventsPerFrame = 256;
    static constexpr int kUnitsPerFrame = 512;
    // A download may take the transfer timeout, and a second more per kMinBytesPerSecond of
    // what it may bring (its stated size, else its bound).
    static constexpr uint32_t kDefaultTransferTimeout = 600;
    static constexpr uint64_t kMinBytesPerSecond = 64u << 10;

    static AssetsManagerEx* create(const std::string& manifestUrl, const std::string& storagePath);
    // A relative storage path lies in the writable folder; an empty one stores nothing.
    AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath);
    ~AssetsManagerEx() override;

    void checkUpdate();
    void update();
    void downloadFailedAssets();

    State getState() const { return _updateState; }
    const std::string& getStoragePath() const { return _storagePath; }
    Manifest* getLocalManifest() const { return _localManifest; }
    Manifest* getRemoteManifest() const { return _remoteManifest; }
    int getMaxConcurrentTask() const { return _maxConcurrentTask; }
    // Values below 1 are refused; above kMaxConcurrentTasks clamped. Downloads already running
    // are not stopped by a lowered limit; waiting ones start only below it.
    void setMaxConcurrentTask(int max);
    void setVerifyCallback(const VerifyCallback& callback) { _verifyCallback = callback; }
    void setVersionCompareHandle(const VersionCompareHandle& handle) { _versionCompareHandle = handle; }

    // The name of this manager's events.
    const std::string& getEventName() const { return _eventName; }
    // The CA file a server's certificate must chain to (default: the system's store).
    void setCAFile(const std::string& caFile);
    // The fixed part of a download's time limit, in seconds (at least 1); for downloads started later.
    void setTransferTimeout(uint32_t seconds);
    uint32_t getTransferTimeout() const { return _transferTimeout; }
    // Assets whose download failed (ids), waiting for downloadFailedAssets.
    std::vector<std::string> getFailedAssets() const;

private:
    enum class Entry { NONE, CHECK_UPDATE, DO_UPDATE };
    struct Unit {
        std::string id;
        std::string url;
        std::string storagePath;  // relative
        ManifestAsset asset;
    };

    struct PendingEvent {
        UpdateEventCode code;
        std::string assetId;
        std::string message;
        int curleCode;
        int curlmCode;
        float percent;
        float percentByFile;
    };

    void loadLocalManifest(const std::string& manifestUrl);
    bool dropKeptUpdate(const Manifest* kept);
    static bool isReservedPath(const std::string& path);
    void prependSearchPaths(const Manifest* manifest);
    void dispatch(UpdateEventCode code, const std::string& assetId = "", const std::string& message = "",
                  int curleCode = 0, int curlmCode = 0);
    void sendEvent(const PendingEvent& pending);
    bool takeFrameBudget(int* used, int limit);
    void continueNextFrame();
    void drainEvents();
    network::Downloader* downloader();
    void startDownload(const std::string& url, const std::string& id, uint64_t maxBytes);
    void downloadVersion();
    void parseVersion(const std::string& text);
    void downloadManifest();
    void parseManifest(const std::string& text);
    void compareWithRemote();
    void startUpdate();
    void queueUnits(const std::vector<Unit>& units);
    void pump();
    void onDownloaded(const std::string& id, std::vector<unsigned char>& data);
    void onDownloadError(const std::string& id, int errorCode, int internalCode, const std::string& text);
    void onProgress(const std::string& id, int64_t total);
    void installAsset(const Unit& unit, std::vector<unsigned char>& data);
    void assetFailed(const Unit& unit, UpdateEventCode code, const std::string& message, int curleCode);
    void assetDone(const Unit& unit);
    void progressed();
    void finishIfDone();
    void updateSucceeded();
    std::string tempPath() const;
    std::string assetUrl(const std::string& path) const;

    std::string _eventName;
    std::string _storagePath;                    // absolute, with a trailing "/", or empty
    std::vector<std::string> _addedSearchPaths;  // what prependSearchPaths put in front last
    std::string _caFile;
    Manifest* _localManifest = nullptr;   // retained
    Manifest* _remoteManifest = nullptr;  // retained
    State _updateState = State::UNCHECKED;
    Entry _updateEntry = Entry::NONE;
    int _maxConcurrentTask = kDefaultConcurrentTasks;
    VerifyCallback _verifyCallback;
    VersionCompareHandle _versionCompareHandle;
    std::unique_ptr<network::Downloader> _downloader;

    // The update in progress.
    std::map<std::string, Unit> _units;       // every unit of the update, by id
    std::deque<std::string> _queue;           // waiting to start
    std::set<std::string> _inFlight;          // started, not answered
    std::map<std::string, Unit> _failed;      // failed, for downloadFailedAssets
    std::map<std::string, int64_t> _partial;  // bytes so far of the units in flight
    std::vector<std::string> _deletedAssets;
    std::map<std::string, std::vector<std::string>> _unpacked;  // archives unpacked: their files
    uint32_t _transferTimeout = kDefaultTransferTimeout;

    // Events waiting for the next frames, and what this frame has done.
    std::deque<PendingEvent> _pendingEvents;
    unsigned int _budgetFrame = 0;
    int _eventsThisFrame = 0;
    int _unitsThisFrame = 0;
    bool _continuationPosted = false;
    double _totalBytes = 0;
    double _doneBytes = 0;
    size_t _totalUnits = 0;
    size_t _doneUnits = 0;
    LifeToken _life;
};

}  // namespace extension
}  // namespace engine
