// OrbAnimate: walking the current instance's element tree into quads on the cameras.
#include <algorithm>
#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orbanimate/animate/ButtonEvent.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "orbanimate/OrbAnimate.h"
#include "orbanimate/animate/OrbLayer.h"

namespace {

// The bounding box of (0, 0, width, height) under the matrix.
platform::Rectangle boundsUnder(double width, double height, const platform::Matrix& m) {
    const double xs[4] = {m.tx, m.tx + m.a * width, m.tx + m.c * height, m.tx + m.a * width + m.c * height};
    const double ys[4] = {m.ty, m.ty + m.b * width, m.ty + m.d * height, m.ty + m.b * width + m.d * height};
    const auto [minX, maxX] = std::minmax_element(xs, xs + 4);
    const auto [minY, maxY] = std::minmax_element(ys, ys + 4);
    return {*minX, *minY, *maxX - *minX, *maxY - *minY};
}

platform::Rectangle unite(const platform::Rectangle& a, const platform::Rectangle& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

}  // namespace

void OrbAnimate::draw() {
    _matrix->identity();
    if (flipX) {
        _matrix->a *= -1;
        _matrix->tx += get_width();
    }
    if (flipY) {
        _matrix->d *= -1;
        _matrix->ty += get_height();
    }
    _bounds = {};
    const platform::ColorTransform color = colorTransform ? platform::ColorTransform(*colorTransform)
                                                          : platform::ColorTransform();
    parseElement(anim ? anim->curInstance.get() : nullptr, *_matrix, color, get_cameras());
    set_width(_bounds.width);
    set_height(_bounds.height);
    frameWidth = static_cast<int32_t>(std::floor(_bounds.width + 0.5));
    frameHeight = static_cast<int32_t>(std::floor(_bounds.height + 0.5));
    relativeX = _bounds.x - x;
    relativeY = _bounds.y - y;
}

void OrbAnimate::parseElement(OrbElement* element, const platform::Matrix& parentMatrix,
                              const platform::ColorTransform& parentColor, const rt::Ref<rt::Array>& cameras) {
    if (!element || !element->visible || !anim->symbolDictionary) return;
    platform::Matrix& mat = element->_matrix;
    mat = *element->matrix;
    mat.translate(element->x, element->y);
    mat.concat(parentMatrix);
    platform::ColorTransform& col = element->_color;
    col = parentColor;

    OrbSymbol* symbol = nullptr;
    if (element->symbol && element->symbol->name) {
        const auto found = anim->symbolDictionary->find(*element->symbol->name);
        if (found != anim->symbolDictionary->end()) symbol = found->second.get();
    }
    if (element->bitmap) {
        const rt::Ref<OrbFrame> frame = frames ? frames->getByName(*element->bitmap) : nullptr;
        drawLimb(frame.get(), mat, &col, cameras);
        return;
    }
    if (!symbol) return;
    if (element->symbol->colorEffect) col.concat(element->symbol->colorEffect->c_Transform);

    const int32_t frame = element->symbol->type == SymbolT::Button ? setButtonFrames() : element->symbol->_curFrame;
    const std::vector<rt::Ref<OrbLayer>>& layers = symbol->timeline->getList();
    const bool main = element == anim->curInstance.get();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        OrbLayer& each = **layer;
        if (!each.visible && (main || !anim->metadata->showHiddenLayers)) continue;
        if (each.type.kind == LayerType::Clipper && each._correctClip) continue;
        each._setCurFrame(frame);
        OrbKeyFrame* keyframe = each._currFrame.get();
        if (!keyframe) continue;
        platform::ColorTransform layerColor = col;
        if (keyframe->colorEffect) layerColor.concat(keyframe->colorEffect->__create());
        for (const rt::Ref<OrbElement>& child : keyframe->getList()) parseElement(child.get(), mat, layerColor, cameras);
    }
}

int32_t OrbAnimate::setButtonFrames() {
    if (!OrbG::mouse || !OrbG::mouse->overlaps(this)) return 0;
    const OrbSymbol* symbol = anim->get_curSymbol();
    const rt::Value entry = symbol && anim->buttonMap ? anim->buttonMap->get(symbol->name) : rt::Value();
    if (OrbG::mouse->get_justPressed() && !pressed) {
        fireButton(entry, "OnClick");
        pressed = true;
    }
    const int32_t result = OrbG::mouse->get_pressed() ? 2 : 1;
    if (OrbG::mouse->get_justReleased() && pressed) {
        fireButton(entry, "OnRelease");
        pressed = false;
    }
    return result;
}

void OrbAnimate::fireButton(const rt::Value& entry, const char* callback) {
    const rt::Record* settings = entry.asRecord();
    if (!settings) return;
    const rt::Record* callbacks = settings->get("Callbacks").asRecord();
    rt::make<ButtonEvent>(callbacks ? callbacks->get(callback) : rt::Value(),
                          rt::Ref<OrbSound>(settings->get("Sound").as<OrbSound>()))
        ->fire();
}

void OrbAnimate::setButtonPack(const std::string& button, const rt::Value& callbacks, const rt::Value& sound) {
    if (anim->buttonMap)
        anim->buttonMap->set(button, rt::Value(rt::make<rt::Record>(
                                         std::initializer_list<std::pair<rt::Name, rt::Value>>{
                                             {"Callbacks", callbacks}, {"Sound", sound}})));
}

void OrbAnimate::drawLimb(const OrbFrame* frame, const platform::Matrix& matrix, const platform::ColorTransform* color,
                          const rt::Ref<rt::Array>& cameras) {
    if (color && (color->alphaMultiplier == 0 || color->alphaOffset == -255)) return;
    if (!frame || frame->type == OrbFrame::TYPE_EMPTY || !cameras) return;
    for (const rt::Value& entry : cameras->items) {
        OrbCamera* camera = entry.as<OrbCamera>();
        if (!camera || !camera->visible || !camera->exists) return;
        _mat->identity();
        frame->prepareMatrix(_mat.get());
        _mat->concat(matrix);
        getScreenPosition(_point, rt::Ref<OrbCamera>(camera));
        _point->set(_point->x - offset->x, _point->y - offset->y);
        _mat->translate(-origin->x, -origin->y);
        _mat->scale(scale->x, scale->y);
        if (bakedRotationAngle <= 0) {
            updateTrig();
            if (angle != 0) _mat->rotateWithTrig(_cosAngle, _sinAngle);
        }
        _point->set(_point->x + origin->x, _point->y + origin->y);
        if (isPixelPerfectRender(rt::Ref<OrbCamera>(camera))) _point->set(std::floor(_point->x), std::floor(_point->y));
        _mat->translate(_point->x, _point->y);
        if (!limbOnScreen(*frame, *_mat, *camera)) continue;
        camera->drawPixels(frame, nullptr, *_mat, color, std::nullopt, antialiasing, shader);
    }
}

bool OrbAnimate::limbOnScreen(const OrbFrame& frame, const platform::Matrix& matrix, const OrbCamera& camera) {
    const platform::Rectangle limb = boundsUnder(frame.frame->width, frame.frame->height, matrix);
    _bounds = unite(_bounds, limb);
    return limb.x + limb.width > camera.viewMarginX && limb.x < camera.width - camera.viewMarginX &&
           limb.y + limb.height > camera.viewMarginY && limb.y < camera.height - camera.viewMarginY;
}
