/*
 * Keeps an ordered run of widgets in a scrolling container, places them along one axis and can
 * snap one into position when scrolling stops. A paging variant gives each item the size of the
 * view and can show a strip of marker sprites. Edits to items or settings mark `_doLayoutDirty`
 * and leave the placing to doLayout, which the jump and scroll methods run before they compute a
 * target. A target is a position for the inner container, handed to the auto scroll of the base
 * class; the paging variant holds its goal in `_pendingPage` until that scroll ends.
 */
#include "ui/ListView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Touch.h"

namespace engine {
namespace ui {

ListView* ListView::create() {
    auto* l = new ListView();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    // A failed init happens before autorelease, so the object is still owned here and has to be
    // deleted directly.
    delete l;
    return nullptr;
}

ListView::ListView() = default;

ListView::~ListView() {
    // Balances the retain taken in setItemModel.
    if (_model) _model->release();
}

std::string ListView::getDescription() const { return "<ListView | tag = " + std::to_string(_tag) + ">"; }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

// Two checks run in turn: values outside the enum, then the valid values that a list can't use.
// Either way the old direction stays and no layout is requested.
void ListView::setDirection(Direction dir) {
    if (!isValidEnum(dir, 0, 3)) {
        log("ListView::setDirection: unknown direction %d refused", static_cast<int>(dir));
        return;
    }
    // A list runs one way.
    if (dir == Direction::BOTH || dir == Direction::NONE) {
        log("ListView::setDirection: a list is vertical or horizontal; %d refused", static_cast<int>(dir));
        return;
    }
    ScrollView::setDirection(dir);
    _doLayoutDirty = true;
}

void ListView::setItemModel(Widget* model) {
    if (model == _model) return;
    // The new model is retained before the old one is released, because the old one may hold the
    // last reference to it, for instance as its parent.
    if (model) model->retain();
    if (_model) _model->release();
    _model = model;
}

void ListView::pushBackDefaultItem() {
    if (!_model) {
        log("ListView::pushBackDefaultItem: no item model");
        return;
    }
    // The model itself never enters the list; each call adds a fresh clone, and a clone that fails
    // adds nothing.
    if (Widget* item = _model->clone()) pushBackCustomItem(item);
}

void ListView::insertDefaultItem(ssize_t index) {
    if (!_model) {
        log("ListView::insertDefaultItem: no item model");
        return;
    }
    if (Widget* item = _model->clone()) insertCustomItem(item, index);
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<ssize_t>(_items.size())); }

// Puts an item at a position in `_items`, which sets the order of the layout. A widget may be in
// the list only once, and a bad index is pulled to the nearest end: with 3 items, 7 becomes 3 and
// -2 becomes 0.
void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item) {
        log("ListView::insertCustomItem: no item");
        return;
    }
    if (_items.getIndex(item) >= 0) {
        log("ListView::insertCustomItem: the item is in the list already");
        return;
    }
    const ssize_t count = static_cast<ssize_t>(_items.size());
    if (index < 0 || index > count) {
        log("ListView::insertCustomItem: index %zd outside [0, %zd] clamped", index, count);
        index = index < 0 ? 0 : count;
    }
    // The item is recorded first and then added straight to the inner container. Going through
    // addChild of this class would put a widget that isn't yet recorded at the end, whatever index
    // was asked for.
    _items.insert(static_cast<size_t>(index), item);
    _innerContainer->addChild(item);
    // Keeps the selection on the same widget: with item 2 selected, an insert at 1 makes it 3. No
    // selection is -1, which is below any index here and so stays as it is.
    if (_curSelectedIndex >= index) ++_curSelectedIndex;
    _doLayoutDirty = true;
}

void ListView::addChild(Node* child, int z, int tag) {
    ScrollView::addChild(child, z, tag);
    // A widget added as a child becomes an item at the end.
    if (auto* w = dynamic_cast<Widget*>(child))
        if (_items.getIndex(w) < 0) _items.pushBack(w);
    _doLayoutDirty = true;
}

void ListView::addChild(Node* child, int z, const std::string& name) {
    ScrollView::addChild(child, z, name);
    if (auto* w = dynamic_cast<Widget*>(child))
        if (_items.getIndex(w) < 0) _items.pushBack(w);
    _doLayoutDirty = true;
}

// Takes a widget out of `_items` and corrects the selection before the base class removes the
// node. Removing the selected item clears the selection; removing an earlier one moves it down, so
// with 3 selected and 1 removed it becomes 2.
void ListView::removeChild(Node* child, bool cleanup) {
    if (auto* w = dynamic_cast<Widget*>(child)) {
        const ssize_t index = _items.getIndex(w);
        if (index >= 0) {
            if (_curSelectedIndex == index)
                _curSelectedIndex = -1;
            else if (_curSelectedIndex > index)
                --_curSelectedIndex;
            // The index has to be looked up and compared before this erase, since afterwards the
            // widget can no longer be found.
            _items.eraseObject(w);
        }
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    // `_items` holds its own list of the widgets, so it has to be emptied along with the
    // container, and the selection with it.
    _items.clear();
    _curSelectedIndex = -1;
}

void ListView::removeLastItem() {
    if (_items.empty()) return;
    removeItem(static_cast<ssize_t>(_items.size()) - 1);
}

void ListView::removeItem(ssize_t index) {
    Widget* item = getItem(index);
    // getItem has already logged the bad index, so an index out of range ends here without another
    // message.
    if (!item) return;
    removeChild(item, true);
    _doLayoutDirty = true;
}

void ListView::removeAllItems() { removeAllChildren(); }

// The shared range check for methods that take an index: it logs and returns null when there is no
// such item, and callers test for that.
Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _items.size()) {
        log("ListView: no item at %zd of %zu", index, _items.size());
        return nullptr;
    }
    return _items.at(static_cast<size_t>(index));
}

ssize_t ListView::getIndex(Widget* item) const { return item ? _items.getIndex(item) : -1; }

void ListView::setGravity(Gravity gravity) {
    if (!isValidEnum(gravity, 0, 5)) {
        log("ListView::setGravity: unknown gravity %d refused", static_cast<int>(gravity));
        return;
    }
    _gravity = gravity;
    _doLayoutDirty = true;
}

void ListView::setMagneticType(MagneticType type) {
    if (!isValidEnum(type, 0, 6)) {
        log("ListView::setMagneticType: unknown type %d refused", static_cast<int>(type));
        return;
    }
    _magneticType = type;
    _doLayoutDirty = true;
}

// Only stores the gap and asks for a layout, so several settings changed in a row cost one pass of
// doLayout.
void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    _doLayoutDirty = true;
}

// The one place that writes the paddings; the setters for a single side pass the other three
// through unchanged.
void ListView::setPadding(float l, float t, float r, float b) {
    _leftPadding = l, _topPadding = t, _rightPadding = r, _bottomPadding = b;
    _doLayoutDirty = true;
}
void ListView::setLeftPadding(float l) { setPadding(l, _topPadding, _rightPadding, _bottomPadding); }
void ListView::setTopPadding(float t) { setPadding(_leftPadding, t, _rightPadding, _bottomPadding); }
void ListView::setRightPadding(float r) { setPadding(_leftPadding, _topPadding, r, _bottomPadding); }
void ListView::setBottomPadding(float b) { setPadding(_leftPadding, _topPadding, _rightPadding, b); }

void ListView::setCurSelectedIndex(int itemIndex) {
    // -1 is allowed and clears the selection. The sum with 1 avoids comparing a negative number as
    // unsigned: with 3 items, 2 gives 3 and passes, while 3 gives 4 and is refused.
    if (itemIndex < -1 || static_cast<size_t>(itemIndex + 1) > _items.size()) {
        log("ListView::setCurSelectedIndex: no item at %d of %zu", itemIndex, _items.size());
        return;
    }
    _curSelectedIndex = itemIndex;
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    _doLayoutDirty = true;
}

// Sizes the inner container to its contents and then positions each item. Scaled sizes are used
// throughout. Example for a vertical list: three items 40 high, a margin of 5 and paddings of 10
// at top and bottom need 120 + 10 + 20 = 150.
void ListView::doLayout() {
    if (!_doLayoutDirty) return;
    // Cleared before the work starts, so a call to doLayout made from within or after this pass
    // returns at once unless something has marked the list again.
    _doLayoutDirty = false;
    if (!_innerContainer) return;
    const bool vertical = _direction != Direction::HORIZONTAL;
    // The container takes the items, the margins between them and the padding.
    float total = 0.0f;
    for (Widget* item : _items) {
        const Size s = item->getContentSize();
        total += vertical ? s.height * item->getScaleY() : s.width * item->getScaleX();
    }
    // The empty check matters because the size is unsigned: 0 - 1 would wrap to a huge count of
    // gaps.
    if (!_items.empty()) total += _itemsMargin * static_cast<float>(_items.size() - 1);
    total += vertical ? _topPadding + _bottomPadding : _leftPadding + _rightPadding;
    const Size view = _contentSize;
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // The size is read back from the container, not taken from the request above, so the items are
    // placed against the size it really has.
    const Size inner = _innerContainer->getContentSize();
    // y grows upwards, so a vertical list starts at the top and counts down, while a horizontal
    // one starts at the left and counts up.
    float cursor = vertical ? inner.height - _topPadding : _leftPadding;
    for (Widget* item : _items) {
        const Size s(item->getContentSize().width * item->getScaleX(),
                     item->getContentSize().height * item->getScaleY());
        const Vec2 ap = item->getAnchorPoint();
        Vec2 pos;
        if (vertical) {
            // The cursor marks the item's top edge and the anchor says how far below it the
            // position lies. In a container 150 high with a top padding of 10, the first item of
            // height 40 with anchor 0.5 gets y = 140 - 20 = 120, and the next, after a margin of
            // 5, gets 95 - 20 = 75.
            pos.y = cursor - (1.0f - ap.y) * s.height;
            switch (_gravity) {
            case Gravity::LEFT:
                pos.x = _leftPadding + ap.x * s.width;
                break;
            case Gravity::RIGHT:
                pos.x = inner.width - _rightPadding - (1.0f - ap.x) * s.width;
                break;
            default:
                // Centres the item between the two paddings. The anchor term shifts the position
                // off the middle: half a width to the left for anchor 0, nothing for 0.5, half a
                // width to the right for 1. Gravities that have no meaning across this axis end up
                // here too.
                pos.x = (_leftPadding + inner.width - _rightPadding) / 2.0f - (0.5f - ap.x) * s.width;
                break;
            }
            cursor -= s.height + _itemsMargin;
        } else {
            pos.x = cursor + ap.x * s.width;
            switch (_gravity) {
            case Gravity::TOP:
                pos.y = inner.height - _topPadding - (1.0f - ap.y) * s.height;
                break;
            case Gravity::BOTTOM:
                pos.y = _bottomPadding + ap.y * s.height;
                break;
            default:
                pos.y = (_bottomPadding + inner.height - _topPadding) / 2.0f - (0.5f - ap.y) * s.height;
                break;
            }
            cursor += s.width + _itemsMargin;
        }
        item->setPosition(pos);
    }
}

// Finds a point of an item in the inner container's space, where (0, 0) is its lower left corner
// and (1, 1) its upper right. An item of 100 by 40 at (50, 120) with anchor (0.5, 0.5) starts at
// (0, 100), so anchor (0.5, 1) gives (50, 140).
Vec2 ListView::itemPoint(Widget* item, const Vec2& anchor) const {
    const Size s(item->getContentSize().width * item->getScaleX(), item->getContentSize().height * item->getScaleY());
    const Vec2 origin =
        item->getPosition() - Vec2(item->getAnchorPoint().x * s.width, item->getAnchorPoint().y * s.height);
    return origin + Vec2(anchor.x * s.width, anchor.y * s.height);
}

Widget* ListView::getClosestItemToPosition(const Vec2& target, const Vec2& anchor) const {
    Widget* best = nullptr;
    float bestDistance = FLT_MAX;
    for (Widget* item : _items) {
        const float d = (itemPoint(item, anchor) - target).length();
        // The strict comparison lets the earlier item win a tie. An empty list leaves the result
        // null.
        if (d < bestDistance) bestDistance = d, best = item;
    }
    return best;
}

// Turns a fraction of the view into a point of the container and searches from there. With the
// container at y = -50 and a view 100 high, ratio 0.5 gives 50 + 50 = 100. It uses the positions
// of the last layout and doesn't start a new one.
Widget* ListView::getClosestItemToPositionInCurrentView(const Vec2& ratio, const Vec2& anchor) const {
    // The view's point in the inner container's space.
    const Vec2 viewOrigin = Vec2::ZERO - _innerContainer->getPosition();
    const Vec2 target = viewOrigin + Vec2(ratio.x * _contentSize.width, ratio.y * _contentSize.height);
    return getClosestItemToPosition(target, anchor);
}

Widget* ListView::getCenterItemInCurrentView() const {
    return getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}
// Picks the item whose centre is nearest to the middle of the view's left edge, which may be one
// that is partly cut off. The getters for the other edges work the same way, and each returns null
// when the list runs along the other axis.
Widget* ListView::getLeftmostItemInCurrentView() const {
    return _direction == Direction::HORIZONTAL
               ? getClosestItemToPositionInCurrentView(Vec2(0.0f, 0.5f), Vec2(0.5f, 0.5f))
               : nullptr;
}
Widget* ListView::getRightmostItemInCurrentView() const {
    return _direction == Direction::HORIZONTAL
               ? getClosestItemToPositionInCurrentView(Vec2(1.0f, 0.5f), Vec2(0.5f, 0.5f))
               : nullptr;
}
Widget* ListView::getTopmostItemInCurrentView() const {
    return _direction == Direction::VERTICAL ? getClosestItemToPositionInCurrentView(Vec2(0.5f, 1.0f), Vec2(0.5f, 0.5f))
                                             : nullptr;
}
Widget* ListView::getBottommostItemInCurrentView() const {
    return _direction == Direction::VERTICAL ? getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.5f))
                                             : nullptr;
}

// Computes where the container must stand so that the item's anchor point falls on the given point
// of the view. With a view 100 high, ratio 0.5 and an item point at y = 75, the container goes to
// 50 - 75 = -25.
Vec2 ListView::destinationOfItem(ssize_t index, const Vec2& ratio, const Vec2& anchor) const {
    Widget* item = getItem(index);
    // With no such item the current position is the answer, which means no movement.
    if (!item) return _innerContainer->getPosition();
    const Vec2 viewPoint(ratio.x * _contentSize.width, ratio.y * _contentSize.height);
    Vec2 destination = viewPoint - itemPoint(item, anchor);
    // An item near an end may not be able to reach the requested point without showing space
    // beyond the content. That is allowed only when a magnetic type is set and the out-of-boundary
    // option is on.
    if (!_magneticAllowedOutOfBoundary || _magneticType == MagneticType::NONE) destination = clampToRange(destination);
    // The container's present coordinate on the cross axis is added back after the flattening, so
    // that the target doesn't shift it sideways.
    return flattenVectorByDirection(destination) + (_direction == Direction::VERTICAL
                                                        ? Vec2(_innerContainer->getPositionX(), 0.0f)
                                                        : Vec2(0.0f, _innerContainer->getPositionY()));
}

void ListView::jumpToItem(ssize_t index, const Vec2& ratio, const Vec2& anchor) {
    // Items added or resized since the last pass don't have their final positions yet, and the
    // target is computed from those positions.
    doLayout();
    if (!getItem(index)) return;
    startAutoScrollToDestination(destinationOfItem(index, ratio, anchor), 0.0f, false);
}

void ListView::scrollToItem(ssize_t index, const Vec2& ratio, const Vec2& anchor) {
    scrollToItem(index, ratio, anchor, _scrollTime);
}

void ListView::scrollToItem(ssize_t index, const Vec2& ratio, const Vec2& anchor, float timeInSec) {
    doLayout();
    if (!getItem(index)) return;
    startAutoScrollToDestination(destinationOfItem(index, ratio, anchor), timeInSec, true);
}

// Snaps the nearest item to the reference point of the magnetic type. The center type keeps the
// initial ratio of (0.5, 0.5).
void ListView::startMagneticScroll() {
    if (_items.empty() || _magneticType == MagneticType::NONE) return;
    Vec2 ratio(0.5f, 0.5f);
    switch (_magneticType) {
    case MagneticType::LEFT:
        ratio = Vec2(0.0f, 0.5f);
        break;
    case MagneticType::RIGHT:
        ratio = Vec2(1.0f, 0.5f);
        break;
    case MagneticType::TOP:
        ratio = Vec2(0.5f, 1.0f);
        break;
    case MagneticType::BOTTOM:
        ratio = Vec2(0.5f, 0.0f);
        break;
    case MagneticType::BOTH_END: {
        // The end the view is nearer to.
        const bool vertical = _direction == Direction::VERTICAL;
        // Under 50 percent the start of the list is nearer, so a vertical list scrolled 30 percent
        // aligns at the top and one at 50 or more at the bottom.
        const float percent = vertical ? getScrolledPercentVertical() : getScrolledPercentHorizontal();
        if (vertical)
            ratio = percent < 50.0f ? Vec2(0.5f, 1.0f) : Vec2(0.5f, 0.0f);
        else
            ratio = percent < 50.0f ? Vec2(0.0f, 0.5f) : Vec2(1.0f, 0.5f);
        break;
    }
    default:
        break;
    }
    // The same ratio serves as the point in the view and the anchor on the item, so for the top
    // type an item's top edge meets the view's top edge.
    Widget* item = getClosestItemToPositionInCurrentView(ratio, ratio);
    if (!item) return;
    const Vec2 destination = destinationOfItem(getIndex(item), ratio, ratio);
    // Already in place: nothing to move (and no new stop to snap again on).
    if ((destination - _innerContainer->getPosition()).length() < 0.5f) return;
    startAutoScrollToDestination(destination, _scrollTime, true);
}

void ListView::onScrollStopped() { startMagneticScroll(); }

void ListView::selectedItemEvent(TouchEventType event) {
    // Any kind other than BEGAN counts as the end of the selection; interceptTouchEvent filters
    // out MOVED before it gets here.
    const EventType type =
        event == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START : EventType::ON_SELECTED_ITEM_END;
    // A listener may drop the last reference to the list. The extra reference keeps it alive until
    // both callbacks have run.
    retain();
    if (_listViewEventListener) _listViewEventListener(this, type);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(type));
    release();
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!sender || !touch || !isValidEnum(event, 0, 3)) {
        log("ListView::interceptTouchEvent: a touch event needs a sender, a touch and a known type; refused");
        return;
    }
    ScrollView::interceptTouchEvent(event, sender, touch);
    // The base class has seen the event by now, so scrolling still follows moves; only the
    // selection ignores them.
    if (!_touchEnabled || event == TouchEventType::MOVED) return;
    // The item the sender belongs to.
    Node* node = sender;
    while (node && node->getParent() != _innerContainer) node = node->getParent();
    // The sender may be nested deep inside an item, hence the climb to the direct child of the
    // container. A sender from outside climbs to null, fails the cast and selects nothing.
    auto* item = dynamic_cast<Widget*>(node);
    if (!item) return;
    const ssize_t index = getIndex(item);
    if (index < 0) return;
    // Stored before the callbacks, so a listener that asks for the selected index gets the touched
    // item.
    _curSelectedIndex = index;
    selectedItemEvent(event);
}

void ListView::copySpecialProperties(Widget* widget) {
    ScrollView::copySpecialProperties(widget);
    auto* list = dynamic_cast<ListView*>(widget);
    if (!list) return;
    // The model is shared between the two lists through a retain and isn't cloned. The setters are
    // used so that the copy is also marked for layout.
    setItemModel(list->_model);
    setItemsMargin(list->_itemsMargin);
    setGravity(list->_gravity);
    setMagneticType(list->_magneticType);
    setMagneticAllowedOutOfBoundary(list->_magneticAllowedOutOfBoundary);
    setPadding(list->_leftPadding, list->_topPadding, list->_rightPadding, list->_bottomPadding);
    _scrollTime = list->_scrollTime;
    _listViewEventListener = list->_listViewEventListener;
}

// ---- page indicator ------------------------------------------------------------------------

PageViewIndicator* PageViewIndicator::create() {
    auto* p = new PageViewIndicator();
    if (p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool PageViewIndicator::init() {
    if (!ProtectedNode::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Brings the number of sprites to the given count by adding or removing at the end, so the
// remaining ones keep their order. New sprites use the stored texture, or a plain 10 by 10
// rectangle when no texture name is set.
void PageViewIndicator::reset(ssize_t count) {
    while (static_cast<ssize_t>(_indexNodes.size()) < count) {
        Sprite* node = Sprite::create();
        if (!_indexNodesTextureFile.empty()) {
            if (_indexNodesTexType == Widget::TextureResType::LOCAL)
                node->initWithFile(_indexNodesTextureFile);
            else
                node->initWithSpriteFrameName(_indexNodesTextureFile);
        } else {
            node->setTextureRect(Rect(0, 0, 10, 10));
        }
        addProtectedChild(node);
        _indexNodes.pushBack(node);
    }
    while (static_cast<ssize_t>(_indexNodes.size()) > count) {
        Sprite* node = _indexNodes.at(_indexNodes.size() - 1);
        removeProtectedChild(node, true);
        _indexNodes.popBack();
    }
    // With sprite 4 marked and 3 left, the mark moves to 2. A count of 0 leaves -1, meaning none
    // is marked.
    if (_currentIndex >= count) _currentIndex = count - 1;
    rearrange();
    styleNodes();
}

void PageViewIndicator::indicate(ssize_t index) {
    // An index without a sprite is ignored and the old mark stays. The page view relies on this
    // when it passes -1 for an empty list.
    if (index < 0 || index >= static_cast<ssize_t>(_indexNodes.size())) return;
    _currentIndex = index;
    styleNodes();
}

void PageViewIndicator::styleNodes() {
    for (size_t i = 0; i < _indexNodes.size(); ++i) {
        Sprite* node = _indexNodes.at(i);
        const bool current = static_cast<ssize_t>(i) == _currentIndex;
        node->setColor(current ? _selectedIndexColor : _indexNodesColor);
        node->setOpacity(current ? _selectedIndexOpacity : _indexNodesOpacity);
        node->setScale(_indexNodesScale);
    }
}

// Spreads the sprites evenly around the node's own origin. Three at a spacing of 20 span 40 and
// stand at -20, 0 and 20. The spacing runs from centre to centre for centred anchors, and sprite
// size plays no part. The vertical case flips the sign to put the first one on top.
void PageViewIndicator::rearrange() {
    const float total = _spaceBetweenIndexNodes * static_cast<float>(_indexNodes.empty() ? 0 : _indexNodes.size() - 1);
    for (size_t i = 0; i < _indexNodes.size(); ++i) {
        const float along = -total / 2.0f + _spaceBetweenIndexNodes * static_cast<float>(i);
        _indexNodes.at(i)->setPosition(_direction == ScrollView::Direction::HORIZONTAL ? Vec2(along, 0.0f)
                                                                                       : Vec2(0.0f, -along));
    }
}

void PageViewIndicator::setDirection(ScrollView::Direction direction) {
    _direction = direction;
    rearrange();
}

void PageViewIndicator::setSpaceBetweenIndexNodes(float space) {
    _spaceBetweenIndexNodes = space;
    rearrange();
}

void PageViewIndicator::setSelectedIndexColor(const Color3B& color) {
    _selectedIndexColor = color;
    styleNodes();
}
void PageViewIndicator::setIndexNodesColor(const Color3B& color) {
    _indexNodesColor = color;
    styleNodes();
}
void PageViewIndicator::setSelectedIndexOpacity(uint8_t opacity) {
    _selectedIndexOpacity = opacity;
    styleNodes();
}
void PageViewIndicator::setIndexNodesOpacity(uint8_t opacity) {
    _indexNodesOpacity = opacity;
    styleNodes();
}
void PageViewIndicator::setIndexNodesScale(float scale) {
    _indexNodesScale = scale;
    styleNodes();
    rearrange();
}

void PageViewIndicator::setIndexNodesTexture(const std::string& texName, Widget::TextureResType texType) {
    if (!isValidEnum(texType, 0, 1)) {
        log("PageViewIndicator::setIndexNodesTexture: unknown texture type %d refused", static_cast<int>(texType));
        return;
    }
    // Stored as well as applied, since reset reads both values when it creates further sprites.
    _indexNodesTextureFile = texName;
    _indexNodesTexType = texType;
    for (Sprite* node : _indexNodes) {
        if (texName.empty())
            node->setTextureRect(Rect(0, 0, 10, 10));
        else if (texType == Widget::TextureResType::LOCAL)
            node->initWithFile(texName);
        else
            node->initWithSpriteFrameName(texName);
    }
    // The sprites have been set up again in place, so colour, opacity and scale are applied once
    // more.
    styleNodes();
    rearrange();
}

// ---- page view -----------------------------------------------------------------------------

PageView* PageView::create() {
    auto* p = new PageView();
    if (p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

PageView::PageView() = default;

std::string PageView::getDescription() const { return "<PageView | tag = " + std::to_string(_tag) + ">"; }

bool PageView::init() {
    if (!ListView::init()) return false;
    // Has to follow the base init, which sets the vertical direction.
    setDirection(Direction::HORIZONTAL);
    setMagneticType(MagneticType::CENTER);
    setScrollBarEnabled(false);
    setInertiaScrollEnabled(false);
    _scrollTime = 0.3f;
    return true;
}

void PageView::setDirection(Direction direction) {
    ListView::setDirection(direction);
    // Passes on the stored direction and not the argument, because the base call may have refused
    // the argument. During init there is no indicator yet, hence the check.
    if (_indicator) _indicator->setDirection(_direction);
    refreshIndicatorPosition();
}

void PageView::addPage(Widget* page) { pushBackCustomItem(page); }

void PageView::insertPage(Widget* page, int idx) { insertCustomItem(page, idx); }

void PageView::removePage(Widget* page) {
    if (!page || getIndex(page) < 0) {
        log("PageView::removePage: not a page of this view");
        return;
    }
    removeChild(page, true);
}

void PageView::removePageAtIndex(ssize_t index) { removeItem(index); }

void PageView::removeAllPages() { removeAllItems(); }

// Extends the list layout with page sizes, the current page and the indicator. Pages are resized
// first because the base pass measures them to place them.
void PageView::doLayout() {
    if (!_doLayoutDirty) return;
    // Every page takes the view's size.
    for (Widget* page : _items) {
        if (!(page->getContentSize() == _contentSize)) {
            page->ignoreContentAdaptWithSize(false);
            page->setContentSize(_contentSize);
        }
    }
    ListView::doLayout();
    // The sprites must match the pages before indicate runs below, as it ignores an index that has
    // no sprite.
    if (_indicator) _indicator->reset(static_cast<ssize_t>(_items.size()));
    if (_items.empty()) {
        _currentPageIndex = -1;
    } else if (_currentPageIndex < 0 || _currentPageIndex >= static_cast<ssize_t>(_items.size())) {
        // Pulls the index into range: the first page added turns -1 into 0, and with index 4 and 3
        // pages left it becomes 2. The jump calls doLayout again, which returns at once because
        // the base pass has cleared the dirty flag.
        _currentPageIndex = std::min<ssize_t>(std::max<ssize_t>(_currentPageIndex, 0), _items.size() - 1);
        jumpToItem(_currentPageIndex, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    }
    if (_indicator) _indicator->indicate(_currentPageIndex);
}

void PageView::onSizeChanged() {
    ListView::onSizeChanged();
    refreshIndicatorPosition();
}

// Moves without animation. Unlike scrollToItem it sets the index right away and marks no pending
// page.
void PageView::setCurrentPageIndex(ssize_t index) {
    doLayout();
    if (!getItem(index)) return;
    _currentPageIndex = index;
    jumpToItem(index, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    if (_indicator) _indicator->indicate(index);
}

ssize_t PageView::getCurrentPageIndex() {
    // Lets pages added since the last pass count, so after the first addPage the answer is 0 and
    // not -1.
    doLayout();
    return _currentPageIndex;
}

void PageView::scrollToPage(ssize_t idx) { scrollToItem(idx, _scrollTime); }
void PageView::scrollToPage(ssize_t idx, float time) { scrollToItem(idx, time); }
void PageView::scrollToItem(ssize_t idx) { scrollToItem(idx, _scrollTime); }

void PageView::scrollToItem(ssize_t idx, float time) {
    doLayout();
    if (!getItem(idx)) return;
    // Set before the scroll starts, so onAutoScrollEnded finds it however soon it is called. A bad
    // index returns earlier and leaves a turn in progress alone.
    _pendingPage = idx;
    // The class name is needed because the overloads here hide those of the base class.
    ListView::scrollToItem(idx, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), time);
}

void PageView::onTouchReleased(const Vec2& velocity) {
    // A drag past a sixth of the page, or a quick flick, turns to the next page that way.
    if (_items.empty()) return;
    const bool horizontal = _direction == Direction::HORIZONTAL;
    const float page = horizontal ? _contentSize.width : _contentSize.height;
    const Vec2 drag = _touchEndPosition - _touchBeganPosition;
    const float along = horizontal ? drag.x : drag.y;
    const float speed = horizontal ? velocity.x : velocity.y;
    ssize_t target = _currentPageIndex < 0 ? 0 : _currentPageIndex;
    // For a page 600 wide the threshold is 100: on page 1, a drag of -120 in x gives a forward
    // value of 120 and page 2 becomes the target.
    const float threshold = page / 6.0f;
    // Content dragged left (negative x) shows the next page; dragged up (positive y) too.
    const float forward = horizontal ? -along : along;
    const float forwardSpeed = horizontal ? -speed : speed;
    if (forward > threshold || forwardSpeed > 500.0f)
        ++target;
    else if (forward < -threshold || forwardSpeed < -500.0f)
        --target;
    // The first and last page have no neighbour on one side, so the target stays on them. The
    // scroll below runs even when the target is the current page, which brings a short drag back
    // into place.
    target = std::min<ssize_t>(std::max<ssize_t>(target, 0), static_cast<ssize_t>(_items.size()) - 1);
    scrollToItem(target, _scrollTime);
}

void PageView::onAutoScrollEnded() {
    if (_pendingPage < 0) return;
    // The goal is copied and cleared before the callbacks run. A listener may start another turn,
    // and clearing afterwards would wipe out its new goal.
    const ssize_t page = _pendingPage;
    _pendingPage = -1;
    const bool changed = page != _currentPageIndex;
    _currentPageIndex = page;
    if (_indicator) _indicator->indicate(page);
    // Springing back to the same page also ends here, but isn't reported as a turn.
    if (changed) pageTurningEvent();
}

void PageView::onScrollStopped() {
    // Pages snap through the turn itself; a stop elsewhere settles on the nearest page.
    if (_pendingPage >= 0 || _items.empty()) return;
    Widget* item = getCenterItemInCurrentView();
    if (!item) return;
    const ssize_t index = getIndex(item);
    const Vec2 destination = destinationOfItem(index, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    // Less than half a unit off counts as in place, so the page is taken over without another
    // scroll. Otherwise the scroll below makes it pending and onAutoScrollEnded reports it.
    if ((destination - _innerContainer->getPosition()).length() < 0.5f) {
        if (index != _currentPageIndex) {
            _currentPageIndex = index;
            if (_indicator) _indicator->indicate(index);
            pageTurningEvent();
        }
        return;
    }
    scrollToItem(index, _scrollTime);
}

void PageView::updateCurrentPageFromPosition() {
    Widget* item = getCenterItemInCurrentView();
    if (item) _currentPageIndex = getIndex(item);
}

void PageView::pageTurningEvent() {
    // Keeps the view alive between the two callbacks in case the first one gives up the last
    // reference to it.
    retain();
    if (_pageViewEventCallback) _pageViewEventCallback(this, EventType::TURNING);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(EventType::TURNING));
    release();
}

void PageView::setIndicatorEnabled(bool enabled) {
    // The pointer doubles as the on/off state, so repeating the present setting neither creates a
    // second indicator nor removes a null one.
    if (enabled == (_indicator != nullptr)) return;
    if (enabled) {
        _indicator = PageViewIndicator::create();
        _indicator->setDirection(_direction);
        addProtectedChild(_indicator, 10000, -1);
        _indicator->reset(static_cast<ssize_t>(_items.size()));
        // Follows reset, since a new indicator has no sprites to mark before that.
        _indicator->indicate(_currentPageIndex);
        refreshIndicatorPosition();
    } else {
        removeProtectedChild(_indicator, true);
        // The removal may destroy the indicator, and the other methods test this pointer before
        // using it. Its colours, spacing and texture go with it, while the relative position is
        // kept in the page view.
        _indicator = nullptr;
    }
}

void PageView::refreshIndicatorPosition() {
    if (!_indicator) return;
    // The place is kept as a fraction of the view so that it follows a resize: (0.5, 0.1) in a
    // view of 600 by 400 gives (300, 40).
    _indicator->setPosition(Vec2(_contentSize.width * _indicatorPositionAsAnchorPoint.x,
                                 _contentSize.height * _indicatorPositionAsAnchorPoint.y));
}

void PageView::setIndicatorPositionAsAnchorPoint(const Vec2& p) {
    _indicatorPositionAsAnchorPoint = p;
    refreshIndicatorPosition();
}

void PageView::setIndicatorPosition(const Vec2& position) {
    if (!_indicator) return;
    // Converts the position back to a fraction for later resizes. The check prevents a division by
    // zero; a view without a size keeps its old fraction, which the next refresh applies again.
    if (_contentSize.width > 0 && _contentSize.height > 0)
        _indicatorPositionAsAnchorPoint = Vec2(position.x / _contentSize.width, position.y / _contentSize.height);
    _indicator->setPosition(position);
}

const Vec2& PageView::getIndicatorPosition() const { return _indicator ? _indicator->getPosition() : Vec2::ZERO; }

// Without an indicator the getter returns the given fallback.
#define INDICATOR_GETTER(Type, name, call, fallback) \
    Type PageView::name() const { return _indicator ? _indicator->call() : fallback; }
// Values are passed straight on and not stored in the page view, so the indicator has to be
// enabled before its look is set.
#define INDICATOR_SETTER(Arg, name, call)        \
    void PageView::name(Arg value) {             \
        if (_indicator) _indicator->call(value); \
    }

namespace {
// Two of the getters return a reference, so their fallback must be an object that outlives the
// call.
const Color3B kNoColor = Color3B::WHITE;
}

INDICATOR_SETTER(float, setIndicatorSpaceBetweenIndexNodes, setSpaceBetweenIndexNodes)
INDICATOR_GETTER(float, getIndicatorSpaceBetweenIndexNodes, getSpaceBetweenIndexNodes, 0.0f)
INDICATOR_SETTER(const Color3B&, setIndicatorSelectedIndexColor, setSelectedIndexColor)
INDICATOR_GETTER(const Color3B&, getIndicatorSelectedIndexColor, getSelectedIndexColor, kNoColor)
INDICATOR_SETTER(const Color3B&, setIndicatorIndexNodesColor, setIndexNodesColor)
INDICATOR_GETTER(const Color3B&, getIndicatorIndexNodesColor, getIndexNodesColor, kNoColor)
INDICATOR_SETTER(uint8_t, setIndicatorSelectedIndexOpacity, setSelectedIndexOpacity)
INDICATOR_GETTER(uint8_t, getIndicatorSelectedIndexOpacity, getSelectedIndexOpacity, 0)
INDICATOR_SETTER(uint8_t, setIndicatorIndexNodesOpacity, setIndexNodesOpacity)
INDICATOR_GETTER(uint8_t, getIndicatorIndexNodesOpacity, getIndexNodesOpacity, 0)
INDICATOR_SETTER(float, setIndicatorIndexNodesScale, setIndexNodesScale)
INDICATOR_GETTER(float, getIndicatorIndexNodesScale, getIndexNodesScale, 0.0f)
#undef INDICATOR_GETTER
#undef INDICATOR_SETTER

void PageView::setIndicatorIndexNodesTexture(const std::string& texName, Widget::TextureResType texType) {
    if (_indicator) _indicator->setIndexNodesTexture(texName, texType);
}

void PageView::copySpecialProperties(Widget* widget) {
    ListView::copySpecialProperties(widget);
    auto* pv = dynamic_cast<PageView*>(widget);
    if (!pv) return;
    _pageViewEventCallback = pv->_pageViewEventCallback;
    // Carries over only whether an indicator exists. The lines here don't copy its look or
    // position.
    setIndicatorEnabled(pv->getIndicatorEnabled());
    _autoScrollStopEpsilon = pv->_autoScrollStopEpsilon;
}

}  // namespace ui
}  // namespace engine
