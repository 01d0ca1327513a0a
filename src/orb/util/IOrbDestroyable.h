#pragma once

// Anything that can be released explicitly: `destroy` drops its resources and references.
class IOrbDestroyable {
public:
    virtual ~IOrbDestroyable() = default;
    virtual void destroy() = 0;
};
