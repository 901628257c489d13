/*
 * Implements a tagged union: _type says which member of _field is live, and text and containers
 * sit behind pointers that the value owns. Constructors set both parts, and moving from or
 * clearing a value puts it back to NONE so that nothing is freed twice. Copying and clearing go
 * through nested containers with explicit lists, while comparison uses the containers' own
 * operators, which come back here for each element. Numeric readings without a case of their own
 * go through asDouble.
 */
#include "base/Value.h"

#include <cstdlib>
#include <sstream>

#include "base/Log.h"

namespace engine {

const Value Value::Null;

namespace {
// There is one static object per container type, shared by the const and non-const getters. It is
// emptied on each call, so a reference to it holds what was written only until the next mismatched
// request for that type.
template <typename C>
C& scratch(const char* what) {
    static C empty;
    empty.clear();
    log("Value: not a %s", what);
    return empty;
}
}  // namespace

// Gives the union a defined value, since moves and scalar copies take the union as a whole.
Value::Value() { _field.doubleVal = 0; }
Value::Value(unsigned char v) : _type(Type::BYTE) { _field.byteVal = v; }
Value::Value(int v) : _type(Type::INTEGER) { _field.intVal = v; }
Value::Value(unsigned int v) : _type(Type::UNSIGNED) { _field.unsignedVal = v; }
Value::Value(float v) : _type(Type::FLOAT) { _field.floatVal = v; }
Value::Value(double v) : _type(Type::DOUBLE) { _field.doubleVal = v; }
Value::Value(bool v) : _type(Type::BOOLEAN) { _field.boolVal = v; }
// Null becomes the empty text, because building a std::string from a null pointer is undefined.
Value::Value(const char* v) : _type(Type::STRING) { _field.strVal = new std::string(v ? v : ""); }
Value::Value(const std::string& v) : _type(Type::STRING) { _field.strVal = new std::string(v); }
Value::Value(const ValueVector& v) : _type(Type::VECTOR) { _field.vectorVal = new ValueVector(v); }
// The container object is new, but it takes over the elements of v instead of copying them.
Value::Value(ValueVector&& v) : _type(Type::VECTOR) { _field.vectorVal = new ValueVector(std::move(v)); }
Value::Value(const ValueMap& v) : _type(Type::MAP) { _field.mapVal = new ValueMap(v); }
Value::Value(ValueMap&& v) : _type(Type::MAP) { _field.mapVal = new ValueMap(std::move(v)); }
Value::Value(const ValueMapIntKey& v) : _type(Type::INT_KEY_MAP) { _field.intKeyMapVal = new ValueMapIntKey(v); }
Value::Value(ValueMapIntKey&& v) : _type(Type::INT_KEY_MAP) { _field.intKeyMapVal = new ValueMapIntKey(std::move(v)); }

Value::Value(const Value& other) {
    // The type is already NONE from its member initializer, so the clear() that copyFrom starts
    // with frees nothing.
    _field.doubleVal = 0;
    copyFrom(other);
}

// Takes over the pointer and leaves the source at NONE, so its destructor frees nothing. Being
// noexcept lets std::vector move values instead of copying them when it grows.
Value::Value(Value&& other) noexcept : _type(other._type), _field(other._field) {
    other._type = Type::NONE;
    other._field.doubleVal = 0;
}

Value::~Value() { clear(); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is finished before the old content goes, because other may live inside this
        // value, as in v = v.asValueVector()[0]. If the copy throws, this value is unchanged.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        clear();
        _type = other._type;
        _field = other._field;
        other._type = Type::NONE;
        other._field.doubleVal = 0;
    }
    return *this;
}

namespace {
bool isContainer(Value::Type t) {
    return t == Value::Type::VECTOR || t == Value::Type::MAP || t == Value::Type::INT_KEY_MAP;
}
}  // namespace

// Moves the nested containers of v to pending, then frees v's own container.
void Value::detachNested(Value& v, std::vector<Value>& pending) {
    auto take = [&pending](Value& child) {
        // Numbers and text stay behind and go with their container, since they nest no deeper.
        if (isContainer(child._type)) pending.push_back(std::move(child));
    };
    switch (v._type) {
    case Type::VECTOR:
        for (Value& child : *v._field.vectorVal) take(child);
        // The children left are scalars, text or moved-from values, so this delete does not
        // descend into further containers.
        delete v._field.vectorVal;
        break;
    case Type::MAP:
        for (auto& kv : *v._field.mapVal) take(kv.second);
        delete v._field.mapVal;
        break;
    case Type::INT_KEY_MAP:
        for (auto& kv : *v._field.intKeyMapVal) take(kv.second);
        delete v._field.intKeyMapVal;
        break;
    default:
        return;
    }
    v._type = Type::NONE;
    v._field.doubleVal = 0;
}

void Value::clear() {
    if (_type == Type::STRING) {
        delete _field.strVal;
    } else if (isContainer(_type)) {
        // For [[[1]], 2], the first call moves [[1]] to pending and frees the outer vector with
        // the 2. The loop then frees [[1]] after moving out [1], and last [1] itself.
        std::vector<Value> pending;
        detachNested(*this, pending);
        while (!pending.empty()) {
            // Moved out and popped first, because detachNested pushes to the same vector and may
            // reallocate it.
            Value v = std::move(pending.back());
            pending.pop_back();
            detachNested(v, pending);
        }
    }
    _type = Type::NONE;
    _field.doubleVal = 0;
}

void Value::copyFrom(const Value& other) {
    // other must not be this value or lie inside it, as its content would be freed here before it
    // is read.
    clear();
    struct Job {
        const Value* from;
        Value* to;
    };
    std::vector<Job> jobs;
    const Value* from = &other;
    Value* to = this;
    for (;;) {
        switch (from->_type) {
        case Type::STRING:
            to->_field.strVal = new std::string(*from->_field.strVal);
            break;
        case Type::VECTOR: {
            const ValueVector& src = *from->_field.vectorVal;
            // All elements are made at once, as NONE, and the vector is not resized afterwards, so
            // the addresses stored in jobs stay valid.
            to->_field.vectorVal = new ValueVector(src.size());
            ValueVector& dst = *to->_field.vectorVal;
            for (size_t i = 0; i < src.size(); ++i) jobs.push_back({&src[i], &dst[i]});
            break;
        }
        case Type::MAP: {
            to->_field.mapVal = new ValueMap();
            ValueMap& dst = *to->_field.mapVal;
            dst.reserve(from->_field.mapVal->size());
            // Elements of an unordered map keep their address as it grows.
            for (const auto& kv : *from->_field.mapVal) jobs.push_back({&kv.second, &dst[kv.first]});
            break;
        }
        case Type::INT_KEY_MAP: {
            to->_field.intKeyMapVal = new ValueMapIntKey();
            ValueMapIntKey& dst = *to->_field.intKeyMapVal;
            dst.reserve(from->_field.intKeyMapVal->size());
            for (const auto& kv : *from->_field.intKeyMapVal) jobs.push_back({&kv.second, &dst[kv.first]});
            break;
        }
        default:
            // Scalars and NONE own nothing, so copying the union is a full copy.
            to->_field = from->_field;
            break;
        }
        // Set after the allocation, so that a failed new leaves this target at NONE and not with a
        // type whose pointer was never set.
        to->_type = from->_type;
        if (jobs.empty()) break;
        // The last job added runs first. The order does not matter, as each job fills a place of
        // its own.
        from = jobs.back().from;
        to = jobs.back().to;
        jobs.pop_back();
    }
}

bool Value::operator==(const Value& other) const {
    // No conversion between kinds: the integer 1 and the double 1.0 are unequal, though both read
    // as 1 through asInt.
    if (_type != other._type) return false;
    switch (_type) {
    case Type::NONE:
        return true;
    case Type::BYTE:
        return _field.byteVal == other._field.byteVal;
    case Type::INTEGER:
        return _field.intVal == other._field.intVal;
    case Type::UNSIGNED:
        return _field.unsignedVal == other._field.unsignedVal;
    case Type::FLOAT:
        return _field.floatVal == other._field.floatVal;
    case Type::DOUBLE:
        return _field.doubleVal == other._field.doubleVal;
    case Type::BOOLEAN:
        return _field.boolVal == other._field.boolVal;
    case Type::STRING:
        // Compares the texts and not the pointers, which differ between two values; the container
        // cases do the same.
        return *_field.strVal == *other._field.strVal;
    case Type::VECTOR:
        return *_field.vectorVal == *other._field.vectorVal;
    case Type::MAP:
        return *_field.mapVal == *other._field.mapVal;
    case Type::INT_KEY_MAP:
        return *_field.intKeyMapVal == *other._field.intKeyMapVal;
    }
    return false;
}

double Value::asDouble() const {
    switch (_type) {
    case Type::BYTE:
        return _field.byteVal;
    case Type::INTEGER:
        return _field.intVal;
    case Type::UNSIGNED:
        return _field.unsignedVal;
    case Type::FLOAT:
        return _field.floatVal;
    case Type::DOUBLE:
        return _field.doubleVal;
    case Type::BOOLEAN:
        return _field.boolVal ? 1.0 : 0.0;
    case Type::STRING:
        // Reads the number at the start of the text: "12px" gives 12 and "abc" gives 0.
        return std::strtod(_field.strVal->c_str(), nullptr);
    default:
        return 0.0;
    }
}

int Value::asInt() const {
    switch (_type) {
    case Type::INTEGER:
        return _field.intVal;
    case Type::UNSIGNED:
        // Keeps the bits instead of the range check below, so 4294967295 reads as -1.
        return static_cast<int>(_field.unsignedVal);
    case Type::STRING:
        // Stops at the first character that is not a decimal digit, so "3.9" gives 3 and "0x1F"
        // gives 0.
        return static_cast<int>(std::strtol(_field.strVal->c_str(), nullptr, 10));
    default: {
        double d = asDouble();
        // Only NaN differs from itself. NaN and values outside the range of int give 0, because
        // casting them would be undefined; the rest lose their fraction, so -3.9 gives -3.
        return d != d || d >= 2147483648.0 || d < -2147483648.0 ? 0 : static_cast<int>(d);
    }
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (_type) {
    case Type::UNSIGNED:
        return _field.unsignedVal;
    case Type::INTEGER:
        return static_cast<unsigned int>(_field.intVal);
    case Type::STRING:
        return static_cast<unsigned int>(std::strtoul(_field.strVal->c_str(), nullptr, 10));
    default: {
        double d = asDouble();
        // Negative numbers held as float or double give 0 here, whereas the integer -1 wraps to
        // 4294967295 above.
        return d != d || d >= 4294967296.0 || d < 0 ? 0u : static_cast<unsigned int>(d);
    }
    }
}

// Keeps the low eight bits without clamping: 300 gives 44 and the integer -1 gives 255.
unsigned char Value::asByte() const { return static_cast<unsigned char>(asUnsignedInt() & 0xFF); }

float Value::asFloat() const { return static_cast<float>(asDouble()); }

bool Value::asBool() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _field.boolVal;
    case Type::STRING:
        // Text is compared exactly and not parsed, so "0.0" and "False" both count as true.
        return *_field.strVal != "0" && *_field.strVal != "false" && !_field.strVal->empty();
    default:
        return asDouble() != 0.0;
    }
}

std::string Value::asString() const {
    std::ostringstream out;
    switch (_type) {
    case Type::STRING:
        return *_field.strVal;
    case Type::BYTE:
        // Widened so that the stream prints a number: 65 comes out as "65" and not as the letter
        // A.
        out << static_cast<unsigned>(_field.byteVal);
        break;
    case Type::INTEGER:
        out << _field.intVal;
        break;
    case Type::UNSIGNED:
        out << _field.unsignedVal;
        break;
    case Type::FLOAT:
        out << _field.floatVal;
        break;
    case Type::DOUBLE:
        // The stream's default precision is six significant digits, so 1234567.0 becomes
        // "1.23457e+06" and does not read back exactly.
        out << _field.doubleVal;
        break;
    case Type::BOOLEAN:
        return _field.boolVal ? "true" : "false";
    default:
        return "";
    }
    return out.str();
}

ValueVector& Value::asValueVector() {
    // On a match the caller gets the stored container itself, so changes through the reference
    // change this value. The reference ends when the value is cleared, assigned or destroyed.
    return _type == Type::VECTOR ? *_field.vectorVal : scratch<ValueVector>("vector");
}
const ValueVector& Value::asValueVector() const {
    return _type == Type::VECTOR ? *_field.vectorVal : scratch<ValueVector>("vector");
}
ValueMap& Value::asValueMap() { return _type == Type::MAP ? *_field.mapVal : scratch<ValueMap>("map"); }
const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_field.mapVal : scratch<ValueMap>("map"); }
ValueMapIntKey& Value::asIntKeyMap() {
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : scratch<ValueMapIntKey>("int-key map");
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : scratch<ValueMapIntKey>("int-key map");
}

}  // namespace engine
