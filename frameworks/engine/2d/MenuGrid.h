#pragma once
// Grid layouts of a menu's items, around the menu's centre: rows whose item counts are given (each
// row spread over the menu's width), or columns whose item counts are given (side by side, each
// stacked from the top). A count that is not a positive number, or items beyond the counts, leave
// the items where they are, with a log line.
#include "base/Value.h"

namespace engine {
class Menu;

void alignMenuItemsInColumns(Menu* menu, const ValueVector& itemsPerRow);
void alignMenuItemsInRows(Menu* menu, const ValueVector& itemsPerColumn);

}  // namespace engine
