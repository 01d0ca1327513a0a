/*
 * Runs a Preloader over two libraries, one with a manifest from the build output and one whose
 * path does not exist, and records what its display hears. The fixture makes an Application before
 * the test and unloads the default library afterwards, as Assets is reached through static calls
 * and does not belong to the fixture. The test makes two rounds: in the first the preloader
 * finishes by itself, in the second the display cancels the end and sends the unload event later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Preloader.h"
#include "platform/events/EventListener.h"
#include "platform/events/ProgressEvent.h"

using namespace platform;

namespace {

const std::string kManifest = std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json";

class PreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowAttributes attributes;
        attributes.width = 32;
        attributes.height = 32;
        app = std::make_unique<Application>(attributes);
    }
    void TearDown() override { Assets::unloadLibrary("default"); }

    std::unique_ptr<Application> app;
};

}  // namespace

// The display hears one progress report per library and a cancelable "complete"; cancelled, the
// program goes on only at the display's "unload", and the display leaves the display list and
// the preloader, which lives on with the program.
TEST_F(PreloaderTest, LoadsLibrariesAndWaitsForACancellingDisplay) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        auto display = rt::make<Sprite>();
        std::vector<std::string> heard;
        display->addEventListener(ProgressEvent::PROGRESS, EventListener::make([&](Event& e) {
            auto& progress = static_cast<ProgressEvent&>(e);
            // Cast to int so that the text reads "1/2"; a floating count would print as
            // "1.000000".
            heard.push_back(std::to_string(int(progress.bytesLoaded)) + "/" + std::to_string(int(progress.bytesTotal)));
        }));
        display->addEventListener(Event::COMPLETE, EventListener::make([&](Event& e) {
            heard.push_back(e.cancelable() ? "complete" : "complete, not cancelable");
            if (cancel) e.preventDefault();
        }));
        int goneOn = 0;
        Preloader preloader(display);
        preloader.onComplete = [&] { ++goneOn; };
        preloader.addLibraryName("default", kManifest);
        // This library cannot be read, yet it counts: the reports still go from 1/2 to 2/2, so a
        // failed load neither stalls the progress nor holds back the end.
        preloader.addLibraryName("missing", "/no/such/manifest.json");
        preloader.load();
        // No frame runs between load() and this check, so all three reports must have come by the
        // time it returns.
        EXPECT_EQ(heard, (std::vector<std::string>{"1/2", "2/2", "complete"}));
        EXPECT_TRUE(Assets::getLibrary("default"));
        EXPECT_EQ(preloader.complete(), !cancel);
        EXPECT_EQ(display->parent() != nullptr, cancel);
        if (cancel) display->dispatchEvent(rt::make<Event>(Event::UNLOAD));
        EXPECT_TRUE(preloader.complete());
        EXPECT_EQ(display->parent(), nullptr);
        // One unload more than needed in either round: goneOn must stay at 1.
        display->dispatchEvent(rt::make<Event>(Event::UNLOAD));
        EXPECT_EQ(goneOn, 1);
        EXPECT_EQ(display->refCount(), 1) << "only the test holds the display";
        // Unloaded here so that the second round loads the library anew.
        Assets::unloadLibrary("default");
    }
}
