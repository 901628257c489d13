/*
 * Shows the server address dialog and the command menu with GTK, without taking over the caller's
 * loop. Opening one builds its widgets and returns; pumpShellWindows then handles waiting events,
 * and the signal handlers record the outcome in g_dialog or g_menu. Once an outcome is there, the
 * matching end function destroys the widgets, frees the state and calls the finished callback. At
 * most one of the two is open at a time, since each open function refuses while either pointer is
 * set. The two run functions do the same but block until the player has answered.
 */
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

// The state is 0 before the first try, then 1 or -1 for good, so a failed start of GTK is logged
// once and not tried again. The backend and locale calls have an effect only before
// gtk_init_check.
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

// The owner is a bare X11 window, not a GTK widget, so the link is made between GDK windows. The
// dialog must be realized first, as it has no GDK window until then. With a zero id, or an owner
// that no longer exists, the dialog simply stays without an owner.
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

// Handles what GTK has waiting, without waiting (bounded, should events keep coming).
void flushGtk() {
    for (int i = 0; i < 1000 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
}

// ---- the dialog --------------------------------------------------------------------------------

struct DialogRun {
    GtkWidget* dialog = nullptr;
    GtkWidget* entry = nullptr;
    GtkWidget* box = nullptr;  // a message box over the dialog, while one is open
    // Becomes 1 for a saved address and 2 for a cancelled or closed dialog; the first value set
    // stands.
    int result = 0;            // 0 while the dialog is open
    std::function<void(int)> finished;
};
// Set from opening until endDialog. The handlers are connected without user data and find their
// state here.
DialogRun* g_dialog = nullptr;

void onBoxDestroyed(GtkWidget* box, gpointer) {
    if (g_dialog && g_dialog->box == box) g_dialog->box = nullptr;
}

void onBoxResponse(GtkDialog* box, gint, gpointer) { gtk_widget_destroy(GTK_WIDGET(box)); }

void showMessageBox(GtkMessageType type, const char* text) {
    // The text goes in through "%s", so a percent sign in it is not taken as a format.
    GtkWidget* box = gtk_message_dialog_new(
        GTK_WINDOW(g_dialog->dialog), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        type, GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), kServerDialogTitle);
    g_signal_connect(box, "response", G_CALLBACK(onBoxResponse), nullptr);
    g_signal_connect(box, "destroy", G_CALLBACK(onBoxDestroyed), nullptr);
    g_dialog->box = box;
    gtk_widget_show(box);
}

// Only records the result: destroying the dialog is left to endDialog, outside the dialog's own
// signal. Closing the window by its frame also arrives here, as a response other than OK, and
// counts as cancel.
void onDialogResponse(GtkDialog*, gint response, gpointer) {
    DialogRun* run = g_dialog;
    if (!run || run->result) return;
    if (response != GTK_RESPONSE_OK) {
        run->result = 2;
        return;
    }
    if (run->box) return;  // its message box is answered first
    SaveServerResult saved = saveServerAddress(gtk_entry_get_text(GTK_ENTRY(run->entry)));
    if (saved == SaveServerResult::Saved) {
        run->result = 1;
        return;
    }
    // The dialog stays open with the text as typed.
    if (saved == SaveServerResult::Invalid)
        showMessageBox(GTK_MESSAGE_WARNING, kInvalidAddressMessage);
    else
        showMessageBox(GTK_MESSAGE_ERROR, kCannotWriteMessage);
}

// GTK may destroy the dialog before endDialog runs, for instance after its close button. Clearing
// the pointer keeps endDialog and presentShellWindow away from a dead widget.
void onDialogDestroyed(GtkWidget* dialog, gpointer) {
    if (!g_dialog || g_dialog->dialog != dialog) return;
    g_dialog->dialog = nullptr;
    if (!g_dialog->result) g_dialog->result = 2;
}

void endDialog(bool report) {
    DialogRun* run = g_dialog;
    // Cleared first, so the handlers set off by the destruction below find nothing to change.
    g_dialog = nullptr;
    // The box goes before the dialog: it is destroyed with its parent, and run->box would then
    // point to a dead widget.
    if (run->box) gtk_widget_destroy(run->box);
    if (run->dialog) gtk_widget_destroy(run->dialog);
    // Let the dialog's windows go before the game goes on (or restarts).
    flushGtk();
    // The callback is taken out and the state freed before the call, so the callback may open
    // another window at once.
    std::function<void(int)> finished = std::move(run->finished);
    const int result = run->result ? run->result : 2;
    delete run;
    if (report && finished) finished(result);
}

// ---- the menu ----------------------------------------------------------------------------------

struct MenuRun {
    GtkWidget* menu = nullptr;
    GtkWidget* anchor = nullptr;
    bool done = false;
    // Stays kCommandNone when the menu is dismissed without a choice.
    WindowCommand chosen = kCommandNone;
    std::function<void(WindowCommand)> finished;
};
MenuRun* g_menu = nullptr;

// An item's activation comes right after the menu's deactivation, in the same event: both are in
// before the end is reported.
void onMenuItem(GtkMenuItem* item, gpointer) {
    if (g_menu)
        g_menu->chosen = static_cast<WindowCommand>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "command")));
}

void onMenuDone(GtkMenuShell*, gpointer) {
    if (g_menu) g_menu->done = true;
}

void endMenu(bool report) {
    flushGtk();  // an item's activation still on its way
    MenuRun* run = g_menu;
    // Cleared only after the first flush, because onMenuItem drops a choice once g_menu is null.
    g_menu = nullptr;
    gtk_widget_destroy(run->menu);
    gtk_widget_destroy(run->anchor);
    flushGtk();
    std::function<void(WindowCommand)> finished = std::move(run->finished);
    const WindowCommand chosen = run->chosen;
    delete run;
    if (report && finished) finished(chosen);
}

}  // namespace

// Returns false, and never calls finished, when a window is already open or GTK cannot start.
bool openServerDialog(unsigned long ownerWindow, std::function<void(int)> finished) {
    if (g_dialog || g_menu || !ensureGtk()) return false;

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
    // Enter in the field presses the default button, which is set to OK below.
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_entry_set_text(GTK_ENTRY(entry), dialogServerAddress().c_str());
    gtk_widget_set_name(entry, "server-address");
    gtk_box_pack_start(GTK_BOX(content), entry, FALSE, FALSE, 0);

    gtk_dialog_add_button(GTK_DIALOG(dialog), kServerDialogOk, GTK_RESPONSE_OK);
    gtk_dialog_add_button(GTK_DIALOG(dialog), kServerDialogCancel, GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

    g_dialog = new DialogRun;
    g_dialog->dialog = dialog;
    g_dialog->entry = entry;
    g_dialog->finished = std::move(finished);
    g_signal_connect(dialog, "response", G_CALLBACK(onDialogResponse), nullptr);
    g_signal_connect(dialog, "destroy", G_CALLBACK(onDialogDestroyed), nullptr);

    // Done before showing, so the window manager knows the owner when the dialog first appears.
    setOwner(dialog, ownerWindow);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(entry);
    return true;
}

bool openCommandMenu(unsigned long ownerWindow, std::function<void(WindowCommand)> finished) {
    if (g_dialog || g_menu || !ensureGtk()) return false;
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    // Without a pointer device the menu opens at the top left corner, 0, 0.
    int x = 0, y = 0;
    if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);

    // The menu hangs from a one-pixel window at the pointer.
    GtkWidget* anchor = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_default_size(GTK_WINDOW(anchor), 1, 1);
    gtk_window_move(GTK_WINDOW(anchor), x, y);
    setOwner(anchor, ownerWindow);
    gtk_widget_show(anchor);

    g_menu = new MenuRun;
    g_menu->anchor = anchor;
    g_menu->finished = std::move(finished);
    GtkWidget* menu = gtk_menu_new();
    g_menu->menu = menu;
    // The keys are only drawn beside the labels; nothing here makes them trigger a command.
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
        g_signal_connect(item, "activate", G_CALLBACK(onMenuItem), nullptr);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    // GtkMenu shows just its items here, not itself, so the visibility test below tells whether
    // the popup worked.
    gtk_widget_show_all(menu);
    g_signal_connect(menu, "deactivate", G_CALLBACK(onMenuDone), nullptr);
    gtk_menu_popup_at_widget(GTK_MENU(menu), anchor, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
    // A menu that could not take the pointer and keyboard is not shown: it ends at once.
    if (!gtk_widget_get_visible(menu)) g_menu->done = true;
    return true;
}

bool shellWindowOpen() { return g_dialog || g_menu; }

// An open message box is modal over the dialog, so it is the one to raise. Both pointers can be
// null when the dialog was destroyed but not yet ended.
void presentShellWindow() {
    if (!g_dialog) return;
    if (GtkWidget* front = g_dialog->box ? g_dialog->box : g_dialog->dialog) gtk_window_present(GTK_WINDOW(front));
}

void pumpShellWindows() {
    if (!g_dialog && !g_menu) return;
    flushGtk();
    if (g_dialog && g_dialog->result) endDialog(true);
    if (g_menu && g_menu->done) endMenu(true);
}

// Ends what is open without calling the finished callbacks.
void closeShellWindows() {
    if (g_dialog) endDialog(false);
    if (g_menu) endMenu(false);
}

// Blocks until the dialog has a result. The callback writes to a local variable, which is sound
// because endDialog runs before this returns; if the dialog is ended without a report, the answer
// stays 2, as for cancel.
int runServerDialog(unsigned long ownerWindow) {
    int result = 2;
    if (!openServerDialog(ownerWindow, [&result](int r) { result = r; })) return 2;
    while (g_dialog && !g_dialog->result) gtk_main_iteration_do(TRUE);
    if (g_dialog) endDialog(true);
    return result;
}

WindowCommand runCommandMenu(unsigned long ownerWindow) {
    WindowCommand chosen = kCommandNone;
    if (!openCommandMenu(ownerWindow, [&chosen](WindowCommand c) { chosen = c; })) return kCommandNone;
    while (g_menu && !g_menu->done) gtk_main_iteration_do(TRUE);
    if (g_menu) endMenu(true);
    return chosen;
}

}  // namespace host
