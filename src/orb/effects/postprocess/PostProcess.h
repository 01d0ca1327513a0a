#pragma once

#include <string>

#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"

// The legacy full-screen post-processing pass. This display list has no such pass: making one
// logs that shader filters (a camera's `filters`) are the way to post-process, and every operation
// does nothing. It exists so that scripts reaching the class by name find it.
class PostProcess : public rt::Object {
    RT_CLASS(PostProcess);

public:
    explicit PostProcess(const std::string& fragmentShader = "");

    void enable(const rt::Ref<PostProcess>& = nullptr) {}
    void capture() {}
    void rebuild() {}
    void update(double) {}
    void render(const platform::Rectangle&) {}
    void setUniform(const std::string&, double) {}
    // Write-only: what is written is dropped, and reading gives null.
    rt::Ref<PostProcess> set_to(const rt::Ref<PostProcess>&) { return nullptr; }
    rt::Ref<PostProcess> get_to() const { return nullptr; }
};
