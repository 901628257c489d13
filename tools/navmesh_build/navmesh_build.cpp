// navmesh_build LEVEL.obj OUT.bin [OUT.links] [--link x1,y1,z1,x2,y2,z2[,radius[,bidirectional]]]...
//                [--cell SIZE] [--agent-radius R] [--agent-height H] [--tile CELLS]
// Builds the tile-cache set of a level (its triangles walked by agents of that size) and writes
// the off-mesh links given on the command line to the link file (one link a line).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "3d/Bundle3D.h"
#include "navmesh/NavMesh.h"
#include "navmesh/NavMeshData.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: navmesh_build LEVEL.obj OUT.bin [OUT.links] [--link x1,y1,z1,x2,y2,z2[,r[,bi]]]... "
                 "[--cell SIZE] [--agent-radius R] [--agent-height H] [--tile CELLS]\n");
    return 2;
}

// The whole text has to be a number: "0.3" passes, while "0.3m" and an empty text fail. *out is
// written even on failure, so callers use it only after a true result.
bool number(const char* text, float* out) {
    char* end = nullptr;
    *out = std::strtof(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::vector<std::string> links;
    engine::NavMeshBuildConfig config;
    // An option whose value is absent or not a number matches none of its branches and, as it
    // starts with '-', ends in usage() with exit code 2. Failures after parsing exit with 1.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        float f = 0.0f;
        if (a == "--link" && i + 1 < argc) {
            // Taking the value here, unparsed, keeps a link that begins with a negative coordinate
            // from being read as an option.
            links.push_back(argv[++i]);
        } else if (a == "--cell" && i + 1 < argc && number(argv[i + 1], &f)) {
            config.cellSize = f;
            ++i;
        } else if (a == "--agent-radius" && i + 1 < argc && number(argv[i + 1], &f)) {
            config.agentRadius = f;
            ++i;
        } else if (a == "--agent-height" && i + 1 < argc && number(argv[i + 1], &f)) {
            config.agentHeight = f;
            ++i;
        } else if (a == "--tile" && i + 1 < argc && number(argv[i + 1], &f)) {
            // The fraction is cut off: --tile 48.7 gives 48.
            config.tileSize = static_cast<int>(f);
            ++i;
        } else if (!a.empty() && a[0] != '-') {
            files.push_back(a);
        } else {
            return usage();
        }
    }
    if (files.size() < 2 || files.size() > 3) return usage();
    // The links first: nothing is written when any of them is wrong.
    std::string linkText = "# x1 y1 z1 x2 y2 z2 radius bidirectional\n";
    // Each link is a copy, so the arguments stay as typed. "1,0,2,4,0,2,0.5" becomes the line "1 0
    // 2 4 0 2 0.5"; fields left out stay out, and the parser below judges them.
    for (std::string l : links) {
        for (char& c : l)
            if (c == ',') c = ' ';
        linkText += l + "\n";
    }
    // The parsed links serve as a check and for the final count; the link file receives linkText
    // itself.
    std::vector<engine::OffMeshLink> parsed;
    std::string error;
    if (!engine::NavMesh::parseOffMeshLinks(linkText, &parsed, &error)) {
        std::fprintf(stderr, "navmesh_build: --link: %s\n", error.c_str());
        return 1;
    }
    std::ifstream in(files[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "navmesh_build: cannot read %s\n", files[0].c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    engine::ModelFileData model;
    if (!engine::Bundle3D::parseObj(text.str(), std::string(), std::string(), &model, &error)) {
        std::fprintf(stderr, "navmesh_build: %s: %s\n", files[0].c_str(), error.c_str());
        return 1;
    }
    // A flat list, three points in a row for each triangle, with the meshes and their parts joined
    // in index order.
    std::vector<engine::Vec3> triangles;
    for (const engine::MeshData& mesh : model.meshes) {
        const int pos = mesh.attribOffset(engine::MeshAttribute::POSITION);
        for (const auto& part : mesh.subMeshIndices)
            for (uint32_t i : part) {
                // Offsets count floats, not bytes: with 8 floats a vertex and pos 0, index 3 reads
                // floats 24 to 26. The cast keeps the product in size_t.
                const float* v = mesh.vertex.data() + static_cast<size_t>(i) * mesh.vertexSizeInFloat + pos;
                triangles.emplace_back(v[0], v[1], v[2]);
            }
    }
    engine::NavMeshSet set;
    if (!engine::buildNavMeshSet(triangles, config, &set, &error)) {
        std::fprintf(stderr, "navmesh_build: %s\n", error.c_str());
        return 1;
    }
    const std::vector<unsigned char> bytes = engine::writeNavMeshSet(set);
    // Starts at 1 because files[0] is the input. A bare file name has no parent and needs no
    // folder. ec is not looked at: a folder that could not be made shows up when the stream below
    // fails to open.
    for (size_t i = 1; i < files.size(); ++i) {
        const std::filesystem::path folder = std::filesystem::path(files[i]).parent_path();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    }
    std::ofstream out(files[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test reports both that
    // and a failed write.
    if (!out) {
        std::fprintf(stderr, "navmesh_build: cannot write %s\n", files[1].c_str());
        return 1;
    }
    if (files.size() == 3) {
        // Without any --link the file still gets its header line.
        std::ofstream lf(files[2]);
        lf << linkText;
        if (!lf) {
            std::fprintf(stderr, "navmesh_build: cannot write %s\n", files[2].c_str());
            return 1;
        }
    }
    std::printf("navmesh_build: %zu tiles, %zu links\n", set.tiles.size(), parsed.size());
    return 0;
}
