#pragma once

#include <string>
#include <unordered_map>

#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"

namespace platform {

// The asset store's cache of bitmaps, fonts and sounds by id.
class AssetCache : public rt::Object {
    RT_CLASS(AssetCache);

public:
    bool enabled = true;

    rt::Ref<BitmapData> getBitmapData(const std::string& id) const;
    bool hasBitmapData(const std::string& id) const;
    void setBitmapData(const std::string& id, const rt::Ref<BitmapData>& bitmap);
    // False when nothing was cached under the id.
    bool removeBitmapData(const std::string& id);
    rt::Ref<Font> getFont(const std::string& id) const;
    bool hasFont(const std::string& id) const;
    void setFont(const std::string& id, const rt::Ref<Font>& font);
    bool removeFont(const std::string& id);
    rt::Ref<Sound> getSound(const std::string& id) const;
    bool hasSound(const std::string& id) const;
    void setSound(const std::string& id, const rt::Ref<Sound>& sound);
    bool removeSound(const std::string& id);
    // Drops every entry of every kind whose id starts with `prefix` (all with an empty prefix).
    void clear(const std::string& prefix = "");

private:
    std::unordered_map<std::string, rt::Ref<BitmapData>> bitmaps_;
    std::unordered_map<std::string, rt::Ref<Font>> fonts_;
    std::unordered_map<std::string, rt::Ref<Sound>> sounds_;
};

}  // namespace platform
