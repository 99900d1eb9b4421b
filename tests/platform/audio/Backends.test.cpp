/*
 * Tests the reading of clip lengths from sound files and the real SDL_mixer backend. The length
 * tests read written, broken and shipped files. The backend tests choose SDL's driver through the
 * environment before opening the device, then start, change, stop and free voices, with a handle
 * of 0 meaning failure. They are skipped where no device opens or the music is absent, since both
 * depend on the machine and the checkout.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/SdlMixerBackend.h"
#include "platform/audio/src/ClipInfo.h"
#include "tests/platform/audio/WavFixture.h"

namespace qb::test {
namespace {

TEST(ClipInfo, ReadsTheLengthOfWavAndOggFilesFromTheirHeaders) {
    TempFolder dir;
    WriteWav(dir.File("a.wav"), 0.25f, 8000);
    WriteWav(dir.File("b.wav"), 2.0f, 22050);
    // The length of an Ogg file follows from its sample position and rate: 132300 / 44100 = 3 s.
    WriteOggHeaderPages(dir.File("c.ogg"), 44100, 44100 * 3);
    struct Case {
        const char* file;
        float seconds;
    };
    for (const Case& c : {Case{"a.wav", 0.25f}, Case{"b.wav", 2.0f}, Case{"c.ogg", 3.0f}}) {
        const auto info = audio::ReadClipInfo(dir.File(c.file));
        ASSERT_TRUE(info.has_value()) << c.file;
        // One sample at 8000 per second lasts 0.000125 s, more than the tolerance, so for a.wav a
        // length wrong by a single sample fails.
        EXPECT_NEAR(info->seconds, c.seconds, 1e-4) << c.file;
    }
}

TEST(ClipInfo, RejectsWhatIsNoSoundFile) {
    TempFolder dir;
    std::ofstream(dir.File("text.wav")) << "not a sound";
    // A file with the right extension but the wrong content and a file that is not there give the
    // same answer, an empty result.
    EXPECT_FALSE(audio::ReadClipInfo(dir.File("text.wav")).has_value());
    EXPECT_FALSE(audio::ReadClipInfo(dir.File("absent.wav")).has_value());
}

TEST(ClipInfo, ReadsEveryShippedSound) {
    const std::filesystem::path sounds = std::filesystem::path(QB_SOURCE_DIR) / "assets/Resources/Sound";
    if (!std::filesystem::is_directory(sounds)) GTEST_SKIP() << "no sounds in this checkout";
    for (const char* file : {"click.wav", "jump.wav", "hit.wav", "win.wav", "spin.wav", "music.ogg"}) {
        // Files are passed over one by one, so a checkout with only some of the sounds still tests
        // those it has.
        if (!std::filesystem::exists(sounds / file)) continue;
        const auto info = audio::ReadClipInfo((sounds / file).string());
        ASSERT_TRUE(info.has_value()) << file;
        EXPECT_GT(info->seconds, 0.0f) << file;
    }
}

// SDL's dummy driver opens a device that plays into nothing, so the real backend runs anywhere.
// ALSA's library prints its own lines while SDL looks for a device; an open that fails says so in the
// one error the game logs, and nothing else reaches standard error.
TEST(SdlMixerBackend, AFailedAlsaOpenPrintsNothingOfItsOwnAndNamesAlsaInItsError) {
    TempFolder dir;
    // Makes the default device use a plugin type that does not exist, so the open should fail even
    // on a machine with working sound.
    std::ofstream(dir.File("asound.conf")) << "pcm.!default { type quillabee_no_such_plugin }\n";
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("ALSA_CONFIG_PATH", dir.File("asound.conf").c_str(), 1);
    // Text still buffered must go to the real standard error before the descriptor is swapped, or
    // it would land in the capture.
    std::fflush(stderr);
    // The ALSA library writes from C code, so the capture works on descriptor 2 itself;
    // redirecting a C++ stream would miss it. The copy is what brings the real one back.
    const int saved = ::dup(2);
    std::FILE* capture = std::fopen(dir.File("stderr.txt").c_str(), "w");
    ::dup2(::fileno(capture), 2);
    auto opened = OpenSdlMixerBackend();
    // Pushes out what the open printed while descriptor 2 still leads to the file; after the swap
    // back it would reach the terminal and escape the check.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(capture);
    ::unsetenv("ALSA_CONFIG_PATH");
    ::unsetenv("SDL_AUDIODRIVER");
    // Comes after descriptor and environment are restored, so a skipped test leaves nothing
    // changed for the next.
    if (opened) GTEST_SKIP() << "a device opened all the same";
    std::ifstream in(dir.File("stderr.txt"));
    std::stringstream printed;
    printed << in.rdbuf();
    // "ALSA lib" is how the library begins its own lines, whereas the returned error only has to
    // contain "ALSA", so the two checks do not clash.
    EXPECT_EQ(printed.str().find("ALSA lib"), std::string::npos) << printed.str();
    EXPECT_NE(opened.ErrorText().find("ALSA"), std::string::npos) << opened.ErrorText();
}

TEST(SdlMixerBackend, PlaysLoopsRelevelsAndStopsOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = OpenSdlMixerBackend();
    if (!opened) GTEST_SKIP() << "no SDL audio: " << opened.ErrorText();
    std::unique_ptr<AudioBackend> backend = std::move(opened).Value();
    TempFolder dir;
    WriteWav(dir.File("click.wav"), 0.5f);
    const ClipHandle clip = backend->LoadClip(dir.File("click.wav"));
    ASSERT_NE(clip, 0u);
    // A file that cannot be loaded gives handle 0 and leaves the backend usable, as the starts
    // below show.
    EXPECT_EQ(backend->LoadClip(dir.File("absent.wav")), 0u);

    const VoiceHandle loop = backend->Start(clip, 1.0f, true, {});
    // The same clip is started twice, looped and once, and each start has its own handle, so
    // stopping one does not touch the other.
    const VoiceHandle once = backend->Start(clip, 0.5f, false, {});
    ASSERT_NE(loop, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_TRUE(backend->IsPlaying(loop));
    EXPECT_TRUE(backend->IsPlaying(once));
    backend->SetVolume(loop, 0.2f, 0);
    backend->Stop(loop, 0);
    EXPECT_FALSE(backend->IsPlaying(loop));
    // Many overlapping voices: the backend grows its channels instead of cutting sounds off.
    for (int i = 0; i < 60; ++i) EXPECT_NE(backend->Start(clip, 0.1f, false, {}), 0u) << i;
    backend->FreeClip(clip);
    EXPECT_FALSE(backend->IsPlaying(once)) << "freeing a clip silences its voices";
}

// A compressed clip that loops (the music) streams from its file as the mixer's music instead of
// being decoded whole; played once, or looped beside it, it is decoded then and plays as well.
TEST(SdlMixerBackend, StreamsACompressedLoopAndStillPlaysItAsAnEffect) {
    const std::filesystem::path music = std::filesystem::path(QB_SOURCE_DIR) / "assets/Resources/Sound/music.ogg";
    if (!std::filesystem::exists(music)) GTEST_SKIP() << "no music in this checkout";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = OpenSdlMixerBackend();
    if (!opened) GTEST_SKIP() << "no SDL audio: " << opened.ErrorText();
    std::unique_ptr<AudioBackend> backend = std::move(opened).Value();
    const ClipHandle clip = backend->LoadClip(music.string());
    ASSERT_NE(clip, 0u);
    const VoiceHandle loop = backend->Start(clip, 0.8f, true, {});
    ASSERT_NE(loop, 0u);
    EXPECT_TRUE(backend->IsPlaying(loop));
    // SDL_mixer plays one piece of music at a time and apart from its channels, so asking it
    // directly shows which way the loop was taken.
    EXPECT_NE(Mix_PlayingMusic(), 0) << "the loop streams";
    // The music is now in use, so this second loop has to run on a channel with the decoded clip.
    const VoiceHandle second = backend->Start(clip, 0.5f, true, {});
    const VoiceHandle once = backend->Start(clip, 0.5f, false, {});
    ASSERT_NE(second, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_TRUE(backend->IsPlaying(second));
    EXPECT_TRUE(backend->IsPlaying(once));
    backend->SetVolume(loop, 0.2f, 0);
    backend->Stop(loop, 0);
    EXPECT_FALSE(backend->IsPlaying(loop));
    // Stop on the streaming voice must halt the music itself; halting a channel would leave it
    // sounding.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(backend->IsPlaying(second)) << "the others play on";
    // With the music free again, a new loop streams although the clip has been decoded in the
    // meantime.
    const VoiceHandle again = backend->Start(clip, 1.0f, true, {});
    EXPECT_TRUE(backend->IsPlaying(again));
    EXPECT_NE(Mix_PlayingMusic(), 0) << "the free music streams again";
    // The clip now sounds in both ways, again as music and second on a channel, and freeing it
    // must end both.
    backend->FreeClip(clip);
    EXPECT_FALSE(backend->IsPlaying(again)) << "freeing a clip silences its voices";
    EXPECT_FALSE(backend->IsPlaying(second));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
}  // namespace qb::test
