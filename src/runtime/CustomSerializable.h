#pragma once

namespace rt {

class Serializer;
class Unserializer;

// Implemented by a class that stores its own content in saved data instead of its fields.
class CustomSerializable {
public:
    virtual ~CustomSerializable() = default;
    // Writes the content, value by value, through `out.serialize`.
    virtual void serializeContent(Serializer& out) const = 0;
    // Reads the same values back through `in.unserialize`, on an instance made without running
    // its constructor.
    virtual void unserializeContent(Unserializer& in) = 0;
};

}  // namespace rt
