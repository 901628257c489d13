/*
 * Offers small classes and C functions whose results show which overload, default argument or
 * conversion a call went through. Constructors and destructors of Widget, Plain and Reading move a
 * static count, so object lifetimes can be observed from outside. Widget carries most of the call
 * forms, and Gadget derives from it to show virtual dispatch and the readying step after
 * construction. The counter functions at the end follow a create, use, free order on a plain
 * struct.
 */
#pragma once
// Engine-side classes made for the generator's tests: one of each form the declarations can say.
#include <functional>
#include <string>

#include "base/Ref.h"
#include "base/Vector.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace gentest {

// The jump to 7 keeps a value from being mistaken for its position: Auto is third in the list but
// converts to 7.
enum class Mode { Off = 0, On = 1, Auto = 7 };

class Widget : public engine::Ref {
public:
    static int instances;
    Widget() { ++instances; }
    ~Widget() override { --instances; }

    static Widget* create() {
        auto* w = new Widget();
        // The reference from new goes to the autorelease pool, so a caller that wants to keep the
        // widget must retain it.
        w->autorelease();
        return w;
    }
    static Widget* createWithTag(int tag) {
        // Refused before anything is built, so a negative tag leaves instances unchanged.
        if (tag < 0) return nullptr;
        auto* w = create();
        w->tag = tag;
        return w;
    }
    static Widget* getInstance() {
        // Made on the first call and not autoreleased, unlike create(); from then on it counts as
        // one in instances.
        static Widget* one = new Widget();
        return one;
    }
    static int add(int a, int b) { return a + b; }
    // The defaults differ in size so the result tells how many arguments arrived: sum(1) is 111,
    // sum(1, 2) is 103 and sum(1, 2, 3) is 6.
    static int sum(int a, int b = 10, int c = 100) { return a + b + c; }
    static int pick(int a) { return a; }
    // The prefix tells this overload from the integer one: pick(7) gives 7, pick("7") gives "s:7".
    static std::string pick(const std::string& s) { return "s:" + s; }

    virtual void setValue(float v) { value = v; }
    float getValue() const { return value; }
    void setName(const std::string& n) { name = n; }
    const std::string& getName() const { return name; }
    // A std::string must not be assigned from a null pointer, so null is turned into the empty
    // name.
    void setLabel(const char* text) { name = text ? text : ""; }
    void setPos(const engine::Vec2& p) { pos = p; }
    const engine::Vec2& getPos() const { return pos; }
    // Each argument lands in its own decimal place: addThree(1) is 123 and addThree(4, 5) is 453.
    int addThree(int a, int b = 2, int c = 3) { return a * 100 + b * 10 + c; }
    void setCenter(float x, float y, float z) { center = engine::Vec3(x, y, z); }
    void setCenter(const engine::Vec3& c) { center = c; }
    engine::Vec3 getCenter() const { return center; }
    // Stores the bare pointer and takes no reference, so the friend's lifetime is the caller's
    // concern.
    void setFriend(Widget* w) { friendWidget = w; }
    Widget* getFriend() const { return friendWidget; }
    void setMode(Mode m) { mode = m; }
    Mode getMode() const { return mode; }
    bool negate(bool b) { return !b; }
    unsigned int wrap(unsigned int u) { return u; }
    unsigned short low16(unsigned short u) { return u; }
    void setCallback(std::function<void(float)> cb) { callback = std::move(cb); }
    bool hasCallback() const { return static_cast<bool>(callback); }
    void fire(float v) {
        // Calling an empty std::function throws, so firing without a callback does nothing.
        if (callback) callback(v);
    }
    // Stops at the first kid for which fn returns true; false means all kids were visited or there
    // were none.
    bool each(std::function<bool(Widget*)> fn) {
        for (Widget* w : kids)
            if (fn(w)) return true;
        return false;
    }
    void setRaw(unsigned char* data) { raw = data; }
    void addKids(const engine::Vector<Widget*>& more) {
        for (Widget* w : more) kids.pushBack(w);
    }
    const engine::Vector<Widget*>& getKids() const { return kids; }
    // Clears value alone; name, callback, kids and the other fields keep what they hold.
    void reset() { value = 0; }

    int tag = 0;
    float value = 0;
    std::string name;
    engine::Vec2 pos;
    engine::Vec3 center;
    Widget* friendWidget = nullptr;
    Mode mode = Mode::Off;
    std::function<void(float)> callback;
    unsigned char* raw = nullptr;
    engine::Vector<Widget*> kids;
};

class Gadget : public Widget {
public:
    void setValue(float v) override { value = v * 2; }  // overrides run through the base binding
    // Gives 42 once readied is set, as jsb_ready_native does, so a 0 shows that this step did not
    // run.
    int gadgetOnly() const { return readied ? 42 : 0; }
    bool readied = false;
};

// Script constructors ready a gadget before the script sees it.
inline void jsb_ready_native(Gadget* g) { g->readied = true; }

// Not reference counted: script-made ones die with their object.
class Plain {
public:
    static int instances;
    Plain() { ++instances; }
    virtual ~Plain() { --instances; }
    int getValue() const { return value; }
    void setValue(int v) { value = v; }
    int value = 5;
};

// Not reference counted, with engine constructors to choose from.
class Reading {
public:
    static int instances;
    // Starting at -1 lets getValue tell this constructor from Reading(int) given another number.
    Reading() : value(-1) { ++instances; }
    explicit Reading(int v) : value(v) { ++instances; }
    virtual ~Reading() { --instances; }
    int getValue() const { return value; }
    int value;
};

class Sealed : public engine::Ref {};
class Closed : public engine::Ref {};

class Signal : public engine::Ref {
public:
    explicit Signal(int t) : type(t) {}
    int getType() const { return type; }
    int type;
};

class Pair : public engine::Ref {
public:
    // Both constructors take two arguments, so how records which one ran; the one not given keeps
    // its default, a null widget or a false flag.
    Pair(int n, Widget* w) : number(n), widget(w), how("widget") {}
    Pair(int n, bool b) : number(n), flag(b), how("flag") {}
    const std::string& getHow() const { return how; }
    int number;
    Widget* widget = nullptr;
    bool flag = false;
    std::string how;
};

}  // namespace gentest

// A C interface over an opaque counter, for the C-style function form.
namespace gentest {
struct Counter {
    float total = 0;
    // Counts calls, not amounts: adding 0 still makes the counter non-empty.
    int adds = 0;
};
}  // namespace gentest
gentest::Counter* gentest_counter_new();
void gentest_counter_add(gentest::Counter* c, float v);
float gentest_counter_get(const gentest::Counter* c);
bool gentest_counter_is_empty(const gentest::Counter* c);
void gentest_counter_free(gentest::Counter* c);
float gentest_scale(float f, int n);
unsigned int gentest_mask(unsigned int bits, unsigned char flag);
int gentest_sum_bytes(const void* data, int size);
float gentest_sum_floats(const float* data, int count);
int gentest_text_length(const char* text);
int gentest_offset(const void* p);
int gentest_live_counters();
gentest::Counter* gentest_counter_new_at(float start);

// Hooks of the C-style class over the counter (gentest_module.cpp).
#include <jsapi.h>
const char* jsb_ckind_self_counter(JSContext* cx, JS::HandleValue thisv, gentest::Counter** out);
bool gentest_tally_adopt(JSContext* cx, JS::HandleObject obj, gentest::Counter* counter);
void gentest_tally_finalize(JS::GCContext* gcx, JSObject* obj);
bool js_gentest_tally_twice(JSContext* cx, unsigned argc, JS::Value* vp);
const char* gentest_check_start(float start);
const char* gentest_check_add(gentest::Counter* c, float v);
const char* gentest_check_half(float f);
float gentest_half(float f);

// A native written by hand that a declaration names (`external`).
#include <jsapi.h>
bool js_gentest_hand_written(JSContext* cx, unsigned argc, JS::Value* vp);
