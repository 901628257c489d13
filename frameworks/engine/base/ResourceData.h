#pragma once
// Where a widget's image comes from: the kind of source, the file and the sprite-sheet list.
#include <string>

namespace engine {

struct ResourceData {
    int type = 0;
    std::string file;
    std::string plist;

    ResourceData() = default;
    ResourceData(int t, const std::string& f, const std::string& p) : type(t), file(f), plist(p) {}
};

}  // namespace engine
