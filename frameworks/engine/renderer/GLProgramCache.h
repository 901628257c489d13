#pragma once
#include <map>
#include <string>

#include "base/Ref.h"

namespace engine {
class GLProgram;
class GLProgramState;

// Shader programs by name; the engine's built-in programs (GLProgram::SHADER_NAME_...) are loaded
// with the shared cache. It also keeps the state shared by every user of a program
// (GLProgramState::getOrCreateWithGLProgram).
class GLProgramCache : public Ref {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    GLProgramCache();
    ~GLProgramCache() override;
    bool init() { return true; }

    // Compiled and linked now when a GL context is current, else at their first use with one.
    void loadDefaultGLPrograms();
    // Built-in programs made again from their sources (after a context was lost).
    void reloadDefaultGLPrograms();
    void reloadDefaultGLProgramsRelativeToLights();
    GLProgram* getGLProgram(const std::string& key) const;
    // A null program removes the key.
    void addGLProgram(GLProgram* program, const std::string& key);
    size_t getProgramCount() const { return _programs.size(); }

    // The program state shared by the users of a program, made on first use.
    GLProgramState* getSharedState(GLProgram* program);

private:
    std::map<std::string, GLProgram*> _programs;          // retained
    std::map<GLProgram*, GLProgramState*> _sharedStates;  // both retained
};

}  // namespace engine
