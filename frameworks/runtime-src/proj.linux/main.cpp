// Entry of the game program TorvikVelMarant.
#include "AppDelegate.h"
#include "BootOptions.h"
#include "ScriptingCore.h"
#include "ServerDialog.h"
#include "WindowShell.h"
#include "base/Log.h"
#include "platform/Application.h"
#include "storage/LocalStorage.h"

int main(int argc, char** argv) {
    // A signal to end ends the main loop, and the shut-down below runs as after a closed window.
    engine::Application::stopOnTerminationSignals();
    host::parseBootOptions(argc, argv);
    host::setGameWindowHooks({host::createDesktopView, host::installWindowShell});
    int code;
    {
        AppDelegate app;
        code = engine::Application::getInstance()->run();
    }
    // A signal or a closed window may end the game while the server dialog or the menu is open.
    host::closeShellWindows();
    // The script engine is shut down before the process ends, not by the library's own exit hooks.
    ScriptingCore::destroyInstance();
    engine::log("Shut down: script runtime ended, local storage %s, exit code %d",
                engine::localStorageIsOpen() ? "still open" : "closed", code);
    return code;
}
