#pragma once
#include <string>

#include "base/Event.h"

namespace engine {

// A game controller as the input layer reports it. Not reference counted: the input layer owns it.
class Controller {
public:
    Controller() = default;
    Controller(int deviceId, const std::string& deviceName) : _deviceId(deviceId), _deviceName(deviceName) {}
    virtual ~Controller() = default;

    int getDeviceId() const { return _deviceId; }
    const std::string& getDeviceName() const { return _deviceName; }
    bool isConnected() const { return _connected; }
    void setConnected(bool connected) { _connected = connected; }

private:
    int _deviceId = -1;
    std::string _deviceName;
    bool _connected = false;
};

class EventController : public Event {
public:
    enum class ControllerEventType { CONNECTION = 0, BUTTON_STATUS_CHANGED = 1, AXIS_STATUS_CHANGED = 2 };

    // A connection event: the flag says whether the controller is now connected.
    EventController(ControllerEventType type, Controller* controller, bool isConnected)
        : Event(Type::GAME_CONTROLLER),
          _controllerEventType(type),
          _controller(controller),
          _isConnected(isConnected) {}
    // A key or axis event: the key (or axis) code.
    EventController(ControllerEventType type, Controller* controller, int keyCode)
        : Event(Type::GAME_CONTROLLER), _controllerEventType(type), _controller(controller), _keyCode(keyCode) {}

    ControllerEventType getControllerEventType() const { return _controllerEventType; }
    Controller* getController() const { return _controller; }
    int getKeyCode() const { return _keyCode; }
    void setKeyCode(int keyCode) { _keyCode = keyCode; }
    void setConnectStatus(bool isConnected) { _isConnected = isConnected; }
    bool isConnected() const { return _isConnected; }

private:
    ControllerEventType _controllerEventType;
    Controller* _controller;
    int _keyCode = 0;
    bool _isConnected = true;
};

}  // namespace engine
