// Modules that are not built yet register nothing; each moves to its own file when it is built.
#include "jsb_module_registers.h"

#define JSB_MODULE_NOT_BUILT(name) \
    void name(JSContext*, JS::HandleObject) {}

JSB_MODULE_NOT_BUILT(jsb_engine_studio_auto_register_module)
JSB_MODULE_NOT_BUILT(jsb_engine_studio_manual_register_module)
