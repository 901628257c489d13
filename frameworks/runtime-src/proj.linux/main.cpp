// Entry of the game program TorvikVelMarant.
#include <cstdio>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BootOptions.h"
#include "ScriptingCore.h"
#include "ServerDialog.h"
#include "WindowShell.h"
#include "audio/AudioBackend.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Log.h"
#include "platform/Application.h"
#include "storage/LocalStorage.h"

int main(int argc, char** argv) {
    // "--help" answers before anything is made or changed (no data folder, no log, no window).
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    if (host::wantsHelp(args)) {
        fputs(host::bootOptionsHelp(), stdout);
        return fflush(stdout) == 0 ? 0 : 1;
    }
    engine::audio::setAudioLibraryDefaults();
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
    // So is the music and effects engine, which outlives script relaunches: its thread must not call
    // the audio library while the library's own exit hooks tear it down.
    simpleaudio::SimpleAudioEngine::end();
    engine::log("Shut down: script runtime ended, local storage %s, exit code %d",
                engine::localStorageIsOpen() ? "still open" : "closed", code);
    return code;
}
