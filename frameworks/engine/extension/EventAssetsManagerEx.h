#pragma once
// What an assets manager reports (a custom event named after the manager), and the listener that
// takes the reports of one manager.
#include <functional>
#include <string>

#include "base/EventCustom.h"
#include "base/EventListenerCustom.h"
#include "extension/ExtensionTypes.h"

namespace engine {
namespace extension {

class AssetsManagerEx;

class EventAssetsManagerEx : public EventCustom {
public:
    using EventCode = UpdateEventCode;

    // The manager is retained for the event's life.
    EventAssetsManagerEx(const std::string& eventName, AssetsManagerEx* manager, EventCode code, float percent = 0.0f,
                         float percentByFile = 0.0f, const std::string& assetId = "", const std::string& message = "",
                         int curleCode = 0, int curlmCode = 0);
    ~EventAssetsManagerEx() override;

    AssetsManagerEx* getAssetsManagerEx() const { return _manager; }
    EventCode getEventCode() const { return _code; }
    const std::string& getAssetId() const { return _assetId; }
    const std::string& getMessage() const { return _message; }
    // The transfer's own code (an HTTP status or a libcurl code) of a failed download; 0 otherwise.
    int getCURLECode() const { return _curleCode; }
    int getCURLMCode() const { return _curlmCode; }
    // Of the bytes, and of the files, of the update.
    float getPercent() const { return _percent; }
    float getPercentByFile() const { return _percentByFile; }

private:
    AssetsManagerEx* _manager;
    EventCode _code;
    float _percent;
    float _percentByFile;
    std::string _assetId;
    std::string _message;
    int _curleCode;
    int _curlmCode;
};

class EventListenerAssetsManagerEx : public EventListenerCustom {
public:
    static EventListenerAssetsManagerEx* create(AssetsManagerEx* manager,
                                                const std::function<void(EventAssetsManagerEx*)>& callback);
    EventListenerAssetsManagerEx() = default;
    // Listens to the manager's reports (none for a null manager).
    bool init(const AssetsManagerEx* manager, const std::function<void(EventAssetsManagerEx*)>& callback);

    bool checkAvailable() override;
    EventListenerAssetsManagerEx* clone() override;

private:
    std::function<void(EventAssetsManagerEx*)> _onAssetsManagerExEvent;
    const AssetsManagerEx* _manager = nullptr;  // only compared, never called
};

}  // namespace extension
}  // namespace engine
