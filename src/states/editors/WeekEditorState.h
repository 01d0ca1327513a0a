#pragma once

#include "backend/MusicBeatState.h"
#include "runtime/Record.h"

// The week editor's story side: a week file's songs, menu characters, background and name.
class WeekEditorState : public MusicBeatState {
    RT_CLASS(WeekEditorState);

public:
    explicit WeekEditorState(rt::Ref<rt::Record> week = nullptr);

    rt::Ref<rt::Record> weekFile;
};
