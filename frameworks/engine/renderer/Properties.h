#pragma once
// Property files: nested namespaces of "name = value" lines, as material files use them.
//   material box : base
//   {
//       technique { pass { shader { vertexShader = a.vert } } }
//   }
#include <string>
#include <vector>

#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace engine {

// Plain, not reference counted: the caller of createNonRefCounted owns the root, which owns its
// namespaces. Output pointers may be null (nothing is written then).
class Properties {
public:
    enum class Type { NONE, STRING, NUMBER, VECTOR2, VECTOR3, VECTOR4, MATRIX };
    // Namespaces nest at most this deep; a deeper file is refused.
    static constexpr int kMaxDepth = 64;

    static Properties* createNonRefCounted(const std::string& url);
    static bool parseVec2(const char* str, Vec2* out);
    static bool parseVec3(const char* str, Vec3* out);
    static bool parseVec4(const char* str, Vec4* out);
    static bool parseAxisAngle(const char* str, Quaternion* out);
    static bool parseColor(const char* str, Vec3* out);
    static bool parseColor(const char* str, Vec4* out);

    Properties();
    Properties(const Properties& other);
    Properties& operator=(const Properties&) = delete;
    ~Properties();
    // Parses text (as a file would hold it); false when it is malformed.
    bool loadFromString(const std::string& text);

    const char* getNextProperty();
    Properties* getNextNamespace();
    void rewind();
    Properties* getNamespace(const char* id, bool searchNames = false, bool recurse = true) const;
    const char* getNamespace() const { return _namespace.c_str(); }
    const char* getId() const { return _id.c_str(); }
    bool exists(const char* name) const;
    Type getType(const char* name = nullptr) const;
    const char* getString(const char* name = nullptr, const char* defaultValue = nullptr) const;
    bool setString(const char* name, const char* value);
    bool getBool(const char* name = nullptr, bool defaultValue = false) const;
    int getInt(const char* name = nullptr) const;
    float getFloat(const char* name = nullptr) const;
    long getLong(const char* name = nullptr) const;
    bool getMat4(const char* name, Mat4* out) const;
    bool getVec2(const char* name, Vec2* out) const;
    bool getVec3(const char* name, Vec3* out) const;
    bool getVec4(const char* name, Vec4* out) const;
    bool getQuaternionFromAxisAngle(const char* name, Quaternion* out) const;
    bool getColor(const char* name, Vec3* out) const;
    bool getColor(const char* name, Vec4* out) const;
    bool getPath(const char* name, std::string* path) const;
    const char* getVariable(const char* name, const char* defaultValue = nullptr) const;
    void setVariable(const char* name, const char* value);

private:
    struct Property {
        std::string name;
        std::string value;
    };
    bool parse(const std::vector<std::string>& lines, size_t& i);
    const Property* find(const char* name) const;
    const Properties* root() const;

    std::string _namespace;
    std::string _id;
    std::string _parentId;
    std::vector<Property> _properties;
    size_t _propertiesIt = 0;
    bool _propertiesStarted = false;
    std::vector<Properties*> _namespaces;  // owned
    size_t _namespaceIt = 0;
    std::vector<Property> _variables;
    Properties* _parent = nullptr;
    std::string _path;
};

}  // namespace engine
