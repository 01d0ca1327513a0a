#pragma once

#include <cstdint>
#include <vector>

#include "orb/animation/OrbAnimation.h"
#include "orb/group/OrbTypedSpriteGroup.h"

// A row of afterimages following one sprite. Every `delay` updates it records the target's
// position (and, when enabled, angle, scale, frame, flips and animation) and shows the most
// recent records on its members, member 0 the newest. Each afterimage is `_difference` fainter
// than the one before; the alphas are given once, when the afterimages are made.
class OrbTrail : public OrbTypedSpriteGroup {
    RT_CLASS(OrbTrail);

public:
    // `graphic` (anything loadGraphic takes) replaces copies of the target's look when given.
    explicit OrbTrail(rt::Ref<OrbSprite> target, const rt::Value& graphic = {}, int32_t length = 10, int32_t delay = 3,
                      double alpha = 0.4, double diff = 0.05);

    rt::Ref<OrbSprite> target;
    // Updates from one record to the next.
    int32_t delay;
    // Not consulted: positions are always recorded.
    bool xEnabled = true;
    bool yEnabled = true;
    bool rotationsEnabled = true;
    bool scalesEnabled = true;
    // Frames, flips and animations, while there is no `_graphic`.
    bool framesEnabled = true;
    int32_t _counter = 0;
    int32_t _trailLength = 0;
    rt::Value _graphic;
    // The alpha of the next afterimage made.
    double _transp = 1.0;
    double _difference;
    // Newest first; the points belong to the trail.
    std::vector<rt::Ref<OrbBasePoint>> _recentPositions;
    std::vector<double> _recentAngles;
    std::vector<rt::Ref<OrbBasePoint>> _recentScales;
    std::vector<int32_t> _recentFrames;
    std::vector<bool> _recentFlipX;
    std::vector<bool> _recentFlipY;
    std::vector<rt::Ref<OrbAnimation>> _recentAnimations;
    rt::Ref<OrbBasePoint> _spriteOrigin;

    void update(double elapsed) override;
    void destroy() override;
    void resetTrail();
    void changeGraphic(const rt::Value& graphic);
    void changeValuesEnabled(bool angle, bool x = true, bool y = true, bool scale = true);
    void increaseLength(int32_t amount);
    // Puts the value first and cuts the list to `_trailLength`.
    template <class T>
    void cacheValue(std::vector<T>& list, T value) {
        list.insert(list.begin(), std::move(value));
        if (_trailLength >= 0 && list.size() > size_t(_trailLength)) list.resize(size_t(_trailLength));
    }

private:
    // Empties the seven record lists; the points are not handed back.
    void clearRecords();
    // Takes a record: the oldest point when the list is full, else one from the pool.
    void record(std::vector<rt::Ref<OrbBasePoint>>& list, double x, double y);
    // Shows the i-th record on member i.
    void showRecord(size_t i, OrbSprite& member);
};
