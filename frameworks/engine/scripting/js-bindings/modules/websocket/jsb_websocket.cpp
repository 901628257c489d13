// WebSocket on the global object: a browser-style socket over the engine's WebSocket client. The
// script object is bound to its engine socket (a proxy and a named root) until the socket closes;
// the socket's delegate calls the object's onopen, onmessage, onerror and onclose.
#include <js/ArrayBuffer.h>
#include <js/Object.h>
#include <js/experimental/TypedData.h>

#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "ScriptingCore.h"
#include "js_manual_conversions.h"
#include "jsb_helpers.h"
#include "jsb_module_registers.h"
#include "jsb_proxy_registry.h"
#include "jsb_report.h"
#include "network/WebSocket.h"

using engine::network::WebSocket;

namespace {

// The address of this class is what socketOfThis compares to recognise a WebSocket object, so
// every path that creates one has to use it.
const JSClass kWebSocketClass = {"WebSocket", JSCLASS_HAS_RESERVED_SLOTS(2), nullptr};
// Prototype for objects made by calling WebSocket without `new`. It is a heap-allocated persistent
// root so that tearDown can drop it while the engine still exists; such a root must not outlive
// its runtime.
JS::PersistentRooted<JSObject*>* g_prototype = nullptr;

class JSB_WebSocketDelegate;
// Delegates enter in their constructor and leave in their destructor, so this is the list of
// sockets that tearDown still has to end.
std::unordered_set<JSB_WebSocketDelegate*> g_delegates;

// Reports the message after the log lines (named after the native), unless an error is pending.
#define WS_REPORT(native, ...) jsb_report_precondition(cx, __FILE__, __LINE__, native, __VA_ARGS__)

// Turns the socket's callbacks into calls on the script object. Each callback first looks up the
// context and the proxy and gives up quietly if either is gone, then enters the global's realm,
// builds an event object and calls the handler by name. The delegate owns itself and the socket:
// onClose or abandon deletes both.
class JSB_WebSocketDelegate : public WebSocket::Delegate {
public:
    explicit JSB_WebSocketDelegate(WebSocket* socket) : _socket(socket) { g_delegates.insert(this); }
    ~JSB_WebSocketDelegate() override { g_delegates.erase(this); }

    void setJSDelegate(JSContext* cx, JS::HandleObject obj) {
        // The delegate keeps a root of its own, and call() takes the object from here rather than
        // from the proxy. It goes when the delegate is deleted.
        _jsDelegate.reset(new JS::PersistentRooted<JSObject*>(cx, obj));
    }

    void onOpen(WebSocket* ws) override {
        JSContext* cx = readyContext();
        JSNativeProxy* proxy = proxyForNative(ws);
        if (!cx || !proxy) return;
        JS::RootedObject global(cx, ScriptingCore::instance()->globalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedObject obj(cx, proxy->obj.get());
        JS::RootedValue protocol(cx, string_to_jsval(cx, ws->getProtocol()));
        // Set before onopen runs, so the handler can already read the protocol that was agreed.
        // The constructor leaves this property writable for that reason.
        JS_SetProperty(cx, obj, "protocol", protocol);
        JS::RootedObject event(cx, newEvent(cx, "open"));
        if (event) call(cx, "onopen", event);
    }

    void onMessage(WebSocket* ws, const WebSocket::Data& data) override {
        JSContext* cx = readyContext();
        JSNativeProxy* proxy = proxyForNative(ws);
        if (!cx || !proxy) return;
        JS::RootedObject global(cx, ScriptingCore::instance()->globalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedObject event(cx, newEvent(cx, "message"));
        if (!event) return;
        JS::RootedValue value(cx);
        // A negative length counts as zero, since the cast to size_t would otherwise make it
        // enormous.
        size_t length = data.len > 0 ? static_cast<size_t>(data.len) : 0;
        if (data.isBinary) {
            JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, length));
            if (buffer && length) {
                // The pointer into the buffer is good only as long as no garbage collection can
                // run; the scope ends right after the copy. An empty message skips this and hands
                // over a zero-length buffer.
                JS::AutoCheckCannotGC nogc;
                bool shared = false;
                uint8_t* bytes = JS::GetArrayBufferData(buffer, &shared, nogc);
                if (bytes) memcpy(bytes, data.bytes, length);
            }
            if (buffer) {
                value.setObject(*buffer);
            } else {
                JS_ClearPendingException(cx);  // no room: the handler gets null
                value.setNull();
            }
        } else if (length <= static_cast<size_t>(INT32_MAX)) {
            // The whole text as UTF-8, zero bytes included (the socket let through valid UTF-8 only).
            value = charptr_to_jsval(cx, data.bytes, static_cast<int>(length));
        }
        // Text reaches this point without a value in two ways: the conversion gave nothing, or the
        // length was above INT32_MAX and no conversion was tried, which leaves `value` undefined.
        // Binary data is exempt because null is a legal result for it.
        if (value.isNullOrUndefined() && !data.isBinary) {
            // No string could be made of it: the message is not handed on, and the socket closes.
            JS_ClearPendingException(cx);
            ws->closeAsync();
            return;
        }
        JS_SetProperty(cx, event, "data", value);
        call(cx, "onmessage", event);
    }

    // The end of both natives, whichever way the connection went. The script part is skipped when
    // the engine or the proxy is gone, but the two deletes at the bottom run regardless.
    void onClose(WebSocket* ws) override {
        JSContext* cx = readyContext();
        JSNativeProxy* proxy = proxyForNative(ws);
        if (cx && proxy) {
            JS::RootedObject global(cx, ScriptingCore::instance()->globalObject());
            JSAutoRealm realm(cx, global);
            JS::RootedObject event(cx, newEvent(cx, "close"));
            if (event) call(cx, "onclose", event);
            // Whatever runs or not: the object lets go of its socket.
            if (JSNativeProxy* current = proxyForNative(ws)) {
                removeRoot(cx, current);
                removeProxy(current);
            }
        }
        // Nothing may use the socket or any member after these two lines. A script that still
        // holds the object gets "Invalid Native Object" from then on, as its proxy is gone.
        delete ws;
        delete this;
    }

    void onError(WebSocket* ws, const WebSocket::ErrorCode&) override {
        JSContext* cx = readyContext();
        JSNativeProxy* proxy = proxyForNative(ws);
        if (!cx || !proxy) return;
        JS::RootedObject global(cx, ScriptingCore::instance()->globalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedObject event(cx, newEvent(cx, "error"));
        if (event) call(cx, "onerror", event);
    }

    // The script engine goes: the socket closes without another word and both go.
    void abandon() {
        delete _socket;
        delete this;
    }

private:
    // Null unless the engine exists, its VM is ready and it has a global object. Callbacks come
    // from the socket and not from script, so none of this can be taken for granted.
    static JSContext* readyContext() {
        ScriptingCore* core = ScriptingCore::instance();
        return core && core->isVMReady() && core->globalObject() ? core->scriptContext() : nullptr;
    }

    static JSObject* newEvent(JSContext* cx, const char* type) {
        JS::RootedObject event(cx, JS_NewPlainObject(cx));
        if (!event) return nullptr;
        JS::RootedValue value(cx, charptr_to_jsval(cx, type));
        JS_SetProperty(cx, event, "type", value);
        return event;
    }

    void call(JSContext* cx, const char* handler, JS::HandleObject event) {
        if (!_jsDelegate) return;
        JS::RootedValue owner(cx, JS::ObjectValue(*_jsDelegate->get()));
        JS::RootedValue arg(cx, JS::ObjectValue(*event));
        // Calls the property named by `handler` on the script object with the event as the one
        // argument, so a handler can be assigned or replaced at any time before its event.
        ScriptingCore::instance()->invokeMemberArgv(owner, handler, 1, arg.address());
        // A handler's error goes to the script log, not into the next script call.
        if (JS_IsExceptionPending(cx)) ScriptingCore::instance()->reportPendingException(cx);
    }

    WebSocket* _socket;
    std::unique_ptr<JS::PersistentRooted<JSObject*>> _jsDelegate;
};

// The native behind `this`, or null for a value that is not an object, an object of another class,
// or a WebSocket whose connection has ended. The class test comes first because the cast of
// proxy->native is right only for this class.
WebSocket* socketOfThis(JSContext* cx, const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    JS::RootedObject obj(cx, &args.thisv().toObject());
    if (JS::GetClass(obj) != &kWebSocketClass) return nullptr;
    JSNativeProxy* proxy = proxyForJSObject(obj);
    return proxy ? static_cast<WebSocket*>(proxy->native) : nullptr;
}

// Accepts (url), (url, protocols) and (url, protocols, caFile). All arguments are read before any
// native is made, so the early returns have nothing to free.
bool js_engine_extension_WebSocket_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* native = "js_engine_extension_WebSocket_constructor";
    if (argc < 1 || argc > 3) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
        return false;
    }
    std::string url;
    if (!jsval_to_string(cx, args[0], &url)) {
        WS_REPORT(native, "Error processing arguments");
        return false;
    }
    JS::RootedObject obj(cx);
    // With `new`, the object takes its prototype from the call, which lets script subclasses work.
    // Called as a plain function it gets the registered prototype.
    if (args.isConstructing()) {
        obj = JS_NewObjectForConstructor(cx, &kWebSocketClass, args);
    } else if (g_prototype) {
        JS::RootedObject proto(cx, g_prototype->get());
        obj = JS_NewObjectWithGivenProto(cx, &kWebSocketClass, proto);
    }
    if (!obj) {
        if (JS_IsExceptionPending(cx)) return false;
        args.rval().setNull();
        return true;
    }

    std::vector<std::string> protocols;
    std::string caFile;
    if (argc >= 2) {
        // One string is one protocol and is not split at commas; an array gives one entry per
        // element. Null, undefined or a number adds nothing, so a caller can pass null here to
        // reach the third argument.
        JS::HandleValue p = args[1];
        if (p.isString()) {
            std::string protocol;
            if (!jsval_to_string(cx, p, &protocol)) {
                WS_REPORT(native, "Error processing arguments");
                return false;
            }
            protocols.push_back(protocol);
        } else if (p.isObject()) {
            JS::RootedObject array(cx, &p.toObject());
            bool isArray = false;
            if (!JS::IsArrayObject(cx, array, &isArray) || !isArray) {
                WS_REPORT(native, "Object must be an array");
                return false;
            }
            uint32_t length = 0;
            if (!JS::GetArrayLength(cx, array, &length)) return false;
            for (uint32_t i = 0; i < length; ++i) {
                JS::RootedValue element(cx);
                std::string protocol;
                if (!JS_GetElement(cx, array, i, &element) || !jsval_to_string(cx, element, &protocol)) {
                    WS_REPORT(native, "Error processing arguments");
                    return false;
                }
                protocols.push_back(protocol);
            }
        }
        if (argc == 3 && !jsval_to_string(cx, args[2], &caFile)) {
            WS_REPORT(native, "Error processing arguments");
            return false;
        }
    }

    auto* socket = new (std::nothrow) WebSocket();
    auto* delegate = socket ? new (std::nothrow) JSB_WebSocketDelegate(socket) : nullptr;
    if (!socket || !delegate) {
        // Either allocation may have failed; deleting a null socket does nothing, and no delegate
        // exists on this path.
        delete socket;
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // The delegate's object, the proxy and the named root are all set before init, because the
    // callbacks need them to reach the script. The root also keeps the object alive while the
    // connection lasts, even if the script drops it.
    delegate->setJSDelegate(cx, obj);
    constexpr unsigned kReadOnly = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    // Both spellings hold the value exactly as the script passed it, not the converted text.
    JS_DefineProperty(cx, obj, "url", args[0], kReadOnly);
    JS_DefineProperty(cx, obj, "URL", args[0], kReadOnly);
    JS::RootedValue empty(cx, JS_GetEmptyStringValue(cx));
    JS_DefineProperty(cx, obj, "protocol", empty, JSPROP_ENUMERATE | JSPROP_PERMANENT);
    JSNativeProxy* proxy = createProxy(socket, obj);
    addNamedRoot(cx, proxy, "WebSocket");
    // Whatever init says, the delegate hears of it (at least onClose) and ends both then.
    socket->init(*delegate, url, argc >= 2 ? &protocols : nullptr, caFile);
    args.rval().setObject(*obj);
    return true;
}

bool js_engine_extension_WebSocket_send(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* native = "js_engine_extension_WebSocket_send";
    WebSocket* socket = socketOfThis(cx, args);
    if (!socket) {
        WS_REPORT(native, "Invalid Native Object");
        return false;
    }
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
        return false;
    }
    JS::HandleValue data = args[0];
    if (data.isString()) {
        std::string text;
        if (!jsval_to_string(cx, data, &text)) return false;
        socket->send(text);
    } else if (data.isObject()) {
        JS::RootedObject obj(cx, &data.toObject());
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        if (JS::IsArrayBufferObject(obj)) {
            size_t length = 0;
            uint8_t* bytes = nullptr;
            JS::GetArrayBufferLengthAndData(obj, &length, &shared, &bytes);
            socket->send(bytes, static_cast<unsigned int>(length));
        } else if (JS_IsArrayBufferViewObject(obj)) {
            // A view sends just its own window, counted in bytes: a Uint16Array of 3 elements
            // sends 6 bytes, however large the buffer under it is.
            auto* bytes = static_cast<unsigned char*>(JS_GetArrayBufferViewData(obj, &shared, nogc));
            socket->send(bytes, static_cast<unsigned int>(JS_GetArrayBufferViewByteLength(obj)));
        } else {
            socket->send(nullptr, 0);
        }
    } else {
        // Numbers, booleans, null and undefined end here; null is not an object to JS::Value.
        JS_ReportErrorUTF8(cx, "data type to be sent is unsupported.");
        return false;
    }
    args.rval().setUndefined();
    return true;
}

bool js_engine_extension_WebSocket_close(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    WebSocket* socket = socketOfThis(cx, args);
    if (!socket) {
        WS_REPORT("js_engine_extension_WebSocket_close", "Invalid Native Object");
        return false;
    }
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", argc, 0);
        return false;
    }
    // Only asks for the close. The proxy stays until onClose, so readyState can still be read in
    // the meantime.
    socket->closeAsync();
    args.rval().setUndefined();
    return true;
}

bool js_engine_extension_WebSocket_get_readyState(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    WebSocket* socket = socketOfThis(cx, args);
    if (!socket) {
        WS_REPORT("js_engine_extension_WebSocket_get_readyState", "Invalid Native Object");
        return false;
    }
    // The same numbers that the registration puts on the constructor as CONNECTING, OPEN, CLOSING
    // and CLOSED, so scripts can compare the two.
    args.rval().setInt32(static_cast<int32_t>(socket->getReadyState()));
    return true;
}

constexpr unsigned kFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

const JSPropertySpec kProperties[] = {JS_PSG("readyState", js_engine_extension_WebSocket_get_readyState, kFlags),
                                      JS_PS_END};
const JSFunctionSpec kMethods[] = {JS_FN("send", js_engine_extension_WebSocket_send, 1, kFlags),
                                   JS_FN("close", js_engine_extension_WebSocket_close, 0, kFlags), JS_FS_END};
const JSFunctionSpec kStatics[] = {JS_FS_END};

void tearDown() {
    // Works on a copy, since each abandon erases its delegate from g_delegates and would
    // invalidate an iterator over the set.
    std::vector<JSB_WebSocketDelegate*> delegates(g_delegates.begin(), g_delegates.end());
    for (JSB_WebSocketDelegate* d : delegates) d->abandon();
    delete g_prototype;
    g_prototype = nullptr;
}

}  // namespace

void jsb_websocket_register_module(JSContext* cx, JS::HandleObject global) {
    jsb_add_teardown(tearDown);
    JS::RootedObject proto(
        cx, JS_InitClass(cx, global, nullptr, &kWebSocketClass, js_engine_extension_WebSocket_constructor, 0,
                         kProperties, kMethods, nullptr, kStatics));
    // Registering again replaces the old root; deleting null on the first run does nothing.
    delete g_prototype;
    g_prototype = proto ? new JS::PersistentRooted<JSObject*>(cx, proto) : nullptr;
    // JS_InitClass returns the prototype, but the constants belong on the constructor, so that is
    // fetched by name through a small script. If this yields no object, the constants are left
    // out.
    JS::RootedValue ctorValue(cx, evaluateStringOnObject(cx, global, "(function () { return WebSocket; })()"));
    if (!ctorValue.isObject()) return;
    JS::RootedObject ctor(cx, &ctorValue.toObject());
    constexpr unsigned kConstant = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS_DefineProperty(cx, ctor, "CONNECTING", static_cast<int32_t>(WebSocket::State::CONNECTING), kConstant);
    JS_DefineProperty(cx, ctor, "OPEN", static_cast<int32_t>(WebSocket::State::OPEN), kConstant);
    JS_DefineProperty(cx, ctor, "CLOSING", static_cast<int32_t>(WebSocket::State::CLOSING), kConstant);
    JS_DefineProperty(cx, ctor, "CLOSED", static_cast<int32_t>(WebSocket::State::CLOSED), kConstant);
}
