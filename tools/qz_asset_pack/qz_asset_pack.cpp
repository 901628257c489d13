// Writes the game's protected asset store: every file of SOURCE_DIR that the game serves from the
// store becomes its container (HMAC-named, AES-256-GCM) below RESOURCE_ROOT, every other file is
// copied to the same relative path.
//
//   qz_asset_pack --key-file KEY [--install-key] [--force] SOURCE_DIR RESOURCE_ROOT
//
// A file of SOURCE_DIR that holds the key (named asset.key or as the key file, the key file itself,
// or with the key's bytes or hexadecimal digits in it) is refused: the key never becomes an asset or
// a plain copy. The key reaches RESOURCE_ROOT only with --install-key, as asset.key (where the game
// looks for it), readable by its owner only.
//
// Nothing is written when any file is in error or when an existing, different file would be
// replaced without --force. Each output is written to a temporary file and renamed into place,
// so a stored name never holds a partial container.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AssetCrypto.h"
#include "AssetPaths.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage = "usage: qz_asset_pack --key-file KEY [--install-key] [--force] SOURCE_DIR RESOURCE_ROOT\n";

// The name under which the game finds its key beside the store.
const char* kInstalledKeyName = "asset.key";

void say(const std::string& text) { fprintf(stderr, "qz_asset_pack: %s\n", text.c_str()); }

// The temporary file being written, removed if the tool is interrupted.
char gTempPath[4096];
// Set while gTempPath names a file that exists and is not yet renamed. The handler reads it, hence
// the type that a signal handler may access.
volatile sig_atomic_t gTempActive = 0;

// Calls only functions that are allowed in a signal handler. Restoring the default action and
// raising the signal again makes the process end by that signal, so the calling shell sees an
// interruption and not a normal exit.
void onSignal(int sig) {
    if (gTempActive) unlink(gTempPath);
    signal(sig, SIG_DFL);
    raise(sig);
}

// Reads as many bytes as fstat reports, over several reads if needed. On each false return *out is
// empty, so a caller never sees part of a file.
bool readWholeFile(const fs::path& path, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open " + path.string() + ": " + strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        *error = path.string() + " is not a regular file";
        return false;
    }
    out->resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out->size()) {
        ssize_t r = read(fd, out->data() + got, out->size() - got);
        if (r < 0 && errno == EINTR) continue;
        // A read of 0 means the file ended before the size reported by fstat; the length check
        // after the loop turns that into an error.
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    close(fd);
    if (got != out->size()) {
        *error = "cannot read " + path.string() + " (it changed while being read?)";
        out->clear();
        return false;
    }
    return true;
}

// The order matters: write, set the mode, fsync, close, then rename. The data is flushed before
// the final name points to it, and a failure at any step leaves an existing dest as it was. rename
// replaces a symbolic link at dest itself, not the file it points to.
bool writeAtomically(const fs::path& dest, const std::vector<uint8_t>& bytes, mode_t mode, std::string* error) {
    std::error_code ec;
    fs::create_directories(dest.parent_path(), ec);
    if (ec) {
        *error = "cannot create " + dest.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The temporary file sits in the destination's own folder because rename cannot move a file
    // between file systems.
    std::string tmpl = (dest.parent_path() / ".qz_asset_pack.XXXXXX").string();
    // The array also needs the closing null, so 4095 characters is the longest path that fits.
    if (tmpl.size() >= sizeof gTempPath) {
        *error = "path too long: " + dest.string();
        return false;
    }
    // mkostemp replaces the X's in place, so afterwards gTempPath holds the real name that
    // onSignal and the unlink below need.
    memcpy(gTempPath, tmpl.c_str(), tmpl.size() + 1);
    int fd = mkostemp(gTempPath, O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot create a file in " + dest.parent_path().string() + ": " + strerror(errno);
        return false;
    }
    gTempActive = 1;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
            ok = false;
        else
            done += static_cast<size_t>(w);
    }
    // errno is saved at once, since the close and unlink that follow can change it.
    int err = ok ? 0 : errno;
    // mkostemp creates the file with owner-only access. fchmod ignores the umask, so mode has to
    // be the final one: main masks it beforehand.
    if (ok && (fchmod(fd, mode) != 0 || fsync(fd) != 0)) ok = false, err = errno;
    // close stands first in the condition so that it runs after a failed write too; its own error
    // counts only when nothing failed earlier.
    if (close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && rename(gTempPath, dest.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        unlink(gTempPath);
        *error = "cannot write " + dest.string() + ": " + strerror(err ? err : EIO);
    }
    gTempActive = 0;
    return ok;
}

// One planned output. The planning passes in main fill it and the writing loop only carries it
// out, so every decision about a file has to be made before that loop.
struct Item {
    std::string relative;     // in SOURCE_DIR
    std::string destination;  // in RESOURCE_ROOT
    std::string storedName;   // empty for a plain copy
    // Set when the destination already holds the same content; the writing loop then leaves that
    // file alone.
    bool unchanged = false;
};

// The -1 for other characters matters to holdsKey: it equals no half-byte value (0 to 15), so such
// a character ends a match.
int hexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether the bytes hold the key: its 32 raw bytes, or its 64 hexadecimal digits in any case.
bool holdsKey(const uint8_t* b, size_t n, const uint8_t key[assetstore::kKeySize]) {
    // The sum on the left avoids n - kKeySize, which would wrap around for input shorter than a
    // key. Such input skips the loop.
    for (size_t i = 0; i + assetstore::kKeySize <= n; ++i)
        if (b[i] == key[0] && memcmp(b + i, key, assetstore::kKeySize) == 0) return true;
    const size_t digits = 2 * assetstore::kKeySize;
    // Each offset is tried, so a key inside a longer run of digits is found too. Even k is
    // compared with the high half of a key byte, odd k with the low half: for the byte 0xA7 the
    // digits must be worth 10 and then 7, which both "a7" and "A7" are.
    for (size_t i = 0; i + digits <= n; ++i) {
        size_t k = 0;
        while (k < digits && hexDigit(b[i + k]) == (k % 2 == 0 ? key[k / 2] >> 4 : key[k / 2] & 0xF)) ++k;
        if (k == digits) return true;
    }
    return false;
}

// The same over a whole file, read a piece at a time (pieces overlap by less than a hex key).
bool fileHoldsKey(const fs::path& path, const uint8_t key[assetstore::kKeySize], bool* holds, std::string* error) {
    *holds = false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open " + path.string() + ": " + strerror(errno);
        return false;
    }
    constexpr size_t kPiece = 1 << 20;
    // One less than the length of a hex key, 63 bytes for 64 digits. A key cut by a piece boundary
    // has at most 63 digits before it, so keeping that many joins it up again; the shorter raw key
    // is covered as well.
    constexpr size_t kOverlap = 2 * assetstore::kKeySize - 1;
    std::vector<uint8_t> buffer(kPiece + kOverlap);
    size_t kept = 0;
    bool ok = true;
    for (;;) {
        // New bytes go behind the kept ones. kept is never above kOverlap, so a full piece always
        // fits in the buffer.
        ssize_t r = read(fd, buffer.data() + kept, kPiece);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            *error = "cannot read " + path.string() + ": " + strerror(errno);
            ok = false;
            break;
        }
        if (r == 0) break;
        const size_t have = kept + static_cast<size_t>(r);
        if (holdsKey(buffer.data(), have, key)) {
            *holds = true;
            break;
        }
        // After a first full piece have is 1048576, so its last 63 bytes move to the front and the
        // next read starts at offset 63. After a short read of 10 bytes all 10 are kept. Source
        // and target can overlap then, hence memmove.
        kept = std::min(have, kOverlap);
        memmove(buffer.data(), buffer.data() + have - kept, kept);
    }
    close(fd);
    // The buffer may hold the key, so it is wiped whatever the outcome.
    assetstore::wipeVector(buffer);
    return ok;
}

// The key as the installed key file holds it: 64 lower-case hexadecimal digits and a line end.
std::vector<uint8_t> keyFileText(const uint8_t key[assetstore::kKeySize]) {
    static const char kDigits[] = "0123456789abcdef";
    std::vector<uint8_t> text;
    // High half first: the byte 0x3f becomes "3f", in the order holdsKey looks for. With the line
    // end a 32-byte key gives 65 bytes.
    for (size_t i = 0; i < assetstore::kKeySize; ++i) {
        text.push_back(static_cast<uint8_t>(kDigits[key[i] >> 4]));
        text.push_back(static_cast<uint8_t>(kDigits[key[i] & 0xF]));
    }
    text.push_back('\n');
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::string keyFile;
    bool force = false;
    bool installKey = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--key-file" && i + 1 < argc) {
            keyFile = argv[++i];
        } else if (a.rfind("--key-file=", 0) == 0) {
            // 11 is the length of "--key-file=".
            keyFile = a.substr(11);
        } else if (a == "--force") {
            force = true;
        } else if (a == "--install-key") {
            installKey = true;
        } else if (a == "-h" || a == "--help") {
            fputs(kUsage, stdout);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            say("unknown option " + a);
            fputs(kUsage, stderr);
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    if (keyFile.empty() || positional.size() != 2) {
        fputs(kUsage, stderr);
        return 2;
    }

    uint8_t key[assetstore::kKeySize];
    std::string error;
    if (!assetstore::loadKeyFile(keyFile, key, &error)) {
        say(error);
        return 1;
    }
    // The destructor clears the key at every later return from main, so the many error exits below
    // need no wiping of their own.
    struct KeyWipe {
        uint8_t* k;
        ~KeyWipe() { assetstore::wipeBuffer(k, assetstore::kKeySize); }
    } keyWipe{key};

    std::error_code ec;
    // Links and ".." are resolved here and for the root, so that the two paths can be compared as
    // text. The weak form accepts a path that does not exist yet, which the root may be; the
    // source has to be a folder.
    fs::path source = fs::weakly_canonical(positional[0], ec);
    if (ec || !fs::is_directory(source)) {
        say("not a folder: " + positional[0]);
        return 1;
    }
    fs::path root = fs::weakly_canonical(positional[1], ec);
    if (ec) {
        say("bad resource root: " + positional[1]);
        return 1;
    }
    // The added slash limits the prefix test to whole folder names: "/a/bc/" does not start with
    // "/a/b/", though "/a/bc" does start with "/a/b".
    std::string rootText = root.string() + "/";
    std::string sourceText = source.string() + "/";
    if (rootText != sourceText && rootText.compare(0, sourceText.size(), sourceText) == 0) {
        say("RESOURCE_ROOT lies inside SOURCE_DIR; packing would pick up its own output");
        return 1;
    }

    // The key file itself, to know it again inside SOURCE_DIR under any name.
    struct stat keyStat {};
    // stat follows links, so device and inode identify the key file behind a symbolic link or a
    // hard link as well.
    const bool haveKeyStat = stat(keyFile.c_str(), &keyStat) == 0;
    const std::string keyFileName = fs::path(keyFile).filename().string();

    // Plan everything first, so that an error or a refusal leaves the store untouched.
    std::vector<Item> items;
    // Problems stop the run even with --force; the conflicts gathered further down give way to it.
    // Both are collected and not returned at once, so one run reports them together.
    std::vector<std::string> problems;
    auto refuseKey = [&](const std::string& rel, const char* how) {
        problems.push_back(rel + ": it holds the asset key (" + how +
                           "), and a key is never stored as an asset; keep the key file out of SOURCE_DIR "
                           "(--install-key places it beside the store)");
    };
    fs::recursive_directory_iterator it(source, ec), end;
    if (ec) {
        say("cannot list " + source.string() + ": " + ec.message());
        return 1;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        // is_directory looks through links, so a linked folder arrives here too. The iterator does
        // not enter it by default, hence the message.
        if (entry.is_directory()) {
            if (entry.is_symlink()) say("skipping " + entry.path().string() + ": a linked folder is not followed");
            continue;
        }
        std::string rel = fs::relative(entry.path(), source).generic_string();
        if (!entry.is_regular_file()) {
            say("skipping " + rel + ": not a regular file");
            continue;
        }
        if (rel.find('\\') != std::string::npos) {
            problems.push_back(rel + ": a backslash in a name cannot be addressed by the game");
            continue;
        }
        const std::string name = entry.path().filename().string();
        struct stat st;
        // The key tests run from cheap to costly: identity, then name, then a scan of the content.
        // The scan catches a copy of the key under another name or inside another file.
        if (haveKeyStat && stat(entry.path().c_str(), &st) == 0 && st.st_dev == keyStat.st_dev &&
            st.st_ino == keyStat.st_ino) {
            refuseKey(rel, "it is the key file");
            continue;
        }
        if (name == kInstalledKeyName || name == keyFileName) {
            refuseKey(rel, "by its name");
            continue;
        }
        bool holds = false;
        if (!fileHoldsKey(entry.path(), key, &holds, &error)) {
            problems.push_back(error);
            continue;
        }
        if (holds) {
            refuseKey(rel, "in its content");
            continue;
        }
        Item item;
        item.relative = rel;
        // The stored name is computed from the logical path and the key, so packing with another
        // key puts the containers under other names.
        std::string logical = assetstore::logicalAssetPath(rel, "");
        if (assetstore::isProtectedAsset(logical)) {
            item.storedName = assetstore::storedAssetName(logical, key);
            if (item.storedName.empty()) {
                problems.push_back(rel + ": cannot compute its stored name");
                continue;
            }
            // A failed file_size returns the largest possible value, so a file whose size cannot
            // be read is held back here as well.
            if (entry.file_size(ec) > assetstore::kMaxContentSize) {
                problems.push_back(rel + ": larger than the 128 MiB a container can hold");
                continue;
            }
            // Keeps the part of rel in front of the logical path. If rel is "data/img/a.png" and
            // logical is "img/a.png", the first 14 - 9 = 5 characters, "data/", precede the stored
            // name. This relies on logical being the tail of rel.
            item.destination = rel.substr(0, rel.size() - logical.size()) + item.storedName;
        } else {
            item.destination = rel;
        }
        items.push_back(item);
    }
    // A failed increment turns the iterator into the end iterator, so the loop simply stops and
    // the error is seen only here. Without this test a half-listed folder would be packed as if
    // complete.
    if (ec) {
        say("cannot list " + source.string() + ": " + ec.message());
        return 1;
    }

    std::map<std::string, std::string> byDestination;
    // emplace keeps the first entry and returns it, so the message can name both sources.
    // Otherwise the later file would silently replace the earlier one.
    for (const Item& item : items) {
        auto inserted = byDestination.emplace(item.destination, item.relative);
        if (!inserted.second)
            problems.push_back(item.relative + " and " + inserted.first->second + " would both be written to " +
                               item.destination);
    }

    std::vector<std::string> conflicts;
    for (Item& item : items) {
        fs::path dest = root / item.destination;
        struct stat st;
        // lstat does not follow links, so a link at the destination is reported as a conflict and
        // not compared through its target. A failure is taken as nothing being there yet.
        if (lstat(dest.c_str(), &st) != 0) continue;
        // A problem and not a conflict, because rename cannot put a file in place of a folder,
        // even with --force.
        if (S_ISDIR(st.st_mode)) {
            problems.push_back(dest.string() + " is a folder");
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            conflicts.push_back(dest.string() + " (not a regular file)");
            continue;
        }
        std::vector<uint8_t> plain, existing;
        if (!readWholeFile(source / item.relative, &plain, &error) || !readWholeFile(dest, &existing, &error)) {
            problems.push_back(error);
            continue;
        }
        bool authenticates = true;
        if (item.storedName.empty()) {
            item.unchanged = plain == existing;
        } else {
            std::vector<uint8_t> decrypted;
            // A container is judged by its decrypted content, not by its own bytes. A failed
            // authentication is kept apart from differing content because it may mean a wrong key,
            // and --force would then replace a good store.
            authenticates = assetstore::decryptAssetContainer(existing, key, item.storedName, &decrypted);
            item.unchanged = authenticates && decrypted == plain;
            assetstore::wipeVector(decrypted);
        }
        assetstore::wipeVector(plain);
        if (item.unchanged) continue;
        if (!item.storedName.empty() && !authenticates)
            conflicts.push_back(dest.string() +
                                " (authentication failed: it was written with another key, or damaged; the key may "
                                "be wrong)");
        else
            conflicts.push_back(dest.string() + " (its content differs)");
    }

    // The installed key, planned like the other outputs.
    bool keyUnchanged = false;
    // Stays empty without --install-key. Otherwise it is a second copy of the key, in text form,
    // which is why it gets its own guard for wiping.
    std::vector<uint8_t> installedKey = installKey ? keyFileText(key) : std::vector<uint8_t>();
    struct KeyTextWipe {
        std::vector<uint8_t>& text;
        ~KeyTextWipe() { assetstore::wipeVector(text); }
    } keyTextWipe{installedKey};
    // No plain copy can claim this destination, since files with this name were refused above. An
    // existing key file counts as unchanged when it loads to the same key bytes, even if its text
    // differs; one that cannot be loaded is treated as another key.
    if (installKey) {
        const fs::path dest = root / kInstalledKeyName;
        struct stat st;
        if (lstat(dest.c_str(), &st) == 0) {
            uint8_t existing[assetstore::kKeySize];
            std::string ignored;
            if (!S_ISREG(st.st_mode)) {
                conflicts.push_back(dest.string() + " (not a regular file)");
            } else if (assetstore::loadKeyFile(dest.string(), existing, &ignored) &&
                       memcmp(existing, key, sizeof existing) == 0) {
                keyUnchanged = true;
            } else {
                conflicts.push_back(dest.string() + " (another key)");
            }
            assetstore::wipeBuffer(existing, sizeof existing);
        }
    }

    for (const std::string& p : problems) say(p);
    if (!problems.empty()) {
        say("nothing written");
        return 1;
    }
    // With --force the conflicts are dropped without a message and the files are replaced below.
    if (!conflicts.empty() && !force) {
        for (const std::string& c : conflicts) say("refusing to overwrite " + c);
        say("nothing written; use --force to replace these files");
        return 1;
    }

    // Planning creates no files, so the handlers are needed only from here on, before the first
    // temporary file.
    signal(SIGINT, onSignal);
    signal(SIGTERM, onSignal);
    signal(SIGHUP, onSignal);
    // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // mode 0644, 077 gives 0600.
    mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = 0644 & ~mask;

    size_t packed = 0, copied = 0, unchanged = 0;
    // The first failure ends the run, but the outputs already renamed stay and are complete. A new
    // run with the same key and sources finds them unchanged and goes on with the rest.
    for (const Item& item : items) {
        if (item.unchanged) {
            ++unchanged;
            continue;
        }
        std::vector<uint8_t> plain;
        if (!readWholeFile(source / item.relative, &plain, &error)) {
            say(error);
            return 1;
        }
        bool ok;
        if (item.storedName.empty()) {
            ok = writeAtomically(root / item.destination, plain, mode, &error);
            ++copied;
        } else {
            std::vector<uint8_t> container;
            // The stored name goes into the encryption and, during planning, into the decryption;
            // both calls have to get the same one.
            ok = assetstore::encryptAssetContainer(plain.data(), plain.size(), key, item.storedName, &container);
            if (!ok) error = "cannot encrypt " + item.relative;
            if (ok) ok = writeAtomically(root / item.destination, container, mode, &error);
            ++packed;
        }
        // Comes before the test of ok so that the error return leaves no plain content behind
        // either.
        assetstore::wipeVector(plain);
        if (!ok) {
            say(error);
            return 1;
        }
    }
    // The key is written last, once all assets are in place. Its mode is passed as it is, without
    // the mask, because 0600 gives nothing to group or others.
    if (installKey && !keyUnchanged) {
        // Readable by the owner only: the key stays the setting of whoever runs the game.
        if (!writeAtomically(root / kInstalledKeyName, installedKey, 0600, &error)) {
            say(error);
            return 1;
        }
    }
    // Reached only when every output succeeded, so the counts describe a complete store.
    printf("qz_asset_pack: %zu containers written, %zu files copied, %zu unchanged\n", packed, copied, unchanged);
    if (installKey)
        printf("qz_asset_pack: key %s %s\n", keyUnchanged ? "unchanged in" : "installed as",
               (root / kInstalledKeyName).c_str());
    return 0;
}
