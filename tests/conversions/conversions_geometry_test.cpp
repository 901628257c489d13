// Geometry, colour and math conversions.
#include "js_test_context.h"
