/*
 * Checks how a camera gathers textured triangle meshes into batches, and what those batches draw.
 * The fixture sends a Mesh through camera->drawTriangles; tests then either read the resulting
 * draw stack item by item or render the frame and compare pixels. Other tests fill an
 * OrbDrawTrianglesItem directly, to look at index rebasing, culling, padding and bounds without a
 * camera. Draws pile up on the camera's stack, so a test that draws several independent scenes has
 * to clear it between them. The last test repeats the basic calls through the script interface.
 */
#include <string>
#include <vector>

#include "../sprite/SpriteFixture.h"
#include "TrianglesTexture.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {

using Doubles = std::vector<double>;
using Ints = std::vector<int32_t>;

// A w×h rectangle at (x, y) as two triangles with the texture's full uv range times `uvScale`.
struct Mesh {
    Doubles vertices;
    Ints indices{0, 1, 2, 2, 3, 0};
    Doubles uvs;

    // Corners run clockwise from the top left, so vertices 0 and 2 are the ends of the diagonal
    // both triangles share. A uvScale of 2 makes the coordinates run from 0 to 2, which is two
    // copies of the texture along each axis.
    static Mesh rect(double x, double y, double w, double h, double uvScale = 1) {
        const double s = uvScale;
        return {{x, y, x + w, y, x + w, y + h, x, y + h}, {0, 1, 2, 2, 3, 0}, {0, 0, s, 0, s, s, 0, s}};
    }
};

class TrianglesBatchTest : public SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        window();
    }

    static rt::Ref<OrbGraphic> quadrants() { return OrbG::bitmap->add(rt::Value(quadrantTexture())); }
    static rt::Ref<OrbGraphic> plain(uint32_t color) { return OrbG::bitmap->create(4, 4, color, true); }

    // The transform comes before the position here, while drawTriangles takes them the other way
    // round. Smoothing is fixed to false and the shader is left to its default, so a test that
    // varies either has to call the camera itself.
    void draw(const rt::Ref<OrbGraphic>& graphic, const Mesh& mesh, Ints colors = {},
              const platform::ColorTransform* transform = nullptr, OrbBasePoint* position = nullptr,
              std::optional<platform::BlendMode> blend = std::nullopt, bool repeat = false) {
        camera->drawTriangles(graphic, mesh.vertices, mesh.indices, mesh.uvs, colors, position, blend, repeat, false,
                              transform);
    }
    // Follows `next` from the head, so index 0 is the batch opened first and back() the newest.
    // The pointers own nothing; the camera's list holds the items.
    std::vector<OrbDrawBaseItem*> stack() const {
        std::vector<OrbDrawBaseItem*> items;
        for (auto item = camera->_headOfDrawStack; item; item = item->next) items.push_back(item.get());
        return items;
    }
    // The cast is not checked, so the caller must know that batch i holds triangles. An index past
    // the end throws from at().
    OrbDrawTrianglesItem& triangles(size_t i) const { return static_cast<OrbDrawTrianglesItem&>(*stack().at(i)); }
};

// Compares alpha, red, green and blue one by one, each within 2 steps of 255. Blending rounds:
// half of 255 is 127.5, which may be read back as 127 or 128, and an exact comparison would then
// depend on the renderer.
void expectNear(uint32_t got, uint32_t expected, const std::string& what) {
    for (int shift : {0, 8, 16, 24})
        EXPECT_NEAR(int((got >> shift) & 0xFF), int((expected >> shift) & 0xFF), 2)
            << what << std::hex << " got " << got;
}

TEST_F(TrianglesBatchTest, TexturedTrianglesLandWhereTheirCoordinatesSay) {
    const auto texture = quadrants();
    // A 32×32 square at (8, 4), moved by the position (4, 2); uvs over the whole texture.
    const auto position = OrbBasePoint::get(4, 2);
    // The square's top left corner lands at (8 + 4, 4 + 2) = (12, 6) and its far corner at (44,
    // 38).
    draw(texture, Mesh::rect(8, 4, 32, 32), {}, nullptr, position.get());
    const auto frame = rendered();
    struct Probe {
        int x, y;
        uint32_t expected;
    };
    // Each texel covers 16 pixels, so an offset of 4 falls in the first half and 28 in the second.
    // (10, 5) lies just before the corner (12, 6) and (45, 39) just past (44, 38); both must show
    // the black background, which pins the position as well as the colours.
    for (const Probe& p : {Probe{12 + 4, 6 + 4, 0xFFFF0000}, Probe{12 + 28, 6 + 4, 0xFF00FF00},
                           Probe{12 + 4, 6 + 28, 0xFF0000FF}, Probe{12 + 28, 6 + 28, 0xFFFFFFFF},
                           Probe{10, 5, 0xFF000000}, Probe{45, 39, 0xFF000000}})
        expectNear(frame->getPixel32(p.x, p.y), p.expected, "at " + std::to_string(p.x) + "," + std::to_string(p.y));
    // A point from get stays with its caller through the draw, unlike one from weak, so the test
    // returns it to the pool.
    position->put();
}

// Texture coordinates past 1 tile the bitmap whatever the repeat flag, and the shader's own wrap
// is left as it was for the quads drawn with it later.
TEST_F(TrianglesBatchTest, CoordinatesPastOneRepeatTheTexture) {
    const auto texture = quadrants();
    for (bool repeat : {false, true}) {
        // Without this the second pass would draw over the first one's mesh, and its pixels would
        // prove nothing about the repeat flag.
        camera->clearDrawStack();
        draw(texture, Mesh::rect(0, 0, 32, 32, 2), {}, nullptr, nullptr, std::nullopt, repeat);
        const auto frame = rendered();
        // Four 8×8 texels per 16-pixel tile: red at (4, 4) and again at (20, 20).
        expectNear(frame->getPixel32(4, 4), 0xFFFF0000, "first tile");
        // Here u and v are 20 / 32 * 2 = 1.25, which wraps to 0.25 and so to the red texel.
        // Clamped coordinates would give the white corner texel instead, so this probe is the one
        // that tells tiling from clamping.
        expectNear(frame->getPixel32(20, 20), 0xFFFF0000, "second tile");
        // u is 28 / 32 * 2 = 1.75 and wraps to 0.75, the right column; v is 0.25, the top row.
        expectNear(frame->getPixel32(28, 4), 0xFF00FF00, "second tile's green");
        EXPECT_EQ(texture->shader->bitmap->wrap, platform::TextureWrap::CLAMP);
    }
}

// Vertex colours tint their corners (ARGB, the alpha byte fading); meshes of one batch keep their
// own colours and alphas, however many meshes came before them.
TEST_F(TrianglesBatchTest, EveryMeshOfABatchKeepsItsColoursAndAlpha) {
    const auto white = plain(0xFFFFFFFF);
    platform::ColorTransform half;
    half.alphaMultiplier = 0.5;
    // The parentheses matter: Ints(4, c) is four copies of c, one for each vertex, while braces
    // would make a list of the two numbers 4 and c.
    draw(white, Mesh::rect(0, 0, 16, 16), Ints(4, int32_t(0xFFFF0000)));
    draw(white, Mesh::rect(16, 0, 16, 16), Ints(4, int32_t(0xFF0000FF)));
    // Alpha 0x80 is about half, so full green over the black background comes out near 0x80, the
    // 0xFF008000 expected below.
    draw(white, Mesh::rect(32, 0, 16, 16), Ints(4, int32_t(0x8000FF00)));
    draw(white, Mesh::rect(0, 24, 16, 16));
    draw(white, Mesh::rect(16, 24, 16, 16), {}, &half);
    // Five draws make two batches. Having vertex colours or not splits them after the third mesh,
    // while the fifth mesh's alpha multiplier does not, because alphas are stored per corner
    // inside the batch.
    ASSERT_EQ(stack().size(), 2u);  // coloured, then uncoloured
    const auto frame = rendered();
    expectNear(frame->getPixel32(8, 8), 0xFFFF0000, "red mesh");
    expectNear(frame->getPixel32(24, 8), 0xFF0000FF, "blue mesh");
    expectNear(frame->getPixel32(40, 8), 0xFF008000, "half-alpha green mesh");
    expectNear(frame->getPixel32(8, 32), 0xFFFFFFFF, "plain mesh");
    expectNear(frame->getPixel32(24, 32), 0xFF808080, "faded mesh");
}

TEST_F(TrianglesBatchTest, ColourListsArePaddedAndKeptPerVertex) {
    const auto white = plain(0xFFFFFFFF);
    Mesh mesh = Mesh::rect(0, 0, 16, 16);
    // Splits the square along the diagonal from vertex 1 to vertex 3. Vertex 0, the only one given
    // a colour, then belongs to the first triangle alone; with the usual indices it would be a
    // corner of both.
    mesh.indices = {0, 1, 3, 1, 2, 3};
    draw(white, mesh, {int32_t(0xFF0000FF)});
    const auto& item = triangles(0);
    EXPECT_TRUE(item.colored);
    // One entry for each of the four vertices, not for each of the six corners. The missing ones
    // are filled with 0, which stands for no tint, so that a later mesh's colours still line up
    // with its vertices.
    EXPECT_EQ(item.colors, (Ints{int32_t(0xFF0000FF), 0, 0, 0}));
    EXPECT_EQ(item.colorsPosition, 4);
    // The second triangle has only vertices without a colour: drawn as the texture is.
    expectNear(rendered()->getPixel32(14, 14), 0xFFFFFFFF, "untinted triangle");
}

// Which consecutive draws share a batch: each case draws "first", then "second".
TEST_F(TrianglesBatchTest, OnlyConsecutiveMatchingMeshesShareABatch) {
    const auto a = plain(0xFFFF0000), b = plain(0xFF00FF00);
    platform::ColorTransform tinted, offset, faded;
    tinted.redMultiplier = 0.5;
    offset.alphaOffset = 1;
    faded.alphaMultiplier = 0.5;
    const Mesh mesh = Mesh::rect(0, 0, 8, 8);
    struct Draw {
        rt::Ref<OrbGraphic> graphic;
        std::optional<platform::BlendMode> blend;
        bool smoothing;
        rt::Ref<OrbGraphicsShader> shader;
        const platform::ColorTransform* transform;
        Ints colors;
    };
    struct Case {
        const char* what;
        Draw first, second;
        size_t items;
    };
    // A draw of graphic `a` with one setting changed.
    auto with = [&](auto change) {
        Draw d{a, std::nullopt, false, nullptr, nullptr, {}};
        change(d);
        return d;
    };
    // From here on `plain` names this draw and hides the fixture's function of that name, which is
    // why both graphics are made above.
    const Draw plain = with([](Draw&) {});
    // Settings are compared as given, not by how they would look: no blend mode against NORMAL, or
    // no shader against the graphic's own, still splits the batch. Opaque white vertex colours (-1
    // is 0xFFFFFFFF) split it too, since having colours at all is what counts. Of the transform's
    // parts tried here, only the alpha multiplier can vary within a batch.
    const Case cases[] = {
        {"same graphic", plain, plain, 1},
        {"alpha alone", plain, with([&](Draw& d) { d.transform = &faded; }), 1},
        {"other graphic", plain, with([&](Draw& d) { d.graphic = b; }), 2},
        {"blend mode", plain, with([](Draw& d) { d.blend = platform::BlendMode::ADD; }), 2},
        {"null and normal blend", plain, with([](Draw& d) { d.blend = platform::BlendMode::NORMAL; }), 2},
        {"smoothing", plain, with([](Draw& d) { d.smoothing = true; }), 2},
        {"null and the graphic's own shader", plain, with([&](Draw& d) { d.shader = a->shader; }), 2},
        {"colour multipliers", plain, with([&](Draw& d) { d.transform = &tinted; }), 2},
        {"vertex colours", plain, with([](Draw& d) { d.colors = Ints(4, -1); }), 2},
        {"colour offsets", plain, with([&](Draw& d) { d.transform = &offset; }), 2},
    };
    for (const Case& c : cases) {
        // Each case needs an empty stack; otherwise its first draw could join the batch left by
        // the case before, and the count would be wrong.
        camera->clearDrawStack();
        for (const Draw& d : {c.first, c.second})
            camera->drawTriangles(d.graphic, mesh.vertices, mesh.indices, mesh.uvs, d.colors, nullptr, d.blend, false,
                                  d.smoothing, d.transform, d.shader);
        EXPECT_EQ(stack().size(), c.items) << c.what;
        // The typed head must point at the newest triangle batch, since that is the one the next
        // mesh is compared with.
        EXPECT_EQ(camera->_headTriangles.get(), stack().back()) << c.what;
        EXPECT_EQ(stack().back()->blend, c.second.blend) << c.what;
    }
}

// A quad between two meshes of one graphic breaks the triangle batch, and a culled mesh still
// starts a batch that breaks the quads around it.
TEST_F(TrianglesBatchTest, QuadsAndTrianglesInterleaveInDrawOrder) {
    const auto a = plain(0xFFFF0000);
    const auto frame = a->get_imageFrame()->get_frame();
    const Mesh inside = Mesh::rect(0, 0, 8, 8), outside = Mesh::rect(100, 0, 8, 8);
    OrbMatrix matrix;
    draw(a, inside);
    camera->drawPixels(frame.get(), nullptr, matrix);
    draw(a, inside);
    // Its settings match the mesh before it, so it joins that batch instead of opening one, and
    // the count of two triangles below shows that it was culled. The quads that follow then need a
    // fourth batch.
    draw(a, outside);
    camera->drawPixels(frame.get(), nullptr, matrix);
    const auto items = stack();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->type, OrbDrawItemType::TRIANGLES);
    EXPECT_EQ(items[1]->type, OrbDrawItemType::TILES);
    EXPECT_EQ(items[2]->type, OrbDrawItemType::TRIANGLES);
    EXPECT_EQ(items[2]->get_numTriangles(), 2);  // the outside mesh added nothing
    // nextTyped links a batch to the previous one of its own type, from newest to oldest, while
    // `next` runs from oldest to newest through all types. The third batch therefore leads back to
    // the first, and the fourth to the second.
    EXPECT_EQ(camera->_headTriangles->nextTyped.get(), items[0]);
    EXPECT_EQ(camera->_headTiles->nextTyped.get(), items[1]);

    // The counter is static and keeps what earlier renders added, so it is zeroed before the
    // frame. Four batches then cost one draw call each.
    OrbDrawBaseItem::drawCalls = 0;
    rendered();
    EXPECT_EQ(OrbDrawBaseItem::drawCalls, 4);

    // Released batches serve the next frame, of this camera or another.
    camera->clearDrawStack();
    EXPECT_EQ(camera->_headTriangles, nullptr);
    auto other = rt::make<OrbCamera>(0, 0, 64, 48);
    other->drawTriangles(a, inside.vertices, inside.indices, inside.uvs);
    // The old pointers are only compared by address here. Either of the two released triangle
    // batches may be handed out, so both are accepted.
    EXPECT_TRUE(other->_headTriangles.get() == items[0] || other->_headTriangles.get() == items[2]);
    // A reused batch must come back empty. Had it kept its earlier mesh, there would be eight
    // vertices here.
    EXPECT_EQ(other->_headTriangles->get_numVertices(), 4);
    other->clearDrawStack();
}

TEST_F(TrianglesBatchTest, MeshesAreRebasedAndCulledWhole) {
    const auto a = plain(0xFFFF0000);
    draw(a, Mesh::rect(0, 0, 8, 8));
    draw(a, Mesh::rect(60, 40, 8, 8));  // partly inside: kept whole
    const auto& item = triangles(0);
    // The second mesh's indices are raised by the four vertices already in the batch, so 0, 1, 2
    // become 4, 5, 6. Without that they would draw the first mesh again.
    EXPECT_EQ(item.indices, (Ints{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_EQ(item.get_numVertices(), 8);
    EXPECT_EQ(item.get_numTriangles(), 4);
    // Positions count list entries, not vertices: eight vertices of two coordinates each give 16.
    EXPECT_EQ(item.verticesPosition, 16);
    EXPECT_EQ(item.indicesPosition, 12);
    EXPECT_EQ(item.alphas.size(), 12u);  // one per drawn corner

    // Boxes wholly outside the 64×48 camera, or only touching its edges, add nothing.
    for (const Mesh& m : {Mesh::rect(64, 0, 8, 8), Mesh::rect(-8, 0, 8, 8), Mesh::rect(0, 48, 8, 8),
                          Mesh::rect(0, -8, 8, 8), Mesh::rect(200, 200, 8, 8)})
        draw(a, m);
    // A culled mesh must leave no trace in any list. Stray vertices would shift the base added to
    // the next mesh's indices, and stray alphas would fade the wrong corners.
    EXPECT_EQ(item.vertices.size(), 16u);
    EXPECT_EQ(item.uvtData.size(), 16u);
    EXPECT_EQ(item.indices.size(), 12u);
    EXPECT_EQ(item.alphas.size(), 12u);
}

// Inconsistent vectors stay within their own mesh: a later mesh of the batch is drawn right.
TEST_F(TrianglesBatchTest, MalformedMeshesCannotReachOtherMeshes) {
    OrbDrawTrianglesItem item;
    const Doubles square{0, 0, 8, 0, 8, 8, 0, 8};
    auto cull = OrbRect::get(0, 0, 64, 64);
    // An odd trailing value, too few uvs, a triangle naming vertex 4 and a negative one, and a
    // trailing partial triangle.
    item.addTriangles(Doubles{0, 0, 8, 0, 8, 8, 5}, Ints{0, 1, 2, 0, 1, 3, -1, 0, 1, 2, 1}, Doubles{0.5, 0.5}, {},
                      nullptr, cull.get());
    EXPECT_EQ(item.vertices, (Doubles{0, 0, 8, 0, 8, 8}));
    EXPECT_EQ(item.uvtData, (Doubles{0.5, 0.5, 0, 0, 0, 0}));
    EXPECT_EQ(item.indices, (Ints{0, 1, 2}));
    item.addTriangles(square, Ints{0, 1, 2, 2, 3, 0}, Doubles{0, 0, 1, 0, 1, 1, 0, 1}, {}, nullptr, cull.get());
    // The base is 3, the number of vertices really kept, so the square's 0, 1, 2, 2, 3, 0 turn
    // into 3, 4, 5, 5, 6, 3.
    EXPECT_EQ(item.indices, (Ints{0, 1, 2, 3, 4, 5, 5, 6, 3}));
    // The square's uvs start at entry 6 only because the first mesh's were padded to three pairs;
    // unpadded, each later vertex would read another's coordinates.
    EXPECT_EQ(Doubles(item.uvtData.begin() + 6, item.uvtData.end()), (Doubles{0, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(item.alphas.size(), 9u);
    cull->put();
}

TEST_F(TrianglesBatchTest, PositionsCullingDefaultsAndBounds) {
    // The game's size is global and stands in as the culling rectangle, so it is saved here and
    // put back at the end for the tests that follow.
    const int32_t gameWidth = OrbG::width, gameHeight = OrbG::height;
    OrbG::width = 100;
    OrbG::height = 80;
    OrbDrawTrianglesItem item;
    const Doubles origin{0, 0, 4, 0, 0, 4};
    const Ints one{0, 1, 2};
    const Doubles uv{0, 0, 1, 0, 0, 1};

    auto position = OrbBasePoint::weak(10, 20);
    item.addTriangles(origin, one, uv, {}, position.get());
    EXPECT_EQ(item.vertices, (Doubles{10, 20, 14, 20, 10, 24}));
    EXPECT_TRUE(position->_inPool);  // a weak position goes back to its pool
    // The bounds describe the mesh after it was moved: x runs from 10 to 14, which gives a width
    // of 4.
    EXPECT_EQ(item.bounds->x, 10);
    EXPECT_EQ(item.bounds->width, 4);
    EXPECT_EQ(item.bounds->height, 4);

    // Without a rectangle the game's size culls: (96, 0) is inside, (100, 0) only touches.
    auto inside = OrbBasePoint::get(96, 0), touching = OrbBasePoint::get(100, 0);
    item.addTriangles(origin, one, uv, {}, inside.get());
    item.addTriangles(origin, one, uv, {}, touching.get());
    EXPECT_EQ(item.get_numTriangles(), 2);
    // A rectangle of its own culls instead.
    auto cull = OrbRect::weak(90, 0, 20, 10);
    // The same mesh that was culled at the game's edge now counts, because x from 100 to 104 lies
    // within this rectangle's 90 to 110.
    item.addTriangles(origin, one, uv, {}, touching.get(), cull.get());
    EXPECT_EQ(item.get_numTriangles(), 3);
    EXPECT_TRUE(cull->_inPool);
    inside->put();
    touching->put();

    struct Inflate {
        double x, y, ex, ey, ew, eh;
    };
    // Each row is a point and the rectangle expected once it has been taken in. (5, 5) is already
    // inside and changes nothing. (-2, 3) moves the left edge to -2 and widens to 12, so the right
    // edge stays at 10. (12, -1) grows the rectangle to the right and upwards at once.
    for (const Inflate& c : {Inflate{5, 5, 0, 0, 10, 10}, Inflate{-2, 3, -2, 0, 12, 10},
                             Inflate{4, 14, 0, 0, 10, 14}, Inflate{12, -1, 0, -1, 12, 11}}) {
        OrbRect r(0, 0, 10, 10);
        OrbDrawTrianglesItem::inflateBounds(&r, c.x, c.y);
        EXPECT_EQ((Doubles{r.x, r.y, r.width, r.height}), (Doubles{c.ex, c.ey, c.ew, c.eh})) << c.x << "," << c.y;
    }
    OrbG::width = gameWidth;
    OrbG::height = gameHeight;
}

TEST_F(TrianglesBatchTest, FramesBecomeTwoTexturedTriangles) {
    const auto frame = OrbG::bitmap->create(32, 16, 0xFFFF0000, true)->get_imageFrame()->get_frame();
    OrbDrawTrianglesItem item;
    item.colored = true;
    auto cull = OrbRect::weak(0, 0, 64, 64);
    // A mesh goes in first so that the quad does not start at zero; its indices, uvs and alphas
    // must then be placed after three vertices and three corners.
    item.addTriangles(Doubles{0, 0, 1, 0, 0, 1}, Ints{0, 1, 2}, Doubles{0, 0, 0, 0, 0, 0}, Ints{-1, -1, -1}, nullptr,
                      cull.get());
    platform::ColorTransform t;
    t.redMultiplier = 0.5;
    t.alphaMultiplier = 0.25;
    item.addQuad(*frame, OrbMatrix(), &t);
    EXPECT_EQ(Doubles(item.vertices.begin() + 6, item.vertices.end()), (Doubles{0, 0, 32, 0, 32, 16, 0, 16}));
    EXPECT_EQ(Doubles(item.uvtData.begin() + 6, item.uvtData.end()), (Doubles{0, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(item.indices, (Ints{0, 1, 2, 3, 4, 5, 5, 6, 3}));
    // The transform is packed into a vertex colour with rounding: 0.25 * 255 = 63.75 becomes 64
    // (0x40) and 0.5 * 255 = 127.5 becomes 128 (0x80).
    EXPECT_EQ(item.colors.back(), int32_t(0x4080FFFF));  // alpha 64, red 128, green and blue 255
    EXPECT_EQ(item.alphas, (Doubles{1, 1, 1, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}));
    // Four multipliers for each drawn corner, three from the mesh and six from the quad, although
    // the mesh came without a transform. The lists stay in step only if such meshes add entries
    // too.
    EXPECT_EQ(item.colorMultipliers.size(), 9u * 4);
    EXPECT_EQ(item.verticesPosition, 14);
    EXPECT_EQ(item.indicesPosition, 9);
}

TEST_F(TrianglesBatchTest, ResetKeepsStorageAndDisposeReleases) {
    OrbDrawTrianglesItem item;
    item.colored = true;
    item.addTriangles(Doubles{0, 0, 4, 0, 0, 4}, Ints{0, 1, 2}, Doubles{}, Ints{1});
    item.reset();
    for (size_t size : {item.vertices.size(), item.indices.size(), item.uvtData.size(), item.colors.size(),
                        item.alphas.size(), item.colorMultipliers.size(), item.colorOffsets.size()})
        EXPECT_EQ(size, 0u);
    // Emptied lists keep their storage, here room for the three vertices' six coordinates, so a
    // pooled batch can be refilled without allocating again.
    EXPECT_GE(item.vertices.capacity(), 6u);
    EXPECT_EQ(item.verticesPosition + item.indicesPosition + item.colorsPosition, 0);
    EXPECT_EQ(item.type, OrbDrawItemType::TRIANGLES);
    item.dispose();
    EXPECT_EQ(item.bounds, nullptr);
    // With its bounds gone the batch can take no mesh, and even one without triangles must end in
    // a script error, not a null access.
    EXPECT_THROW(item.addTriangles(Doubles{0, 0}, Ints{}, Doubles{}), rt::Error);
}

// Scripts add meshes and draw through cameras with script arrays.
TEST_F(TrianglesBatchTest, ScriptsDrawTrianglesByName) {
    using Args = std::vector<rt::Value>;
    // Script numbers go in as doubles, also for the index lists, so these calls test the
    // conversion to typed vectors as well.
    auto array = [](std::initializer_list<double> values) {
        auto a = rt::make<rt::Array>();
        for (double v : values) a->items.push_back(rt::Value(v));
        return rt::Value(a);
    };
    const auto a = plain(0xFFFF0000);
    const rt::Value cam(camera);
    rt::callMethod(cam, "drawTriangles",
                   Args{a, array({0, 0, 8, 0, 0, 8}), array({0, 1, 2}), array({0, 0, 1, 0, 0, 1})});
    const rt::Value item(stack().at(0));
    EXPECT_EQ(rt::getField(item, "vertices").toString(), "[0,0,8,0,0,8]");
    // The null in fourth place means no vertex colours. The position and the rectangle are both
    // weak, so nothing here has to put them back.
    rt::callMethod(item, "addTriangles",
                   Args{array({1, 1, 2, 1, 1, 2}), array({0, 1, 2}), array({0, 0, 1, 0, 0, 1}), rt::Value(),
                        rt::Value(OrbBasePoint::weak(10, 0)), rt::Value(OrbRect::weak(0, 0, 64, 48))});
    EXPECT_EQ(rt::getField(item, "indices").toString(), "[0,1,2,3,4,5]");
    EXPECT_EQ(rt::getProperty(item, "numTriangles").toInt(), 2);
    const auto* cls = rt::ClassInfo::byName("orb.graphics.tile.OrbDrawTrianglesItem");
    ASSERT_NE(cls, nullptr);
    EXPECT_NE(cls->findStatic("inflateBounds"), nullptr);
    EXPECT_THROW(rt::callMethod(cam, "drawTriangles", Args{rt::Value(), array({0, 0})}), rt::Error);
}

}  // namespace
