// The server dialog on a private Xvfb display, driven from inside its own modal loop.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BootOptions.h"
#include "HostCommands.h"
#include "ServerDialog.h"

namespace fs = std::filesystem;

namespace {

// How long one test may take before it closes what is open and fails (the sanitizer build is slower).
#ifdef GAME_TESTS_SANITIZED
constexpr int kDeadlineSeconds = 180;
#else
constexpr int kDeadlineSeconds = 60;
#endif

// Process id of the running Xvfb, or -1 when there is none. startXvfb sets it and the suite
// teardown clears it.
pid_t g_xvfb = -1;

// Starts Xvfb on a free display (it reports the number on a pipe) and points DISPLAY at it.
bool startXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    g_xvfb = fork();
    if (g_xvfb == 0) {
        close(fds[0]);
        // The child becomes leader of a new process group whose id equals its pid, which lets the
        // teardown signal the whole group.
        setsid();
        // The write end stays open across exec, so Xvfb can be told its descriptor number.
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when exec fails. Exiting closes the write end, so the parent reads end of
        // file, gets an empty number and returns false.
        _exit(127);
    }
    // The parent must drop its own write end. Otherwise the read below would never see end of file
    // if Xvfb died without reporting a number.
    close(fds[1]);
    std::string number;
    // Reading up to the line end also waits until Xvfb has picked its display. For example, "7"
    // and a line end give DISPLAY ":7".
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (number.empty()) return false;
    // This has to happen before GTK opens its display, because the variable is read at that point.
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The visible toplevel dialog with the dialog's title: the address dialog or one of its boxes.
GtkWidget* findWindow(bool messageBox) {
    GtkWidget* found = nullptr;
    // The caller owns the list but not the widgets in it, so only the list is freed.
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next) {
        GtkWidget* w = GTK_WIDGET(l->data);
        if (!GTK_IS_DIALOG(w) || !gtk_widget_get_visible(w)) continue;
        // A message dialog is also a GtkDialog, so the test above accepts both kinds and this one
        // tells them apart.
        if (static_cast<bool>(GTK_IS_MESSAGE_DIALOG(w)) != messageBox) continue;
        const char* title = gtk_window_get_title(GTK_WINDOW(w));
        if (title && std::string(title) == host::kServerDialogTitle) found = w;
    }
    g_list_free(all);
    return found;
}

GtkWidget* findChild(GtkWidget* w, GType type) {
    // The search is depth first and starts with the widget itself, so the first match in child
    // order wins. Subclasses of the type match too.
    if (G_TYPE_CHECK_INSTANCE_TYPE(w, type)) return w;
    if (!GTK_IS_CONTAINER(w)) return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(w));
    for (GList* l = children; l && !found; l = l->next) found = findChild(GTK_WIDGET(l->data), type);
    g_list_free(children);
    return found;
}

GtkEntry* entryOf(GtkWidget* dialog) {
    return GTK_ENTRY(findChild(gtk_dialog_get_content_area(GTK_DIALOG(dialog)), GTK_TYPE_ENTRY));
}

std::string messageOf(GtkWidget* box) {
    gchar* text = nullptr;
    // Reading a string property this way returns a new copy, which has to be freed here.
    g_object_get(box, "text", &text, nullptr);
    std::string s = text ? text : "";
    g_free(text);
    return s;
}

GtkMessageType typeOf(GtkWidget* box) {
    GtkMessageType type;
    g_object_get(box, "message-type", &type, nullptr);
    return type;
}

// Steps run one after another from a timer inside the dialog's modal loops; a step that returns
// false is tried again at the next tick.
class Driver {
public:
    using Step = std::function<bool()>;
    // The driver must be created before the blocking dialog or menu call. The timer fires only
    // while a main loop runs, so no step can run until that call enters its loop.
    explicit Driver(std::deque<Step> steps) : _steps(std::move(steps)) {
        _start = std::chrono::steady_clock::now();
        // The timer keeps a raw pointer to this object, so the driver has to stay at the same
        // address and outlive the modal loop.
        _timer = g_timeout_add(20, &Driver::tick, this);
    }
    ~Driver() {
        // Needed when the dialog ends before the timer has stopped itself; a later tick would
        // otherwise use a destroyed driver.
        if (_timer) g_source_remove(_timer);
    }
    // Also true after a timeout, because the remaining steps are cleared then. In that case the
    // recorded failure is what fails the test.
    bool finished() const { return _steps.empty(); }

private:
    static gboolean tick(gpointer self) {
        auto* d = static_cast<Driver*>(self);
        if (d->_steps.empty()) {
            // Returning G_SOURCE_REMOVE destroys the source, so the id is zeroed to keep the
            // destructor from removing it a second time.
            d->_timer = 0;
            return G_SOURCE_REMOVE;
        }
        // At most one step runs per tick, and it leaves the queue only after returning true. GTK
        // thus gets back to its loop between steps and can act on a response before the next step
        // looks for a window.
        if (d->_steps.front()()) d->_steps.pop_front();
        // A test that gets stuck closes whatever is open rather than hanging.
        if (std::chrono::steady_clock::now() - d->_start > std::chrono::seconds(kDeadlineSeconds)) {
            ADD_FAILURE() << "dialog test timed out";
            // With no steps left, the next tick ends the timer.
            d->_steps.clear();
            // The test may be stuck with either kind of window open, so both are looked up and
            // cancelled.
            for (bool box : {true, false})
                if (GtkWidget* w = findWindow(box)) gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL);
        }
        return G_SOURCE_CONTINUE;
    }
    std::deque<Step> _steps;
    guint _timer = 0;
    std::chrono::steady_clock::time_point _start;
};

class ServerDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One display serves the whole suite; without it the tests are skipped rather than failed.
        if (!startXvfb()) GTEST_SKIP() << "Xvfb cannot be started";
    }
    static void TearDownTestSuite() {
        // The guard is essential: with -1, the second kill below would signal every process the
        // user is allowed to signal.
        if (g_xvfb > 0) {
            kill(-g_xvfb, SIGTERM);
            // Signalling the pid directly covers a child that has not yet made its own group.
            // waitpid then reaps it, so no zombie remains.
            kill(g_xvfb, SIGTERM);
            waitpid(g_xvfb, nullptr, 0);
            g_xvfb = -1;
        }
    }
    void SetUp() override {
        char tmpl[] = "/tmp/server_dialog.XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        // As the data folder is private to each test, a server.txt found in it can only come from
        // that test.
        _dir = std::string(tmpl) + "/";
        host::resetBootOptions();
        host::dataFolder = _dir;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_dir, ec);
        host::resetBootOptions();
    }
    std::string _dir;
};

// Waits for the address dialog, then hands it to the action.
Driver::Step onDialog(std::function<void(GtkWidget*)> action) {
    // The action is captured by value because the step is stored in the driver and runs after this
    // function has returned.
    return [action] {
        GtkWidget* d = findWindow(false);
        // An open message box counts as not ready. A step queued after a box step therefore waits
        // until the box is gone, even if the address dialog is visible behind it.
        if (!d || findWindow(true)) return false;
        action(d);
        return true;
    };
}

Driver::Step onMessageBox(std::function<void(GtkWidget*)> action) {
    return [action] {
        GtkWidget* box = findWindow(true);
        if (!box) return false;
        action(box);
        return true;
    };
}

void enterAndConfirm(GtkWidget* dialog, const char* text) {
    gtk_entry_set_text(entryOf(dialog), text);
    // Sends the response directly instead of clicking the button, so the text is judged exactly as
    // set.
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
}

TEST_F(ServerDialogTest, ShowsTheGameTextsAndCancelChangesNothing) {
    host::scriptDefaultServer = "script.example:5";
    std::string prompt, okLabel, cancelLabel, initial;
    int okX = -1, cancelX = -1;
    // The step writes to locals by reference. That is sound because runServerDialog blocks until
    // the dialog ends, while they are still in scope.
    Driver driver({onDialog([&](GtkWidget* d) {
        // Takes the first label in child order, so a label placed ahead of the prompt would break
        // the check below.
        GtkWidget* label = findChild(gtk_dialog_get_content_area(GTK_DIALOG(d)), GTK_TYPE_LABEL);
        prompt = gtk_label_get_text(GTK_LABEL(label));
        GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
        GtkWidget* cancel = gtk_dialog_get_widget_for_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
        okLabel = gtk_button_get_label(GTK_BUTTON(ok));
        cancelLabel = gtk_button_get_label(GTK_BUTTON(cancel));
        GtkAllocation a;
        // The positions are read while the dialog is shown, since an allocation means nothing
        // before layout.
        gtk_widget_get_allocation(ok, &a);
        okX = a.x;
        gtk_widget_get_allocation(cancel, &a);
        cancelX = a.x;
        initial = gtk_entry_get_text(entryOf(d));
        // A real click, unlike the direct responses in other tests, so it also proves that the
        // button is wired to cancelling.
        gtk_button_clicked(GTK_BUTTON(cancel));
    })});
    // In these tests 2 means the dialog closed without saving, and 1 means an address was saved.
    EXPECT_EQ(2, host::runServerDialog(0));
    // Shows that the step really ran; otherwise the strings below would just hold their initial
    // values.
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ("Nhập địa chỉ server game (IP:cổng). Game sẽ mở lại để kết nối.", prompt);
    EXPECT_EQ("Kết nối", okLabel);
    EXPECT_EQ("Hủy", cancelLabel);
    EXPECT_LT(okX, cancelX);  // the confirming button comes first
    EXPECT_EQ("script.example:5", initial);
    EXPECT_FALSE(fs::exists(_dir + "server.txt"));
    EXPECT_EQ("", host::savedServer);
}

TEST_F(ServerDialogTest, StartsWithTheFirstAddressThatIsSet) {
    // No command line address is set, so the saved one has to win over the script default.
    host::savedServer = "saved.example:2";
    host::scriptDefaultServer = "script.example:3";
    std::string initial;
    Driver driver({onDialog([&](GtkWidget* d) {
        initial = gtk_entry_get_text(entryOf(d));
        gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_DELETE_EVENT);  // closed by the window frame
    })});
    EXPECT_EQ(2, host::runServerDialog(0));
    EXPECT_EQ("saved.example:2", initial);
}

TEST_F(ServerDialogTest, InvalidAddressWarnsAndKeepsTheDialogThenAValidOneIsSaved) {
    // Set so that the last check can show it was cleared by the successful save.
    host::commandLineServer = "cmd.example:1";
    std::string warning, keptText;
    GtkMessageType warningType = GTK_MESSAGE_OTHER;
    std::string warningTitle;
    // The steps follow one call of runServerDialog: a rejected address, the warning, then the
    // dialog again with a good one. The third step cannot run before the warning is closed.
    Driver driver({
        onDialog([](GtkWidget* d) { enterAndConfirm(d, "host.example/path"); }),
        onMessageBox([&](GtkWidget* box) {
            warning = messageOf(box);
            warningType = typeOf(box);
            warningTitle = gtk_window_get_title(GTK_WINDOW(box));
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
        }),
        onDialog([&](GtkWidget* d) {
            keptText = gtk_entry_get_text(entryOf(d));
            enterAndConfirm(d, " https://play.example.com/ ");
        }),
    });
    EXPECT_EQ(1, host::runServerDialog(0));
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ("Địa chỉ không hợp lệ. Ví dụ: play.example.com:443", warning);
    EXPECT_EQ(GTK_MESSAGE_WARNING, warningType);
    EXPECT_EQ("Địa chỉ server", warningTitle);
    EXPECT_EQ("host.example/path", keptText);  // as typed
    EXPECT_EQ("play.example.com:443", readFile(_dir + "server.txt"));
    EXPECT_EQ("play.example.com:443", host::savedServer);
    EXPECT_EQ("", host::commandLineServer);
}

TEST_F(ServerDialogTest, UnwritableDataFolderShowsTheErrorAndSavesNothing) {
    // The address entered below is valid, so the folder is the only reason for the save to fail.
    host::dataFolder = _dir + "no/such/folder/";
    std::string error;
    GtkMessageType errorType = GTK_MESSAGE_OTHER;
    Driver driver({
        onDialog([](GtkWidget* d) { enterAndConfirm(d, "good.example:80"); }),
        onMessageBox([&](GtkWidget* box) {
            error = messageOf(box);
            errorType = typeOf(box);
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
        }),
        onDialog([](GtkWidget* d) { gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL); }),
    });
    // The error box does not end the dialog. The third step has to cancel it, which gives the
    // result 2.
    EXPECT_EQ(2, host::runServerDialog(0));
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ("Không ghi được server.txt trong thư mục dữ liệu.", error);
    EXPECT_EQ(GTK_MESSAGE_ERROR, errorType);
    EXPECT_EQ("", host::savedServer);
}

TEST_F(ServerDialogTest, TheFieldTakesAtMost254Characters) {
    // The text has 302 characters and the field keeps the first 254, so the ":1" is lost. What
    // remains is a bare host name, which is accepted and saved without a port, as no scheme
    // supplies one.
    const std::string longAddress = std::string(300, 'a') + ":1";
    int length = -1;
    Driver driver({onDialog([&](GtkWidget* d) {
        gtk_entry_set_text(entryOf(d), longAddress.c_str());
        length = static_cast<int>(gtk_entry_get_text_length(entryOf(d)));
        gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
    })});
    EXPECT_EQ(1, host::runServerDialog(0));
    EXPECT_EQ(254, length);
    EXPECT_EQ(std::string(254, 'a'), readFile(_dir + "server.txt"));
}

}  // namespace

namespace {

// A menu sits inside a toplevel popup window of its own, so it is found as a child of a visible
// toplevel rather than in the toplevel list itself.
GtkWidget* findMenu() {
    GtkWidget* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l && !found; l = l->next)
        if (gtk_widget_get_visible(GTK_WIDGET(l->data))) found = findChild(GTK_WIDGET(l->data), GTK_TYPE_MENU);
    g_list_free(all);
    // The menu is checked again because it can be hidden inside a visible window. Returning null
    // makes the calling step try again at the next tick.
    return found && gtk_widget_get_visible(found) ? found : nullptr;
}

std::vector<GtkWidget*> menuItems(GtkWidget* menu) {
    std::vector<GtkWidget*> items;
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    // Child order is the order of the items in the menu, which the test below relies on when it
    // picks an item by index.
    for (GList* l = children; l; l = l->next) items.push_back(GTK_WIDGET(l->data));
    g_list_free(children);
    return items;
}

TEST_F(ServerDialogTest, TheCommandMenuOffersTheThreeCommandsWithTheirKeys) {
    std::vector<std::string> texts;
    std::vector<guint> keys;
    // Texts and keys are collected before an item is activated, since the menu closes on
    // activation. Returning false while no menu is up keeps the vectors free of duplicates.
    Driver driver({[&] {
        GtkWidget* menu = findMenu();
        if (!menu) return false;
        for (GtkWidget* item : menuItems(menu)) {
            GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
            texts.push_back(gtk_label_get_text(GTK_LABEL(label)));
            guint key = 0;
            GdkModifierType mods;
            // Reads the key the label displays. It does not show that pressing the key runs the
            // command.
            gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &key, &mods);
            keys.push_back(key);
        }
        // Index 1 is the second item, "Tải lại", so the call below must return kCommandRestart.
        // TRUE makes the menu close after the activation.
        gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), menuItems(menu)[1], TRUE);
        return true;
    }});
    EXPECT_EQ(host::kCommandRestart, host::runCommandMenu(0));
    EXPECT_EQ((std::vector<std::string>{"Đổi địa chỉ server", "Tải lại", "Toàn màn hình"}), texts);
    EXPECT_EQ((std::vector<guint>{GDK_KEY_F2, GDK_KEY_F5, GDK_KEY_F11}), keys);
}

TEST_F(ServerDialogTest, ADismissedCommandMenuRunsNothing) {
    Driver driver({[] {
        GtkWidget* menu = findMenu();
        if (!menu) return false;
        // Closes the menu without activating an item, so runCommandMenu has to return by itself
        // with kCommandNone.
        gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
        return true;
    }});
    EXPECT_EQ(host::kCommandNone, host::runCommandMenu(0));
}

}  // namespace
