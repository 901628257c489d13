/*
 * Builds the text of an error and shows it on standard error and, where a display exists, in a
 * modal GTK box. showLauncherError drives both: the text is printed and flushed before the box
 * blocks, so it can be read even when no box opens. Whether GTK started is kept in a static, so
 * later errors reuse the first answer.
 */
#include "launcher_messages.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace ostrel {

std::string formatLauncherError(const char* message, unsigned code) {
    std::string text = message;
    // Code 2 adds a line break and "Mã lỗi: 2"; code 0 leaves the message as it is.
    if (code != 0) {
        text += "\nMã lỗi: ";
        text += std::to_string(code);
    }
    return text;
}

namespace {

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool showMessageBox(const std::string& text) {
    if (!hasDisplay()) return false;
    // gtk_init_check only once: a failed first attempt means there is no usable display.
    static int initialised = -1;
    if (initialised < 0) initialised = gtk_init_check(nullptr, nullptr) ? 1 : 0;
    if (!initialised) return false;

    // The text goes in through "%s", so a percent sign in it is shown as it stands.
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), kLauncherCaption);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_present(GTK_WINDOW(dialog));
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    return true;
}

}  // namespace

void showLauncherError(const char* message, unsigned code) {
    const std::string text = formatLauncherError(message, code);
    std::fprintf(stderr, "%s: %s\n", kLauncherCaption, text.c_str());
    std::fflush(stderr);
    showMessageBox(text);
}

}  // namespace ostrel
