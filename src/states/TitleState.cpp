#include "states/TitleState.h"

#include "orb/OrbSubState.h"
#include "orb/input/keyboard/OrbKey.h"

rt::Ref<rt::Array> TitleState::muteKeys = rt::make<rt::Array>(std::initializer_list<rt::Value>{OrbKey::ZERO});
rt::Ref<rt::Array> TitleState::volumeDownKeys =
    rt::make<rt::Array>(std::initializer_list<rt::Value>{OrbKey::NUMPADMINUS, OrbKey::MINUS});
rt::Ref<rt::Array> TitleState::volumeUpKeys =
    rt::make<rt::Array>(std::initializer_list<rt::Value>{OrbKey::NUMPADPLUS, OrbKey::PLUS});

RT_REFLECT(TitleState, "states.TitleState", OrbState) {
    r.construct([](rt::Args) { return rt::make<TitleState>(); });
    r.staticField("muteKeys", &TitleState::muteKeys);
    r.staticField("volumeDownKeys", &TitleState::volumeDownKeys);
    r.staticField("volumeUpKeys", &TitleState::volumeUpKeys);
}
