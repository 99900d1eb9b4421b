// The scenario fixture itself: what a test meets when the game does not start or a scene object is not
// where the test looks (renamed, say) is a failure naming it, and the test stops there.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "tests/support/GameScenario.h"

namespace qb::test {
namespace {

class ScenarioFixture : public GameScenario {
protected:
    // Runs `step` with failures caught instead of reported; returns their messages.
    template <class Step>
    std::vector<std::string> FailuresOf(Step&& step) {
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            EXPECT_THROW(step(), ScenarioStopped);
        }
        std::vector<std::string> messages;
        for (int i = 0; i < failures.size(); ++i) messages.push_back(failures.GetTestPartResult(i).message());
        return messages;
    }
};

TEST_F(ScenarioFixture, AMissingObjectOrComponentStopsTheTestWithThePath) {
    Boot();
    using ::testing::ElementsAre;
    using ::testing::HasSubstr;
    EXPECT_THAT(FailuresOf([this] { Object("Canvas/Menu/NoSuchButton"); }),
                ElementsAre(HasSubstr("Canvas/Menu/NoSuchButton")));
    EXPECT_THAT(FailuresOf([this] { ComponentAt<Player>("Canvas/Menu"); }), ElementsAre(HasSubstr("Canvas/Menu")));
    EXPECT_THAT(FailuresOf([this] { Run("expect GameManager GameManager.gameStatus == 99"); }),
                ElementsAre(HasSubstr("GameManager.gameStatus")));
}

TEST_F(ScenarioFixture, AGameThatDoesNotStartStopsTheTestWithTheReason) {
    EXPECT_THAT(FailuresOf([this] { Boot("NoSuchScene"); }), ::testing::ElementsAre(::testing::HasSubstr("NoSuchScene")));
    EXPECT_EQ(session, nullptr);
}

}  // namespace
}  // namespace qb::test
