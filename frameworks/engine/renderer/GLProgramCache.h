#pragma once
#include <map>
#include <string>

#include "base/Ref.h"

namespace engine {
class GLProgram;

// Shader programs by name; the engine's built-in programs are loaded on first use.
class GLProgramCache : public Ref {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    GLProgramCache();
    ~GLProgramCache() override;
    bool init() { return true; }

    void loadDefaultGLPrograms();
    void reloadDefaultGLPrograms();
    void reloadDefaultGLProgramsRelativeToLights();
    GLProgram* getGLProgram(const std::string& key) const;
    // A null program removes the key.
    void addGLProgram(GLProgram* program, const std::string& key);
    size_t getProgramCount() const { return _programs.size(); }

private:
    std::map<std::string, GLProgram*> _programs;  // retained
};

}  // namespace engine
