/*
 * Tests audio sources against a backend that makes no sound but records each start, stop and
 * volume change. The fixture writes short sound files, gives the backend to an audio system and
 * keeps a plain pointer to read its records. Calls on a source pass through the system to the
 * backend, and clips run out as engine frames go by, so lengths are counted in frames. Tests often
 * clear the records first, so that only the calls under test are left to check.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "tests/platform/audio/WavFixture.h"
#include "platform/audio/Types.h"

namespace qb::test {
namespace {

using Kind = PlayRecord::Kind;
constexpr float kFrame = 1.0f / 60;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes();
        WriteWav(root.File("Sound/click.wav"), 0.1f);  // 6 frames at 60 per second
        // 0.5 s is 30 frames, long enough to be still playing after the few frames a test lets
        // pass.
        WriteWav(root.File("Sound/jump.wav"), 0.5f);
        // 160000 samples at 8000 per second make 20 s, or 1200 frames, with no real music needed.
        WriteOggHeaderPages(root.File("Sound/music.ogg"), 8000, 8000 * 20);
        auto silent = std::make_unique<SilentBackend>();
        // Taken before the move, since afterwards silent is empty and the audio system owns the
        // backend.
        backend = silent.get();
        audio = std::make_unique<AudioSystem>(engine, root.path, std::move(silent));
        engine.Frame(kFrame);
    }

    AudioSource& MakeSource(const std::string& name, const std::string& clip, bool playOnAwake = false) {
        GameObject& o = engine.scene().CreateObject(name);
        o.SetActive(false);  // set the fields before the source wakes up
        auto& s = o.AddComponent<AudioSource>();
        s.playOnAwake = playOnAwake;
        s.SetClip(clip);
        o.SetActive(true);
        return s;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }

    TempFolder root;
    Engine engine;
    // Not owned; valid only while audio lives.
    SilentBackend* backend = nullptr;
    // Declared last and so destroyed first, while the engine and the folder it was built with
    // still exist.
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(AudioSourceTest, PlayRecordsSourceClipVolumeAndFrame) {
    AudioSource& s = MakeSource("GameManager", "Sound/click");
    s.SetVolume(0.5f);
    s.Play();
    ASSERT_EQ(backend->records().size(), 1u);
    const PlayRecord& r = backend->records()[0];
    EXPECT_EQ(r.kind, Kind::Play);
    EXPECT_EQ(r.source, "GameManager");
    EXPECT_EQ(r.clip, "Sound/click");
    EXPECT_FLOAT_EQ(r.volume, 0.5f);
    // The frame stamp lets a test tell when a sound began, not just that it did.
    EXPECT_EQ(r.frame, engine.time().frameCount);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipOnThisSource) {
    AudioSource& s = MakeSource("Player", "Sound/jump");
    s.Play();
    Frames(2);
    s.Play();
    // The first Play, then a Stop and a Play for the restart. The clip of 30 frames is only 2
    // frames in, so there is a voice to stop.
    ASSERT_EQ(backend->records().size(), 3u);
    EXPECT_EQ(backend->records()[1].kind, Kind::Stop);
    EXPECT_EQ(backend->records()[2].kind, Kind::Play);
    EXPECT_EQ(backend->playingCount(), 1u);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource& s = MakeSource("Fortuna", "Sound/jump");
    s.Play();
    s.PlayOneShot(AudioClip("Sound/click"));
    // One frame into its 6, the first click is still sounding, so the second must overlap it: the
    // clip and two clicks make 3 voices.
    Frames(1);
    s.PlayOneShot(AudioClip("Sound/click"));
    EXPECT_EQ(backend->playingCount(), 3u);
    EXPECT_TRUE(s.isPlaying());
    // No Stop among the records means that no one-shot cut off another voice.
    for (const PlayRecord& r : backend->records()) EXPECT_EQ(r.kind, Kind::Play);
}

TEST_F(AudioSourceTest, AGroupsVolumeReachesOnlyItsSourcesVoicesAtOnce) {
    AudioSource& music = MakeSource("Music", "Sound/music");
    // Group and volume can be set after the source is shown because it does not play on awake;
    // they are in place before Play.
    music.group = AudioGroup::Music;
    music.loop = true;
    music.SetVolume(0.5f);
    AudioSource& effects = MakeSource("Player", "Sound/jump");
    music.Play();
    effects.Play();
    // Drops the records of the two starts, so the count below covers the group change alone.
    backend->ClearRecords();
    audio->SetGroupVolume(AudioGroup::Music, 0.4f);
    ASSERT_EQ(backend->records().size(), 1u) << "only the music's voice changes";
    EXPECT_EQ(backend->records()[0].kind, Kind::Volume);
    // 0.5 * 0.4 = 0.2. The source's own volume stays as it was, and the group's is multiplied in.
    EXPECT_FLOAT_EQ(backend->records()[0].volume, 0.2f) << "the source's volume times the group's";
    effects.Play();
    // The last record is the new start; a Stop for the running jump comes before it. Its full
    // volume shows that the music group's level does not leak into other groups.
    EXPECT_FLOAT_EQ(backend->records().back().volume, 1.0f);
    music.gameObject().SetActive(false);
    // Hiding the source stopped its voice and left a record, which must not be mistaken for an
    // effect of the next call.
    backend->ClearRecords();
    audio->SetGroupVolume(AudioGroup::Music, 1);
    EXPECT_TRUE(backend->records().empty()) << "a hidden source has no voice to change";
}

TEST_F(AudioSourceTest, VolumeChangeOnAPlayingSourceAppliesAtOnceToEveryVoice) {
    AudioSource& s = MakeSource("Player", "Sound/jump");
    s.Play();
    s.PlayOneShot(AudioClip("Sound/jump"), 0.5f);
    backend->ClearRecords();
    Frames(3);
    s.SetVolume(0.25f);
    // One change on the source gives one record per voice, the clip's first: 1 * 0.25 = 0.25, then
    // the one-shot's 0.5 * 0.25 = 0.125.
    ASSERT_EQ(backend->records().size(), 2u);
    EXPECT_EQ(backend->records()[0].kind, Kind::Volume);
    EXPECT_FLOAT_EQ(backend->records()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(backend->records()[1].volume, 0.125f) << "a one-shot keeps its own scale";
    EXPECT_EQ(backend->records()[0].frame, engine.time().frameCount);
    s.SetMute(true);
    EXPECT_FLOAT_EQ(backend->records().back().volume, 0.0f);
}

// One row: play the clip, let the given number of frames pass, then expect it to be playing or
// not.
struct LengthCase {
    const char* clip;
    bool loop;
    int frames;
    bool playing;
};

class ClipLengthTest : public AudioSourceTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ClipLengthTest, AVoiceEndsWithItsClipUnlessItLoops) {
    const LengthCase& c = GetParam();
    AudioSource& s = MakeSource("Source", c.clip);
    s.loop = c.loop;
    s.Play();
    Frames(c.frames);
    EXPECT_EQ(s.isPlaying(), c.playing);
}

// A click lasts 6 frames and the music 1200. The rows stay clear of those exact ends, where the
// rounding of summed frame times would decide the result: 3 and 8 for the click, 600 and 1300 for
// the music.
INSTANTIATE_TEST_SUITE_P(Lengths, ClipLengthTest,
                         ::testing::Values(LengthCase{"Sound/click", false, 3, true},
                                           LengthCase{"Sound/click", false, 8, false},
                                           LengthCase{"Sound/click", true, 100, true},
                                           LengthCase{"Sound/music", false, 600, true},
                                           LengthCase{"Sound/music", false, 1300, false}));

TEST_F(AudioSourceTest, AMissingClipIsLoggedOnceAndPlaysNothing) {
    const std::string logFile = root.File("log.txt");
    SetLogToStderr(false);
    ASSERT_TRUE(SetLogFile(logFile));
    AudioSource& s = MakeSource("Player", "Sound/nothing");
    s.Play();
    s.Play();
    s.PlayOneShot(AudioClip("Sound/nothing"));
    // A fourth request for the same name, made directly to the system; it gives an empty clip and
    // must not log again.
    EXPECT_TRUE(audio->GetClip("Sound/nothing").empty());
    // The log is put back before the checks, because a failing ASSERT leaves the test at once and
    // would carry these settings into later ones.
    SetLogFile("");
    SetLogToStderr(true);

    EXPECT_TRUE(backend->records().empty());
    EXPECT_FALSE(s.isPlaying());
    std::stringstream text;
    text << std::ifstream(logFile).rdbuf();
    const std::string log = text.str();
    const auto first = log.find("Sound/nothing");
    ASSERT_NE(first, std::string::npos) << log;
    // Searching on from just past the first hit finds a second mention anywhere in the log, on the
    // same line or another.
    EXPECT_EQ(log.find("Sound/nothing", first + 1), std::string::npos) << log;
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingReplaysAPlayOnAwakeSource) {
    AudioSource& music = MakeSource("BackgroundMusic", "Sound/music", true);
    music.loop = true;
    EXPECT_TRUE(music.isPlaying()) << "playOnAwake starts the clip when the object is shown";
    // Hiding ends the voice instead of pausing it, so showing the object again has to start the
    // clip anew.
    music.gameObject().SetActive(false);
    EXPECT_EQ(backend->playingCount(), 0u);
    music.gameObject().SetActive(true);
    EXPECT_TRUE(music.isPlaying());
    music.SetEnabled(false);
    // Play on a disabled source is ignored without an error.
    music.Play();
    EXPECT_FALSE(music.isPlaying()) << "a disabled source plays nothing";
}

TEST_F(AudioSourceTest, SceneDataNamesTheClipByResourcePathAndTheConsoleShowsIt) {
    const Json data = Json::parse(R"({ "objects": [ { "name": "BackgroundMusic", "components": [
        { "type": "AudioSource", "clip": "Sound/music", "volume": 0.5, "loop": true } ] } ] })");
    SceneLoadResult loaded = BuildScene(engine, "audio.json", data);
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    engine.SetScene(std::move(loaded).Value());
    GameObject* o = engine.scene().Find("BackgroundMusic");
    ASSERT_NE(o, nullptr);
    const Json state = DescribeObject(*o);
    EXPECT_EQ(state["AudioSource"]["clip"], "Sound/music");
    // 0.5 is exact as a float and as a double, so it can be compared directly after passing
    // through JSON.
    EXPECT_EQ(state["AudioSource"]["volume"], 0.5);
    EXPECT_EQ(state["AudioSource"]["isPlaying"], true);
    // The data does not mention playOnAwake and the test never calls Play, so this single start
    // comes from the source waking with the scene.
    ASSERT_EQ(backend->records().size(), 1u);
    EXPECT_TRUE(backend->records()[0].loop);
}

TEST_F(AudioSourceTest, ReleaseUnusedKeepsClipsThatAreNamedOrPlaying) {
    AudioSource& named = MakeSource("Named", "Sound/click");
    AudioSource& other = MakeSource("Other", "Sound/jump");
    named.Play();
    other.Play();
    // Both steps are needed to free the jump: the field must no longer name it and its voice must
    // have ended.
    other.SetClip("");
    other.Stop();
    ASSERT_EQ(audio->cachedClipCount(), 2u);
    EXPECT_EQ(audio->ReleaseUnused(), 1u) << "Sound/jump: no field names it, nothing plays it";
    EXPECT_EQ(backend->loadedClipCount(), 1u);
    named.SetClip("");
    // No frame has passed since Play, so the click's voice still holds its clip although no field
    // names it.
    EXPECT_EQ(audio->ReleaseUnused(), 0u) << "still playing";
    // 10 frames outlast the click's 6, so its voice ends and the clip can go.
    Frames(10);
    EXPECT_EQ(audio->ReleaseUnused(), 1u);
}

}  // namespace
}  // namespace qb::test
