#pragma once

#include "platform/media/Sound.h"
#include "runtime/Ref.h"

// A silent sound of a length (from a millisecond to an hour): what plays in place of a song's
// missing audio, so that the song's clock runs through its chart.
rt::Ref<platform::Sound> silentSound(double milliseconds);
