// How long the launcher waits for things, in milliseconds.
#pragma once

namespace ostrel {

struct LauncherTimings {
    int readyTimeoutMs;   // the updater host must write its ready marker within this
    int readyPollMs;      // pause between two looks at the ready marker
    int watchCycleMs;     // pause between two looks at the game's windows and processes
    int firstSightingMs;  // the game must show up within this after the runtime program starts
    int goneMs;           // the launcher ends once the game has been gone for longer than this
    int hostWaitMs;       // how long the launcher waits for the host after closing its pipe
};

inline constexpr LauncherTimings kLauncherTimings{60000, 100, 500, 60000, 15000, 5000};

}  // namespace ostrel
