#pragma once
// A cell of a table view: a node that knows its row.
#include <sys/types.h>

#include "2d/Node.h"

namespace engine {
namespace extension {

class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    static TableViewCell* create();
    TableViewCell() = default;

    // Back to no row (a cell waiting in the reuse queue).
    void reset() { _idx = INVALID_INDEX; }
    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }

private:
    ssize_t _idx = INVALID_INDEX;
};

}  // namespace extension
}  // namespace engine
