// Reading a 16 MiB protected asset through the file layer, next to OpenSSL's AES-256-GCM
// decrypting the same container in memory. The file layer adds the name hash, the file read and
// the buffer handling; it should keep at least 90% of the raw cipher's throughput. Rounds of the
// benchmarks alternate (random interleaving), so that a busy machine slows them alike.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AssetCrypto.h"
#include "AssetPaths.h"
#include "QzAssetFileUtils.h"
#include "bench_support.h"
#include "platform/FileUtils.h"

namespace {

// The size, 16,777,216 bytes, also goes to OpenSSL as an int length, so a larger asset has to stay
// below 2 GiB.
constexpr size_t kAssetSize = 16u << 20;
const char kAssetName[] = "res/bench/big.bin";

// State shared by set-up and the benchmarks. The container is the same byte sequence that was
// written to disk, kept so that the raw benchmark can decrypt it without a file read. `ready`
// stays false until the last step of setUp, and each benchmark checks it first.
struct Fixture {
    std::string root;
    uint8_t key[32];
    std::vector<uint8_t> container;
    bool ready = false;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Parent directories are made first because an ofstream does not create them. The temporary stream
// closes at the end of its statement, so the file is complete on return.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The order matters: the key is drawn before anything is packed with it, and the key file and
// containers are on disk before the file layer is pointed at the folder and installed.
bool setUp() {
    Fixture& f = fixture();
    // mkdtemp replaces the X's in place, so the template has to be a writable array rather than a
    // string literal.
    char tmpl[] = "/tmp/asset_bench.XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    f.root = std::string(tmpl) + "/";
    RAND_bytes(f.key, sizeof f.key);
    std::string hex;
    char two[3];
    // Each byte becomes two lower-case digits plus a terminator, hence the three-byte buffer: 0x0a
    // gives "0a", and the 32-byte key gives 64 characters. The comma keeps the append inside the
    // loop.
    for (uint8_t b : f.key) snprintf(two, sizeof two, "%02x", b), hex += two;
    std::ofstream(f.root + "asset.key") << hex << "\n";

    // The stored name is both the path under the root and an input to the encryption, so the raw
    // benchmark has to derive the same name again to decrypt.
    auto pack = [&](const std::string& logical, const std::vector<uint8_t>& plain, std::vector<uint8_t>* out) {
        std::string name = assetstore::storedAssetName(logical, f.key);
        assetstore::encryptAssetContainer(plain.data(), plain.size(), f.key, name, out);
        writeFile(f.root + name, *out);
    };
    std::vector<uint8_t> mainJs{'/', '/', '\n'}, scratch;
    pack("main.js", mainJs, &scratch);
    std::vector<uint8_t> plain(kAssetSize);
    RAND_bytes(plain.data(), static_cast<int>(plain.size()));
    pack(kAssetName, plain, &f.container);

    engine::FileUtils::getInstance()->setDefaultResourceRootPath(f.root);
    f.ready = host::installAssetFileUtils();
    return f.ready;
}

void BM_FileLayerRead16MiB(benchmark::State& state) {
    if (!fixture().ready) {
        state.SkipWithError("set-up failed");
        return;
    }
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    // Declared outside the loop, so all reads are given the same vector, unlike the new-buffer
    // benchmark below.
    std::vector<unsigned char> out;
    for (auto _ : state) {
        auto status = fu->getContents(kAssetName, &out);
        if (status != engine::FileUtils::Status::OK || out.size() != kAssetSize) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    // This is the source of the bytes_per_second counter that main compares.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kAssetSize);
}

void BM_OpenSslRawGcm16MiB(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("set-up failed");
        return;
    }
    // The container was encrypted under its stored name, and the tag check fails unless the same
    // bytes are fed in as additional data.
    const std::string aad = assetstore::storedAssetName(kAssetName, f.key);
    const uint8_t* c = f.container.data();
    std::vector<uint8_t> out(kAssetSize);
    for (auto _ : state) {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int len = 0;
        // As read here, the nonce starts at offset 8 (12 bytes, the GCM default), the tag at 20
        // (16 bytes) and the ciphertext at 36. The additional data, passed with a null output, has
        // to come before the ciphertext, and the tag has to be set before the final call, which
        // verifies it.
        bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, f.key, c + 8) == 1 &&
                  EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const uint8_t*>(aad.data()),
                                    static_cast<int>(aad.size())) == 1 &&
                  EVP_DecryptUpdate(ctx, out.data(), &len, c + 36, static_cast<int>(kAssetSize)) == 1 &&
                  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, const_cast<uint8_t*>(c + 20)) == 1 &&
                  EVP_DecryptFinal_ex(ctx, out.data() + len, &len) == 1;
        EVP_CIPHER_CTX_free(ctx);
        if (!ok) {
            state.SkipWithError("decrypt failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kAssetSize);
}

// For information: a new buffer per read, as getDataFromFile callers have (allocation and page
// faults on top).
void BM_FileLayerReadNewBuffer16MiB(benchmark::State& state) {
    if (!fixture().ready) {
        state.SkipWithError("set-up failed");
        return;
    }
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    for (auto _ : state) {
        // The Data object lives for one iteration, so releasing it is timed too.
        engine::Data data = fu->getDataFromFile(kAssetName);
        if (data.getSize() != kAssetSize) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(data.getBytes());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kAssetSize);
}

// Wall-clock time: the file layer reads ahead on a second thread.
BENCHMARK(BM_OpenSslRawGcm16MiB)->Unit(benchmark::kMillisecond)->MinTime(0.1)->UseRealTime();
BENCHMARK(BM_FileLayerRead16MiB)->Unit(benchmark::kMillisecond)->MinTime(0.1)->UseRealTime();
BENCHMARK(BM_FileLayerReadNewBuffer16MiB)->Unit(benchmark::kMillisecond)->MinTime(0.1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // With strict on, an unknown argument ends the program here, before a temporary folder exists.
    if (!bench::initInterleaved(argc, argv, 21, true)) return 1;
    // A failed set-up does not stop the run: the benchmarks report themselves as skipped, the
    // folder is still removed, and the exit code is 1.
    bool ok = setUp();
    if (!ok) fprintf(stderr, "asset_bench: set-up failed\n");
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    engine::FileUtils::destroyInstance();
    if (!fixture().root.empty()) std::filesystem::remove_all(fixture().root);

    // Every round sets its bytes, so a measured median has a rate above 0.
    const double layer = reporter.counter("BM_FileLayerRead16MiB", "bytes_per_second");
    const double raw = reporter.counter("BM_OpenSslRawGcm16MiB", "bytes_per_second");
    if (!ok) return 1;
    // A command-line filter can leave one side out; there is then no ratio to judge, and the
    // program exits with success.
    if (layer <= 0 || raw <= 0) return 0;
    double ratio = layer / raw;
    printf("file layer / raw OpenSSL AES-256-GCM throughput (medians): %.1f%% (target at least 90%%)\n", ratio * 100);
    // Rates of 1.9 and 2.0 GB/s give 0.95 and exit code 0; 1.7 against 2.0 gives 0.85 and exit
    // code 1.
    return ratio >= 0.9 ? 0 : 1;
}
