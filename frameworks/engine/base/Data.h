#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// An owned byte buffer; a null Data is one that holds nothing (not even zero bytes).
class Data {
public:
    static const Data Null;
    Data() = default;
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return _bytes; }
    size_t getSize() const { return _size; }
    bool isNull() const { return _bytes == nullptr || _size == 0; }
    // Copies size bytes.
    void copy(const unsigned char* bytes, size_t size);
    // Takes ownership of a malloc'ed buffer.
    void fastSet(unsigned char* bytes, size_t size);
    void clear();
    // Hands the buffer to the caller (who frees it with free()).
    unsigned char* takeBuffer(size_t* size = nullptr);
    std::string toString() const { return std::string(reinterpret_cast<const char*>(_bytes), _size); }

private:
    unsigned char* _bytes = nullptr;
    size_t _size = 0;
};

}  // namespace engine
