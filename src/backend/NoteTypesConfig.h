#pragma once

#include <string>

#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

class Note;

// Note-type property files: "custom_notetypes/<type>.txt" holds lines "path: value" (or
// "path = value") that assign to fields of a note by dotted path, with "[n]" indices into lists.
// Each type's file is read once and its entries ({property: segments, value}) are cached until
// `clearNoteTypesData`.
class NoteTypesConfig : public rt::Object {
    RT_CLASS(NoteTypesConfig);

public:
    NoteTypesConfig() = delete;

    // Type name -> list of entries; a missing file caches an empty list.
    static rt::Ref<rt::StringMap> noteTypesData;

    static rt::Ref<rt::Array> loadNoteTypeData(const std::string& name);
    // Writes the type's entries into the note through its setters. A type whose file leads back
    // to itself (directly or through other types' files) is not applied again while it is being
    // applied.
    static void applyNoteTypeData(Note* note, const std::string& name);
    static void clearNoteTypesData();
    // A value's text: quoted string, true, false, null, a float when it holds ".", else an
    // integer (hexadecimal after "0x", clamped to 32 bits; null without digits).
    static rt::Value _interpretValue(const std::string& text);
    // Reads one path segment of the object ("name" or "name[i][j]"), or writes it and returns
    // the value written.
    static rt::Value _propCheckArray(const rt::Value& object, const std::string& segment, bool setProp = false,
                                     const rt::Value& valueToSet = rt::Value());
};
