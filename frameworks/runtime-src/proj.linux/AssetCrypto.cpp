/*
 * Seals and opens asset containers with AES-256-GCM, computes HMAC-SHA256 and loads the 32-byte
 * key from a file. A container holds the magic at offset 0, the nonce at 8, the tag at 20 and the
 * ciphertext from kHeaderSize on, as long as the plaintext. Both directions share gcmInit and
 * gcmUpdate; GcmDecryptor splits opening into begin, update and finish, called in that order.
 * Decrypted bytes are unverified until finish returns true, so the container functions erase them
 * on failure. Failures are reported as false, not by exceptions of their own.
 */
#include "AssetCrypto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "RegularFile.h"

namespace assetstore {

// Exactly eight characters with no terminating zero, so sizeof gives 8, which is where the nonce
// starts. A longer magic would run into it.
const char kContainerMagic[8] = {'Q', 'Z', 'A', 'S', 'S', 'E', 'T', '1'};

// A plain memset on a buffer that is about to die may be optimised away; OPENSSL_cleanse is not.
// Null or zero size does nothing.
void wipeBuffer(void* data, size_t size) {
    if (data && size) OPENSSL_cleanse(data, size);
}

bool hmacSha256(const uint8_t* key, size_t keySize, const uint8_t* data, size_t size, uint8_t out[32]) {
    if (keySize > INT_MAX) return false;
    unsigned int outLen = 0;
    static const uint8_t kEmpty = 0;
    // Empty input may come with a null pointer, so the address of a real byte is passed with size
    // 0, which gives the MAC of an empty message.
    if (!HMAC(EVP_sha256(), key, static_cast<int>(keySize), size ? data : &kEmpty, size, out, &outLen)) return false;
    return outLen == 32;
}

namespace {

// The allocation can fail and leave ctx null; gcmInit checks for that, and freeing null is
// harmless.
struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }  // also cleanses the key schedule
};

// EVP takes int lengths; feed large buffers in slices.
constexpr size_t kSlice = size_t(1) << 30;

// The order is fixed: choose the cipher, set the nonce length, then load key and nonce, because
// the length has to be known when the nonce is read. enc is 1 to encrypt and 0 to decrypt.
bool gcmInit(EVP_CIPHER_CTX* ctx, int enc, const uint8_t* key, const uint8_t* nonce, const uint8_t* aad,
             size_t aadSize) {
    if (!ctx || aadSize > INT_MAX) return false;
    if (EVP_CipherInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, enc) != 1) return false;
    if (EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1) return false;
    if (EVP_CipherInit_ex(ctx, nullptr, nullptr, key, nonce, enc) != 1) return false;
    int outl = 0;
    // A null output pointer marks the bytes as additional data: the tag covers them but they are
    // not encrypted. They must go in before any content.
    if (aadSize && EVP_CipherUpdate(ctx, nullptr, &outl, aad, static_cast<int>(aadSize)) != 1) return false;
    return true;
}

bool gcmUpdate(EVP_CIPHER_CTX* ctx, const uint8_t* in, size_t size, uint8_t* out) {
    size_t done = 0;
    while (done < size) {
        // With 2.5 GiB the slices are 1, 1 and 0.5 GiB, each of which fits an int. Size 0 skips
        // the loop and still succeeds.
        size_t chunk = size - done < kSlice ? size - done : kSlice;
        int outl = 0;
        if (EVP_CipherUpdate(ctx, out + done, &outl, in + done, static_cast<int>(chunk)) != 1) return false;
        // GCM works as a stream, so every call gives back as many bytes as it took, and out needs
        // room for exactly size bytes.
        if (static_cast<size_t>(outl) != chunk) return false;
        done += chunk;
    }
    return true;
}

}  // namespace

// The caller must never use the same nonce twice with one key, as GCM loses both secrecy and
// authenticity then.
bool gcmEncrypt(const uint8_t key[kKeySize], const uint8_t nonce[kNonceSize], const uint8_t* aad, size_t aadSize,
                const uint8_t* in, size_t size, uint8_t* out, uint8_t tag[kTagSize]) {
    CipherCtx c;
    if (!gcmInit(c.ctx, 1, key, nonce, aad, aadSize)) return false;
    if (!gcmUpdate(c.ctx, in, size, out)) return false;
    int outl = 0;
    uint8_t tail[16];
    // Finishing writes no bytes in GCM, but it completes the tag, which can only be fetched
    // afterwards.
    if (EVP_EncryptFinal_ex(c.ctx, tail, &outl) != 1 || outl != 0) return false;
    return EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
}

// A failed allocation is not reported here; it shows as false from begin.
GcmDecryptor::GcmDecryptor() : _ctx(EVP_CIPHER_CTX_new()) {}

GcmDecryptor::~GcmDecryptor() { EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(_ctx)); }

bool GcmDecryptor::begin(const uint8_t key[kKeySize], const uint8_t nonce[kNonceSize], const uint8_t* aad,
                         size_t aadSize) {
    return gcmInit(static_cast<EVP_CIPHER_CTX*>(_ctx), 0, key, nonce, aad, aadSize);
}

bool GcmDecryptor::update(const uint8_t* in, size_t size, uint8_t* out) {
    return gcmUpdate(static_cast<EVP_CIPHER_CTX*>(_ctx), in, size, out);
}

bool GcmDecryptor::finish(const uint8_t tag[kTagSize]) {
    auto* ctx = static_cast<EVP_CIPHER_CTX*>(_ctx);
    uint8_t tagCopy[kTagSize];
    // The control call takes a non-const pointer, hence the copy.
    memcpy(tagCopy, tag, kTagSize);
    if (EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tagCopy) != 1) return false;
    int outl = 0;
    uint8_t tail[16];
    // The final call compares the computed tag with the expected one, so 1 means that content,
    // additional data, key and nonce all match.
    return EVP_DecryptFinal_ex(ctx, tail, &outl) == 1 && outl == 0;
}

// On a tag mismatch out already holds the decrypted bytes; erasing them is left to the caller.
bool gcmDecrypt(const uint8_t key[kKeySize], const uint8_t nonce[kNonceSize], const uint8_t* aad, size_t aadSize,
                const uint8_t* in, size_t size, const uint8_t tag[kTagSize], uint8_t* out) {
    GcmDecryptor d;
    return d.begin(key, nonce, aad, aadSize) && d.update(in, size, out) && d.finish(tag);
}

// The caller provides length - kHeaderSize bytes at out. additionalData must be byte for byte what
// the container was sealed with, or the tag check fails.
bool decryptContainerInto(const uint8_t* container, size_t length, const uint8_t key[kKeySize],
                          const std::string& additionalData, uint8_t* out) {
    // Size is checked as unsigned, so a file shorter than the header is rejected here too.
    size_t n = length - kHeaderSize;
    if (length < kHeaderSize || n > kMaxContentSize) return false;
    if (memcmp(container, kContainerMagic, sizeof kContainerMagic) != 0) return false;
    if (additionalData.size() > kMaxAdditionalData) return false;
    const uint8_t* nonce = container + 8;
    const uint8_t* tag = container + 20;
    bool ok = gcmDecrypt(key, nonce, reinterpret_cast<const uint8_t*>(additionalData.data()), additionalData.size(),
                         container + kHeaderSize, n, tag, out);
    if (!ok) wipeBuffer(out, n);
    return ok;
}

bool decryptAssetContainer(const std::vector<uint8_t>& container, const uint8_t key[kKeySize],
                           const std::string& additionalData, std::vector<uint8_t>* out) {
    // The output is wiped before the container is read, so the two must be different vectors.
    wipeVector(*out);
    size_t n = container.size() - kHeaderSize;
    if (container.size() < kHeaderSize || n > kMaxContentSize) return false;
    out->resize(n);
    if (!decryptContainerInto(container.data(), container.size(), key, additionalData, out->data())) {
        wipeVector(*out);
        return false;
    }
    return true;
}

bool encryptAssetContainer(const uint8_t* plain, size_t size, const uint8_t key[kKeySize],
                           const std::string& additionalData, std::vector<uint8_t>* out) {
    out->clear();
    if (size > kMaxContentSize || additionalData.size() > kMaxAdditionalData) return false;
    out->resize(kHeaderSize + size);
    uint8_t* p = out->data();
    memcpy(p, kContainerMagic, sizeof kContainerMagic);
    // The nonce is drawn first, and || keeps encryption from running without it. Being fresh on
    // each call, it makes two containers of the same plaintext differ.
    if (RAND_bytes(p + 8, static_cast<int>(kNonceSize)) != 1 ||
        !gcmEncrypt(key, p + 8, reinterpret_cast<const uint8_t*>(additionalData.data()), additionalData.size(), plain,
                    size, p + kHeaderSize, p + 20)) {
        out->clear();
        return false;
    }
    return true;
}

namespace {

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Accepts 32 raw bytes or 64 hex digits. key is written only on success, so a failed call leaves
// the old contents.
bool parseKeyText(const std::string& text, uint8_t key[kKeySize]) {
    if (text.size() == kKeySize) {
        // 32 hexadecimal digits are a half-length hex key, not raw bytes; a random raw key
        // practically never consists of hex digits alone.
        bool allHex = true;
        for (unsigned char c : text) allHex = allHex && hexValue(c) >= 0;
        if (allHex) return false;
        memcpy(key, text.data(), kKeySize);
        return true;
    }
    // Blanks are trimmed only around the hex form. Raw bytes followed by a newline make 33
    // characters, arrive here and fail the length test.
    size_t b = 0, e = text.size();
    while (b < e && isBlank(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && isBlank(static_cast<unsigned char>(text[e - 1]))) --e;
    if (e - b != 2 * kKeySize) return false;
    uint8_t tmp[kKeySize];
    for (size_t i = 0; i < kKeySize; ++i) {
        // Two digits make one byte, high half first: "3f" gives 3 and 15, so 3 << 4 | 15 = 63.
        int hi = hexValue(static_cast<unsigned char>(text[b + 2 * i]));
        int lo = hexValue(static_cast<unsigned char>(text[b + 2 * i + 1]));
        if (hi < 0 || lo < 0) {
            wipeBuffer(tmp, sizeof tmp);
            return false;
        }
        tmp[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    memcpy(key, tmp, kKeySize);
    wipeBuffer(tmp, sizeof tmp);
    return true;
}

bool loadKeyFile(const std::string& path, uint8_t key[kKeySize], std::string* error) {
    // A key file is tiny; anything longer than this is not one.
    constexpr size_t kMaxKeyFile = 256;
    // This default text serves the empty path, for which no open is attempted.
    std::string why = strerror(ENOENT);
    int fd = path.empty() ? -1 : host::openRegularFile(path, O_RDONLY, &why);
    if (fd < 0) {
        // Relies on errno still being EINVAL after openRegularFile to tell a non-regular file from
        // other failures; an empty path is tested first, so a stale errno does not matter.
        if (error)
            *error = path.empty() || errno != EINVAL ? "cannot open key file " + path + ": " + why
                                                     : "key file " + path + " is not a regular file";
        return false;
    }
    // The one extra byte reveals an overlong file: reading 257 bytes proves it exceeds 256 without
    // reading the rest.
    char buf[kMaxKeyFile + 1];
    size_t got = 0;
    bool readError = false;
    while (got < sizeof buf) {
        ssize_t r = read(fd, buf + got, sizeof buf - got);
        // An interrupted read is retried. Short reads add up until the end of the file, an error
        // or a full buffer.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) readError = true;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    close(fd);
    bool ok = false;
    if (readError) {
        if (error) *error = "cannot read key file " + path;
    } else if (got > kMaxKeyFile) {
        if (error) *error = "key file " + path + " is too long to be a key";
    } else {
        std::string text(buf, got);
        ok = parseKeyText(text, key);
        // Key material sits in both text and buf, so each is erased, whether or not parsing
        // succeeded.
        wipeBuffer(&text[0], text.size());
        if (!ok && error) *error = "key file " + path + " holds neither 32 raw bytes nor 64 hexadecimal digits";
    }
    wipeBuffer(buf, sizeof buf);
    return ok;
}

}  // namespace assetstore
