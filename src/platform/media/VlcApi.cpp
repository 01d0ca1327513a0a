/*
 * Fills a table of function pointers by looking up each libVLC symbol by name at run time.
 * VlcApi::get() runs load() once and hands out the same constant table from then on, with any
 * failure recorded in its error text.
 */
#include "platform/media/VlcApi.h"

#include "runtime/SharedLibrary.h"

namespace platform {

namespace {

VlcApi load() {
    // Static, so that the library object outlives this call: the pointers copied into the table
    // lead into it.
    static rt::SharedLibrary library("libvlc.so.5");
    VlcApi api;
    library.bind(api.new_instance, "libvlc_new");
    library.bind(api.errmsg, "libvlc_errmsg");
    library.bind(api.clock, "libvlc_clock");
    library.bind(api.media_new_location, "libvlc_media_new_location");
    library.bind(api.media_new_path, "libvlc_media_new_path");
    library.bind(api.media_add_option, "libvlc_media_add_option");
    library.bind(api.media_release, "libvlc_media_release");
    library.bind(api.media_player_new_from_media, "libvlc_media_player_new_from_media");
    library.bind(api.media_player_release, "libvlc_media_player_release");
    library.bind(api.media_player_event_manager, "libvlc_media_player_event_manager");
    library.bind(api.media_player_play, "libvlc_media_player_play");
    library.bind(api.media_player_stop, "libvlc_media_player_stop");
    library.bind(api.media_player_set_pause, "libvlc_media_player_set_pause");
    library.bind(api.media_player_is_playing, "libvlc_media_player_is_playing");
    library.bind(api.media_player_get_state, "libvlc_media_player_get_state");
    library.bind(api.media_player_set_rate, "libvlc_media_player_set_rate");
    library.bind(api.event_attach, "libvlc_event_attach");
    library.bind(api.event_detach, "libvlc_event_detach");
    library.bind(api.video_get_size, "libvlc_video_get_size");
    library.bind(api.video_set_callbacks, "libvlc_video_set_callbacks");
    library.bind(api.video_set_format_callbacks, "libvlc_video_set_format_callbacks");
    library.bind(api.audio_set_callbacks, "libvlc_audio_set_callbacks");
    library.bind(api.audio_set_format, "libvlc_audio_set_format");
    // Read after the last bind, so that the text can cover the lookups as well as the opening.
    api.error = library.error();
    return api;
}

}  // namespace

const VlcApi& VlcApi::get() {
    // C++ makes concurrent first callers wait for one initialization. A failed load is kept too:
    // later calls return the same table and error.
    static const VlcApi api = load();
    return api;
}

}  // namespace platform
