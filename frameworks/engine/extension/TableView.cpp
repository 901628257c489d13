/*
 * Fills a scrolling list with cells for just the rows in view and recycles the rest. Row sizes
 * from the data source are summed into _vCellsPositions; each scroll turns the offset into a first
 * and last row by searching that table, moves cells outside the range to _cellsFreed and asks the
 * data source for the rows that lack one. _cellsUsed holds the cells on show, and _indices mirrors
 * their row numbers, so the two have to change together. Positions must be computed before the
 * content size, and both before cells are placed.
 */
#include "extension/TableView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Touch.h"

namespace engine {
namespace extension {

TableView* TableView::create(TableViewDataSource* dataSource, Size size) { return create(dataSource, size, nullptr); }

TableView* TableView::create(TableViewDataSource* dataSource, Size size, Node* container) {
    auto* table = new TableView();
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // numberOfCells answers 0 until a data source is set, so positions and content size are worked
    // out here, after it, and in this order.
    table->setDataSource(dataSource);
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

TableView::TableView() = default;

TableView::~TableView() { _touchedCell = nullptr; }

bool TableView::initWithViewSize(Size size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    // Cells of an earlier initialisation go (the container they were in may be gone).
    _cellsUsed.clear();
    _cellsFreed.clear();
    _indices.clear();
    _touchedCell = nullptr;
    _vordering = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    // The qualified call is needed because the table's own setDelegate takes a TableViewDelegate
    // and hides the base one. It makes scrolling arrive in scrollViewDidScroll below.
    ScrollView::setDelegate(this);
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (!isKnownTableFillOrder(static_cast<int>(order))) {
        log("TableView::setVerticalFillOrder: %d is no fill order", static_cast<int>(order));
        return;
    }
    if (_vordering == order) return;
    _vordering = order;
    // _vCellsPositions is the same for both orders, since the flip happens in _offsetFromIndex,
    // but cells already placed stand at the old coordinates. With none in use there is nothing to
    // move.
    if (!_cellsUsed.empty()) reloadData();
}

// Asks the data source on every call, so the answer can differ between two calls. It stays within
// 0 and kMaxRows, which lets callers cast it to size_t and add one.
ssize_t TableView::numberOfCells() {
    if (!_dataSource) return 0;
    const ssize_t n = _dataSource->numberOfCellsInTableView(this);
    if (n < 0) return 0;
    if (n > kMaxRows) {
        log("TableView: %zd rows are more than a table takes; %zd are shown", n, kMaxRows);
        return kMaxRows;
    }
    return n;
}

Size TableView::cellSize(ssize_t idx) {
    if (!_dataSource) return Size::ZERO;
    Size s = _dataSource->tableCellSizeForIndex(this, idx);
    // A size that is no size (NaN, infinite, negative) counts as empty.
    if (!std::isfinite(s.width) || s.width < 0) s.width = 0;
    // Sizes that could be negative or NaN would break the ascending order of _vCellsPositions, on
    // which the binary search in __indexFromOffset depends.
    if (!std::isfinite(s.height) || s.height < 0) s.height = 0;
    return s;
}

void TableView::reloadData() {
    RefHold hold(this);
    // NONE differs from any direction in use, so _updateContentSize will move the offset back to
    // the start.
    _oldDirection = Direction::NONE;
    _touchedCell = nullptr;
    // The loop walks a copy because the delegate's callback may change _cellsUsed.
    Vector<TableViewCell*> used(_cellsUsed);
    for (TableViewCell* cell : used) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
        _cellsFreed.pushBack(cell);
        cell->reset();
        if (_container && cell->getParent() == _container) _container->removeChild(cell, true);
    }
    _indices.clear();
    _cellsUsed.clear();
    // Positions come first: _updateContentSize recomputes them itself only when the table is too
    // short, and would miss rows that changed size while their count did not grow.
    _updateCellPositions();
    _updateContentSize();
    // No cell is in use at this point, so this call requests one for each row in view.
    if (numberOfCells() > 0) scrollViewDidScroll(this);
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) {
    // The set rules out rows that are not on show without a walk through the cells.
    if (_indices.find(idx) == _indices.end()) return nullptr;
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.at(0);
    // The queue may hold the last reference, so the cell is retained before it is erased. The
    // autorelease then leaves it alive long enough for the caller to hand it back through
    // tableCellAtIndex.
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (idx < 0) {
        log("TableView::updateCellAtIndex: %zd is no row", idx);
        return;
    }
    const ssize_t count = numberOfCells();
    if (count == 0 || idx > count - 1) {
        log("TableView::updateCellAtIndex: row %zd of %zd", idx, count);
        return;
    }
    RefHold hold(this);
    // The old cell goes to the queue first, so the data source can dequeue that same cell for the
    // row. If the source then gives none, the row is missing from _indices and the next scroll
    // that shows it asks again.
    if (TableViewCell* cell = cellAtIndex(idx)) _moveCellOutOfSight(cell);
    TableViewCell* cell = _dataSource ? _dataSource->tableCellAtIndex(this, idx) : nullptr;
    if (!cell) {
        log("TableView: the data source gave no cell for row %zd", idx);
        return;
    }
    // The index has to be set before the cell is added, because _addCellIfNecessary records
    // cell->getIdx() in _indices.
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

// The data source must already count the new row: to append to 5 rows, it has to report 6 before
// row 5 is accepted.
void TableView::insertCellAtIndex(ssize_t idx) {
    if (idx < 0) {
        log("TableView::insertCellAtIndex: %zd is no row", idx);
        return;
    }
    const ssize_t count = numberOfCells();
    if (count == 0 || idx > count - 1) {
        log("TableView::insertCellAtIndex: row %zd of %zd", idx, count);
        return;
    }
    RefHold hold(this);
    // The rows from idx on move one down.
    sortUsedCells();
    // Runs from the highest row down and stops at the first one before idx. With rows 2, 3 and 4
    // in use and idx 3, 4 becomes 5, 3 becomes 4, and 2 ends the loop.
    for (ssize_t i = static_cast<ssize_t>(_cellsUsed.size()) - 1; i >= 0; --i) {
        TableViewCell* cell = _cellsUsed.at(static_cast<size_t>(i));
        if (cell->getIdx() < idx) break;
        _setIndexForCell(cell->getIdx() + 1, cell);
    }
    rebuildIndices();
    _updateCellPositions();
    // The loop above placed cells by the old positions, so they are placed again from the new
    // table.
    for (TableViewCell* cell : _cellsUsed) _setIndexForCell(cell->getIdx(), cell);
    TableViewCell* cell = _dataSource ? _dataSource->tableCellAtIndex(this, idx) : nullptr;
    if (cell) {
        _setIndexForCell(idx, cell);
        _addCellIfNecessary(cell);
    } else {
        log("TableView: the data source gave no cell for row %zd", idx);
    }
    _updateContentSize();
}

void TableView::removeCellAtIndex(ssize_t idx) {
    if (idx < 0) {
        log("TableView::removeCellAtIndex: %zd is no row", idx);
        return;
    }
    const ssize_t count = numberOfCells();
    if (count == 0 || idx > count - 1) {
        log("TableView::removeCellAtIndex: row %zd of %zd", idx, count);
        return;
    }
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    RefHold hold(this);
    _moveCellOutOfSight(cell);
    _updateCellPositions();
    sortUsedCells();
    // Closes the gap in the numbering: with rows 2, 3 and 4 in use and 3 removed, 4 becomes 3. The
    // indices are rebuilt afterwards because the set still holds the old numbers.
    for (TableViewCell* c : _cellsUsed)
        if (c->getIdx() > idx) _setIndexForCell(c->getIdx() - 1, c);
    rebuildIndices();
    for (TableViewCell* c : _cellsUsed) _setIndexForCell(c->getIdx(), c);
}

void TableView::_updateContentSize() {
    const ssize_t count = numberOfCells();
    if (static_cast<size_t>(count) + 1 > _vCellsPositions.size()) _updateCellPositions();
    Size size;
    if (count > 0) {
        // The entry after the last row is the total length: three rows of 40 give 0, 40, 80, 120,
        // so the content is 120 long.
        const float maxPosition = _vCellsPositions[static_cast<size_t>(count)];
        if (_direction == Direction::HORIZONTAL)
            size = Size(maxPosition, _viewSize.height);
        else
            size = Size(_viewSize.width, maxPosition);
    }
    setContentSize(size);
    // The offset is reset only after a change of direction or a reload. An insert passes by here
    // and keeps the scroll position.
    if (_oldDirection != _direction) {
        if (_direction == Direction::HORIZONTAL)
            setContentOffset(Vec2(0, 0));
        else
            setContentOffset(Vec2(0, minContainerOffset().y));
        _oldDirection = _direction;
    }
}

// Gives the lower-left corner of the row in the container, where y grows upwards. Top-down order
// mirrors it: in a content height of 120 with rows of 40, row 0 lands at 120 - 0 - 40 = 80 and row
// 2 at 0.
Vec2 TableView::_offsetFromIndex(ssize_t index) {
    Vec2 offset = __offsetFromIndex(index);
    const Size size = cellSize(index);
    if (_vordering == VerticalFillOrder::TOP_DOWN && _container)
        offset.y = _container->getContentSize().height - offset.y - size.height;
    return offset;
}

Vec2 TableView::__offsetFromIndex(ssize_t index) {
    // The table has one entry more than there are rows, so an index equal to the count is accepted
    // and gives the end of the last row.
    if (index < 0 || static_cast<size_t>(index) >= _vCellsPositions.size()) return Vec2::ZERO;
    const float position = _vCellsPositions[static_cast<size_t>(index)];
    return _direction == Direction::HORIZONTAL ? Vec2(position, 0) : Vec2(0, position);
}

ssize_t TableView::_indexFromOffset(Vec2 offset) {
    const ssize_t maxIdx = numberOfCells() - 1;
    if (_vordering == VerticalFillOrder::TOP_DOWN && _container)
        offset.y = _container->getContentSize().height - offset.y;
    ssize_t index = __indexFromOffset(offset);
    // The position table may still cover more rows than the data source now counts, hence the
    // clamp. The -1 for an offset past the last row is passed on to the caller.
    if (index != -1) index = std::max<ssize_t>(0, std::min(index, maxIdx));
    return index;
}

ssize_t TableView::__indexFromOffset(Vec2 offset) {
    const float search = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
    if (_vCellsPositions.size() < 2) return -1;
    // The last entry is only an end, so the last row is at size - 2. With 0, 40, 80, 120 and a
    // search for 90, row 1 (40 to 80) is tried first, then row 2 (80 to 120) matches. Both ends
    // count as inside, so on a shared edge the row tried first wins.
    ssize_t low = 0, high = static_cast<ssize_t>(_vCellsPositions.size()) - 2;
    while (high >= low) {
        const ssize_t index = low + (high - low) / 2;
        const float start = _vCellsPositions[static_cast<size_t>(index)];
        const float end = _vCellsPositions[static_cast<size_t>(index) + 1];
        if (search >= start && search <= end) return index;
        if (search < start)
            high = index - 1;
        else
            low = index + 1;
    }
    // An offset before the first row, as when the container is pulled past its edge, counts as row
    // 0; one past the end gives -1.
    if (search <= _vCellsPositions[0]) return 0;
    return -1;
}

// The zero anchor makes the cell's position its lower-left corner, which is what _offsetFromIndex
// returns. _indices is left alone, so callers that renumber cells must rebuild it.
void TableView::_setIndexForCell(ssize_t index, TableViewCell* cell) {
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

void TableView::_addCellIfNecessary(TableViewCell* cell) {
    if (!_container) return;
    // A cell the data source gave for another row leaves that row first.
    if (_cellsUsed.contains(cell)) {
        _cellsUsed.eraseObject(cell);
        rebuildIndices();
    }
    // The data source may return a cell without dequeuing it; left in the queue, it would be on
    // show and on offer for another row at once.
    _cellsFreed.eraseObject(cell);
    if (cell->getParent() != _container) {
        if (cell->getParent()) {
            // Leaving the old parent may drop the last reference, so the cell is held until the
            // container has it.
            cell->retain();
            cell->removeFromParentAndCleanup(false);
            _container->addChild(cell);
            cell->release();
        } else {
            _container->addChild(cell);
        }
    }
    _cellsUsed.pushBack(cell);
    _indices.insert(cell->getIdx());
    // The cell went to the back whatever its row, so the order must be restored before anything
    // relies on it.
    _isUsedCellsDirty = true;
}

void TableView::_moveCellOutOfSight(TableViewCell* cell) {
    // The cell loses its places in _cellsUsed and in the container below, and the delegate may act
    // on it too, so a reference is kept to the end.
    RefHold keep(cell);
    if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
    if (!_cellsUsed.contains(cell)) return;  // the delegate moved it meanwhile
    if (cell == _touchedCell) _touchedCell = nullptr;
    _cellsFreed.pushBack(cell);
    _cellsUsed.eraseObject(cell);
    _isUsedCellsDirty = true;
    _indices.erase(cell->getIdx());
    cell->reset();
    if (_container && cell->getParent() == _container) _container->removeChild(cell, true);
}

// Stores the start of each row plus a final end: heights 40, 50 and 30 give 0, 40, 90, 120. It
// asks for the size of every row, not just those in view, so its cost grows with the whole count.
void TableView::_updateCellPositions() {
    const ssize_t count = numberOfCells();
    _vCellsPositions.assign(static_cast<size_t>(count) + 1, 0.0f);
    float current = 0.0f;
    for (ssize_t i = 0; i < count; ++i) {
        _vCellsPositions[static_cast<size_t>(i)] = current;
        const Size size = cellSize(i);
        current += _direction == Direction::HORIZONTAL ? size.width : size.height;
    }
    _vCellsPositions[static_cast<size_t>(count)] = current;
}

// Puts the lowest row at the front and the highest at the back, which scrollViewDidScroll needs to
// trim cells from both ends.
void TableView::sortUsedCells() {
    if (!_isUsedCellsDirty) return;
    std::vector<TableViewCell*> cells(_cellsUsed.begin(), _cellsUsed.end());
    std::stable_sort(cells.begin(), cells.end(),
                     [](TableViewCell* a, TableViewCell* b) { return a->getIdx() < b->getIdx(); });
    Vector<TableViewCell*> sorted;
    for (TableViewCell* c : cells) sorted.pushBack(c);
    _cellsUsed = sorted;
    _isUsedCellsDirty = false;
}

void TableView::rebuildIndices() {
    _indices.clear();
    for (TableViewCell* cell : _cellsUsed) _indices.insert(cell->getIdx());
}

// The rows come out ascending, since a std::set is ordered.
std::vector<ssize_t> TableView::getVisibleIndices() const {
    return std::vector<ssize_t>(_indices.begin(), _indices.end());
}

void TableView::scrollViewDidScroll(ScrollView*) {
    const ssize_t count = numberOfCells();
    if (count == 0) return;
    RefHold hold(this);
    // Only a changed count is noticed here; rows that change size while the count stays the same
    // need reloadData.
    if (static_cast<size_t>(count) + 1 != _vCellsPositions.size()) _updateCellPositions();
    sortUsedCells();
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);
    if (!_container) return;
    const ssize_t maxIdx = std::max<ssize_t>(count - 1, 0);
    const float scaleX = _container->getScaleX() != 0 ? _container->getScaleX() : 1.0f;
    const float scaleY = _container->getScaleY() != 0 ? _container->getScaleY() : 1.0f;
    // The container moves opposite to the view, and dividing by its scale gives container
    // coordinates. At y = -200 with scale 2 and a view height of 100, the view shows 100 to 150.
    Vec2 offset = getContentOffset() * -1.0f;
    offset.x /= scaleX;
    offset.y /= scaleY;
    // Top-down rows start at the view's upper edge, so the search begins there and then goes down
    // to the lower edge. For content 120, view 100, rows of 40 and an offset of -20, the edges 120
    // and 20 mirror to 0 and 100: rows 0 to 2.
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y += _viewSize.height / scaleY;
    ssize_t startIdx = _indexFromOffset(offset);
    // The offset lies past the last row, so the last row stands in for it.
    if (startIdx == -1) startIdx = count - 1;
    if (_vordering == VerticalFillOrder::TOP_DOWN)
        offset.y -= _viewSize.height / scaleY;
    else
        offset.y += _viewSize.height / scaleY;
    offset.x += _viewSize.width / scaleX;
    ssize_t endIdx = _indexFromOffset(offset);
    if (endIdx == -1) endIdx = count - 1;
    if (endIdx < startIdx) std::swap(startIdx, endIdx);

    // The cells are sorted, so the first one inside the range ends the loop.
    while (!_cellsUsed.empty()) {
        TableViewCell* cell = _cellsUsed.at(0);
        if (cell->getIdx() < startIdx)
            _moveCellOutOfSight(cell);
        else
            break;
    }
    while (!_cellsUsed.empty()) {
        TableViewCell* cell = _cellsUsed.back();
        const ssize_t idx = cell->getIdx();
        if (idx <= maxIdx && idx > endIdx)
            _moveCellOutOfSight(cell);
        else if (idx > maxIdx)
            _moveCellOutOfSight(cell);  // a row that is gone
        else
            break;
    }
    // Rows that kept their cell are skipped. If rows 2 to 5 were in use and 3 to 6 are now in
    // view, only row 6 is requested, and the cell of row 2 is already in the queue for it.
    for (ssize_t i = startIdx; i <= endIdx; ++i) {
        if (_indices.find(i) != _indices.end()) continue;
        updateCellAtIndex(i);
    }
}

// ---- touches ----

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!isVisible()) return false;
    RefHold hold(this);
    // The base class runs first because it updates _touches, which the next test reads. A second
    // touch ends the highlight instead of choosing another cell.
    const bool claimed = ScrollView::onTouchBegan(touch, event);
    if (_touches.size() == 1 && _container) {
        // Container coordinates already allow for scroll and zoom, so no division by the scale is
        // needed.
        const Vec2 point = _container->convertTouchToNodeSpace(touch);
        const ssize_t index = _indexFromOffset(point);
        _touchedCell = index == -1 ? nullptr : cellAtIndex(index);
        if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellHighlight(this, _touchedCell);
    } else if (_touchedCell) {
        TableViewCell* cell = _touchedCell;
        _touchedCell = nullptr;
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
    }
    return claimed;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    RefHold hold(this);
    // The base class decides whether the touch has become a drag, so isTouchMoved is read after
    // it. A drag forgets the cell, and onTouchEnded then reports no touch on it.
    ScrollView::onTouchMoved(touch, event);
    if (_touchedCell && isTouchMoved()) {
        TableViewCell* cell = _touchedCell;
        _touchedCell = nullptr;
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isVisible() || !touch) return;
    RefHold hold(this);
    if (_touchedCell) {
        TableViewCell* cell = _touchedCell;
        // Cleared before the callbacks, so a reload or recycling started by them finds no touched
        // cell. The reference taken next keeps the cell alive through both calls.
        _touchedCell = nullptr;
        RefHold keep(cell);
        // A touch that ends inside the view touches the cell it began on (cells often have no size
        // of their own: the data source gives it).
        if (getViewRect().containsPoint(touch->getLocation()) && _tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, cell);
            _tableViewDelegate->tableCellTouched(this, cell);
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    RefHold hold(this);
    ScrollView::onTouchCancelled(touch, event);
    // A cancelled touch takes back the highlight but never reports the cell as touched.
    if (_touchedCell) {
        TableViewCell* cell = _touchedCell;
        _touchedCell = nullptr;
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
    }
}

}  // namespace extension
}  // namespace engine
