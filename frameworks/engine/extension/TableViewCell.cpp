/*
 * Creates table view cells through the engine's shared creation macro and init().
 */
#include "extension/TableViewCell.h"

#include "2d/ActionCreate.h"

namespace engine {
namespace extension {

TableViewCell* TableViewCell::create() { ENGINE_CREATE_WITH(TableViewCell, init()) }

}  // namespace extension
}  // namespace engine
