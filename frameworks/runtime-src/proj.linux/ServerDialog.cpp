#include "ServerDialog.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "BootOptions.h"
#include "HostCommands.h"
#include "base/Log.h"

namespace host {

const char* const kMenuServerDialog = "Đổi địa chỉ server";
const char* const kMenuRestart = "Tải lại";
const char* const kMenuFullScreen = "Toàn màn hình";

namespace {

bool ensureGtk() {
    static int state = 0;
    if (state == 0) {
        // The game window is an X11 window; the dialog must live on the same display.
        gdk_set_allowed_backends("x11");
        // The game goes on after the dialog: its number formatting stays the C locale's.
        gtk_disable_setlocale();
        state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
        if (state < 0) engine::log("Server dialog: the display cannot be opened for dialogs");
    }
    return state > 0;
}

void setOwner(GtkWidget* dialog, unsigned long ownerWindow) {
    if (!ownerWindow) return;
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return;
    gtk_widget_realize(dialog);
    GdkWindow* owner = gdk_x11_window_foreign_new_for_display(display, ownerWindow);
    if (!owner) return;
    gdk_window_set_transient_for(gtk_widget_get_window(dialog), owner);
    g_object_unref(owner);
}

void messageBox(GtkWidget* parent, GtkMessageType type, const char* text) {
    GtkWidget* box = gtk_message_dialog_new(
        GTK_WINDOW(parent), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
        GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), kServerDialogTitle);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

}  // namespace

int runServerDialog(unsigned long ownerWindow) {
    if (!ensureGtk()) return 2;

    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), kServerDialogTitle);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);

    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(content), 10);
    gtk_box_set_spacing(GTK_BOX(content), 6);
    GtkWidget* prompt = gtk_label_new(kServerDialogPrompt);
    gtk_label_set_xalign(GTK_LABEL(prompt), 0.0f);
    gtk_box_pack_start(GTK_BOX(content), prompt, FALSE, FALSE, 0);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_max_length(GTK_ENTRY(entry), kServerFieldMaxChars);
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_entry_set_text(GTK_ENTRY(entry), dialogServerAddress().c_str());
    gtk_widget_set_name(entry, "server-address");
    gtk_box_pack_start(GTK_BOX(content), entry, FALSE, FALSE, 0);

    gtk_dialog_add_button(GTK_DIALOG(dialog), kServerDialogOk, GTK_RESPONSE_OK);
    gtk_dialog_add_button(GTK_DIALOG(dialog), kServerDialogCancel, GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

    setOwner(dialog, ownerWindow);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(entry);

    int result = 2;
    for (;;) {
        if (gtk_dialog_run(GTK_DIALOG(dialog)) != GTK_RESPONSE_OK) break;
        SaveServerResult saved = saveServerAddress(gtk_entry_get_text(GTK_ENTRY(entry)));
        if (saved == SaveServerResult::Saved) {
            result = 1;
            break;
        }
        // The dialog stays open with the text as typed.
        if (saved == SaveServerResult::Invalid)
            messageBox(dialog, GTK_MESSAGE_WARNING, kInvalidAddressMessage);
        else
            messageBox(dialog, GTK_MESSAGE_ERROR, kCannotWriteMessage);
    }
    gtk_widget_destroy(dialog);
    // Let the dialog's windows go before the game goes on (or restarts).
    while (gtk_events_pending()) gtk_main_iteration();
    return result;
}

namespace {

struct MenuRun {
    GMainLoop* loop;
    WindowCommand chosen = kCommandNone;
};

void onMenuItem(GtkMenuItem* item, gpointer data) {
    static_cast<MenuRun*>(data)->chosen =
        static_cast<WindowCommand>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "command")));
}

void onMenuDone(GtkMenuShell*, gpointer data) { g_main_loop_quit(static_cast<MenuRun*>(data)->loop); }

}  // namespace

WindowCommand runCommandMenu(unsigned long ownerWindow) {
    if (!ensureGtk()) return kCommandNone;
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    int x = 0, y = 0;
    if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);

    // The menu hangs from a one-pixel window at the pointer.
    GtkWidget* anchor = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_default_size(GTK_WINDOW(anchor), 1, 1);
    gtk_window_move(GTK_WINDOW(anchor), x, y);
    setOwner(anchor, ownerWindow);
    gtk_widget_show(anchor);

    MenuRun run{g_main_loop_new(nullptr, FALSE)};
    GtkWidget* menu = gtk_menu_new();
    const struct {
        const char* text;
        guint key;
        WindowCommand command;
    } items[] = {
        {kMenuServerDialog, GDK_KEY_F2, kCommandServerDialog},
        {kMenuRestart, GDK_KEY_F5, kCommandRestart},
        {kMenuFullScreen, GDK_KEY_F11, kCommandFullScreen},
    };
    for (const auto& it : items) {
        GtkWidget* item = gtk_menu_item_new_with_label(it.text);
        // The key name at the right of the item, as the commands' keys.
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), it.key,
                                  static_cast<GdkModifierType>(0));
        g_object_set_data(G_OBJECT(item), "command", GINT_TO_POINTER(it.command));
        g_signal_connect(item, "activate", G_CALLBACK(onMenuItem), &run);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    gtk_widget_show_all(menu);
    g_signal_connect(menu, "deactivate", G_CALLBACK(onMenuDone), &run);
    gtk_menu_popup_at_widget(GTK_MENU(menu), anchor, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
    // A menu that could not take the pointer and keyboard is not shown: nothing to wait for.
    if (gtk_widget_get_visible(menu)) g_main_loop_run(run.loop);
    while (gtk_events_pending()) gtk_main_iteration();

    gtk_widget_destroy(menu);
    gtk_widget_destroy(anchor);
    g_main_loop_unref(run.loop);
    while (gtk_events_pending()) gtk_main_iteration();
    return run.chosen;
}

}  // namespace host
