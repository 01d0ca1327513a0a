#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/ShaderParameter.h"

namespace platform {

class Shader;

// The linked GL program of a Shader and where its inputs go: which vertex attributes it reads
// (and their place in an interleaved vertex), its uniform and sampler locations.
class ShaderProgram {
public:
    // Color: a vertex colour of four normalized bytes (red, green, blue, alpha) in one float's room.
    enum class Source : uint8_t { Position, TextureCoord, Alpha, ColorMultiplier, ColorOffset, Color, Custom };

    struct Attribute {
        Source source = Source::Custom;
        int32_t location = -1;
        int components = 1;      // floats in the vertex (a colour's bytes: 4)
        int offset = 0;          // floats from the vertex start
        uint32_t parameter = 0;  // custom: index in the shader's parameters()
        float fallback = 1.0f;   // custom: value of every component when a vertex has none
    };
    struct Uniform {
        uint32_t parameter = 0;  // index in the shader's parameters()
        int32_t location = -1;
        int32_t count = 1;       // array elements
    };
    struct Sampler {
        uint32_t input = 0;      // index in the shader's inputs()
        int32_t unit = 0;        // texture unit; 0 is the fill bitmap
    };

    // Compiles and links the shader's sources; null with the compiler's or linker's message in
    // `error` on failure. Needs the owner's GL context current. With a binary folder set, takes
    // the program from the binary stored there for the same sources and driver, and stores it
    // after linking when there was none.
    static std::unique_ptr<ShaderProgram> build(const Shader& shader, uint32_t owner, std::string& error);
    // Where linked programs are kept as the driver's binaries, to be loaded instead of compiled
    // by later runs; empty (the default) keeps none. A driver's first compile builds its table
    // of built-in functions, several megabytes kept for the context's life: a start that finds
    // its programs stored compiles nothing.
    static void setBinaryFolder(std::string folder);
    // Whether the program was built from the shader's sources and for the same declarations.
    bool builtFrom(const Shader& shader) const;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    uint32_t id() const { return id_; }
    uint32_t owner() const { return owner_; }
    uint32_t layoutVersion() const { return layoutVersion_; }
    int stride() const { return stride_; }  // floats per vertex
    const std::vector<Attribute>& attributes() const { return attributes_; }
    const std::vector<Uniform>& uniforms() const { return uniforms_; }
    const std::vector<Sampler>& samplers() const { return samplers_; }
    int32_t matrixLocation() const { return matrix_; }
    int32_t hasColorTransformLocation() const { return hasColorTransform_; }
    int32_t textureSizeLocation() const { return textureSize_; }
    // Whether the vertex shader puts each vertex where it is given, through the pixel projection
    // alone, so that what a draw covers is known from its vertices.
    bool placesVerticesAsGiven() const { return placesAsGiven_; }

    // Uploads a custom uniform's values (zeros when `count` is 0).
    static void upload(const Uniform& uniform, const ShaderParameter& parameter, const double* values,
                       uint32_t count);

private:
    ShaderProgram() = default;
    // Compiles and links the sources into a new GL program; 0 with the message on failure.
    static uint32_t link(const Shader& shader, bool retrievable, std::string& error);
    void locate(const Shader& shader);

    uint32_t id_ = 0, owner_ = 0, layoutVersion_ = 0;
    std::string vertexSource_, fragmentSource_;
    bool placesAsGiven_ = false;
    // The declarations the locations were taken for, by index: shaders of the same sources
    // scanned another way (a subclass's own scan) do not share the program.
    struct Declared {
        std::string name;
        bool uniform;
        int components;
    };
    std::vector<Declared> layout_;
    int stride_ = 0;
    std::vector<Attribute> attributes_;
    std::vector<Uniform> uniforms_;
    std::vector<Sampler> samplers_;
    int32_t matrix_ = -1, hasColorTransform_ = -1, textureSize_ = -1;
};

}  // namespace platform
