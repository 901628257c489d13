/*
 * Narrows the installed frame host to a view host, giving null when it is not one.
 */
#include "platform/ViewHost.h"

namespace engine {

ViewHost* ViewHost::get() { return dynamic_cast<ViewHost*>(FrameHost::get()); }

}  // namespace engine
