// SocketIO on the global object: SocketIO.connect gives the script object of the engine's client
// of a URL; handlers registered with `on` run by event name. The client's delegate holds the
// object and the handlers, and ends with the client.
#include <js/Object.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ScriptingCore.h"
#include "base/Log.h"
#include "js_manual_conversions.h"
#include "jsb_helpers.h"
#include "jsb_module_registers.h"
#include "jsb_proxy_registry.h"
#include "jsb_report.h"
#include "network/SocketIO.h"

using engine::network::SIOClient;
using engine::network::SocketIO;

namespace {

// The address of this struct is the type tag of the script objects made here: clientOfThis
// compares an object's class with it before it asks for a proxy.
const JSClass kSocketIOClass = {"SocketIO", JSCLASS_HAS_RESERVED_SLOTS(2), nullptr};
constexpr uint32_t kLastHandlerSlot = 0;
// Kept behind a pointer so that tearDown can end the root while the context still exists. A
// PersistentRooted with static storage would be destroyed at process exit, after the script engine
// has gone.
JS::PersistentRooted<JSObject*>* g_prototype = nullptr;

// Takes `cx` from the function that uses it, so that name must be in scope there. Being a macro,
// it reports the line of the failing native and not a line of a shared helper.
#define SIO_REPORT(native, ...) jsb_report_precondition(cx, __FILE__, __LINE__, native, __VA_ARGS__)

// Turns the engine's callbacks into script calls. The four fixed callbacks go through
// dispatchScriptEvent under the names "connect", "message", "disconnect" and "error", so a script
// listens to them with `on` exactly as it does to its own event names.
class JSB_SocketIODelegate : public SocketIO::SIODelegate {
public:
    JSB_SocketIODelegate() { _eventRegistry["default"] = nullptr; }

    // Roots the script object for as long as the delegate lives, so a script may drop its last
    // reference to the client's object and still receive events.
    void setJSDelegate(JSContext* cx, JS::HandleObject obj) {
        _jsDelegate.reset(new JS::PersistentRooted<JSObject*>(cx, obj));
    }
    // One handler is kept per name: a second `on` with the same name replaces the first and drops
    // the registry's share of it.
    void addEvent(const std::string& name, std::shared_ptr<JSFunctionWrapper> handler) {
        _eventRegistry[name] = std::move(handler);
    }

    void onConnect(SIOClient* client) override { dispatchScriptEvent(client, "connect", ""); }
    void onMessage(SIOClient* client, const std::string& data) override {
        dispatchScriptEvent(client, "message", data);
    }
    void onClose(SIOClient* client) override { dispatchScriptEvent(client, "disconnect", ""); }
    void onError(SIOClient* client, const std::string& data) override { dispatchScriptEvent(client, "error", data); }

    void dispatchScriptEvent(SIOClient* client, const std::string& eventName, const std::string& data) override {
        ScriptingCore* core = ScriptingCore::instance();
        // Events can arrive while the script engine is down or before the client has its script
        // object; both are dropped. An event raised inside SocketIO::connect for a new client is
        // one such case, because createRefProxy runs after that call returns.
        if (!core->isVMReady() || !core->globalObject() || !proxyForRef(client)) return;
        auto it = _eventRegistry.find(eventName);
        // A name that is present with a null handler, as the constructor leaves "default", counts
        // the same as a name nobody registered.
        if (it == _eventRegistry.end() || !it->second) return;
        std::shared_ptr<JSFunctionWrapper> handler = it->second;  // the call may replace it
        JSContext* cx = core->scriptContext();
        JS::RootedObject global(cx, core->globalObject());
        // The engine calls in from outside any script, so the realm of the global has to be
        // entered before values are made or the handler is called.
        JSAutoRealm realm(cx, global);
        // Empty text reaches the handler as null, not as "". The handler still gets one argument,
        // so a "connect" handler declared with a parameter sees null there.
        JS::RootedValue arg(cx, data.empty() ? JS::NullValue() : string_to_jsval(cx, data));
        JS::RootedValue rval(cx);
        if (!handler->call(1, arg.address(), &rval) && JS_IsExceptionPending(cx)) {
            // A handler that throws stops nothing: its error goes to the script log.
            core->reportPendingException(cx);
        }
    }

private:
    // Its value is not read back; the root itself is what matters. It stays empty until connect
    // has made the object.
    std::unique_ptr<JS::PersistentRooted<JSObject*>> _jsDelegate;
    std::unordered_map<std::string, std::shared_ptr<JSFunctionWrapper>> _eventRegistry;
};

// Finds the client behind `this`, or null when `this` is no object, has another class or has lost
// its native. The natives must test for null, since a script can call a method with any `this`.
SIOClient* clientOfThis(JSContext* cx, const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    JS::RootedObject obj(cx, &args.thisv().toObject());
    if (JS::GetClass(obj) != &kSocketIOClass) return nullptr;
    JSNativeProxy* proxy = proxyForJSObject(obj);
    // The proxy's pointer is read as a Ref first and then narrowed to the client, since an untyped
    // pointer must be cast back through the type it was stored as.
    return proxy && proxy->native ? static_cast<SIOClient*>(static_cast<engine::Ref*>(proxy->native)) : nullptr;
}

bool js_engine_SocketIO_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS_ReportErrorUTF8(cx, "SocketIO isn't meant to be instantiated, use SocketIO.connect() instead");
    return false;
}

bool js_engine_SocketIO_connect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 1 || argc > 3) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.connect: Wrong number of arguments");
        return false;
    }
    std::string url;
    if (!jsval_to_string(cx, args[0], &url)) {
        SIO_REPORT("js_engine_SocketIO_connect", "Error processing arguments");
        return false;
    }
    std::string caFile;
    // With two arguments the second is the CA file; with three it is the third and the second is
    // ignored. So connect(url, "ca.pem") and connect(url, {}, "ca.pem") pass the same file. A
    // value that is not a string leaves the path empty.
    JS::HandleValue ca = args.get(argc == 2 ? 1 : 2);
    if (argc >= 2 && ca.isString() && !jsval_to_string(cx, ca, &caFile)) {
        SIO_REPORT("js_engine_SocketIO_connect", "Error processing arguments");
        return false;
    }

    // Who frees the delegate depends on the result: it is deleted here when no client comes back
    // or when the client already has another delegate, and otherwise it stays with the new client.
    auto* delegate = new JSB_SocketIODelegate();
    SIOClient* client = SocketIO::connect(url, *delegate, caFile);
    if (!client) {
        delete delegate;
        args.rval().setNull();
        return true;
    }
    // The test has to come before the delete below, and its result is needed again once the script
    // object exists.
    bool newClient = client->getDelegate() == delegate;
    // A client that was open already keeps its own delegate.
    if (!newClient) delete delegate;
    // Connecting again to a client that already has a script object returns that same object, so
    // identity and the handlers registered on it are kept.
    if (JSNativeProxy* proxy = proxyForRef(client)) {
        args.rval().setObject(*proxy->obj.get());
        return true;
    }
    JS::RootedObject proto(cx, g_prototype ? g_prototype->get() : nullptr);
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, &kSocketIOClass, proto));
    if (!obj) {
        // A pending exception is passed on to the script; without one, the failure shows as null,
        // like a connection that could not be made.
        if (JS_IsExceptionPending(cx)) return false;
        args.rval().setNull();
        return true;
    }
    // From here on proxyForRef finds the client, which is what lets dispatchScriptEvent deliver
    // and clientOfThis resolve `this`.
    createRefProxy(client, obj);
    if (newClient) delegate->setJSDelegate(cx, obj);
    args.rval().setObject(*obj);
    return true;
}

bool js_engine_SocketIO_close(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.close: Wrong number of arguments");
        return false;
    }
    args.rval().setUndefined();
    return true;
}

// Every argument as text; false (after the report) when one does not convert.
bool stringArguments(JSContext* cx, const JS::CallArgs& args, unsigned first, const char* native,
                     std::vector<std::string>* out) {
    // The loop goes on after a failure, so there is a single report however many arguments are
    // bad. Callers drop the list when this returns false.
    bool ok = true;
    for (unsigned i = first; i < args.length(); ++i) {
        std::string text;
        if (!jsval_to_string(cx, args[i], &text)) ok = false;
        out->push_back(text);
    }
    if (!ok) SIO_REPORT(native, "Error processing arguments");
    return ok;
}

bool js_engine_SocketIO_send(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = clientOfThis(cx, args);
    if (!client) {
        SIO_REPORT("js_engine_SocketIO_send", "Invalid Native Object");
        return false;
    }
    if (argc < 1) {
        JS_ReportErrorUTF8(cx, "Wrong number of arguments");
        return false;
    }
    std::vector<std::string> payload;
    if (!stringArguments(cx, args, 0, "js_engine_SocketIO_send", &payload)) return false;
    client->send(payload);
    args.rval().setUndefined();
    return true;
}

bool js_engine_SocketIO_emit(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = clientOfThis(cx, args);
    if (!client) {
        SIO_REPORT("js_engine_SocketIO_emit", "Invalid Native Object");
        return false;
    }
    if (argc < 2) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.emit: Wrong number of arguments");
        return false;
    }
    std::vector<std::string> all;
    if (!stringArguments(cx, args, 0, "js_engine_SocketIO_emit", &all)) return false;
    // The count check above guarantees a first element. emit("chat", "a", "b") sends the event
    // "chat" with the payload {"a", "b"}.
    std::string name = all.front();
    all.erase(all.begin());
    client->emit(name, all);
    args.rval().setUndefined();
    return true;
}

bool js_engine_SocketIO_disconnect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = clientOfThis(cx, args);
    if (!client) {
        SIO_REPORT("js_engine_SocketIO_disconnect", "Invalid Native Object");
        return false;
    }
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.disconnect: Wrong number of arguments");
        return false;
    }
    client->disconnect();
    args.rval().setUndefined();
    return true;
}

bool js_engine_SocketIO_on(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = clientOfThis(cx, args);
    if (!client) {
        SIO_REPORT("js_engine_SocketIO_on", "Invalid Native Object");
        return false;
    }
    if (argc != 2) {
        JS_ReportErrorUTF8(cx, "JSB SocketIO.on: Wrong number of arguments");
        return false;
    }
    std::string name;
    if (!jsval_to_string(cx, args[0], &name)) {
        SIO_REPORT("js_engine_SocketIO_on", "Error processing arguments");
        return false;
    }
    JS::RootedObject self(cx, &args.thisv().toObject());
    // The client may carry a delegate of another type, or none; the dynamic cast gives null for
    // both, and the call then still succeeds but registers nothing.
    auto* delegate = dynamic_cast<JSB_SocketIODelegate*>(client->getDelegate());
    if (delegate) {
        delegate->addEvent(name, std::make_shared<JSFunctionWrapper>(cx, self, args[1], args.thisv()));
    } else {
        engine::log("SocketIO.on: the client has no script delegate; the handler is not kept");
    }
    // The slot holds just the handler passed last, whatever its event name. The registry is what
    // dispatch reads, so overwriting the slot does not unregister earlier names.
    JS::SetReservedSlot(self, kLastHandlerSlot, args[1]);
    // Returning the object lets calls be chained, as in client.on("a", f).on("b", g).
    args.rval().setObject(*self);
    return true;
}

bool _js_get_SIOClient_tag(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = clientOfThis(cx, args);
    if (!client) {
        SIO_REPORT("_js_get_SIOClient_tag", "Invalid Native Object");
        return false;
    }
    args.rval().set(string_to_jsval(cx, client->getTag()));
    return true;
}

bool _js_set_SIOClient_tag(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    SIOClient* client = clientOfThis(cx, args);
    if (!client) {
        SIO_REPORT("_js_set_SIOClient_tag", "Invalid Native Object");
        return false;
    }
    std::string tag;
    if (!jsval_to_string(cx, args.get(0), &tag)) tag.clear();  // an object gives the empty text
    client->setTag(tag.c_str());
    args.rval().setUndefined();
    return true;
}

// Enumerable, and permanent so that scripts cannot delete or reconfigure these members.
constexpr unsigned kFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

const JSPropertySpec kProperties[] = {JS_PSGS("tag", _js_get_SIOClient_tag, _js_set_SIOClient_tag, kFlags), JS_PS_END};
const JSFunctionSpec kMethods[] = {JS_FN("send", js_engine_SocketIO_send, 1, kFlags),
                                   JS_FN("emit", js_engine_SocketIO_emit, 2, kFlags),
                                   JS_FN("disconnect", js_engine_SocketIO_disconnect, 0, kFlags),
                                   JS_FN("on", js_engine_SocketIO_on, 2, kFlags), JS_FS_END};
const JSFunctionSpec kStatics[] = {JS_FN("connect", js_engine_SocketIO_connect, 1, kFlags),
                                   JS_FN("close", js_engine_SocketIO_close, 0, kFlags), JS_FS_END};

// The script engine goes: every client closes without a word, its delegate with it.
void tearDown() {
    // The delegates hold persistent roots on script objects, and those must end before the context
    // is destroyed.
    SocketIO::getInstance()->closeAll();
    delete g_prototype;
    g_prototype = nullptr;
}

}  // namespace

void jsb_socketio_register_module(JSContext* cx, JS::HandleObject global) {
    jsb_add_teardown(tearDown);
    JS::RootedObject proto(cx, JS_InitClass(cx, global, nullptr, &kSocketIOClass, js_engine_SocketIO_constructor, 0,
                                            kProperties, kMethods, nullptr, kStatics));
    // Registering again, as after a restart, replaces the earlier root. If the class could not be
    // made, the pointer stays null.
    delete g_prototype;
    g_prototype = proto ? new JS::PersistentRooted<JSObject*>(cx, proto) : nullptr;
    evaluateStringOnObject(cx, global, "(function () { return SocketIO; })()");
}
