#pragma once
// The natives of the generated modules, as templates over the generator's tables. A generated
// module holds, per native, a record of its name (for messages and the log line) and one small
// thunk per accepted argument count that calls the engine member; these templates do the rest:
// the class check of `this`, the count rules, the argument conversions chosen by the thunk's
// parameter types, the call and the result. Classes and modules are registered from tables by
// jsb_register_module.
#include <jsapi.h>

#include <js/CallArgs.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "jsb_generated_support.h"

// What a native names in its messages and its log line.
struct JSBNativeInfo {
    const char* name;   // the native's name, e.g. "js_engine_Node_setPositionX"
    const char* label;  // the class's label for new script objects, e.g. "engine::Node"
    const char* file;   // where the native is declared (the generated file) and its line
    int line;
};

enum class JSBForm : uint8_t {
    Single,      // one signature: the block of the argument count; conversion failure is an error
    Overloaded,  // blocks tried in order; the first whose arguments all convert is called
    FailEarly,   // always fails, converting nothing
};

enum class JSBResult : uint8_t {
    Value,      // the result converted by its type
    Create,     // a new script object (create functions)
    Singleton,  // the bound object, else a new rooted one (getInstance)
    Void,       // called; gives undefined
    Fail,       // arguments converted, then always fails
    Undefined,  // arguments converted, gives undefined without calling the engine
    Null,       // as Undefined, giving null
};

constexpr unsigned kJSBFunctionFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;
// An entry that a hand-written registration defines again with attributes of its own: left
// configurable, since the engine cannot change a permanent property's enumerability.
constexpr unsigned kJSBReplacedFunctionFlags = JSPROP_ENUMERATE;

// Failures, shared by every native.
bool jsb_fail_invalid_native(JSContext* cx, const JSBNativeInfo& info);
// An object argument without a native: the bare message, the call stops at once.
bool jsb_fail_invalid_object_argument(JSContext* cx, const JSBNativeInfo& info);
bool jsb_fail_arguments(JSContext* cx, const JSBNativeInfo& info);
bool jsb_fail_count(JSContext* cx, const JSBNativeInfo& info);
// A setter's value that does not convert: "<name> : Error processing new value" (log line first).
bool jsb_fail_new_value(JSContext* cx, const JSBNativeInfo& info);
bool jsb_fail_count_expecting(JSContext* cx, const JSBNativeInfo& info, unsigned argc, unsigned expected);
bool jsb_fail_cfunction(JSContext* cx, const JSBNativeInfo& info, const char* message);

// ---------------------------------------------------------------------------------------------
// Thunks: R (*)(A...). For instance natives the first parameter is the native of `this`.

template <auto F>
struct JSBThunk;
template <typename R, typename... A, R (*F)(A...)>
struct JSBThunk<F> {
    using Result = R;
    using Params = std::tuple<A...>;
    static constexpr size_t arity = sizeof...(A);
};

template <typename T>
using jsb_local_t = std::remove_cv_t<std::remove_reference_t<T>>;

template <typename T>
struct JSBIsCallback : std::false_type {};
template <typename R, typename... A>
struct JSBIsCallback<std::function<R(A...)>> : std::true_type {};

// The locals a block converts into: its parameters without references and const, skipping the
// first (`this`) for instance natives.
template <size_t Skip, typename Tuple, typename Seq>
struct JSBLocals;
template <size_t Skip, typename Tuple, size_t... I>
struct JSBLocals<Skip, Tuple, std::index_sequence<I...>> {
    using type = std::tuple<jsb_local_t<std::tuple_element_t<I + Skip, Tuple>>...>;
};
template <auto F, size_t Skip>
using jsb_locals_t =
    typename JSBLocals<Skip, typename JSBThunk<F>::Params, std::make_index_sequence<JSBThunk<F>::arity - Skip>>::type;

template <typename T>
JSB_ALWAYS_INLINE bool jsb_convert_arg(JSContext* cx, const JS::CallArgs& args, unsigned i, T* out,
                                       JSBArgState& state) {
    if constexpr (JSBIsCallback<T>::value) {
        // A script function becomes a callback; anything else an empty one. Never fails.
        return jsb_callback_from_jsval(cx, args.get(i), args.thisv(), out);
    } else {
        return jsb_arg(cx, args.get(i), out, state);
    }
}

// Converts every argument, going on after a failure; stops only at an object argument without a
// native (state.invalidObject). Gives whether all converted.
template <typename Tuple, size_t... I>
JSB_ALWAYS_INLINE bool jsb_convert_all([[maybe_unused]] JSContext* cx, [[maybe_unused]] const JS::CallArgs& args,
                                       [[maybe_unused]] Tuple& locals, JSBArgState& state, std::index_sequence<I...>) {
    bool ok = true;
    ((state.invalidObject || (ok = jsb_convert_arg(cx, args, I, &std::get<I>(locals), state) && ok, false)), ...);
    return ok && !state.invalidObject;
}

// Converts the arguments up to the first that fails.
template <typename Tuple, size_t... I>
JSB_ALWAYS_INLINE bool jsb_convert_until_failure([[maybe_unused]] JSContext* cx,
                                                 [[maybe_unused]] const JS::CallArgs& args,
                                                 [[maybe_unused]] Tuple& locals, [[maybe_unused]] JSBArgState& state,
                                                 std::index_sequence<I...>) {
    return (jsb_convert_arg(cx, args, I, &std::get<I>(locals), state) && ...);
}

// Calls the thunk with the converted arguments (and the native of `this`) and sets the result.
template <JSBResult Policy, auto F, typename Self, typename Tuple, size_t... I>
JSB_ALWAYS_INLINE bool jsb_call(JSContext* cx, const JS::CallArgs& args, const JSBNativeInfo& info, Self* self,
                                Tuple& locals, std::index_sequence<I...>) {
    if constexpr (Policy == JSBResult::Undefined) {
        args.rval().setUndefined();
        return true;
    } else if constexpr (Policy == JSBResult::Null) {
        args.rval().setNull();
        return true;
    } else if constexpr (Policy == JSBResult::Fail) {
        return jsb_fail_arguments(cx, info);
    } else {
        using R = typename JSBThunk<F>::Result;
        if constexpr (std::is_void<R>::value || Policy == JSBResult::Void) {
            if constexpr (std::is_void<Self>::value) {
                F(std::get<I>(locals)...);
            } else {
                F(self, std::get<I>(locals)...);
            }
            args.rval().setUndefined();
        } else {
            auto&& ret = [&]() -> decltype(auto) {
                if constexpr (std::is_void<Self>::value) {
                    return F(std::get<I>(locals)...);
                } else {
                    return F(self, std::get<I>(locals)...);
                }
            }();
            if constexpr (Policy == JSBResult::Create) {
                args.rval().set(jsb_created_to_jsval(cx, ret, info.label));
            } else if constexpr (Policy == JSBResult::Singleton) {
                args.rval().set(jsb_singleton_to_jsval(cx, ret, info.label));
            } else {
                args.rval().set(jsb_to_jsval(cx, ret));
            }
        }
        return true;
    }
}

template <auto F, typename Self>
constexpr size_t jsb_block_count() {
    return JSBThunk<F>::arity - (std::is_void<Self>::value ? 0 : 1);
}

// One block of a single-signature native: the block for argc, if this is it (`*done` set).
template <typename Self, const JSBNativeInfo* Info, JSBResult Policy, auto F>
JSB_ALWAYS_INLINE bool jsb_single_block(JSContext* cx, const JS::CallArgs& args, Self* self, JSBArgState& state,
                                        bool* done) {
    constexpr size_t n = jsb_block_count<F, Self>();
    if (*done || args.length() != n) return true;
    *done = true;
    jsb_locals_t<F, std::is_void<Self>::value ? 0 : 1> locals;
    if (!jsb_convert_all(cx, args, locals, state, std::make_index_sequence<n>())) {
        return state.invalidObject ? jsb_fail_invalid_object_argument(cx, *Info) : jsb_fail_arguments(cx, *Info);
    }
    return jsb_call<Policy, F>(cx, args, *Info, self, locals, std::make_index_sequence<n>());
}

// One block of an overloaded native: called when argc matches and every argument converts.
template <typename Self, const JSBNativeInfo* Info, JSBResult Policy, auto F>
JSB_ALWAYS_INLINE bool jsb_overloaded_block(JSContext* cx, const JS::CallArgs& args, Self* self, JSBArgState& state,
                                            bool* done) {
    constexpr size_t n = jsb_block_count<F, Self>();
    if (*done || args.length() != n) return true;
    jsb_locals_t<F, std::is_void<Self>::value ? 0 : 1> locals;
    if (!jsb_convert_until_failure(cx, args, locals, state, std::make_index_sequence<n>())) {
        if (!state.invalidObject) return true;  // try the next block
        *done = true;
        return jsb_fail_invalid_object_argument(cx, *Info);
    }
    *done = true;
    return jsb_call<Policy, F>(cx, args, *Info, self, locals, std::make_index_sequence<n>());
}

template <auto F, auto... Rest>
constexpr size_t jsb_first_block_count_of() {
    return JSBThunk<F>::arity;
}

// A bound function. Self is the engine class of `this`, or void for a static function. The
// blocks are thunks in the order they are tried (a single signature's blocks by count).
template <typename Self, const JSBNativeInfo* Info, JSBForm Form, JSBResult Policy, auto... Blocks>
bool jsb_native(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Self* self = nullptr;
    if constexpr (!std::is_void<Self>::value) {
        self = jsb_this_native<Self>(cx, args);
        if (!self) return jsb_fail_invalid_native(cx, *Info);
    }
    if constexpr (Form == JSBForm::FailEarly) {
        return jsb_fail_arguments(cx, *Info);
    } else {
        JSBArgState state;
        bool done = false;
        bool ok = true;
        if constexpr (Form == JSBForm::Single) {
            ((ok = ok && jsb_single_block<Self, Info, Policy, Blocks>(cx, args, self, state, &done)), ...);
            if (done) return ok;
            if constexpr (std::is_void<Self>::value) {
                return jsb_fail_count(cx, *Info);
            } else {
                constexpr size_t fewest = jsb_first_block_count_of<Blocks...>() - 1;
                return jsb_fail_count_expecting(cx, *Info, argc, static_cast<unsigned>(fewest));
            }
        } else {
            ((ok = ok && jsb_overloaded_block<Self, Info, Policy, Blocks>(cx, args, self, state, &done)), ...);
            if (done) return ok;
            return jsb_fail_count(cx, *Info);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Accessor properties: the getter reads (a member call or a field), the setter converts one value.

template <typename Self, const JSBNativeInfo* Info, auto Get>
bool jsb_getter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Self* self = jsb_this_native<Self>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, *Info);
    auto&& ret = Get(self);
    args.rval().set(jsb_to_jsval(cx, ret));
    return true;
}

template <typename Self, const JSBNativeInfo* Info, auto Set>
bool jsb_setter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Self* self = jsb_this_native<Self>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, *Info);
    JSBArgState state;
    jsb_local_t<std::tuple_element_t<1, typename JSBThunk<Set>::Params>> value{};
    if (!jsb_arg(cx, args.get(0), &value, state)) return jsb_fail_new_value(cx, *Info);
    Set(self, value);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Constructors, ctor and finalizer.

// The script object of a native the constructor made: rooted and autoreleased for a Ref class,
// owned through a finalize hook otherwise; then the _ctor hook.
template <typename T>
bool jsb_finish_construction(JSContext* cx, const JS::CallArgs& args, T* cobj, const char* label) {
    JS::RootedObject jsobj(cx);
    if constexpr (std::is_base_of<engine::Ref, T>::value) {
        jsobj = newJSObjectForAutoreleasedRef(cx, cobj, jsb_lookup_native_type<T>(cobj), label);
    } else {
        jsobj = newJSObjectWithFinalizeHook(cx, cobj, jsb_lookup_native_type<T>(cobj), label);
    }
    args.rval().set(jsobj ? JS::ObjectValue(*jsobj) : JS::NullValue());
    jsb_call_ctor_hook(cx, jsobj, args);
    return true;
}

// A module readies what its constructors make before a script sees it (a widget makes its
// renderers) with an overload of jsb_ready_native for its engine classes, found by
// argument-dependent lookup; other classes need nothing.
inline void jsb_ready_native(const void*) {}

template <typename T, const JSBNativeInfo* Info>
bool jsb_constructor_new(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* cobj = new (std::nothrow) T();
    if (!cobj) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    jsb_ready_native(cobj);
    return jsb_finish_construction(cx, args, cobj, Info->label);
}

// A constructor with engine arguments: every parameter is converted, whatever the count.
template <typename T, const JSBNativeInfo* Info, auto Make>
bool jsb_constructor_args(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSBArgState state;
    constexpr size_t n = JSBThunk<Make>::arity;
    jsb_locals_t<Make, 0> locals;
    if (!jsb_convert_all(cx, args, locals, state, std::make_index_sequence<n>())) {
        return state.invalidObject ? jsb_fail_invalid_object_argument(cx, *Info) : jsb_fail_arguments(cx, *Info);
    }
    T* cobj = std::apply(Make, locals);
    if (!cobj) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    jsb_ready_native(cobj);
    return jsb_finish_construction(cx, args, cobj, Info->label);
}

template <typename T, const JSBNativeInfo* Info, auto Make>
bool jsb_constructor_block(JSContext* cx, const JS::CallArgs& args, JSBArgState& state, bool* done) {
    constexpr size_t n = JSBThunk<Make>::arity;
    if (*done || args.length() != n) return true;
    jsb_locals_t<Make, 0> locals;
    if (!jsb_convert_until_failure(cx, args, locals, state, std::make_index_sequence<n>())) {
        if (!state.invalidObject) return true;
        *done = true;
        return jsb_fail_invalid_object_argument(cx, *Info);
    }
    *done = true;
    T* cobj = std::apply(Make, locals);
    if (!cobj) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    jsb_ready_native(cobj);
    if constexpr (!std::is_base_of<engine::Ref, T>::value) {
        // Not reference counted: the script object owns the native, as with the other constructors.
        return jsb_finish_construction(cx, args, cobj, Info->label);
    } else {
        JS::RootedObject jsobj(cx, jsb_new_object_for_binding(cx, jsb_lookup_native_type<T>(cobj)));
        autoreleaseAndRoot(cx, jsobj ? createProxy(jsb_native_key(cobj), jsobj) : nullptr, cobj, Info->label);
        args.rval().set(jsobj ? JS::ObjectValue(*jsobj) : JS::NullValue());
        jsb_call_ctor_hook(cx, jsobj, args);
        return true;
    }
}

// Overloaded engine constructors: the first block whose count matches and whose arguments convert.
template <typename T, const JSBNativeInfo* Info, auto... Makes>
bool jsb_constructor_overloaded(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSBArgState state;
    bool done = false;
    bool ok = true;
    ((ok = ok && jsb_constructor_block<T, Info, Makes>(cx, args, state, &done)), ...);
    if (done) return ok;
    return jsb_fail_count(cx, *Info);
}

// The `ctor` of a class: binds a new native to the object being constructed by a script class.
template <typename T, const JSBNativeInfo* Info>
bool jsb_ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    auto* cobj = new (std::nothrow) T();
    if (!cobj) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    jsb_ready_native(cobj);
    JSNativeProxy* proxy = createProxy(jsb_native_key(cobj), obj, jsb_lookup_native_type<T>(cobj));
    if constexpr (std::is_base_of<engine::Ref, T>::value) {
        autoreleaseAndRoot(cx, proxy, cobj, Info->label);
    } else {
        bindNonRefNative(cx, proxy, cobj, Info->label);
    }
    jsb_call_ctor_hook(cx, obj, args);
    args.rval().setUndefined();
    return true;
}

// Only an object made by the script constructor owns its native; one made for an engine-owned
// native (__cppCreated) does not.
template <typename T>
void jsb_finalizer(JS::GCContext*, JSObject* obj) {
    if (JSNativeProxy* byObject = proxyForFinalizingObject(obj))
        removeEitherProxy(currentProxyOfNative(byObject), byObject);
    if (void* owned = jsb_script_owned_native(obj)) delete static_cast<T*>(owned);
}

template <typename T>
constexpr JSClassOps kJSBFinalizingOps = {nullptr, nullptr,          nullptr, nullptr, nullptr,
                                          nullptr, jsb_finalizer<T>, nullptr, nullptr, nullptr};

// ---------------------------------------------------------------------------------------------
// C-style functions: each argument has a converter (bool (*)(JSContext*, HandleValue, T*)), the
// thunk takes the converted values, the result has a converter (JS::Value (*)(JSContext*, R)), or
// is nullptr for a function without a result. A check (const char* (*)(T...) over the converted
// values, or nullptr) refuses values the C function must not see: it gives the reason, logged
// after the usual "Error processing arguments".

template <auto Convert>
struct JSBConverter;
template <typename T, bool (*Convert)(JSContext*, JS::HandleValue, T*)>
struct JSBConverter<Convert> {
    using type = T;
};

// `this` of a C-style class method: the handle of the object, or the message to fail with.
template <auto Convert>
struct JSBSelfConverter;
template <typename T, const char* (*Convert)(JSContext*, JS::HandleValue, T*)>
struct JSBSelfConverter<Convert> {
    using type = T;
};

bool jsb_fail_cfunction_check(JSContext* cx, const JSBNativeInfo& info, const char* reason);

template <auto Check, typename Tuple, size_t... I>
JSB_ALWAYS_INLINE const char* jsb_cfunction_check([[maybe_unused]] Tuple& locals, std::index_sequence<I...>) {
    if constexpr (std::is_same<decltype(Check), std::nullptr_t>::value) {
        return nullptr;
    } else {
        return Check(std::get<I>(locals)...);
    }
}

// Converts the arguments into the locals from Skip on; every conversion runs.
template <size_t Skip, auto... Converts, typename Tuple, size_t... I>
JSB_ALWAYS_INLINE bool jsb_convert_cargs([[maybe_unused]] JSContext* cx, [[maybe_unused]] const JS::CallArgs& args,
                                         [[maybe_unused]] Tuple& locals, std::index_sequence<I...>) {
    bool ok = true;
    ((ok = Converts(cx, args.get(I), &std::get<I + Skip>(locals)) && ok), ...);
    return ok;
}

// Converts the arguments, checks, calls, sets the result. The locals start with the handle of
// `this` for a method (Skip 1: it is not an argument).
template <size_t Skip, auto F, auto Check, auto Result, auto... Converts, typename Tuple, size_t... I>
bool jsb_cfunction_call(JSContext* cx, const JS::CallArgs& args, const JSBNativeInfo& info, Tuple& locals,
                        std::index_sequence<I...> seq) {
    if (!jsb_convert_cargs<Skip, Converts...>(cx, args, locals, seq))
        return jsb_fail_cfunction(cx, info, "Error processing arguments");
    constexpr auto all = std::make_index_sequence<sizeof...(I) + Skip>();
    if (const char* reason = jsb_cfunction_check<Check>(locals, all)) return jsb_fail_cfunction_check(cx, info, reason);
    if constexpr (std::is_same<decltype(Result), std::nullptr_t>::value) {
        std::apply(F, locals);
        args.rval().setUndefined();
    } else {
        args.rval().set(Result(cx, std::apply(F, locals)));
    }
    return true;
}

template <const JSBNativeInfo* Info, auto F, auto Check, auto Result, auto... Converts>
bool jsb_cfunction(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != sizeof...(Converts)) return jsb_fail_cfunction(cx, *Info, "Invalid number of arguments");
    std::tuple<typename JSBConverter<Converts>::type...> locals{};
    return jsb_cfunction_call<0, F, Check, Result, Converts...>(cx, args, *Info, locals,
                                                                std::index_sequence_for<decltype(Converts)...>());
}

// A method of a C-style class: the count, then the handle of `this`, then the arguments.
template <const JSBNativeInfo* Info, auto F, auto Check, auto Result, auto Self, auto... Converts>
bool jsb_cmethod(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != sizeof...(Converts)) return jsb_fail_cfunction(cx, *Info, "Invalid number of arguments");
    std::tuple<typename JSBSelfConverter<Self>::type, typename JSBConverter<Converts>::type...> locals{};
    if (const char* message = Self(cx, args.thisv(), &std::get<0>(locals)))
        return jsb_fail_cfunction(cx, *Info, message);
    return jsb_cfunction_call<1, F, Check, Result, Converts...>(cx, args, *Info, locals,
                                                                std::index_sequence_for<decltype(Converts)...>());
}

// ---------------------------------------------------------------------------------------------
// C-style classes: script classes whose objects carry a handle record (CHandleProxy) in reserved
// slot 0. No type record, no _className: the module's hooks adopt new natives, finalize and trace.

struct JSBCClassDef {
    const JSClass* jsClass;
    const JSBCClassDef* parent;  // a class of the same module, registered before this one
    JSNative constructor;
    const JSFunctionSpec* functions;
    mutable JS::PersistentRooted<JSObject*>* prototype;  // while registered
};

// The class's prototype of the running machine (null before registration).
JSObject* jsb_cclass_prototype(const JSBCClassDef& def);

// A constructor over a C constructor: the count, a new object of the class, the arguments, the
// check, the C call; Adopt (bool (*)(JSContext*, JS::HandleObject, T*)) ties the new native to the
// object and reports its own failure.
template <const JSBNativeInfo* Info, const JSBCClassDef* Def, auto F, auto Check, auto Adopt, auto... Converts>
bool jsb_cconstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != sizeof...(Converts)) return jsb_fail_cfunction(cx, *Info, "Invalid number of arguments");
    JS::RootedObject proto(cx, jsb_cclass_prototype(*Def));
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, Def->jsClass, proto));
    if (!obj) return false;
    std::tuple<typename JSBConverter<Converts>::type...> locals{};
    constexpr auto seq = std::index_sequence_for<decltype(Converts)...>();
    if (!jsb_convert_cargs<0, Converts...>(cx, args, locals, seq))
        return jsb_fail_cfunction(cx, *Info, "Error processing arguments");
    if (const char* reason = jsb_cfunction_check<Check>(locals, seq))
        return jsb_fail_cfunction_check(cx, *Info, reason);
    if (!Adopt(cx, obj, std::apply(F, locals))) return false;
    args.rval().setObject(*obj);
    return true;
}

// The constructor of a class whose objects come only from handle results.
template <const JSBNativeInfo* Info>
bool jsb_cclass_no_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jsb_fail_cfunction(cx, *Info, argc ? "Invalid number of arguments" : "No constructor");
}

// ---------------------------------------------------------------------------------------------
// Class and module tables.

struct JSBClassDef {
    JSClass jsClass;                   // copied into the class record the type registry owns
    const char* className;             // _className
    const struct JSBClassDef* parent;  // a class of the same module, registered before this one
    const char* (*parentKey)();        // else: the type key of a parent bound by another module
    JSNative constructor;
    const JSPropertySpec* properties;
    const JSFunctionSpec* functions;
    const JSFunctionSpec* staticFunctions;
    JSClassBinding* (*registerType)(JSContext*, JSClass*, JS::HandleObject, JS::HandleObject);
    bool isRef;
    bool extend;
    mutable JS::PersistentRooted<JSObject*>* prototype;  // while registered
};

struct JSBFunctionDef {
    const char* name;
    JSNative native;
    unsigned length;
    unsigned attrs;
};

enum class JSBNamespace : uint8_t { GetOrCreate, Replace, Global };

struct JSBModuleDef {
    const char* ns;
    JSBNamespace nsMode;
    const JSBClassDef* const* classes;  // in registration order
    size_t classCount;
    const JSBFunctionDef* const* functions;  // C-style functions, in definition order
    size_t functionCount;
    const JSBCClassDef* const* cclasses;  // C-style classes, in registration order
    size_t cclassCount;
};

// Registers the module's classes in order, then its C-style classes, then its functions, on its
// namespace object.
void jsb_register_module(JSContext* cx, JS::HandleObject global, const JSBModuleDef& module);
// Drops the prototypes the module keeps (at tear-down, before the context goes).
void jsb_teardown_module(const JSBModuleDef& module);
