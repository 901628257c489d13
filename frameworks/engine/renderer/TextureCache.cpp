/*
 * Maps keys, usually full file paths, to textures on which the cache holds one reference each. A
 * synchronous load decodes and stores in one call. An asynchronous load queues a request, lets an
 * I/O task read and decode the file, and posts deliver to the engine thread, which makes the
 * texture and runs the callback. The queue lives in a shared block that tasks and posted functions
 * keep alive. Its mutex guards what the worker touches, while the texture map has no lock and
 * belongs to the engine thread.
 */
#include "renderer/TextureCache.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "base/AsyncTaskPool.h"
#include "base/Data.h"
#include "base/FrameHost.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"

namespace engine {

std::string TextureCache::s_etc1AlphaFileSuffix = "@alpha";

// The asynchronous loads of one cache, shared with the worker tasks and the functions they post
// to the engine thread, so that those outlive the cache safely.
struct TextureCache::AsyncLoads {
    struct Request {
        unsigned long id = 0;
        std::string path;  // full path: the key of the texture
        std::string callbackKey;
        std::function<void(Texture2D*)> callback;
        bool decoded = false;  // under mutex
        DecodedImage image;    // written by the worker before decoded is set
    };
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;                // worker tasks not finished (under mutex)
    std::deque<Request> requests;   // in request order; engine thread, but decoded/image as above
    TextureCache* cache = nullptr;  // null once the cache is gone (engine thread)
    unsigned long nextId = 1;
};

TextureCache::TextureCache() : _async(std::make_shared<AsyncLoads>()) { _async->cache = this; }

TextureCache::~TextureCache() {
    // Loads in flight never reach this cache again; their callbacks go uncalled.
    waitForQuit();
    // Posted deliver calls may still be waiting; they hold the shared block, see this null and
    // return. The queue is cleared without the lock, which is possible only because the wait above
    // has let the running tasks finish.
    _async->cache = nullptr;
    _async->requests.clear();
    for (auto& kv : _textures) kv.second->release();
}

std::string TextureCache::fullKey(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

std::string TextureCache::getDescription() const {
    return "<TextureCache | Number of textures = " + std::to_string(_textures.size()) + ">";
}

// Returns a borrowed pointer: the reference belongs to the cache, so a caller must retain the
// texture to keep it past a removal. A failed load stores nothing, and a later call tries the file
// again.
Texture2D* TextureCache::addImage(const std::string& filepath) {
    std::string key = fullKey(filepath);
    if (key.empty()) {
        log("TextureCache::addImage: %s not found", filepath.c_str());
        return nullptr;
    }
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    Image* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(key)) {
        texture = new Texture2D();
        if (texture->initWithImage(image)) {
            texture->setPath(key);
            _textures[key] = texture;  // the cache keeps the creation reference
        } else {
            texture->release();
            texture = nullptr;
        }
    }
    image->release();
    return texture;
}

// The key is used exactly as given, not resolved to a path. If it is already present, the stored
// texture is returned and the image is ignored.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) {
        log("TextureCache::addImage: an image and a key are needed");
        return nullptr;
    }
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    _textures[key] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback) {
    addImageAsync(filepath, callback, filepath);
}

void TextureCache::addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback,
                                 const std::string& callbackKey) {
    std::shared_ptr<AsyncLoads> loads = _async;
    AsyncLoads::Request request;
    request.id = loads->nextId++;
    request.path = fullKey(filepath);
    request.callbackKey = callbackKey;
    request.callback = callback;
    const bool known = !request.path.empty();
    if (!known) log("TextureCache::addImageAsync: %s not found", filepath.c_str());
    const bool cached = known && _textures.count(request.path) > 0;
    // Files not found and textures already made need no worker; they still answer at a later
    // frame, in order.
    request.decoded = !known || cached;
    if (request.decoded && !cached) request.image.error = "not found";
    const unsigned long id = request.id;
    const std::string path = request.path;
    {
        std::lock_guard<std::mutex> lock(loads->mutex);
        // Queued before the task is enqueued, because the task's end looks the request up by id
        // and would otherwise find nothing to complete.
        loads->requests.push_back(std::move(request));
    }
    if (!known || cached) {
        FrameHost::performInEngineThread([loads]() { deliver(loads); });
        return;
    }
    FrameHost::get();  // the frame loop that runs the callbacks is made here, never by the worker
    {
        std::lock_guard<std::mutex> lock(loads->mutex);
        // Raised before the task exists, so that waitForQuit cannot see zero while this load is on
        // its way.
        ++loads->running;
    }
    // Ends the task's part whether it ran or was dropped unrun (then the request fails).
    struct Finish {
        std::shared_ptr<AsyncLoads> loads;
        unsigned long id;
        DecodedImage decoded;
        bool ran = false;
        // Runs when the last holder of the shared Finish lets go. It stores the result first,
        // posts deliver second and lowers the running count last, so once waitForQuit returns, the
        // finished loads have their deliveries already posted.
        ~Finish() {
            if (!ran) decoded.error = "the load was stopped";
            {
                std::lock_guard<std::mutex> lock(loads->mutex);
                for (AsyncLoads::Request& r : loads->requests) {
                    if (r.id != id) continue;
                    r.image = std::move(decoded);
                    r.decoded = true;
                    break;
                }
            }
            std::shared_ptr<AsyncLoads> l = loads;
            FrameHost::performInEngineThread([l]() { deliver(l); });
            std::lock_guard<std::mutex> lock(loads->mutex);
            if (--loads->running == 0) loads->idle.notify_all();
        }
    };
    auto finish = std::make_shared<Finish>();
    finish->loads = loads;
    finish->id = id;
    AsyncTaskPool::getInstance()->enqueue(AsyncTaskPool::TaskType::TASK_IO, [finish, path]() {
        Data data = FileUtils::getInstance()->getDataFromFile(path);
        if (data.isNull())
            finish->decoded.error = "cannot be read";
        else
            Image::decode(data.getBytes(), static_cast<size_t>(data.getSize()), &finish->decoded);
        finish->ran = true;
    });
}

// Stops at the first undecoded request, which keeps the callbacks in request order. If A is slow
// and B finishes first, B's call finds A undecoded and returns; A's call later delivers both. A
// call may therefore find nothing left to do.
void TextureCache::deliver(const std::shared_ptr<AsyncLoads>& loads) {
    for (;;) {
        // Read again on each pass, because the previous callback may have destroyed the cache.
        TextureCache* cache = loads->cache;
        if (!cache) return;
        AsyncLoads::Request request;
        {
            std::lock_guard<std::mutex> lock(loads->mutex);
            if (loads->requests.empty() || !loads->requests.front().decoded) return;
            // Taken out under the lock but handled after it is released, so a callback can call
            // addImageAsync or an unbind function without deadlocking on the mutex.
            request = std::move(loads->requests.front());
            loads->requests.pop_front();
        }
        Texture2D* texture = nullptr;
        // Two requests for one file may both have been decoded: the first makes the texture, the
        // second finds it here and its decoded image is dropped.
        auto it = cache->_textures.find(request.path);
        if (it != cache->_textures.end()) {
            texture = it->second;
        } else if (!request.path.empty()) {
            Image* image = new Image();
            if (image->initWithDecoded(std::move(request.image), request.path))
                texture = cache->addImage(image, request.path);
            if (texture) texture->setPath(request.path);
            image->release();
        }
        if (!request.callback) continue;
        // The callback may drop the cache (and with it this request's loads): keep both alive.
        cache->retain();
        // This reference keeps the texture alive if the callback removes it from the cache.
        if (texture) texture->retain();
        request.callback(texture);
        if (texture) texture->release();
        cache->release();
    }
}

// Clears the callbacks of all queued requests with this key but leaves the requests in place, so
// their files still load and fill the cache.
void TextureCache::unbindImageAsync(const std::string& callbackKey) {
    std::lock_guard<std::mutex> lock(_async->mutex);
    for (AsyncLoads::Request& r : _async->requests)
        if (r.callbackKey == callbackKey) r.callback = nullptr;
}

void TextureCache::unbindAllImageAsync() {
    std::lock_guard<std::mutex> lock(_async->mutex);
    for (AsyncLoads::Request& r : _async->requests) r.callback = nullptr;
}

size_t TextureCache::getPendingAsyncCount() const {
    std::lock_guard<std::mutex> lock(_async->mutex);
    return _async->requests.size();
}

void TextureCache::waitForQuit() {
    std::unique_lock<std::mutex> lock(_async->mutex);
    _async->idle.wait(lock, [this] { return _async->running == 0; });
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(fullKey(key));
    return it == _textures.end() ? nullptr : it->second;
}

// Reinitialises the stored texture in place, so holders of the pointer get the new image without
// fetching it again. A file not cached yet is simply loaded.
bool TextureCache::reloadTexture(const std::string& fileName) {
    std::string key = fullKey(fileName);
    if (key.empty()) return false;
    auto it = _textures.find(key);
    if (it == _textures.end()) return addImage(fileName) != nullptr;
    Image image;
    return image.initWithImageFile(key) && it->second->initWithImage(&image);
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> old;
    old.swap(_textures);
    for (auto& kv : old) kv.second->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference. Pointers held elsewhere without a retain are
        // not counted and would dangle after this.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(fullKey(key));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    unsigned long total = 0;
    for (const auto& kv : _textures) {
        const Texture2D* t = kv.second;
        // Dividing by 8 last matters below 8 bits per pixel: 64 x 64 at 4 bits is 16384 / 8 = 2048
        // bytes, whereas 4 / 8 first would give 0.
        unsigned long bytes =
            static_cast<unsigned long>(t->getPixelsWide()) * t->getPixelsHigh() * t->getBitsPerPixelForFormat() / 8;
        total += bytes;
        info += "\"" + kv.first + "\" rc=" + std::to_string(t->getReferenceCount()) +
                " id=" + std::to_string(t->getName()) + " " + std::to_string(t->getPixelsWide()) + " x " +
                std::to_string(t->getPixelsHigh()) + " @ " + std::to_string(t->getBitsPerPixelForFormat()) +
                " bpp => " + std::to_string(bytes / 1024) + " KB\n";
    }
    info += "TextureCache dumpDebugInfo: " + std::to_string(_textures.size()) + " textures, for " +
            std::to_string(total / 1024) + " KB (" + std::to_string(total / (1024.0 * 1024.0)) + " MB)\n";
    return info;
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    for (const auto& kv : _textures)
        if (kv.second == texture) return kv.first;
    return "";
}

// The destination must be a readable image, and its pixels replace the texture's own. The early
// returns all come before the map changes, so they leave the entry under its old key.
void TextureCache::renameTextureWithKey(const std::string& srcName, const std::string& dstName) {
    std::string src = fullKey(srcName);
    auto it = _textures.find(src);
    if (it == _textures.end()) return;
    std::string dst = fullKey(dstName);
    if (dst.empty()) return;
    Image image;
    if (!image.initWithImageFile(dst)) return;
    it->second->initWithImage(&image);
    Texture2D* texture = it->second;
    _textures.erase(it);
    auto old = _textures.find(dst);
    // A texture already stored under the new key gives up the cache's reference here; overwriting
    // the entry alone would leak it.
    if (old != _textures.end()) old->second->release();
    _textures[dst] = texture;
}

}  // namespace engine
