/*
 * Keeps the device settings in file-level variables, so they are shared by the whole process and
 * the setters simply store what the getters return. The screen density is worked out on the first
 * request and then remembered.
 */
#include "platform/Device.h"

#include <cstdlib>

#include "base/Log.h"

namespace engine {
namespace {
bool g_accelerometerEnabled = false;
float g_accelerometerInterval = 1.0f / 60.0f;
bool g_keepScreenOn = false;
// 0 means not worked out yet; getDPI never stores 0.
int g_dpi = 0;
}  // namespace

int Device::getDPI() {
    if (g_dpi == 0) {
        // A setting for screens whose density the window layer cannot read.
        const char* env = std::getenv("TVM_SCREEN_DPI");
        int dpi = env ? std::atoi(env) : 0;
        // "120" gives 120, while "abc" (atoi gives 0), "-5" or no setting gives 96. Later changes
        // to the environment have no effect.
        g_dpi = dpi > 0 ? dpi : 96;
    }
    return g_dpi;
}

void Device::setAccelerometerEnabled(bool isEnabled) { g_accelerometerEnabled = isEnabled; }
bool Device::isAccelerometerEnabled() { return g_accelerometerEnabled; }

void Device::setAccelerometerInterval(float interval) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives; the
    // previous interval then stays.
    if (!(interval > 0.0f)) {
        log("Device::setAccelerometerInterval: the interval must be positive");
        return;
    }
    g_accelerometerInterval = interval;
}

float Device::getAccelerometerInterval() { return g_accelerometerInterval; }

void Device::setKeepScreenOn(bool value) { g_keepScreenOn = value; }
bool Device::isKeepScreenOn() { return g_keepScreenOn; }

void Device::vibrate(float) {}

}  // namespace engine
