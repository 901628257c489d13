#pragma once
#include <string>

#include "base/Ref.h"
#include "base/Value.h"
#include "math/Vec2.h"

namespace engine {

// A named group of map objects (each a property map) with properties of its own.
class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup() = default;
    ~TMXObjectGroup() override = default;

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& groupName) { _groupName = groupName; }
    // The property, or the null value when missing.
    Value getProperty(const std::string& propertyName) const;
    // The first object of that name, or an empty map.
    ValueMap getObject(const std::string& objectName) const;
    const Vec2& getPositionOffset() const { return _positionOffset; }
    void setPositionOffset(const Vec2& offset) { _positionOffset = offset; }
    const ValueMap& getProperties() const { return _properties; }
    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    const ValueVector& getObjects() const { return _objects; }
    ValueVector& getObjects() { return _objects; }
    void setObjects(const ValueVector& objects) { _objects = objects; }

protected:
    std::string _groupName;
    Vec2 _positionOffset;
    ValueMap _properties;
    ValueVector _objects;
};

}  // namespace engine
