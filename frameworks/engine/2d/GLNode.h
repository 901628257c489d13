#pragma once
#include <functional>

#include "2d/Node.h"

namespace engine {

// A node that draws nothing itself: each frame it queues a custom render command, and when the
// renderer runs it (in global-Z order) the node's script draw runs with the node's transform loaded
// on the director's model-view stack. The engine knows no script engine: the runtime installs the
// hooks that find and call the script's draw; without them the command does nothing.
class GLNode : public Node {
public:
    struct ScriptHooks {
        // Whether the node's script object has a draw function (it is made when it has none yet).
        std::function<bool(GLNode*)> hasDraw;
        // Calls the script draw; its failures are the runtime's to report.
        std::function<void(GLNode*)> callDraw;
    };
    static void setScriptHooks(const ScriptHooks& hooks);

    GLNode() = default;
    ~GLNode() override = default;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // What the queued command runs: the script draw within a pushed and popped model-view matrix.
    void callScriptDraw(const Mat4& transform, uint32_t flags);
};

}  // namespace engine
