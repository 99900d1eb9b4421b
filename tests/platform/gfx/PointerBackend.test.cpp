#include "platform/gfx/PointerBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace qb {
namespace {

// A 100 x 200 point window drawn at 200 x 400 pixels (a high-density screen).
const PointerSpace kSpace{{100, 200}, {200, 400}};

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct MouseCase {
    Uint32 type;
    int x, y;
    PointerEventKind kind;
    Vec2 expected;
};

class MouseEvents : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseEvents, BecomeFramePixelsFromTheLowerLeft) {
    const MouseCase& c = GetParam();
    std::int64_t finger = -1;
    const auto e = TranslatePointerEvent(Mouse(c.type, c.x, c.y), kSpace, finger);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->kind, c.kind);
    EXPECT_EQ(e->position, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MouseEvents,
                         ::testing::Values(MouseCase{SDL_MOUSEBUTTONDOWN, 0, 0, PointerEventKind::Down, {0, 400}},
                                           MouseCase{SDL_MOUSEBUTTONUP, 100, 200, PointerEventKind::Up, {200, 0}},
                                           MouseCase{SDL_MOUSEMOTION, 10, 20, PointerEventKind::Move, {20, 360}}));

TEST(PointerBackend, MouseEventsMadeFromTouchesAreIgnored) {
    std::int64_t finger = -1;
    EXPECT_FALSE(TranslatePointerEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), kSpace, finger));
    EXPECT_FALSE(TranslatePointerEvent(Mouse(SDL_MOUSEMOTION, 5, 5, SDL_TOUCH_MOUSEID), kSpace, finger));
}

TEST(PointerBackend, OnlyTheFirstFingerDrivesThePointer) {
    std::int64_t finger = -1;
    auto down = TranslatePointerEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), kSpace, finger);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->position, (Vec2{50, 300}));
    EXPECT_FALSE(TranslatePointerEvent(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f), kSpace, finger));
    EXPECT_FALSE(TranslatePointerEvent(Finger(SDL_FINGERUP, 8, 0.5f, 0.5f), kSpace, finger));
    auto up = TranslatePointerEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), kSpace, finger);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, PointerEventKind::Up);
    EXPECT_EQ(finger, -1);
}

}  // namespace
}  // namespace qb
