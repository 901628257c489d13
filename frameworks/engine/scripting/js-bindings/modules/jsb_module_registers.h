/*
 * Declares the register functions with one shared signature, so that the table in
 * jsb_module_list.cpp can hold them all as jsb_module_register_function pointers. Declaring a
 * function here does not register it: it takes effect only through an entry in that table, whose
 * order decides when it runs.
 */
#pragma once
// The register functions of every binding module (built or not yet built).
#include <jsapi.h>

// The parameters must match the pointer type exactly, or the table entry does not compile. The
// global comes as a handle, so it stays valid if the garbage collector moves the object during
// registration.
void jsb_engine_auto_register_module(JSContext* cx, JS::HandleObject global);
void engine_specifics_register_module(JSContext* cx, JS::HandleObject global);
void jsb_localstorage_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_extension_auto_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_extension_manual_register_module(JSContext* cx, JS::HandleObject global);
void js_bindings_chipmunk_register_module(JSContext* cx, JS::HandleObject global);
void jsb_opengl_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_builder_auto_register_module(JSContext* cx, JS::HandleObject global);
void js_bindings_ccbreader_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_ui_auto_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_ui_manual_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_studio_auto_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_studio_manual_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_spine_auto_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_spine_manual_register_module(JSContext* cx, JS::HandleObject global);
// The table turns this identifier into the module's name string, so renaming a function also
// changes the name that callers see.
void jsb_XMLHttpRequest_register_module(JSContext* cx, JS::HandleObject global);
void jsb_websocket_register_module(JSContext* cx, JS::HandleObject global);
void jsb_socketio_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_network_auto_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_3d_auto_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_3d_manual_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_3d_extension_auto_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_physics3d_auto_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_physics3d_manual_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_navmesh_auto_register_module(JSContext* cx, JS::HandleObject global);
void jsb_engine_navmesh_manual_register_module(JSContext* cx, JS::HandleObject global);
// Kept in the same order as the table, which makes a missing entry easy to spot.
void jsb_engine_audioengine_auto_register_module(JSContext* cx, JS::HandleObject global);
