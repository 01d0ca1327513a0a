// A generated chart file of about 10 MB, shared by the chart benchmarks.
#pragma once

#include <string>

namespace bench {

constexpr size_t kChartBytes = 10u << 20;

// Sections of 16 notes with sustains and note types, a tempo change every 32 sections, and in
// the older form an event among the notes of every eighth section.
inline std::string generatedChart(bool olderForm) {
    std::string text = olderForm ? R"({"song": {"song": "Bench", "bpm": 150, "speed": 2.4, "player3": "gf", "notes": [)"
                                 : R"({"song": "Bench", "bpm": 150, "speed": 2.4, "format": "vorpa_v1", "events": [], "notes": [)";
    double time = 0;
    for (int section = 0; text.size() < kChartBytes; ++section) {
        if (section > 0) text += ',';
        text += R"({"mustHitSection": )" + std::string(section % 2 ? "true" : "false") + R"(, "sectionBeats": 4, )";
        if (section % 32 == 31) text += R"("changeBPM": true, "bpm": )" + std::to_string(140 + section % 20) + ", ";
        text += R"("sectionNotes": [)";
        for (int note = 0; note < 16; ++note, time += 100.25) {
            if (note > 0) text += ',';
            text += '[' + std::to_string(time) + ',' + std::to_string((note * 3 + section) % 8) + ',' +
                    (note % 5 == 0 ? "350.5" : "0");
            if (olderForm) text += note % 7 == 0 ? ",3" : "";
            else text += note % 7 == 0 ? R"(,"Hurt Note")" : R"(,"")";
            text += ']';
        }
        if (olderForm && section % 8 == 0) text += ",[" + std::to_string(time) + R"(,-1,"Hey!","BF","0.6"])";
        text += "]}";
    }
    text += olderForm ? "]}}" : "]}";
    return text;
}

}  // namespace bench
