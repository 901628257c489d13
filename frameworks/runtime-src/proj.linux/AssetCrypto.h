#pragma once
// Cryptography and key handling of the protected asset store, shared by the game program
// and the store writer (qz_asset_pack) so that both sides compute the same names and containers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace assetstore {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr size_t kHeaderSize = 36;                                   // magic, nonce, tag
constexpr size_t kMaxContentSize = 134217728;                        // 128 MiB
constexpr size_t kMaxContainerSize = kMaxContentSize + kHeaderSize;  // 134,217,764 bytes
constexpr size_t kMaxAdditionalData = 4096;
extern const char kContainerMagic[8];  // "QZASSET1", no terminator

// Zeroes a range in a way the optimiser cannot drop.
void wipeBuffer(void* data, size_t size);
template <typename T>
void wipeVector(std::vector<T>& v) {
    if (!v.empty()) wipeBuffer(v.data(), v.size() * sizeof(T));
    v.clear();
}

// HMAC-SHA256 of data; false when the library call fails.
bool hmacSha256(const uint8_t* key, size_t keySize, const uint8_t* data, size_t size, uint8_t out[32]);

// AES-256-GCM with a 12-byte nonce and a 16-byte tag. Decryption writes exactly size bytes to out
// and returns true only when the tag matches; on false, out holds nothing meaningful and the
// caller must wipe it.
bool gcmEncrypt(const uint8_t key[kKeySize], const uint8_t nonce[kNonceSize], const uint8_t* aad, size_t aadSize,
                const uint8_t* in, size_t size, uint8_t* out, uint8_t tag[kTagSize]);
bool gcmDecrypt(const uint8_t key[kKeySize], const uint8_t nonce[kNonceSize], const uint8_t* aad, size_t aadSize,
                const uint8_t* in, size_t size, const uint8_t tag[kTagSize], uint8_t* out);

// Incremental AES-256-GCM decryption, for reading a container from a file piece by piece.
class GcmDecryptor {
public:
    GcmDecryptor();
    ~GcmDecryptor();
    GcmDecryptor(const GcmDecryptor&) = delete;
    GcmDecryptor& operator=(const GcmDecryptor&) = delete;
    bool begin(const uint8_t key[kKeySize], const uint8_t nonce[kNonceSize], const uint8_t* aad, size_t aadSize);
    bool update(const uint8_t* in, size_t size, uint8_t* out);
    // True only when the tag matches everything fed to update.
    bool finish(const uint8_t tag[kTagSize]);

private:
    void* _ctx;
};

// Container = magic, nonce, tag, ciphertext; the additional data is the stored name.
// Decrypts straight into out (length - 36 bytes); false on any format or authentication failure,
// in which case out is wiped.
bool decryptContainerInto(const uint8_t* container, size_t length, const uint8_t key[kKeySize],
                          const std::string& additionalData, uint8_t* out);
// The vector form: out holds the plaintext on success and is empty otherwise.
bool decryptAssetContainer(const std::vector<uint8_t>& container, const uint8_t key[kKeySize],
                           const std::string& additionalData, std::vector<uint8_t>* out);
// Builds a container with a fresh random nonce; false when the content is over the limit or a
// library call fails (out is then empty).
bool encryptAssetContainer(const uint8_t* plain, size_t size, const uint8_t key[kKeySize],
                           const std::string& additionalData, std::vector<uint8_t>* out);

// Reads a key file: exactly 32 raw bytes, or 64 hexadecimal digits (blanks and line ends around
// them allowed). On failure returns false and sets error to a sentence naming the problem.
bool parseKeyText(const std::string& text, uint8_t key[kKeySize]);
bool loadKeyFile(const std::string& path, uint8_t key[kKeySize], std::string* error);

}  // namespace assetstore
