#include "gentest_engine.h"

namespace gentest {
int Widget::instances = 0;
int Plain::instances = 0;
}  // namespace gentest
