/*
 * Lays out a menu's children as rows or as columns. Both layouts first split the children, in
 * child order, into groups of the requested sizes, then measure each group, and set positions only
 * at the end. A failed split therefore returns before a single item has moved. Positions are
 * relative to a centre at 0,0, with y falling from the first row or item to the last.
 */
#include "2d/MenuGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "2d/Menu.h"
#include "base/Log.h"

namespace engine {
namespace {

// Space between neighbours. Totals start at minus one gap, so that n entries count only n - 1
// gaps.
constexpr float kGap = 5.0f;

// The absolute value keeps the size of a mirrored item, whose scale is negative, positive.
float scaledWidth(const Node* n) { return n->getContentSize().width * std::fabs(n->getScaleX()); }
float scaledHeight(const Node* n) { return n->getContentSize().height * std::fabs(n->getScaleY()); }

// The children split into groups of the given sizes; false (with a log line) when a size is not a
// positive number or the children do not fit.
bool groupItems(Menu* menu, const ValueVector& counts, const char* what, std::vector<std::vector<Node*>>* groups) {
    if (!menu) {
        log("%s: the menu is null", what);
        return false;
    }
    const auto& children = menu->getChildren();
    size_t next = 0;
    for (const Value& v : counts) {
        // Counts left over once the children run out are ignored, whatever they hold.
        if (next >= children.size()) break;
        const bool number = v.getType() == Value::Type::INTEGER || v.getType() == Value::Type::UNSIGNED ||
                            v.getType() == Value::Type::FLOAT || v.getType() == Value::Type::DOUBLE;
        const double n = number ? v.asDouble() : 0.0;
        // Written as a negation so that NaN is refused too; the upper bound keeps the cast below
        // in range. A fraction is cut, so 2.5 takes two items.
        if (!(n >= 1.0) || n > static_cast<double>(children.size())) {
            log("%s: each count must be a number from 1 to the number of items", what);
            return false;
        }
        std::vector<Node*> group;
        // The last group may be short: five children with counts 3 and 3 give groups of 3 and 2.
        for (size_t i = 0; i < static_cast<size_t>(n) && next < children.size(); ++i)
            group.push_back(children.at(next++));
        groups->push_back(std::move(group));
    }
    if (next < children.size()) {
        log("%s: %zu items do not fit the counts", what, children.size() - next);
        return false;
    }
    return true;
}

}  // namespace

void alignMenuItemsInColumns(Menu* menu, const ValueVector& itemsPerRow) {
    std::vector<std::vector<Node*>> rows;
    if (!groupItems(menu, itemsPerRow, "Menu::alignItemsInColumns", &rows)) return;
    std::vector<float> heights;
    // Heights of 20 and 30 give -5 + 25 + 35 = 55, which is both rows plus one gap.
    float total = -kGap;
    for (const auto& row : rows) {
        float h = 0.0f;
        for (Node* item : row) h = std::max(h, scaledHeight(item));
        heights.push_back(h);
        total += h + kGap;
    }
    const float width = menu->getContentSize().width;
    float top = total / 2.0f;
    for (size_t r = 0; r < rows.size(); ++r) {
        const float centreY = top - heights[r] / 2.0f;
        // One more step than items leaves equal margins at both ends: width 300 with two items
        // gives a step of 100 and x of -50 and 50.
        const float step = width / static_cast<float>(rows[r].size() + 1);
        for (size_t i = 0; i < rows[r].size(); ++i)
            rows[r][i]->setPosition(-width / 2.0f + step * static_cast<float>(i + 1), centreY);
        top -= heights[r] + kGap;
    }
}

void alignMenuItemsInRows(Menu* menu, const ValueVector& itemsPerColumn) {
    std::vector<std::vector<Node*>> columns;
    if (!groupItems(menu, itemsPerColumn, "Menu::alignItemsInRows", &columns)) return;
    std::vector<float> widths;
    float total = -kGap;
    for (const auto& column : columns) {
        float w = 0.0f;
        for (Node* item : column) w = std::max(w, scaledWidth(item));
        widths.push_back(w);
        total += w + kGap;
    }
    float left = -total / 2.0f;
    for (size_t c = 0; c < columns.size(); ++c) {
        const float centreX = left + widths[c] / 2.0f;
        // Each column is centred vertically by its own height, so a short column sits in the
        // middle beside a tall one.
        float height = -kGap;
        for (Node* item : columns[c]) height += scaledHeight(item) + kGap;
        float top = height / 2.0f;
        for (Node* item : columns[c]) {
            const float h = scaledHeight(item);
            item->setPosition(centreX, top - h / 2.0f);
            top -= h + kGap;
        }
        left += widths[c] + kGap;
    }
}

}  // namespace engine
