// The protected asset store on any bytes: containers read through the file layer (header, size
// and authentication checks), the container functions directly, key text, and asset paths. A
// container made by the writer and left alone decrypts to what was put in; any change to it is
// refused.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <fstream>

#include <sys/stat.h>

#include "AssetCrypto.h"
#include "AssetPaths.h"
#include "QzAssetFileUtils.h"
#include "fuzz_common.h"

namespace {

const uint8_t kKey[assetstore::kKeySize] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                            17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

struct Store {
    std::string root;
    host::QzAssetFileUtils* files = nullptr;
    Store() {
        root = fuzz::scratch() + "Resources/";
        mkdir(root.c_str(), 0700);
        mkdir((root + "data").c_str(), 0700);
        host::setAssetKey(kKey);
        files = new host::QzAssetFileUtils();
        files->init();
        files->setDefaultResourceRootPath(root);
    }
    // The stored file of a logical path.
    std::string stored(const std::string& logical) { return files->mapToStoredPath(root + logical); }
};

Store& store() {
    static Store s;
    return s;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Store& s = store();
    FuzzedDataProvider in(data, size);
    const std::string logical = "src/fuzz.js";
    const std::string name = host::storedAssetName(logical);
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
        // Any bytes as the container of a protected file, read as the game reads it.
        std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
        writeFile(s.stored(logical), bytes);
        std::string out;
        engine::FileUtils::Status status = s.files->getContents(logical, &out);
        if (status == engine::FileUtils::Status::OK) {
            std::vector<uint8_t> plain;
            fuzz::check(assetstore::decryptAssetContainer(bytes, kKey, name, &plain), "read but not decryptable");
            fuzz::check(std::string(plain.begin(), plain.end()) == out, "read differs from decrypted");
        } else {
            fuzz::check(out.empty(), "a failed read left content");
        }
        s.files->getFileSize(logical);
        s.files->isFileExist(logical);
        break;
    }
    case 1: {
        // A real container, then changed (or not) at the places the input says.
        std::string plainText = in.ConsumeRandomLengthString(4096);
        std::vector<uint8_t> container;
        fuzz::check(assetstore::encryptAssetContainer(reinterpret_cast<const uint8_t*>(plainText.data()),
                                                      plainText.size(), kKey, name, &container),
                    "encryption failed");
        const std::vector<uint8_t> original = container;
        int edits = in.ConsumeIntegralInRange<int>(0, 3);
        for (int i = 0; i < edits && !container.empty(); ++i) {
            switch (in.ConsumeIntegralInRange<int>(0, 2)) {
            case 0: {
                size_t at = in.ConsumeIntegralInRange<size_t>(0, container.size() - 1);
                uint8_t x = in.ConsumeIntegralInRange<uint8_t>(1, 255);
                container[at] ^= x;
                break;
            }
            case 1: {
                size_t keep = in.ConsumeIntegralInRange<size_t>(0, container.size() - 1);
                container.resize(keep);
                break;
            }
            default:
                container.push_back(in.ConsumeIntegral<uint8_t>());
            }
        }
        // Edits may cancel out (a byte cut and put back): what counts is the result.
        const bool changed = container != original;
        writeFile(s.stored(logical), container);
        std::string out;
        bool ok = s.files->getContents(logical, &out) == engine::FileUtils::Status::OK;
        std::vector<uint8_t> plain;
        bool direct = assetstore::decryptAssetContainer(container, kKey, name, &plain);
        fuzz::check(ok == !changed && direct == !changed,
                    changed ? "a changed container was accepted" : "an untouched container was refused");
        if (ok)
            fuzz::check(out == plainText && std::string(plain.begin(), plain.end()) == plainText, "content differs");
        // Under another name (the additional data) it is refused as well.
        fuzz::check(!assetstore::decryptAssetContainer(container, kKey, name + "x", &plain), "another name accepted");
        break;
    }
    case 2: {
        // Key text, directly and as a key file.
        std::string text = in.ConsumeRemainingBytesAsString();
        uint8_t key[assetstore::kKeySize];
        bool parsed = assetstore::parseKeyText(text, key);
        writeFile(fuzz::scratch() + "fuzz.key", std::vector<uint8_t>(text.begin(), text.end()));
        std::string error;
        bool loaded = assetstore::loadKeyFile(fuzz::scratch() + "fuzz.key", key, &error);
        fuzz::check(loaded == (parsed && text.size() <= 256), "key file and key text disagree");
        fuzz::check(loaded || !error.empty(), "a refused key file without a reason");
        break;
    }
    default: {
        // Paths: logical forms, names and lookups of any text.
        std::string path = in.ConsumeRandomLengthString(512);
        std::string logicalPath = assetstore::logicalAssetPath(path, s.root);
        bool isProtected = assetstore::isProtectedAsset(logicalPath);
        std::string storedName = assetstore::storedAssetName(logicalPath, kKey);
        fuzz::check(!isProtected || !storedName.empty(), "a protected path without a stored name");
        assetstore::toForwardSlashes(path);
        s.files->mapToStoredPath(path);
        s.files->isFileExist(path);
        std::string out;
        s.files->getContents(path, &out);
    }
    }
    return 0;
}
