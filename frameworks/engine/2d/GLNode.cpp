/*
 * Defers a node's script draw to the moment the renderer runs its queued command, calling it
 * through one set of hooks shared by the whole process.
 */
#include "2d/GLNode.h"

#include <memory>

#include "2d/Director.h"
#include "renderer/Renderer.h"

namespace engine {
namespace {
GLNode::ScriptHooks& hooks() {
    static GLNode::ScriptHooks h;
    return h;
}
}  // namespace

void GLNode::setScriptHooks(const ScriptHooks& h) { hooks() = h; }

void GLNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    // The node stays alive until its command has run or been dropped with the queue.
    retain();
    // The deleter releases instead of deleting, so copies of the lambda share the single reference
    // taken above.
    std::shared_ptr<GLNode> keep(this, [](GLNode* node) { node->release(); });
    renderer->addCustom([keep, transform, flags]() { keep->callScriptDraw(transform, flags); }, getGlobalZOrder());
}

void GLNode::callScriptDraw(const Mat4& transform, uint32_t) {
    // Calling an empty std::function throws, so both hooks are tested first, before the matrix
    // stack is touched.
    if (!hooks().hasDraw || !hooks().callDraw || !hooks().hasDraw(this)) return;
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, transform);
    hooks().callDraw(this);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

}  // namespace engine
