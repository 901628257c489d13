#pragma once
// The hand-written natives of the extension module: the assets manager's two callback setters
// (named by the generated tables) and the holders that carry script delegates, data sources and
// control targets into the engine.
#include <jsapi.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "extension/Control.h"
#include "extension/ScrollView.h"
#include "extension/TableView.h"
#include "jsb_generated_support.h"

bool js_engine_extension_AssetsManagerEx_setVerifyCallback(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_extension_AssetsManagerEx_setVersionCompareHandle(JSContext* cx, unsigned argc, JS::Value* vp);

// A script object kept for a native: traced (a moving collection updates it), compared only
// through get(), and let go when the native goes or the script engine stops.
class JSBTracedObject {
public:
    JSBTracedObject(JSContext* cx, JSObject* obj);
    ~JSBTracedObject();
    JSBTracedObject(const JSBTracedObject&) = delete;
    JSBTracedObject& operator=(const JSBTracedObject&) = delete;

    JSObject* get() const { return _root ? _root->get() : nullptr; }
    void reset() { _root.reset(); }

private:
    std::unique_ptr<JS::PersistentRooted<JSObject*>> _root;
};

namespace JSBinding {

// A control's user object: owns the control's script targets (one reference each).
class ArrayRef : public engine::Ref {
public:
    ~ArrayRef() override;
    std::vector<engine::Ref*>& entries() { return _entries; }

private:
    std::vector<engine::Ref*> _entries;
};

// A table view's user object: its script data source and delegate by key (retained).
class DictionaryRef : public engine::Ref {
public:
    ~DictionaryRef() override;
    // Retains the new object and releases the one it replaces.
    void insert(const std::string& key, engine::Ref* object);
    engine::Ref* find(const std::string& key) const;

private:
    std::map<std::string, engine::Ref*> _entries;
};

}  // namespace JSBinding

// A script function called with (control, event) when its control sends one of its events; the
// script target is the call's `this`.
class JSB_ControlButtonTarget : public engine::Ref {
public:
    JSB_ControlButtonTarget();
    ~JSB_ControlButtonTarget() override;
    // Lets the script function go (the script engine stops); the target then calls nothing.
    void dropScript() { _callback.reset(); }

    void setScriptCallback(JSContext* cx, JS::HandleValue function, JS::HandleObject target);
    void onEvent(engine::Ref* sender, engine::extension::ControlEventType controlEvent);
    // The control the target was added to; its actions on this target go with the target.
    void attachTo(engine::extension::Control* control);

    JSObject* scriptTarget() const { return _target ? _target->get() : nullptr; }
    JSObject* scriptFunction() const { return _function ? _function->get() : nullptr; }
    int eventMask() const { return _eventMask; }
    engine::extension::Control* control() const { return _controlAlive.expired() ? nullptr : _control; }
    void setEventMask(int mask) { _eventMask = mask; }

private:
    std::unique_ptr<JSFunctionWrapper> _callback;
    std::unique_ptr<JSBTracedObject> _target;
    std::unique_ptr<JSBTracedObject> _function;
    int _eventMask = 1;
    engine::extension::Control* _control = nullptr;
    std::weak_ptr<char> _controlAlive;
};

// Every script target added to a control, found by its script target, function and mask.
std::vector<JSB_ControlButtonTarget*>& controlButtonTargetMap();

class JSB_ScrollViewDelegate : public engine::Ref, public engine::extension::ScrollViewDelegate {
public:
    JSB_ScrollViewDelegate(JSContext* cx, JSObject* delegate) : _delegate(cx, delegate) {}
    // A delegate that goes (its view's user object replaced) is no longer its view's delegate.
    ~JSB_ScrollViewDelegate() override;
    void attach(engine::extension::ScrollView* view);
    void scrollViewDidScroll(engine::extension::ScrollView* view) override;
    void scrollViewDidZoom(engine::extension::ScrollView* view) override;

private:
    JSBTracedObject _delegate;
    engine::extension::ScrollView* _view = nullptr;
    std::weak_ptr<char> _viewAlive;
};

class JSB_TableViewDelegate : public engine::Ref, public engine::extension::TableViewDelegate {
public:
    JSB_TableViewDelegate(JSContext* cx, JSObject* delegate) : _delegate(cx, delegate) {}
    ~JSB_TableViewDelegate() override;
    void attach(engine::extension::TableView* view);
    void scrollViewDidScroll(engine::extension::ScrollView* view) override;
    void scrollViewDidZoom(engine::extension::ScrollView* view) override;
    void tableCellTouched(engine::extension::TableView* table, engine::extension::TableViewCell* cell) override;
    void tableCellHighlight(engine::extension::TableView* table, engine::extension::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::extension::TableView* table, engine::extension::TableViewCell* cell) override;
    void tableCellWillRecycle(engine::extension::TableView* table, engine::extension::TableViewCell* cell) override;

private:
    void callScriptForCell(engine::extension::TableView* table, engine::extension::TableViewCell* cell,
                           const char* name);
    JSBTracedObject _delegate;
    engine::extension::TableView* _view = nullptr;
    std::weak_ptr<char> _viewAlive;
};

class JSB_TableViewDataSource : public engine::Ref, public engine::extension::TableViewDataSource {
public:
    JSB_TableViewDataSource(JSContext* cx, JSObject* source) : _source(cx, source) {}
    ~JSB_TableViewDataSource() override;
    void attach(engine::extension::TableView* view);
    engine::Size tableCellSizeForIndex(engine::extension::TableView* table, ssize_t idx) override;
    engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::extension::TableView* table) override;

private:
    bool callScriptWithIndex(engine::extension::TableView* table, ssize_t idx, const char* name,
                             JS::MutableHandleValue result);
    bool callScript(engine::extension::TableView* table, const char* name, JS::MutableHandleValue result);
    JSBTracedObject _source;
    engine::extension::TableView* _view = nullptr;
    std::weak_ptr<char> _viewAlive;
};

// The natives the hand-written registration defines.
bool js_engine_CCControl_addTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCControl_removeTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCScrollView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCTableView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCTableView_setDataSource(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCTableView_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_CCTableView_init(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_extension_EventListenerAssetsManagerEx_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_extension_EventListenerAssetsManagerEx_init(JSContext* cx, unsigned argc, JS::Value* vp);
