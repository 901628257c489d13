#pragma once
namespace engine {

// The device's services. A desktop has no accelerometer nor vibrator: their settings are kept and
// have no effect. Not reference counted; only static functions.
class Device {
public:
    virtual ~Device() = default;

    // The screen density: the TVM_SCREEN_DPI setting, or 96.
    static int getDPI();
    static void setAccelerometerEnabled(bool isEnabled);
    static bool isAccelerometerEnabled();
    static void setAccelerometerInterval(float interval);
    static float getAccelerometerInterval();
    static void setKeepScreenOn(bool value);
    static bool isKeepScreenOn();
    static void vibrate(float duration);

private:
    Device() = default;
};

}  // namespace engine
