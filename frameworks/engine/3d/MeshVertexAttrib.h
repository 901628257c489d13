#pragma once
// One vertex attribute of a mesh: component count, GL type, attribute slot and size in bytes.
namespace engine {

struct MeshVertexAttrib {
    int size = 0;
    unsigned int type = 0;  // GLenum
    int vertexAttrib = 0;
    int attribSizeBytes = 0;
};

}  // namespace engine
