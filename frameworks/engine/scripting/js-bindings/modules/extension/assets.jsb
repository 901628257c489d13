# The assets manager, its events, their listener and the manifests it reads. The two callback
# setters are hand-written: their callbacks answer the engine with the script's result.
class AssetsManagerEx
    script AssetsManager
    constructor args : AssetsManagerEx(const std::string&, const std::string&)
    fn getState : UpdateState getState() const
    fn getMaxConcurrentTask : int getMaxConcurrentTask() const
    fn checkUpdate : void checkUpdate()
    fn setVerifyCallback external length=1 : void setVerifyCallback()
    fn getStoragePath : const std::string& getStoragePath() const
    fn update : void update()
    fn setVersionCompareHandle external length=1 : void setVersionCompareHandle()
    fn setMaxConcurrentTask : void setMaxConcurrentTask(int)
    fn getLocalManifest : Manifest* getLocalManifest() const
    fn getRemoteManifest : Manifest* getRemoteManifest() const
    fn downloadFailedAssets : void downloadFailedAssets()
    static create : AssetsManagerEx* create(const std::string&, const std::string&)

class EventAssetsManagerEx
    script EventAssetsManager
    parent EventCustom
    constructor args : EventAssetsManagerEx(const std::string&, AssetsManagerEx*, UpdateEventCode)
    fn getAssetsManagerEx : AssetsManagerEx* getAssetsManagerEx() const
    fn getAssetId : const std::string& getAssetId() const
    fn getCURLECode : int getCURLECode() const
    fn getMessage : const std::string& getMessage() const
    fn getCURLMCode : int getCURLMCode() const
    fn getPercentByFile : float getPercentByFile() const
    fn getEventCode : UpdateEventCode getEventCode() const
    fn getPercent : float getPercent() const

class EventListenerAssetsManagerEx
    script EventListenerAssetsManager
    parent EventListenerCustom
    constructor new

class Manifest
    constructor silent
    fn getManifestFileUrl : const std::string& getManifestFileUrl() const
    fn isVersionLoaded : bool isVersionLoaded() const
    fn isLoaded : bool isLoaded() const
    fn getPackageUrl : const std::string& getPackageUrl() const
    fn getVersion : const std::string& getVersion() const
    fn getVersionFileUrl : const std::string& getVersionFileUrl() const
    fn getSearchPaths : const std::vector<std::string>& getSearchPaths() const
