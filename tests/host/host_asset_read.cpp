// Installs the file layer over RESOURCE_ROOT (key from QZ_ASSET_KEY_FILE or RESOURCE_ROOT/asset.key)
// and reads the files named on standard input, one per line. Prints, tab-separated:
//   install <1|0>
//   read <status> <size> <sha256 of the content> <name>
//   log <line>
#include <openssl/evp.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "QzAssetFileUtils.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: host_asset_read RESOURCE_ROOT < names\n");
        return 2;
    }
    std::vector<std::string> logs;
    engine::setLogSink([&](const std::string& line) { logs.push_back(line); });
    auto flushLogs = [&] {
        for (const auto& l : logs) printf("log\t%s\n", l.c_str());
        logs.clear();
    };
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(argv[1]);
    printf("install\t%d\n", host::installAssetFileUtils() ? 1 : 0);
    flushLogs();

    std::string name;
    while (std::getline(std::cin, name)) {
        if (name.empty()) continue;
        std::vector<unsigned char> bytes(3, 'x');
        auto status = engine::FileUtils::getInstance()->getContents(name, &bytes);
        unsigned char digest[32];
        unsigned int len = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr);
        std::string hex;
        char two[3];
        for (unsigned i = 0; i < len; ++i) snprintf(two, sizeof two, "%02x", digest[i]), hex += two;
        printf("read\t%d\t%zu\t%s\t%s\n", static_cast<int>(status), bytes.size(), hex.c_str(), name.c_str());
        flushLogs();
    }
    engine::setLogSink(nullptr);
    engine::FileUtils::destroyInstance();
    return 0;
}
