/*
 * Lets scripts load an image by URL and read a millisecond clock. Each load makes one
 * JSDownloaderDelegator, which calls the script back from the texture cache at once or after a
 * download. A load ends in answer() or, when the script engine is torn down, in abandon(); both
 * take the delegator out of g_inFlight and drop the reference that startDownload() took.
 */
#include "jsb_remote_image.h"

#include <js/CallAndConstruct.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "base/Ref.h"
#include "js_manual_conversions.h"
#include "jsb_native_objects.h"
#include "jsb_report.h"
#include "network/Downloader.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace {

class JSDownloaderDelegator;
// These pointers own nothing: startDownload() enters a delegator so that teardown can find the
// loads still waiting.
std::unordered_set<JSDownloaderDelegator*> g_inFlight;

// One loadRemoteImg call: holds the callback and the call's `this` until it has answered.
class JSDownloaderDelegator : public engine::Ref {
public:
    JSDownloaderDelegator(JSContext* cx, JS::HandleObject thisObj, const std::string& url, JS::HandleValue callback)
        : _url(url),
          _callback(new JS::PersistentRooted<JS::Value>(cx, callback)),
          _thisObj(new JS::PersistentRooted<JSObject*>(cx, thisObj)) {}

    ~JSDownloaderDelegator() override {
        g_inFlight.erase(this);
        if (_downloader) {
            _downloader->onTaskError = nullptr;
            _downloader->onDataTaskSuccess = nullptr;
        }
        _downloader.reset();
    }

    void startDownload() {
        // Both steps come before the cache lookup because a hit answers at once, and answer()
        // undoes both. From the count of 1 given by new, this makes 2; the autorelease pool and
        // the answer each take one away, in either order.
        retain();  // the answer's reference
        g_inFlight.insert(this);
        engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
        if (engine::Texture2D* texture = cache ? cache->getTextureForKey(_url) : nullptr) {
            onSuccess(texture);
            return;
        }
        _downloader = std::make_shared<engine::network::Downloader>();
        // The handlers are set before the task is created, so a result always finds them in place.
        _downloader->onTaskError = [this](const engine::network::DownloadTask&, int, int, const std::string&) {
            onError();
        };
        _downloader->onDataTaskSuccess = [this](const engine::network::DownloadTask&,
                                                std::vector<unsigned char>& data) { onImageData(data); };
        _downloader->createDownloadDataTask(_url);
    }

    // The script engine goes: no answer any more, the roots go now.
    void abandon() {
        // The handlers hold a bare this, so they are cleared before the roots go and no late
        // result is delivered.
        if (_downloader) {
            _downloader->onTaskError = nullptr;
            _downloader->onDataTaskSuccess = nullptr;
            _downloader.reset();
        }
        _callback.reset();
        _thisObj.reset();
        g_inFlight.erase(this);
        release();
    }

private:
    // Adds the decoded image under the URL, so a later load of the same URL can be a cache hit. No
    // cache, undecodable bytes or a null from addImage leave texture null and end in onError().
    void onImageData(std::vector<unsigned char>& data) {
        engine::Texture2D* texture = nullptr;
        auto* image = new engine::Image();
        engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
        if (cache && image->initWithImageData(data.data(), static_cast<ssize_t>(data.size())))
            texture = cache->addImage(image, _url);
        image->release();
        if (texture)
            onSuccess(texture);
        else
            onError();
    }

    void onSuccess(engine::Texture2D* texture) {
        answer([texture](JSContext* cx, JS::MutableHandleValueVector argv) {
            // Stays null if no script object comes back for the texture; the callback then gets
            // (true, null).
            JS::RootedValue textureValue(cx, JS::NullValue());
            if (JSObject* obj = jsb_jsobject_for_native<engine::Texture2D>(cx, texture)) textureValue.setObject(*obj);
            return argv.append(JS::BooleanValue(true)) && argv.append(textureValue);
        });
    }

    void onError() {
        answer([](JSContext* cx, JS::MutableHandleValueVector argv) { return argv.append(JS::BooleanValue(false)); });
    }

    // Runs build inside the global's realm, as it may create script objects. When the engine is
    // not ready the callback is skipped, but the cleanup at the end still runs.
    template <typename Build>
    void answer(Build build) {
        ScriptingCore* core = ScriptingCore::instance();
        if (_callback && core->isVMReady() && core->globalObject()) {
            JSContext* cx = core->scriptContext();
            JS::RootedObject global(cx, core->globalObject());
            JSAutoRealm realm(cx, global);
            JS::RootedValue callback(cx, _callback->get());
            // Only a function is called.
            if (callback.isObject() && JS::IsCallable(&callback.toObject())) {
                JS::RootedValueVector argv(cx);
                JS::RootedValue rval(cx);
                JS::RootedValue self(cx, JS::ObjectValue(*global));
                // A failed build skips the call, and a failed call is reported only if it left an
                // exception pending.
                if (build(cx, &argv) && !JS::Call(cx, self, callback, argv, &rval) && JS_IsExceptionPending(cx))
                    core->reportPendingException(cx);
            }
        }
        g_inFlight.erase(this);
        release();  // may end this
    }

    std::shared_ptr<engine::network::Downloader> _downloader;
    std::string _url;
    // Held through pointers so that abandon() can drop the roots while the autorelease pool still
    // keeps the delegator alive.
    std::unique_ptr<JS::PersistentRooted<JS::Value>> _callback;
    std::unique_ptr<JS::PersistentRooted<JSObject*>> _thisObj;
};

void abandonAll() {
    // Works on a copy because abandon() erases from the set; the count check passes over a
    // delegator that has left it meanwhile.
    std::vector<JSDownloaderDelegator*> inFlight(g_inFlight.begin(), g_inFlight.end());
    for (JSDownloaderDelegator* d : inFlight)
        if (g_inFlight.count(d)) d->abandon();
}

}  // namespace

bool js_load_remote_image(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "js_load_remote_image : wrong number of arguments");
        return false;
    }
    std::string url;
    JSB_PRECONDITION2(jsval_to_string(cx, args[0], &url), cx, false,
                      "js_load_remote_image : Error processing arguments");
    // Keeps later calls from registering abandonAll again.
    static bool tearDownRegistered = false;
    if (!tearDownRegistered) {
        tearDownRegistered = true;
        jsb_add_teardown(abandonAll);
    }
    // A call whose this is no object, such as undefined, falls back to the current global.
    JS::RootedObject thisObj(cx, args.thisv().isObject() ? &args.thisv().toObject() : JS::CurrentGlobalOrNull(cx));
    auto* delegator = new JSDownloaderDelegator(cx, thisObj, url, args[1]);
    delegator->autorelease();
    delegator->startDownload();
    args.rval().setUndefined();
    return true;
}

bool js_performance_now(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    // Integer division drops the part below a microsecond: 1234567 ns gives 1234, returned as
    // 1.234 ms.
    int64_t micros = (now - ScriptingCore::instance()->startTimestamp()) / 1000;
    args.rval().setDouble(JS::CanonicalizeNaN(static_cast<double>(micros) * 0.001));
    return true;
}
