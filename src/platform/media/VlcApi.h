#pragma once

#include <vlc/vlc.h>

#include <string>

namespace platform {

// The libVLC functions the video binding calls, from libVLC opened when the first video is
// loaded: a program that plays none never loads it, nor its core and what that pulls in.
struct VlcApi {
    decltype(&libvlc_new) new_instance = nullptr;
    decltype(&libvlc_errmsg) errmsg = nullptr;
    decltype(&libvlc_clock) clock = nullptr;
    decltype(&libvlc_media_new_location) media_new_location = nullptr;
    decltype(&libvlc_media_new_path) media_new_path = nullptr;
    decltype(&libvlc_media_add_option) media_add_option = nullptr;
    decltype(&libvlc_media_release) media_release = nullptr;
    decltype(&libvlc_media_player_new_from_media) media_player_new_from_media = nullptr;
    decltype(&libvlc_media_player_release) media_player_release = nullptr;
    decltype(&libvlc_media_player_event_manager) media_player_event_manager = nullptr;
    decltype(&libvlc_media_player_play) media_player_play = nullptr;
    decltype(&libvlc_media_player_stop) media_player_stop = nullptr;
    decltype(&libvlc_media_player_set_pause) media_player_set_pause = nullptr;
    decltype(&libvlc_media_player_is_playing) media_player_is_playing = nullptr;
    decltype(&libvlc_media_player_get_state) media_player_get_state = nullptr;
    decltype(&libvlc_media_player_set_rate) media_player_set_rate = nullptr;
    decltype(&libvlc_event_attach) event_attach = nullptr;
    decltype(&libvlc_event_detach) event_detach = nullptr;
    decltype(&libvlc_video_get_size) video_get_size = nullptr;
    decltype(&libvlc_video_set_callbacks) video_set_callbacks = nullptr;
    decltype(&libvlc_video_set_format_callbacks) video_set_format_callbacks = nullptr;
    decltype(&libvlc_audio_set_callbacks) audio_set_callbacks = nullptr;
    decltype(&libvlc_audio_set_format) audio_set_format = nullptr;

    // Why libVLC could not be opened; empty when every function is there.
    std::string error;

    // The process's one table, loaded on the first call (any thread). Only the video library
    // asks before an instance exists; whatever holds a media or a player finds it loaded.
    static const VlcApi& get();
};

}  // namespace platform
