// Entry of the game program TorvikVelMarant.
#include "AppDelegate.h"
#include "BootOptions.h"
#include "ScriptingCore.h"
#include "WindowShell.h"

int main(int argc, char** argv) {
    host::parseBootOptions(argc, argv);
    host::setGameWindowHooks({host::createDesktopView, host::installWindowShell});
    int code;
    {
        AppDelegate app;
        code = engine::Application::getInstance()->run();
    }
    // The script engine is shut down before the process ends, not by the library's own exit hooks.
    ScriptingCore::destroyInstance();
    return code;
}
