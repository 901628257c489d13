#include "gentest_engine.h"

namespace gentest {
int Widget::instances = 0;
int Plain::instances = 0;
}  // namespace gentest

bool js_gentest_hand_written(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(1234);
    return true;
}
