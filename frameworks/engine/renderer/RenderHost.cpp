/*
 * Gives null when the installed frame host is not a render host.
 */
#include "renderer/RenderHost.h"

namespace engine {

RenderHost* RenderHost::get() { return dynamic_cast<RenderHost*>(FrameHost::get()); }

}  // namespace engine
