/*
 * Keeps the ordered table of binding modules and gives it out in two ways: as a pointer with a
 * count, or by adding each register function to a ScriptingCore. Both read the same array, so a
 * module added to it reaches both kinds of caller.
 */
#include "jsb_module_list.h"

#include "ScriptingCore.h"
#include "jsb_module_registers.h"

namespace {
// Makes the name from the function's own identifier, so the two cannot drift apart: JSB_MODULE(fn)
// becomes { "fn", fn }.
#define JSB_MODULE(fn) \
    { #fn, fn }
// The position in this array is the registration order, so moving a line changes startup.
const JSBModuleRegistration kModules[] = {
    JSB_MODULE(jsb_engine_auto_register_module),
    JSB_MODULE(engine_specifics_register_module),
    JSB_MODULE(jsb_localstorage_register_module),
    JSB_MODULE(jsb_engine_extension_auto_register_module),
    JSB_MODULE(jsb_engine_extension_manual_register_module),
    JSB_MODULE(js_bindings_chipmunk_register_module),
    JSB_MODULE(jsb_opengl_register_module),
    JSB_MODULE(jsb_engine_builder_auto_register_module),
    JSB_MODULE(js_bindings_ccbreader_register_module),
    JSB_MODULE(jsb_engine_ui_auto_register_module),
    JSB_MODULE(jsb_engine_ui_manual_register_module),
    JSB_MODULE(jsb_engine_studio_auto_register_module),
    JSB_MODULE(jsb_engine_studio_manual_register_module),
    JSB_MODULE(jsb_engine_spine_auto_register_module),
    JSB_MODULE(jsb_engine_spine_manual_register_module),
    JSB_MODULE(jsb_XMLHttpRequest_register_module),
    JSB_MODULE(jsb_websocket_register_module),
    JSB_MODULE(jsb_socketio_register_module),
    JSB_MODULE(jsb_engine_network_auto_register_module),
    JSB_MODULE(jsb_engine_3d_auto_register_module),
    JSB_MODULE(jsb_engine_3d_manual_register_module),
    JSB_MODULE(jsb_engine_3d_extension_auto_register_module),
    JSB_MODULE(jsb_engine_physics3d_auto_register_module),
    JSB_MODULE(jsb_engine_physics3d_manual_register_module),
    JSB_MODULE(jsb_engine_navmesh_auto_register_module),
    JSB_MODULE(jsb_engine_navmesh_manual_register_module),
    JSB_MODULE(jsb_engine_audioengine_auto_register_module),
};
#undef JSB_MODULE
}  // namespace

// The count follows the array's size, 27 now. It is written without a check, so count must not be
// null. The array is static: callers must not free it.
const JSBModuleRegistration* jsb_module_registrations(size_t* count) {
    *count = sizeof(kModules) / sizeof(kModules[0]);
    return kModules;
}

// Passes on only the functions; the names stay in the table.
void jsb_add_module_registrations(ScriptingCore* core) {
    for (const JSBModuleRegistration& m : kModules) core->addRegistration(m.fn);
}
