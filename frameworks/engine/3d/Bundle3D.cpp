/*
 * Reads a model, either OBJ text with its material library or JSON, into plain mesh, material,
 * node and animation records. load picks the parser by the file extension, lets it fill a local
 * ModelFileData and moves that into the bundle only after the whole file was accepted, so a
 * refused file leaves the bundle empty. The parsers check counts, indices and number ranges as
 * they read and stop at the first error, which load logs. Those checks carry the later code:
 * bounding boxes and triangle lists read vertex data by index without testing it again.
 */
#include "3d/Bundle3D.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {

namespace {

constexpr unsigned kGLFloat = 0x1406;  // GL_FLOAT

// Describes one attribute made of floats, 4 bytes each, so a position of size 3 takes 12 bytes.
// The semantic is stored as a number, which attribOffset compares.
MeshVertexAttrib makeAttrib(MeshAttribute semantic, int size) {
    MeshVertexAttrib a;
    a.size = size;
    a.type = kGLFloat;
    a.vertexAttrib = static_cast<int>(semantic);
    a.attribSizeBytes = size * 4;
    return a;
}

// Keeps the slash, so that resolve can append a file name directly: "models/hero.obj" gives
// "models/", and a bare name gives an empty folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string extensionOf(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot inside a folder name does not start an extension: "v1.2/hero" has none, while
    // "Hero.OBJ" gives "obj".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = path.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// A texture path relative to the model's folder; absolute paths stay.
std::string resolve(const std::string& base, const std::string& file) {
    // An empty name stays empty; joined to the folder, a missing texture would look like a path.
    if (file.empty() || file[0] == '/') return file;
    return base + file;
}

bool finite(float f) { return std::isfinite(f); }

// Fills one box per part, in the order of subMeshIndices. The mesh must have positions and its
// indices must lie inside the vertices, which both parsers make sure of before they call this.
void computeAABBs(MeshData& mesh) {
    mesh.subMeshAABB.clear();
    const int stride = mesh.vertexSizeInFloat;
    const int pos = mesh.attribOffset(MeshAttribute::POSITION);
    for (const auto& indices : mesh.subMeshIndices) {
        AABB box;
        for (uint32_t i : indices) {
            // Stride and position offset count floats, not bytes: vertex 2 with a stride of 8 and
            // the position first starts at float 16.
            const float* v = mesh.vertex.data() + static_cast<size_t>(i) * stride + pos;
            box.merge(AABB(Vec3(v[0], v[1], v[2]), Vec3(v[0], v[1], v[2])));
        }
        // A part without indices adds its untouched box too, so box and part numbers stay equal.
        mesh.subMeshAABB.push_back(box);
    }
}

// ---- OBJ ----

// The words of one line, split at blanks as a stream would split them (a stream a line costs more
// than the reading: large models have millions of lines).
class Words {
public:
    // Keeps pointers into the line and no copy, so the string must outlive this object and stay
    // unchanged meanwhile.
    explicit Words(const std::string& line) : _p(line.c_str()), _end(line.c_str() + line.size()) {}
    // Takes the next word and moves on; at the end of the line the output word keeps its old
    // content.
    bool next(std::string* word) {
        skipBlanks();
        if (_p == _end) return false;
        const char* start = _p;
        while (_p != _end && !blank(*_p)) ++_p;
        word->assign(start, _p);
        return true;
    }
    // The rest of the line after the blanks that start it.
    std::string rest() {
        // Blanks inside the rest are kept, so a name made of several words stays whole.
        skipBlanks();
        std::string out(_p, _end);
        _p = _end;
        return out;
    }

private:
    // The blanks of the classic locale.
    static bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    void skipBlanks() {
        while (_p != _end && blank(*_p)) ++_p;
    }
    const char* _p;
    const char* _end;
};

// Reads the floats of a line's rest; false when there are fewer than `min` or one is not finite.
bool readFloats(Words& in, float* out, int min, int max, int* count) {
    int n = 0;
    std::string word;
    // Stops after `max` numbers; words beyond them are neither read nor checked.
    while (n < max && in.next(&word)) {
        char* end = nullptr;
        errno = 0;
        const float f = std::strtof(word.c_str(), &end);
        // The whole word must be a number, so "1.0x" is refused. strtof also accepts "inf" and
        // "nan", which the finite test turns away. Values read before a failure stay in the
        // output.
        if (end == word.c_str() || *end != '\0' || !finite(f)) return false;
        out[n++] = f;
    }
    if (count) *count = n;
    return n >= min;
}

// One face corner "v", "v/t", "v//n" or "v/t/n" (1-based, or negative from the end).
bool readCorner(const std::string& word, size_t nv, size_t nt, size_t nn, long idx[3]) {
    // -1 marks an index that the corner does not give. For "3//5" the first pass reads 3 and skips
    // one slash, the second finds the other slash and leaves the texture index at -1, and the
    // third reads 5, which gives {2, -1, 4}.
    idx[0] = idx[1] = idx[2] = -1;
    const char* p = word.c_str();
    for (int part = 0; part < 3 && *p; ++part) {
        if (*p == '/') {
            ++p;
            continue;
        }
        char* end = nullptr;
        errno = 0;
        const long raw = std::strtol(p, &end, 10);
        if (end == p || errno == ERANGE || raw == 0) return false;
        const size_t count = part == 0 ? nv : part == 1 ? nt : nn;
        // With 8 vertices read so far, 1 becomes 0 and -1 becomes 7. The counts are those at the
        // face's own line, so a face can name only what stands above it.
        const long resolved = raw > 0 ? raw - 1 : static_cast<long>(count) + raw;
        if (resolved < 0 || static_cast<size_t>(resolved) >= count) return false;
        idx[part] = resolved;
        p = end;
        if (*p == '/') ++p;
    }
    return idx[0] >= 0;
}

// Appends one material for each "newmtl" and fills it from the lines that follow, up to the next
// one. Keys other than the ones handled here are skipped.
bool parseMtl(const std::string& text, const std::string& base, std::vector<MaterialData>* out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    MaterialData* current = nullptr;
    while (std::getline(lines, line)) {
        Words in(line);
        std::string key;
        if (!in.next(&key) || key[0] == '#') continue;
        if (key == "newmtl") {
            if (out->size() >= kModelMaxItems) {
                *error = "too many materials";
                return false;
            }
            out->emplace_back();
            // Fetched again after each append, since growing the vector can move the materials.
            current = &out->back();
            current->id = in.rest();
        } else if (!current) {
            // Settings before the first "newmtl" belong to no material.
            continue;
        } else if (key == "Kd") {
            float c[3];
            if (!readFloats(in, c, 3, 3, nullptr)) {
                *error = "bad Kd in the material library";
                return false;
            }
            // The alpha is carried over, because a "d" line may come before "Kd".
            current->diffuseColor = Vec4(c[0], c[1], c[2], current->diffuseColor.w);
        } else if (key == "d") {
            float d[1];
            // An unreadable "d" leaves the alpha as it was, while a bad "Kd" refuses the library.
            if (readFloats(in, d, 1, 1, nullptr)) current->diffuseColor.w = d[0];
        } else if (key == "map_Kd") {
            std::string file;
            file = in.rest();
            current->diffuseTexture = resolve(base, file);
        }
    }
    return true;
}

}  // namespace

// The attributes lie one after another in each vertex, so an offset is the sum of the sizes before
// it, in floats. With position, normal and texture coordinate the last one starts at 6. The -1 for
// a missing attribute also serves as a test for its presence.
int MeshData::attribOffset(MeshAttribute attribute) const {
    int offset = 0;
    for (const MeshVertexAttrib& a : attribs) {
        if (a.vertexAttrib == static_cast<int>(attribute)) return offset;
        offset += a.size;
    }
    return -1;
}

// Finds the first "mtllib" line, so that load can read the library before parseObj runs. The rest
// of that line is taken as one file name.
std::string Bundle3D::objMaterialLibrary(const std::string& objText) {
    std::istringstream lines(objText);
    std::string line;
    while (std::getline(lines, line)) {
        Words in(line);
        std::string key;
        if (in.next(&key) && key == "mtllib") {
            std::string name;
            name = in.rest();
            while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
            return name;
        }
    }
    return std::string();
}

// Works in two passes. The first reads the lines into lists of positions, texture coordinates and
// normals, and collects triangle corners per material part. The second turns each different corner
// into one vertex of a single mesh and writes an index list per part. The output is touched only
// at the end, once nothing can fail any more.
bool Bundle3D::parseObj(const std::string& text, const std::string& mtlText, const std::string& base,
                        ModelFileData* out, std::string* error) {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> texCoords;
    struct Part {
        std::string material;
        std::vector<long> corners;  // triples v, t, n
    };
    // The first part has no material name and takes faces that come before any "usemtl".
    std::vector<Part> parts(1);
    std::istringstream lines(text);
    std::string line;
    size_t lineNo = 0;
    size_t totalCorners = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // getline removes only the line feed. A carriage return left by Windows line ends would
        // become part of a material name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Words in(line);
        std::string key;
        if (!in.next(&key) || key[0] == '#') continue;
        float f[4];
        if (key == "v") {
            int n = 0;
            // A fourth number is accepted, but only the first three make the position.
            if (!readFloats(in, f, 3, 4, &n)) {
                *error = "bad vertex at line " + std::to_string(lineNo);
                return false;
            }
            if (positions.size() >= kModelMaxVertices) {
                *error = "too many vertices";
                return false;
            }
            positions.emplace_back(f[0], f[1], f[2]);
        } else if (key == "vt") {
            f[1] = 0.0f;  // "vt u" alone: v is 0
            if (!readFloats(in, f, 1, 3, nullptr)) {
                *error = "bad texture coordinate at line " + std::to_string(lineNo);
                return false;
            }
            if (texCoords.size() >= kModelMaxVertices) {
                *error = "too many texture coordinates";
                return false;
            }
            texCoords.emplace_back(f[0], f[1]);
        } else if (key == "vn") {
            if (!readFloats(in, f, 3, 3, nullptr)) {
                *error = "bad normal at line " + std::to_string(lineNo);
                return false;
            }
            if (normals.size() >= kModelMaxVertices) {
                *error = "too many normals";
                return false;
            }
            normals.emplace_back(f[0], f[1], f[2]);
        } else if (key == "usemtl") {
            std::string name;
            name = in.rest();
            // A new part begins only when the current one has faces; otherwise the part just
            // changes its material. A material that comes back later in the file gets another
            // part.
            if (!parts.back().corners.empty()) {
                if (parts.size() >= kModelMaxItems) {
                    *error = "too many material parts";
                    return false;
                }
                parts.emplace_back();
            }
            parts.back().material = name;
        } else if (key == "f") {
            std::vector<long> face;
            std::string word;
            while (in.next(&word)) {
                long idx[3];
                if (!readCorner(word, positions.size(), texCoords.size(), normals.size(), idx)) {
                    *error = "bad face corner \"" + word + "\" at line " + std::to_string(lineNo);
                    return false;
                }
                face.insert(face.end(), idx, idx + 3);
                // Each corner takes three entries, so a face can have up to 1024 corners.
                if (face.size() > 3 * 1024) {
                    *error = "face with too many corners at line " + std::to_string(lineNo);
                    return false;
                }
            }
            const size_t n = face.size() / 3;
            if (n < 3) {
                *error = "face with fewer than three corners at line " + std::to_string(lineNo);
                return false;
            }
            // A polygon of n corners gives n - 2 triangles: 5 corners make 3 triangles, or 9
            // indices. The limit is tested before the corners are stored.
            totalCorners += (n - 2) * 3;
            if (totalCorners > kModelMaxIndices) {
                *error = "too many faces";
                return false;
            }
            // A polygon becomes a fan of triangles.
            for (size_t i = 1; i + 1 < n; ++i) {
                // A quad runs with i = 1 and 2 and gives the triangles 0, 1, 2 and 0, 2, 3. All of
                // them share the first corner and keep the polygon's winding.
                for (size_t c : {size_t(0), i, i + 1})
                    parts.back().corners.insert(parts.back().corners.end(), &face[c * 3], &face[c * 3 + 3]);
            }
        }
    }
    if (totalCorners == 0) {
        *error = "no faces";
        return false;
    }
    std::vector<MaterialData> materials;
    if (!mtlText.empty() && !parseMtl(mtlText, base, &materials, error)) return false;

    // One layout serves the whole mesh: as soon as the file has any normal or texture coordinate,
    // each vertex carries one.
    const bool hasT = !texCoords.empty(), hasN = !normals.empty();
    MeshData mesh;
    mesh.id = "mesh";
    // The order of these attributes must match the order in which the second pass appends the
    // floats: position, normal, texture coordinate.
    mesh.attribs.push_back(makeAttrib(MeshAttribute::POSITION, 3));
    if (hasN) mesh.attribs.push_back(makeAttrib(MeshAttribute::NORMAL, 3));
    if (hasT) mesh.attribs.push_back(makeAttrib(MeshAttribute::TEX_COORD, 2));
    mesh.vertexSizeInFloat = 3 + (hasN ? 3 : 0) + (hasT ? 2 : 0);
    struct KeyHash {
        size_t operator()(const std::tuple<long, long, long>& k) const {
            // The standard library has no hash for tuples. Corners with the same hash are still
            // told apart by comparing the tuples.
            return std::hash<long>()(std::get<0>(k)) * 31 ^ std::hash<long>()(std::get<1>(k)) * 17 ^
                   std::hash<long>()(std::get<2>(k));
        }
    };
    // Maps a corner triple to the vertex made for it. It is kept across the parts, so a corner
    // used by two materials is stored once.
    std::unordered_map<std::tuple<long, long, long>, uint32_t, KeyHash> seen;
    auto node = std::make_unique<NodeData>();
    node->id = "root";
    for (size_t p = 0; p < parts.size(); ++p) {
        // A "usemtl" with no faces after it leaves an empty part at the end of the list.
        if (parts[p].corners.empty()) continue;
        std::vector<uint32_t> indices;
        indices.reserve(parts[p].corners.size() / 3);
        for (size_t c = 0; c < parts[p].corners.size(); c += 3) {
            const auto key = std::make_tuple(parts[p].corners[c], parts[p].corners[c + 1], parts[p].corners[c + 2]);
            auto it = seen.find(key);
            if (it == seen.end()) {
                // The number of vertices stored so far, taken before the new one is appended: 16
                // floats at 8 per vertex give index 2.
                const uint32_t index = static_cast<uint32_t>(mesh.vertex.size() / mesh.vertexSizeInFloat);
                const Vec3& v = positions[std::get<0>(key)];
                mesh.vertex.insert(mesh.vertex.end(), {v.x, v.y, v.z});
                if (hasN) {
                    // A corner that names no normal gets one along +z, so the vertex keeps its
                    // full size.
                    const Vec3 n = std::get<2>(key) >= 0 ? normals[std::get<2>(key)] : Vec3(0, 0, 1);
                    mesh.vertex.insert(mesh.vertex.end(), {n.x, n.y, n.z});
                }
                if (hasT) {
                    const Vec2 t = std::get<1>(key) >= 0 ? texCoords[std::get<1>(key)] : Vec2(0, 0);
                    // OBJ texture rows run from the bottom; textures' from the top.
                    mesh.vertex.insert(mesh.vertex.end(), {t.x, 1.0f - t.y});
                }
                it = seen.emplace(key, index).first;
            }
            indices.push_back(it->second);
        }
        // Numbered by the parts written and not by p, so a skipped part leaves no gap in the
        // names.
        const std::string partId = "part" + std::to_string(mesh.subMeshIds.size());
        mesh.subMeshIds.push_back(partId);
        mesh.subMeshIndices.push_back(std::move(indices));
        ModelData model;
        // The node refers to mesh, part and material by name, so moving the mesh into the output
        // afterwards breaks nothing.
        model.meshId = mesh.id;
        model.subMeshId = partId;
        model.materialId = parts[p].material;
        node->models.push_back(std::move(model));
    }
    computeAABBs(mesh);
    out->meshes.push_back(std::move(mesh));
    out->materials = std::move(materials);
    out->nodes.push_back(std::move(node));
    return true;
}

// ---- JSON ----

namespace {

using JValue = rapidjson::Value;

// Turns JSON values into model records. A method that fails stores a message and returns false,
// and its callers pass that straight up. The error string doubles as a flag, so it must be empty
// when reading starts.
struct JsonReader {
    std::string* error;
    std::string base;

    bool fail(const std::string& what) {
        *error = what;
        return false;
    }
    bool floats(const JValue& v, size_t count, float* out, const char* what) {
        if (!v.IsArray() || v.Size() != count)
            return fail(std::string(what) + " needs " + std::to_string(count) + " numbers");
        // Exactly `count` numbers must be present, so the caller's buffer needs room for that
        // many.
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            if (!v[i].IsNumber()) return fail(std::string(what) + " holds a value that is not a number");
            out[i] = static_cast<float>(v[i].GetDouble());
            // A double such as 1e300 is a valid JSON number but does not fit into a float.
            if (!finite(out[i])) return fail(std::string(what) + " holds a number out of range");
        }
        return true;
    }
    bool string(const JValue& obj, const char* key, std::string* out, bool required) {
        auto it = obj.FindMember(key);
        // A missing optional key counts as success and leaves the output as it was.
        if (it == obj.MemberEnd()) return required ? fail(std::string("missing \"") + key + "\"") : true;
        if (!it->value.IsString()) return fail(std::string("\"") + key + "\" is not a string");
        out->assign(it->value.GetString(), it->value.GetStringLength());
        return true;
    }
    // Null can mean that the key is absent or that its value was refused. Only the second sets the
    // error, so callers look at the error string to tell an optional list from a bad one.
    const JValue* array(const JValue& obj, const char* key, size_t max) {
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd()) return nullptr;
        if (!it->value.IsArray() || it->value.Size() > max) {
            fail(std::string("\"") + key + "\" is not an array of at most " + std::to_string(max) + " items");
            return nullptr;
        }
        return &it->value;
    }

    bool mesh(const JValue& m, MeshData* out) {
        if (!m.IsObject()) return fail("a mesh is not an object");
        if (!string(m, "id", &out->id, true)) return false;
        const JValue* attrs = array(m, "attributes", 8);
        // Keeps the message from array when there is one; a plain absence gets its own.
        if (!attrs || attrs->Size() == 0) return error->empty() ? fail("a mesh without attributes") : false;
        static const struct {
            const char* name;
            MeshAttribute semantic;
            int size;
        } kinds[] = {{"position", MeshAttribute::POSITION, 3},        {"normal", MeshAttribute::NORMAL, 3},
                     {"texcoord", MeshAttribute::TEX_COORD, 2},       {"color", MeshAttribute::COLOR, 4},
                     {"blendweight", MeshAttribute::BLEND_WEIGHT, 4}, {"blendindex", MeshAttribute::BLEND_INDEX, 4}};
        for (const JValue& a : attrs->GetArray()) {
            if (!a.IsString()) return fail("an attribute name is not a string");
            bool known = false;
            for (const auto& k : kinds) {
                if (std::strcmp(a.GetString(), k.name) != 0) continue;
                // The first attribute has offset 0, so presence is tested with >= 0.
                if (out->attribOffset(k.semantic) >= 0)
                    return fail(std::string("attribute ") + k.name + " given twice");
                // The order of the names in the file is the order of the floats in each vertex.
                out->attribs.push_back(makeAttrib(k.semantic, k.size));
                out->vertexSizeInFloat += k.size;
                known = true;
            }
            if (!known) return fail(std::string("unknown attribute ") + a.GetString());
        }
        if (out->attribOffset(MeshAttribute::POSITION) < 0) return fail("a mesh without positions");
        const JValue* vertices = array(m, "vertices", kModelMaxVertices * 8);
        if (!vertices) return error->empty() ? fail("a mesh without vertices") : false;
        // A mesh with position, normal and texture coordinate has 8 floats per vertex, so 24
        // numbers are 3 vertices and 25 are refused. The position check above guarantees a divisor
        // of at least 3.
        if (vertices->Size() % out->vertexSizeInFloat != 0)
            return fail("the vertex numbers are not a whole number of vertices");
        out->vertex.reserve(vertices->Size());
        for (const JValue& v : vertices->GetArray()) {
            if (!v.IsNumber()) return fail("a vertex value is not a number");
            const float f = static_cast<float>(v.GetDouble());
            if (!finite(f)) return fail("a vertex value is out of range");
            out->vertex.push_back(f);
        }
        const size_t count = out->vertexCount();
        if (count == 0 || count > kModelMaxVertices) return fail("vertex count out of range");
        const int bi = out->attribOffset(MeshAttribute::BLEND_INDEX);
        if (bi >= 0) {
            for (size_t i = 0; i < count; ++i)
                for (int k = 0; k < 4; ++k) {
                    // Bone numbers are stored as floats among the other vertex data, so 1.5 has to
                    // be refused here. How many bones really exist is known only from the node's
                    // skin, and checkNodes compares the two.
                    const float b = out->vertex[i * out->vertexSizeInFloat + bi + k];
                    if (b < 0.0f || b >= static_cast<float>(kModelMaxItems) || b != std::floor(b))
                        return fail("a blend index is not a bone number");
                }
        }
        const JValue* partList = array(m, "parts", kModelMaxItems);
        if (!partList || partList->Size() == 0) return error->empty() ? fail("a mesh without parts") : false;
        size_t total = 0;
        for (const JValue& p : partList->GetArray()) {
            if (!p.IsObject()) return fail("a part is not an object");
            std::string id;
            if (!string(p, "id", &id, true)) return false;
            const JValue* idx = array(p, "indices", kModelMaxIndices);
            if (!idx) return error->empty() ? fail("a part without indices") : false;
            // Zero indices pass this test, so a part may be empty.
            if (idx->Size() % 3 != 0) return fail("part " + id + ": the indices are not whole triangles");
            // The sum runs over all parts, which bounds the mesh as a whole and not just one list.
            total += idx->Size();
            if (total > kModelMaxIndices) return fail("too many indices");
            std::vector<uint32_t> indices;
            indices.reserve(idx->Size());
            for (const JValue& i : idx->GetArray()) {
                // Drawing data is later read through these indices without a further test, so each
                // must name an existing vertex.
                if (!i.IsUint() || i.GetUint() >= count) return fail("part " + id + ": an index outside the vertices");
                indices.push_back(i.GetUint());
            }
            out->subMeshIds.push_back(id);
            out->subMeshIndices.push_back(std::move(indices));
        }
        computeAABBs(*out);
        return true;
    }

    bool material(const JValue& m, MaterialData* out) {
        if (!m.IsObject()) return fail("a material is not an object");
        if (!string(m, "id", &out->id, true)) return false;
        std::string texture;
        if (!string(m, "texture", &texture, false)) return false;
        // The texture is optional; without one the path stays empty.
        out->diffuseTexture = resolve(base, texture);
        auto it = m.FindMember("diffuse");
        if (it != m.MemberEnd()) {
            float c[4];
            if (!floats(it->value, 4, c, "diffuse")) return false;
            out->diffuseColor = Vec4(c[0], c[1], c[2], c[3]);
        }
        return true;
    }

    // Reads a node and, by calling itself, its children. The depth limit bounds that recursion,
    // and the counter, passed on by pointer, bounds the number of nodes over the whole file.
    bool node(const JValue& n, NodeData* out, int depth, size_t* nodeCount) {
        if (depth > kModelMaxNodeDepth) return fail("the node tree is too deep");
        if (++*nodeCount > kModelMaxItems) return fail("too many nodes");
        if (!n.IsObject()) return fail("a node is not an object");
        if (!string(n, "id", &out->id, true)) return false;
        auto t = n.FindMember("transform");
        // The 16 numbers go into the matrix in file order. Without a transform the node keeps its
        // default one.
        if (t != n.MemberEnd() && !floats(t->value, 16, out->transform.m, "transform")) return false;
        const JValue* parts = array(n, "parts", kModelMaxItems);
        if (!parts && !error->empty()) return false;
        std::vector<std::string> bones;
        std::vector<Mat4> poses;
        auto skin = n.FindMember("skin");
        if (skin != n.MemberEnd()) {
            if (!skin->value.IsObject()) return fail("a skin is not an object");
            const JValue* b = array(skin->value, "bones", kModelMaxItems);
            const JValue* p = b ? array(skin->value, "bindPoses", kModelMaxItems) : nullptr;
            if (!b || !p) return error->empty() ? fail("a skin needs bones and bindPoses") : false;
            // Bone i belongs to bind pose i, and a blend index in the mesh picks both by that
            // position, so the lists must be equally long.
            if (b->Size() != p->Size()) return fail("a skin needs one bind pose per bone");
            for (rapidjson::SizeType i = 0; i < b->Size(); ++i) {
                if (!(*b)[i].IsString()) return fail("a bone name is not a string");
                bones.emplace_back((*b)[i].GetString());
                Mat4 m;
                if (!floats((*p)[i], 16, m.m, "bind pose")) return false;
                poses.push_back(m);
            }
        }
        if (parts) {
            for (const JValue& p : parts->GetArray()) {
                if (!p.IsObject()) return fail("a node part is not an object");
                ModelData model;
                if (!string(p, "mesh", &model.meshId, true) || !string(p, "part", &model.subMeshId, true) ||
                    !string(p, "material", &model.materialId, false))
                    return false;
                // The skin belongs to the node, so each of its parts gets a copy of the bones and
                // poses.
                model.bones = bones;
                model.invBindPose = poses;
                out->models.push_back(std::move(model));
            }
        }
        const JValue* children = array(n, "children", kModelMaxItems);
        if (!children && !error->empty()) return false;
        if (children) {
            for (const JValue& c : children->GetArray()) {
                auto child = std::make_unique<NodeData>();
                // The child joins the tree only after its own subtree was read completely.
                if (!node(c, child.get(), depth + 1, nodeCount)) return false;
                out->children.push_back(std::move(child));
            }
        }
        return true;
    }

    // N is the count of numbers after the time: 3 for a vector and 4 for a quaternion. A key such
    // as [0.5, 1, 0, 0] is a vector at half a second.
    template <typename Key, size_t N>
    bool keys(const JValue& list, const char* what, std::vector<Key>* out, float* totalTime) {
        if (!list.IsArray() || list.Size() > kModelMaxItems) return fail(std::string(what) + " keys are not an array");
        // Lies below the lowest time allowed, so a first key at 0 passes.
        float last = -1.0f;
        for (const JValue& k : list.GetArray()) {
            if (!k.IsArray() || k.Size() != N + 1 || !k[0].IsNumber())
                return fail(std::string(what) + " key is not [time, " + std::to_string(N) + " numbers]");
            float f[N + 1];
            if (!floats(k, N + 1, f, what)) return false;
            // Playing finds keys by binary search, so their times must not decrease. Equal times
            // are allowed.
            if (f[0] < 0.0f || f[0] < last) return fail(std::string(what) + " key times must not go back");
            last = f[0];
            Key key;
            key.time = f[0];
            // Decided at compile time: with N at 3 the array has no f[4], and the key holds no
            // quaternion.
            if constexpr (N == 3) {
                key.value = Vec3(f[1], f[2], f[3]);
            } else {
                // Slerp works on unit quaternions, and numbers rounded in a file are seldom
                // exactly of length 1.
                key.value = Quaternion(f[1], f[2], f[3], f[4]).getNormalized();
            }
            out->push_back(key);
            // Gathers the latest time over all the lists that share this total.
            if (f[0] > *totalTime) *totalTime = f[0];
        }
        return true;
    }

    bool animation(const JValue& a, AnimationData* out) {
        if (!a.IsObject()) return fail("an animation is not an object");
        if (!string(a, "id", &out->id, true)) return false;
        float length = 0.0f;
        auto len = a.FindMember("length");
        if (len != a.MemberEnd()) {
            // Checked as a float: a finite double past the float range would become infinity.
            if (len->value.IsNumber()) length = static_cast<float>(len->value.GetDouble());
            if (!len->value.IsNumber() || !(length >= 0.0f) || !std::isfinite(length))
                return fail("the animation length is not a number of seconds");
        }
        const JValue* bones = array(a, "bones", kModelMaxItems);
        if (!bones) return error->empty() ? fail("an animation without bones") : false;
        float keyTime = 0.0f;
        for (const JValue& b : bones->GetArray()) {
            if (!b.IsObject()) return fail("an animated bone is not an object");
            std::string bone;
            if (!string(b, "bone", &bone, true)) return false;
            auto t = b.FindMember("translation");
            if (t != b.MemberEnd() &&
                !keys<AnimationData::Vec3Key, 3>(t->value, "translation", &out->translationKeys[bone], &keyTime))
                return false;
            auto r = b.FindMember("rotation");
            if (r != b.MemberEnd() &&
                !keys<AnimationData::QuatKey, 4>(r->value, "rotation", &out->rotationKeys[bone], &keyTime))
                return false;
            auto s = b.FindMember("scale");
            if (s != b.MemberEnd() &&
                !keys<AnimationData::Vec3Key, 3>(s->value, "scale", &out->scaleKeys[bone], &keyTime))
                return false;
        }
        // A missing or zero length falls back to the latest key: with keys up to 1.5 s the
        // animation lasts 1.5 s.
        out->totalTime = length > 0.0f ? length : keyTime;
        return true;
    }
};

// Returns the first mesh with that id, or null. The pointer goes into the data and holds only
// while the list of meshes is unchanged.
const MeshData* findMesh(const ModelFileData& data, const std::string& id) {
    for (const MeshData& m : data.meshes)
        if (m.id == id) return &m;
    return nullptr;
}

// Every part a node names exists, and every skinned mesh's bone numbers fit its skin.
bool checkNodes(const ModelFileData& data, const std::vector<std::unique_ptr<NodeData>>& nodes, std::string* error) {
    for (const auto& n : nodes) {
        for (const ModelData& model : n->models) {
            const MeshData* mesh = findMesh(data, model.meshId);
            if (!mesh) {
                *error = "node " + n->id + " names the missing mesh " + model.meshId;
                return false;
            }
            bool found = false;
            for (const std::string& id : mesh->subMeshIds) found = found || id == model.subMeshId;
            if (!found) {
                *error = "node " + n->id + " names the missing part " + model.subMeshId;
                return false;
            }
            const int bi = mesh->attribOffset(MeshAttribute::BLEND_INDEX);
            if (bi >= 0) {
                // Without a skin the blend indices would have no bones to point at.
                if (model.bones.empty()) {
                    *error = "node " + n->id + " draws a skinned mesh without a skin";
                    return false;
                }
                for (size_t i = 0; i < mesh->vertexCount(); ++i)
                    for (int k = 0; k < 4; ++k)
                        if (mesh->vertex[i * mesh->vertexSizeInFloat + bi + k] >=
                            static_cast<float>(model.bones.size())) {
                            *error = "mesh " + mesh->id + " names a bone its skin does not have";
                            return false;
                        }
            }
        }
        // The recursion is no deeper than the tree, whose depth the reader has limited.
        if (!checkNodes(data, n->children, error)) return false;
    }
    return true;
}

}  // namespace

// Reads meshes, materials, nodes and animations in turn; each list may be absent. The output can
// be partly filled when this fails, so the caller has to drop it then.
bool Bundle3D::parseJson(const std::string& text, const std::string& base, ModelFileData* out, std::string* error) {
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so deeply nested input does not use up the
    // call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        *error = "not a JSON object";
        return false;
    }
    JsonReader r{error, base};
    auto version = doc.FindMember("version");
    if (version == doc.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != 1)
        return r.fail("not a model of version 1");
    const JValue* meshes = r.array(doc, "meshes", kModelMaxItems);
    // An absent list leaves the error empty and is skipped, while a malformed one stops the
    // reading here.
    if (!meshes && !error->empty()) return false;
    if (meshes) {
        for (const JValue& m : meshes->GetArray()) {
            MeshData mesh;
            if (!r.mesh(m, &mesh)) return false;
            out->meshes.push_back(std::move(mesh));
        }
    }
    const JValue* materials = r.array(doc, "materials", kModelMaxItems);
    if (!materials && !error->empty()) return false;
    if (materials) {
        for (const JValue& m : materials->GetArray()) {
            MaterialData material;
            if (!r.material(m, &material)) return false;
            out->materials.push_back(std::move(material));
        }
    }
    const JValue* nodes = r.array(doc, "nodes", kModelMaxItems);
    if (!nodes && !error->empty()) return false;
    // Shared by all the root nodes, so the limit holds for their trees together.
    size_t nodeCount = 0;
    if (nodes) {
        for (const JValue& n : nodes->GetArray()) {
            auto node = std::make_unique<NodeData>();
            if (!r.node(n, node.get(), 0, &nodeCount)) return false;
            out->nodes.push_back(std::move(node));
        }
    }
    const JValue* animations = r.array(doc, "animations", kModelMaxItems);
    if (!animations && !error->empty()) return false;
    if (animations) {
        for (const JValue& a : animations->GetArray()) {
            AnimationData anim;
            if (!r.animation(a, &anim)) return false;
            out->animations.push_back(std::move(anim));
        }
    }
    // Runs last, because it needs all meshes and nodes to be in place.
    return checkNodes(*out, out->nodes, error);
}

namespace {
// Bundles createBundle lent out and destroyBundle has not taken back: their borrower may drop them
// (a script object is finalized without freeing what the engine made), so the engine frees what is
// left when it goes.
struct LentBundles {
    std::unordered_set<Bundle3D*> bundles;
    ~LentBundles() {
        // Deletes directly; destroyBundle would erase from the set while this loop walks over it.
        for (Bundle3D* b : bundles) delete b;
    }
};
LentBundles& lentBundles() {
    // Built on first use and destroyed at program exit, which frees the bundles still lent.
    static LentBundles lent;
    return lent;
}
}  // namespace

Bundle3D* Bundle3D::createBundle() {
    auto* bundle = new Bundle3D();
    // Recorded so that the bundle is freed even when its borrower never gives it back.
    lentBundles().bundles.insert(bundle);
    return bundle;
}

void Bundle3D::destroyBundle(Bundle3D* bundle) {
    if (!bundle) return;
    // Taken out of the set before the delete, or it would be freed a second time at exit. Null is
    // ignored above.
    lentBundles().bundles.erase(bundle);
    delete bundle;
}

// Goes back to the unloaded state. Pointers into the data, such as those from getAnimation, are no
// longer valid afterwards.
void Bundle3D::clear() {
    _loaded = false;
    _path.clear();
    _data = ModelFileData();
}

bool Bundle3D::load(const std::string& path) {
    // The old model goes first, so after a failed load the bundle is empty and does not still hold
    // the previous one.
    clear();
    if (path.empty()) return false;
    const std::string ext = extensionOf(path);
    if (ext != "obj" && ext != "json") {
        log("Bundle3D: %s is not a model this engine reads (.obj or .json)", path.c_str());
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) {
        log("Bundle3D: no model file %s", path.c_str());
        return false;
    }
    const std::string text = files->getStringFromFile(full);
    // Taken from the full path, so textures and the material library are looked for next to the
    // model file.
    const std::string base = folderOf(full);
    std::string error;
    ModelFileData data;
    bool ok;
    if (ext == "obj") {
        std::string mtl;
        const std::string lib = objMaterialLibrary(text);
        if (!lib.empty()) {
            const std::string mtlPath = resolve(base, lib);
            // A library that cannot be found does not refuse the model; it then has no materials,
            // though its parts keep their material names.
            if (files->isFileExist(mtlPath)) mtl = files->getStringFromFile(mtlPath);
        }
        ok = parseObj(text, mtl, base, &data, &error);
    } else {
        ok = parseJson(text, base, &data, &error);
    }
    if (!ok) {
        log("Bundle3D: %s refused: %s", path.c_str(), error.c_str());
        return false;
    }
    _data = std::move(data);
    // The path is kept as the caller gave it, not as it was resolved.
    _path = path;
    _loaded = true;
    return true;
}

// The result points into this bundle and is valid only until it is loaded again, cleared or
// destroyed.
const AnimationData* Bundle3D::getAnimation(const std::string& name) const {
    for (const AnimationData& a : _data.animations)
        if (name.empty() || a.id == name) return &a;
    return nullptr;
}

// Loads the file into a bundle of its own and lists the corner positions, three in a row for each
// triangle. They are in the mesh's own space, since the node transforms are not applied. A file
// that cannot be loaded gives an empty list.
std::vector<Vec3> Bundle3D::getTrianglesList(const std::string& path) {
    std::vector<Vec3> out;
    Bundle3D bundle;
    if (!bundle.load(path)) return out;
    for (const MeshData& mesh : bundle._data.meshes) {
        const int pos = mesh.attribOffset(MeshAttribute::POSITION);
        for (const auto& indices : mesh.subMeshIndices)
            for (uint32_t i : indices) {
                // Indices were checked at loading, so the vertex is known to exist.
                const float* v = mesh.vertex.data() + static_cast<size_t>(i) * mesh.vertexSizeInFloat + pos;
                out.emplace_back(v[0], v[1], v[2]);
            }
    }
    return out;
}

}  // namespace engine
