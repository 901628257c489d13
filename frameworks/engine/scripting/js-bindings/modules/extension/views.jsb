# Scroll views, table views and their cells.
class ScrollView
    parent Layer
    constructor new
    ctor
    extend
    fn isClippingToBounds : bool isClippingToBounds() const
    fn setContainer : void setContainer(Node*)
    fn setContentOffsetInDuration : void setContentOffsetInDuration(Vec2, float)
    fn setZoomScaleInDuration : void setZoomScaleInDuration(float, float)
    fn updateTweenAction : void updateTweenAction(float, const std::string&)
    fn setMaxScale : void setMaxScale(float)
    fn hasVisibleParents : bool hasVisibleParents() const
    fn setSwallowTouches : void setSwallowTouches(bool)
    fn getContainer : Node* getContainer()
    fn setMinScale : void setMinScale(float)
    fn getZoomScale : float getZoomScale()
    fn updateInset : void updateInset()
    fn initWithViewSize : bool initWithViewSize(Size, Node* = default)
    fn pause : void pause(Ref*)
    fn setDirection : void setDirection(ScrollDirection)
    fn stopAnimatedContentOffset : void stopAnimatedContentOffset()
    fn setContentOffset : void setContentOffset(Vec2, bool = default)
    fn isDragging : bool isDragging() const
    fn isTouchEnabled : bool isTouchEnabled() const
    fn isBounceable : bool isBounceable() const
    fn setTouchEnabled : void setTouchEnabled(bool)
    fn getContentOffset : Vec2 getContentOffset()
    fn resume : void resume(Ref*)
    fn setClippingToBounds : void setClippingToBounds(bool)
    fn setViewSize : void setViewSize(Size)
    fn getViewSize : Size getViewSize() const
    fn maxContainerOffset : Vec2 maxContainerOffset()
    fn setBounceable : void setBounceable(bool)
    fn isTouchMoved : bool isTouchMoved() const
    fn isNodeVisible : bool isNodeVisible(Node*)
    fn minContainerOffset : Vec2 minContainerOffset()
    fn getDirection : ScrollDirection getDirection() const
    fn setZoomScale length=1 : void setZoomScale(float, bool) | void setZoomScale(float)
    static create result=object : ScrollView* create() | ScrollView* create(Size) | ScrollView* create(Size, Node*)

class TableView
    parent ScrollView
    constructor new
    ctor
    extend
    fn updateCellAtIndex : void updateCellAtIndex(ssize_t)
    fn setVerticalFillOrder : void setVerticalFillOrder(TableFillOrder)
    fn scrollViewDidZoom : void scrollViewDidZoom(ScrollView*)
    fn _updateContentSize : void _updateContentSize()
    fn getVerticalFillOrder : TableFillOrder getVerticalFillOrder() const
    fn removeCellAtIndex : void removeCellAtIndex(ssize_t)
    fn initWithViewSize : bool initWithViewSize(Size, Node* = default)
    fn scrollViewDidScroll : void scrollViewDidScroll(ScrollView*)
    fn reloadData : void reloadData()
    fn insertCellAtIndex : void insertCellAtIndex(ssize_t)
    fn cellAtIndex : TableViewCell* cellAtIndex(ssize_t)
    fn dequeueCell : TableViewCell* dequeueCell()

class TableViewCell
    parent Node
    constructor new
    ctor
    extend
    fn reset : void reset()
    fn getIdx : ssize_t getIdx() const
    fn setIdx : void setIdx(ssize_t)
    static create : TableViewCell* create()
