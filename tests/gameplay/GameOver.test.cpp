// Game over, the continue offer, the result panel and the way home, on the real scene.
#include "tests/support/GameScenario.h"

#include <cmath>

#include "gameplay/Notice.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Portrait.h"
#include "platform/ui/Text.h"
#include "tests/support/FullDisk.h"

namespace qb::test {
namespace {

class GameOverScenario : public GameScenario {
protected:
    void EndARun() {
        manager().PressStart();
        FlyOutOfTheTop();
        Frames(2);
    }
    void AcceptContinue() {
        Seconds(0.45);  // the offer's buttons take no press in their first 0.4 s
        Run("press Canvas/ContinuePanel/BtnContinue\n");
        // The press lands in the next frame and the click on the release in the one after.
        for (int i = 0; i < 5 && Shown("Canvas/ContinuePanel"); ++i) Frames(1);
        ASSERT_FALSE(Shown("Canvas/ContinuePanel"));
    }
    double Now() { return engine().time().time; }
};

TEST_F(GameOverScenario, AcceptingTheContinueResumesTheRunWithTheScoreKept) {
    Boot();
    Frames(2);
    EndARun();
    score().currentScore = 7;
    AcceptContinue();
    const double pressedAt = Now();
    Frames(1);
    EXPECT_FLOAT_EQ(Object("Field/StandartSkins/Player0").transform().localPosition().y, 30);
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static);
    EXPECT_EQ(manager().gameStatus, GameManager::kEnded) << "the run resumes about half a second later";

    while (manager().gameStatus != GameManager::kPlaying && Now() - pressedAt < 2) Frames(1);
    EXPECT_NEAR(Now() - pressedAt, 0.5, 0.05);
    EXPECT_EQ(score().currentScore, 7);
    EXPECT_EQ(player().updateCount, 0);
    EXPECT_TRUE(body().simulated());
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static) << "it hangs still until it is released";
    EXPECT_FLOAT_EQ(generator().speed, 1);

    while (body().bodyType() != RigidbodyType2D::Dynamic && Now() - pressedAt < 3) Frames(1);
    EXPECT_NEAR(Now() - pressedAt, 1.5, 0.05);
    EXPECT_FALSE(Object("Field/StandartSkins/Player0").GetComponent<PolygonCollider2D>()->isTrigger());
    EXPECT_EQ(score().currentScore, 7);
}

// The run ends in the frame it always did; around that moment the screen flashes, the field shakes
// and settles back exactly, the character looks dizzy until it flies again, and the offer swells in.
TEST_F(GameOverScenario, TheEndOfARunFlashesShakesTheFieldAndSwellsTheOfferIn) {
    Boot();
    Frames(2);
    GameObject& camera = Object("Main Camera");
    const Vec3 rest = camera.transform().localPosition();
    manager().PressStart();
    FlyOutOfTheTop();
    Frames(1);
    EXPECT_TRUE(Shown("Canvas/ContinuePanel")) << "the offer shows when it always did";
    EXPECT_TRUE(Shown("Canvas/HitFlash"));
    EXPECT_GT(Object("Canvas/HitFlash").GetComponent<Image>()->color.a, 0.3f);
    EXPECT_TRUE(Shown("Field/Dizzy"));
    EXPECT_NEAR(Object("Field/Dizzy").transform().position().y,
                Object("Field/StandartSkins/Player0").transform().position().y, 1e-4);
    const Transform& card = Object("Canvas/ContinuePanel/Card").transform();
    EXPECT_LT(card.localScale().x, 0.95f) << "the card swells into place";
    Frames(3);
    EXPECT_NE(camera.transform().localPosition(), rest) << "the field shakes";
    Seconds(0.5);
    EXPECT_EQ(camera.transform().localPosition(), rest) << "and settles exactly where it was";
    EXPECT_FALSE(Shown("Canvas/HitFlash"));
    EXPECT_FLOAT_EQ(card.localScale().x, 1);
    EXPECT_FLOAT_EQ(Object("Canvas/ContinuePanel/Dim").GetComponent<Image>()->color.a, 0.55f);
    Run("expect Canvas/ContinuePanel/Hint .Text.text == \"One free continue!\"\n");
    EXPECT_EQ(Object("Canvas/ContinuePanel/Face").GetComponent<Portrait>()->source, manager().player)
        << "the offer shows the character in play";
    AcceptContinue();
    Seconds(0.6);
    EXPECT_FALSE(Shown("Field/Dizzy")) << "flying again";
}

TEST_F(GameOverScenario, AccetingClearsTheItemsNearTheCharacter) {
    Boot();
    Frames(2);
    EndARun();
    AcceptContinue();
    Frames(1);
    for (GameObject* item : generator().sausages) {
        const float x = item->transform().position().x;
        EXPECT_FALSE(x > -3 && x < 3) << item->Path() << " at x " << x;
    }
}

struct SecondEnd {
    const char* name;
    int winIndex;
    bool secondContinue;
};

class SecondGameOver : public GameOverScenario, public ::testing::WithParamInterface<SecondEnd> {};

TEST_P(SecondGameOver, OffersASecondContinueOnlyWithTheExtraLife) {
    Boot();
    HoldPrize(GetParam().winIndex);
    Frames(2);
    EndARun();
    AcceptContinue();
    Seconds(0.6);
    ASSERT_EQ(manager().gameStatus, GameManager::kPlaying);
    FlyOutOfTheTop();
    Frames(3);
    EXPECT_EQ(manager().gameOverCount, 2);
    EXPECT_EQ(Shown("Canvas/ContinuePanel"), GetParam().secondContinue);
    EXPECT_EQ(Shown("Canvas/ResultPanel"), !GetParam().secondContinue);
    if (!GetParam().secondContinue) return;
    Run("expect Canvas/ContinuePanel/Hint .Text.text == \"Extra life from the wheel!\"\n");

    AcceptContinue();
    Seconds(0.6);
    FlyOutOfTheTop();
    Frames(3);
    EXPECT_TRUE(Shown("Canvas/ResultPanel")) << "the third game over of a run shows the result";
    EXPECT_FALSE(Shown("Canvas/ContinuePanel"));
}

INSTANTIATE_TEST_SUITE_P(Prizes, SecondGameOver,
                         ::testing::Values(SecondEnd{"noPrize", -1, false}, SecondEnd{"doubleScore", 0, false},
                                           SecondEnd{"extraLife", 5, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameOverScenario, DecliningShowsTheResultPanelOneDelayedCallCycleLater) {
    Boot();
    Frames(2);
    EndARun();
    const int atGameOver = score().currentScore;
    score().currentScore = 12;
    manager().PressGameOverAds(1);
    EXPECT_FALSE(Shown("Canvas/ResultPanel")) << "not within the press";
    Frames(1);
    EXPECT_TRUE(Shown("Canvas/ResultPanel"));
    EXPECT_FALSE(Shown("Canvas/ContinuePanel"));
    // The result shows the score written at the game over.
    Run("expect Canvas/ResultPanel/FinishScore .Text.text == \"" + std::to_string(atGameOver) + "\"\n");
}

// While the offer is up the result's texts are made, a frame at a time; the frame that opens the result
// and takes its picture lays none of them out again, and they read what the result always said.
TEST_F(GameOverScenario, TheResultsTextsAreMadeWhileTheOfferIsUpNotWhenItOpens) {
    Boot();
    Frames(2);
    EndARun();
    Seconds(0.45);  // the offer's buttons take presses now
    std::vector<Text*> texts;
    for (const char* root : {"Canvas/ResultPanel", "Canvas/FinallyShot", "Canvas/BorderFinallyShot"})
        Object(root).GetComponentsInChildren<Text>(texts, true);
    ASSERT_GE(texts.size(), 5u);
    std::vector<std::int64_t> layouts;
    for (const Text* t : texts) layouts.push_back(t->layoutCount());
    Run("press Canvas/ContinuePanel/BtnDecline\nframes 3\n");
    ASSERT_TRUE(Shown("Canvas/ResultPanel"));
    ASSERT_TRUE(Shown("Canvas/FinallyShot"));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i]->layoutCount(), layouts[i]) << texts[i]->gameObject().Path() << ": " << texts[i]->text;
    const int points = score().currentScore;
    Run("expect Canvas/ResultPanel/BestScore .Text.text == \"BEST " + std::to_string(score().bestScore) + "\"\n");
    Run("expect Canvas/FinallyShot/SsTxtScore .Text.text == \"" + std::to_string(points) + " " +
        Score::SausageWord(points) + "\"\n");
}

struct RunCount {
    int score;
    const char* word;
};

class ResultWord : public GameOverScenario, public ::testing::WithParamInterface<RunCount> {};

// One point is "1 SAUSAGE", on the result panel and on the picture's card alike.
TEST_P(ResultWord, FollowsTheCount) {
    Boot();
    Frames(2);
    manager().PressStart();
    Frames(1);
    score().currentScore = GetParam().score;
    manager().gameStatus = GameManager::kEnded;
    manager().GameOver();
    manager().PressGameOverAds(1);
    Frames(3);
    const std::string word = GetParam().word;
    Run("expect Canvas/ResultPanel/SausagesLabel .Text.text == \"" + word + "\"\n");
    Run("expect Canvas/FinallyShot/SsTxtScore .Text.text == \"" + std::to_string(GetParam().score) + " " + word + "\"\n");
}

INSTANTIATE_TEST_SUITE_P(Counts, ResultWord,
                         ::testing::Values(RunCount{0, "SAUSAGES"}, RunCount{1, "SAUSAGE"}, RunCount{2, "SAUSAGES"},
                                           RunCount{17, "SAUSAGES"}),
                         [](const auto& param) { return "Score" + std::to_string(param.param.score); });

TEST_F(GameOverScenario, TheHomeButtonReturnsHomeWithTheItemsNearTheCharacterCleared) {
    Boot();
    Frames(2);
    EndARun();
    manager().PressGameOverAds(1);
    Seconds(0.45);  // the result panel's buttons take no press in their first 0.4 s
    score().currentScore = 5;
    Run("press Canvas/ResultPanel/BtnRefresh\nframes 3\n"
        "expect GameManager GameManager.gameStatus == 0\n"
        "expect GameManager GameManager.gameOverCount == 0\n"
        "expect Canvas/Menu .active == true\n"
        "expect Canvas/ResultPanel .active == false\n"
        "expect Field/Score Score.currentScore == 0\n"
        "expect Field/StandartSkins/Player0 .localPosition[1] == 30\n"
        "expect Field/StandartSkins/Player0 .Rigidbody2D.simulated == false\n"
        "expect Back/Background Image.sprite == \"Images/Background/0\"\n");
    std::vector<GameObject*> items;
    engine().scene().FindWithTag("Sausage", items);
    for (GameObject* item : items) {
        const Vec3 p = item->transform().position();
        const bool movedAside = std::abs(p.x + 10) < 1e-3f && std::abs(p.y) < 1e-3f;
        EXPECT_TRUE(p.x >= 5 || movedAside) << item->Path() << " at " << p.x << ", " << p.y;
        EXPECT_TRUE(item->GetComponent<CapsuleCollider2D>()->enabled());
    }
}

TEST_F(GameOverScenario, RefreshBeforeTheRunResumesCancelsTheResume) {
    Boot();
    Frames(2);
    EndARun();
    AcceptContinue();
    Frames(2);  // both placements done; the resume is pending
    manager().Refresh();
    Seconds(2);
    EXPECT_EQ(manager().gameStatus, GameManager::kHome);
    EXPECT_NE(body().bodyType(), RigidbodyType2D::Dynamic);
}

struct Gain {
    const char* name;
    int winIndex;
    bool written;
    int points;
};

class ScoreGain : public GameScenario, public ::testing::WithParamInterface<Gain> {};

TEST_P(ScoreGain, EveryItemThatPassesScoresByThePrizeHeld) {
    Boot();
    if (GetParam().written) HoldPrize(GetParam().winIndex);
    Frames(2);
    StartUntouchableRun();
    const int start = score().currentScore;
    int passes = 0;
    int last = start;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        if (score().currentScore != last) {
            EXPECT_EQ(score().currentScore - last, GetParam().points);
            last = score().currentScore;
            ++passes;
        }
    }
    EXPECT_GE(passes, 3) << "ten seconds of scrolling bring several items past the score line";
}

INSTANTIATE_TEST_SUITE_P(Prizes, ScoreGain,
                         // A missing key reads as prize 0 without an end: the wheel's pointer clears it
                         // in the first frame, so a fresh installation scores single points.
                         ::testing::Values(Gain{"missingKey", 0, false, 1}, Gain{"doubleScore", 0, true, 2},
                                           Gain{"none", -1, true, 1}, Gain{"otherPrize", 3, true, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameOverScenario, TheBestScoreIsStoredOnlyWhenBeatenAndTheTotalCountsEachPointOnce) {
    Boot();
    prefs().SetInt("score", 10);
    prefs().SetInt("sausageCount", 100);
    ReloadScene();
    Frames(2);
    EndARun();
    ASSERT_LE(score().currentScore, 10);
    EXPECT_EQ(prefs().GetInt("score"), 10);
    score().currentScore = 10;  // equal: not beaten
    manager().GameOver();
    EXPECT_EQ(prefs().GetInt("score"), 10);
    EXPECT_EQ(score().bestScore, 10);

    score().currentScore = 14;
    manager().GameOver();
    EXPECT_EQ(prefs().GetInt("score"), 14);
    Run("expect Canvas/Menu/BestScore .Text.text == \"14\"\n"
        "expect Canvas/ResultPanel/FinishScore .Text.text == \"14\"\n");
    EXPECT_EQ(prefs().GetInt("sausageCount"), 114) << "the stored base plus the whole run, not both partial scores";
}

// A best score the disk has no room for shows as the best for this run, and the player is told once
// that it is not kept; the next write that reaches the disk keeps it after all.
TEST_F(GameOverScenario, ABestScoreThatCannotBeSavedIsTold) {
    Boot();
    prefs().SetInt("score", 3);
    ReloadScene();
    Frames(2);
    EndARun();
    Frames(2);
    ASSERT_FALSE(Shown("Notices/Toast"));
    score().currentScore = 9;
    WithFullDisk(0, [&] { manager().GameOver(); });
    Frames(1);
    EXPECT_EQ(score().bestScore, 9);
    EXPECT_TRUE(Shown("Notices/Toast"));
    EXPECT_EQ(Object("Notices/Toast/Line").GetComponent<Text>()->text, "Could not save: the disk is full");
    prefs().SetInt("soundStatus", 0);  // a write with room again
    ReloadScene();
    Frames(2);
    EXPECT_EQ(score().bestScore, 9);
}

// Any remembered value that cannot be written is told, whichever part of the game wrote it, once.
TEST_F(GameOverScenario, APreferenceThatCannotBeSavedIsToldOnce) {
    Boot();
    Frames(2);
    WithFullDisk(0, [&] { manager().Sound(); });
    Frames(1);
    EXPECT_TRUE(Shown("Notices/Toast"));
    Seconds(Notice::kShowSeconds + 0.1);
    ASSERT_FALSE(Shown("Notices/Toast"));
    WithFullDisk(0, [&] { manager().Sound(); });
    Frames(1);
    EXPECT_FALSE(Shown("Notices/Toast"));
}

}  // namespace
}  // namespace qb::test
