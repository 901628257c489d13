#pragma once
// A scroll view of rows: a data source tells how many cells there are, their sizes and the cell of
// each row; only the cells of the rows in view are in the container, and cells that scroll out
// wait in a queue for the data source to take again (dequeueCell).
#include <sys/types.h>

#include <set>
#include <vector>

#include "extension/ScrollView.h"
#include "extension/TableViewCell.h"

namespace engine {
namespace extension {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of a row; by default the size every row has.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* table) { return Size::ZERO; }
    // The cell of a row (a new one, or one the table gives back with dequeueCell).
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    // The cell leaves the view for the reuse queue.
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

class TableView : public ScrollView, public ScrollViewDelegate {
public:
    using VerticalFillOrder = TableFillOrder;

    // Most rows a table takes: the positions of a larger count are not kept.
    static constexpr ssize_t kMaxRows = 1 << 24;

    static TableView* create(TableViewDataSource* dataSource, Size size);
    static TableView* create(TableViewDataSource* dataSource, Size size, Node* container);

    TableView();
    ~TableView() override;
    bool initWithViewSize(Size size, Node* container = nullptr) override;

    TableViewDataSource* getDataSource() { return _dataSource; }
    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDelegate* getDelegate() { return _tableViewDelegate; }
    void setDelegate(TableViewDelegate* delegate) { _tableViewDelegate = delegate; }

    // Values other than the two orders are refused.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _vordering; }

    // Asks the data source again for everything.
    void reloadData();
    // The cell of a row while it is in view, else null.
    TableViewCell* cellAtIndex(ssize_t idx);
    // A cell from the reuse queue, else null.
    TableViewCell* dequeueCell();
    // Rows out of range are ignored (with a log line).
    void updateCellAtIndex(ssize_t idx);
    void insertCellAtIndex(ssize_t idx);
    void removeCellAtIndex(ssize_t idx);

    // The table is its own scroll delegate: scrolling brings the cells of the rows in view.
    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override {}

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void _updateContentSize();
    // Rows counted now (the data source's answer, clamped to 0 .. kMaxRows).
    ssize_t numberOfCells();
    // Cells in view and cells waiting to be used again (tests, benchmarks).
    size_t getUsedCellCount() const { return _cellsUsed.size(); }
    size_t getFreeCellCount() const { return _cellsFreed.size(); }
    // The rows in view now.
    std::vector<ssize_t> getVisibleIndices() const;

protected:
    Size cellSize(ssize_t idx);
    Vec2 _offsetFromIndex(ssize_t index);
    Vec2 __offsetFromIndex(ssize_t index);
    ssize_t _indexFromOffset(Vec2 offset);
    ssize_t __indexFromOffset(Vec2 offset);
    void _setIndexForCell(ssize_t index, TableViewCell* cell);
    void _addCellIfNecessary(TableViewCell* cell);
    void _moveCellOutOfSight(TableViewCell* cell);
    void _updateCellPositions();
    void sortUsedCells();
    void rebuildIndices();

    TableViewCell* _touchedCell = nullptr;
    VerticalFillOrder _vordering = VerticalFillOrder::BOTTOM_UP;
    std::set<ssize_t> _indices;
    std::vector<float> _vCellsPositions;  // start of each row, and the end of the last
    Vector<TableViewCell*> _cellsUsed;
    Vector<TableViewCell*> _cellsFreed;
    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableViewDelegate = nullptr;
    Direction _oldDirection = Direction::NONE;
    bool _isUsedCellsDirty = false;
};

}  // namespace extension
}  // namespace engine
