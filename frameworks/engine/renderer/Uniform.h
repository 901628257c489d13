#pragma once
// One active uniform of a GL program.
#include <string>

namespace engine {

struct Uniform {
    int location = -1;
    int size = 0;
    unsigned int type = 0;  // GLenum
    std::string name;
};

}  // namespace engine
