#pragma once

#include <string>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

// Which variables a tracker shows for a class of objects. Holds what it is given, unchecked.
class TrackerProfile : public rt::Object {
    RT_CLASS(TrackerProfile);

public:
    TrackerProfile(rt::Value objectClass, rt::Value variables, rt::Value extensions)
        : objectClass(std::move(objectClass)), variables(std::move(variables)), extensions(std::move(extensions)) {}

    rt::Value objectClass;
    rt::Value variables;
    rt::Value extensions;

    // "(variables: [...] | extensions: [...])"
    std::string toString();
};
