#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/DeferredBackend.h"
#include "tests/platform/audio/WavFixture.h"
#include "tests/support/Wait.h"

namespace qb::test {
namespace {

// Advances until the opening thread is done (the backend then names the device it took).
void AwaitDevice(AudioBackend& backend) {
    StepsUntil([&] { backend.Advance(0.01f); }, [&] { return backend.Name() != "opening"; });
}

// The music asked for before the device is open starts once it is; an effect asked for meanwhile is
// dropped; a clip freed before it arrived never plays. The same with a device that opens (SDL's dummy
// driver) and with one that does not (the silent backend takes over).
TEST(DeferredBackend, WhatWasAskedBeforeTheDeviceOpenedIsThereOnceItIs) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        TempFolder dir;
        WriteWav(dir.File("music.wav"), 2.0f);
        WriteWav(dir.File("click.wav"), 0.5f);
        auto backend = OpenAudioDeviceInBackground();
        const ClipHandle music = backend->LoadClip(dir.File("music.wav"));
        const ClipHandle click = backend->LoadClip(dir.File("click.wav"));
        const ClipHandle gone = backend->LoadClip(dir.File("click.wav"));
        ASSERT_NE(music, 0u);
        ASSERT_NE(click, 0u);
        backend->FreeClip(gone);

        VoiceHandle loop = 0, early = 0;
        if (backend->Name() == "opening") {
            loop = backend->Start(music, 0.5f, true, {});
            early = backend->Start(click, 1.0f, false, {});
            ASSERT_NE(loop, 0u);
            EXPECT_EQ(early, 0u);
            EXPECT_TRUE(backend->IsPlaying(loop));
        }
        AwaitDevice(*backend);
        ASSERT_NE(backend->Name(), "opening");
        if (loop == 0) loop = backend->Start(music, 0.5f, true, {});
        EXPECT_TRUE(backend->IsPlaying(loop));
        const VoiceHandle once = backend->Start(click, 1.0f, false, {});
        EXPECT_NE(once, 0u);
        EXPECT_EQ(backend->Start(gone, 1.0f, false, {}), 0u);
        EXPECT_EQ(backend->LoadClip(dir.File("absent.wav")), 0u);
        backend->Stop(loop, 0);
        EXPECT_FALSE(backend->IsPlaying(loop));
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A game that quits while the device is still opening waits for the opening thread, then closes it.
TEST(DeferredBackend, GoesAwayWhileStillOpening) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int i = 0; i < 3; ++i) {
        auto backend = OpenAudioDeviceInBackground();
        TempFolder dir;
        WriteWav(dir.File("music.wav"), 1.0f);
        (void)backend->LoadClip(dir.File("music.wav"));
        backend.reset();
    }
}

}  // namespace
}  // namespace qb::test
