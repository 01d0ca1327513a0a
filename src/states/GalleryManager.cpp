/*
 * Turns a built-in table of gallery entries into records that scripts can read, handed out by one
 * static method that is also registered for scripts under its own name.
 */
#include "states/GalleryManager.h"

#include "runtime/Record.h"

rt::Ref<rt::Array> GalleryManager::getGalleryItems() {
    struct Item {
        const char* type;
        const char* path;
        const char* desc;
    };
    // The order of the rows is the viewing order. GalleryMenuState shows nothing for a `type`
    // other than "image" or "video", and it appends `path` to a folder chosen by that type, so a
    // renamed or moved file needs its row changed too.
    static const Item kItems[] = {
        {"image", "The_Skarrow_on_the_beach", "The Skarrow on the Beach."},
        {"image", "Scrapped_TLM", "Scrapped content from TLM."},
        {"video", "yurpapa", "MamaCoco"},
        {"image", "Scrapped_Ek", "Scrapped Design of Ek"},
        {"image", "Que_te_pasa", "Erm..."},
        {"video", "olderNP", "Old version of Nocturnal Protocol in gameplay."},
        {"image", "Older_TLM", "Old version of TLM."},
        {"image", "Older_sketch_of_Freeplay", "Earlier sketch of Freeplay."},
        {"image", "Older_MoringPatrol", "Old version of Morning Patrol."},
        {"video", "PemboDodov", "WHY"},
        {"image", "ok", "Swapped version cannon"},
        {"image", "NocturnalLunnet", "Pembo and Lunnet"},
        {"image", "NightTest", "Night Render"},
        {"video", "StopTevrik", "Normal Day on Discord"},
        {"image", "holacomoandan", "Hi but in spanish"},
        {"image", "Hi", "Hi"},
        {"image", "el_inicio", "Quill from the team, watching a fan game made by another fan."},
        {"video", "PUT_THE_GUN_DOWN", "Shake it Pembo!"},
        {"image", "CuriBienPerron", "Basado en hechos reales"},
        {"image", "Chambea_dice", "Dejame cagar"},
        {"video", "WhileTheMod", "Pembo Shoes"},
        {"image", "GalleryMenu", "Skarrow goofy walk"},
        {"image", "Captura_de_pantalla_31981", "Wip poses of TLM"},
        {"image", "Screenshot", "Wip Nocturnal Protocol"},
    };
    // Built anew at each call: a caller that adds, drops or edits records changes its own list,
    // while the table and the lists of later calls stay as they were.
    auto items = rt::make<rt::Array>();
    for (const Item& item : kItems) {
        auto record = rt::make<rt::Record>();
        record->set("type", rt::Value(item.type));
        record->set("path", rt::Value(item.path));
        record->set("desc", rt::Value(item.desc));
        items->push(rt::Value(record));
    }
    return items;
}

RT_REFLECT(GalleryManager, "GalleryManager", rt::Object) {
    r.staticMethod("getGalleryItems", &GalleryManager::getGalleryItems);
}
