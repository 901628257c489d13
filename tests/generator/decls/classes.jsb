class Widget
    engine gentest::Widget
    constructor new
    ctor
    extend
    fn setValue : void setValue(float)
    fn getValue : float getValue() const
    fn setName : void setName(const std::string&)
    fn getName : const std::string& getName() const
    fn setLabel : void setLabel(const char*)
    fn setPos : void setPos(const Vec2&)
    fn setSpot native=js_gentest_Widget_setSpot : void setPos(const Point&)
    fn getPos : const Vec2& getPos() const
    fn addThree : int addThree(int, int = 2, int = 3)
    fn setCenter : void setCenter(float, float, float) | void setCenter(const Vec3&)
    fn getCenter : Vec3 getCenter() const
    fn setFriend : void setFriend(Widget*)
    fn getFriend : Widget* getFriend() const
    fn setMode : void setMode(Mode)
    fn getMode : Mode getMode() const
    fn negate : bool negate(bool)
    fn wrap : unsigned int wrap(unsigned int)
    fn low16 : unsigned short low16(unsigned short)
    fn setCallback : void setCallback(std::function<void(float)>)
    fn hasCallback : bool hasCallback() const
    fn fire : void fire(float)
    fn each : bool each(std::function<bool(Widget*)>)
    fn setRaw : void setRaw(unsigned char*)
    fn addKids : void addKids(const Vector<Widget*>&)
    fn getKids : const Vector<Widget*>& getKids() const
    fn getTag field : int tag
    fn setTag field : void tag(int)
    fn resetLater drop : void reset()
    fn resetNow native=js_gentest_Widget_resetNow : void reset()
    fn nothing returns=undefined native=js_gentest_Widget_nothing : void reset()
    fn nothingNull returns=null native=js_gentest_Widget_nothingNull : void reset()
    fn broken fail native=js_gentest_Widget_broken : void setValue(float)
    fn closedDoor fail_early native=js_gentest_Widget_closedDoor : void reset()
    fn renamedValue : float getValue() const
    fn replacedValue replaced native=js_gentest_Widget_replacedValue : float getValue() const
    fn handWritten external native=js_gentest_hand_written : void reset()
    prop tagValue field : int tag
    prop amount : float getValue() const | void setValue(float)
    prop middle : Vec3 getCenter() const
    static create : Widget* create()
    static createWithTag : Widget* createWithTag(int)
    static getInstance : Widget* getInstance()
    static add : int add(int, int)
    static sum : int sum(int, int = 10, int = 100)
    static pick : int pick(int) | std::string pick(const std::string&)

class Gadget
    engine gentest::Gadget
    parent Widget
    constructor new
    ctor
    extend
    fn gadgetOnly : int gadgetOnly() const

class Plain
    engine gentest::Plain
    constructor new
    notref
    finalizer
    fn getValue : int getValue() const
    fn setValue : void setValue(int)

class Reading
    engine gentest::Reading
    constructor overloaded : Reading() | Reading(int)
    notref
    finalizer
    fn getValue : int getValue() const

class Sealed
    engine gentest::Sealed
    constructor silent

class Closed
    engine gentest::Closed
    constructor unavailable
    extend

class Signal
    engine gentest::Signal
    constructor args : Signal(int)
    fn getType : int getType() const

class Pair
    engine gentest::Pair
    constructor overloaded : Pair(int, Widget*) | Pair(int, bool)
    fn getHow : const std::string& getHow() const
