// The launcher's messages to the player and how they are shown.
#pragma once

#include <string>

namespace ostrel {

inline constexpr char kLauncherCaption[] = "Ostrel Quendal";

inline constexpr char kMsgNoGameFolder[] = "Không xác định được thư mục game.";
inline constexpr char kMsgBadGameLayout[] =
    "Thiếu hoặc sai vị trí tệp game. Hãy giải nén đầy đủ bộ game vào một thư mục.";
inline constexpr char kMsgCannotOpenLauncher[] = "Không thể mở bộ khởi chạy.";
inline constexpr char kMsgUpdaterDamaged[] = "Bộ cập nhật bị thiếu hoặc hỏng. Hãy giải nén lại đầy đủ gói game.";
inline constexpr char kMsgNoEnvironment[] = "Không đọc được môi trường Windows.";
inline constexpr char kMsgCannotPrepareUpdater[] = "Không thể chuẩn bị bộ cập nhật.";
inline constexpr char kMsgCannotStartUpdater[] = "Không thể mở bộ cập nhật. Bản này cần Windows 10/11 64-bit.";
inline constexpr char kMsgUpdaterNotReady[] =
    "Không chuẩn bị được bản game. Hãy giải nén vào thư mục có quyền ghi rồi thử lại.";
inline constexpr char kMsgCannotStartGame[] = "Không thể mở game.";
inline constexpr char kMsgNoGameWindow[] = "Game chưa tạo được cửa sổ. Hãy kiểm tra bộ cài hoặc thử mở lại.";

// Exit codes of the launcher.
enum ExitCode : int {
    kExitOk = 0,
    kExitNoGameFolder = 10,
    kExitBadLayout = 11,
    kExitCannotOpenLauncher = 12,
    kExitCannotStartGame = 13,
    kExitUpdaterFailed = 14,
};

// The text of an error: the message, and when code is not 0 a line with the system error code.
std::string formatLauncherError(const char* message, unsigned code);

// Shows the error and returns once the player has closed it. With a display this is a modal GTK
// message box; the text also goes to standard error, which is all there is without a display.
void showLauncherError(const char* message, unsigned code);

}  // namespace ostrel
