/*
 * Checks how SDL mouse, touch and wheel events turn into the game's pointer positions and scroll
 * notches. Builders make the events, and a PointerSpace gives the window in points, the drawing
 * size in pixels and, for the letterbox tests, the frame inside it. Positions come out in pixels
 * with y counted upwards from the bottom. The caller's finger variable carries state from one
 * translation to the next: it starts at -1 and returns to -1 once the tracked finger lifts.
 */
#include "platform/gfx/PointerBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qb {
namespace {

// A 100 x 200 point window drawn at 200 x 400 pixels (a high-density screen).
const PointerSpace kSpace{{100, 200}, {200, 400}};

// Motion and button events use different members of the SDL_Event union, so the coordinates must
// go into the one that matches the type.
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

// Touch coordinates are fractions of the window from 0 to 1, unlike the mouse's whole points.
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

// The window scale is 2 and y is flipped: point (10, 20) is pixel (20, 40) from the top, which
// becomes (20, 400 - 40) = (20, 360).
INSTANTIATE_TEST_SUITE_P(Table, MouseEvents,
                         ::testing::Values(MouseCase{SDL_MOUSEBUTTONDOWN, 0, 0, PointerEventKind::Down, {0, 400}},
                                           MouseCase{SDL_MOUSEBUTTONUP, 100, 200, PointerEventKind::Up, {200, 0}},
                                           MouseCase{SDL_MOUSEMOTION, 10, 20, PointerEventKind::Move, {20, 360}}));

TEST(PointerBackend, MouseEventsMadeFromTouchesAreIgnored) {
    std::int64_t finger = -1;
    // SDL marks mouse events it makes from touches with this id; taking them as well as the finger
    // events would count one touch twice.
    EXPECT_FALSE(TranslatePointerEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), kSpace, finger));
    EXPECT_FALSE(TranslatePointerEvent(Mouse(SDL_MOUSEMOTION, 5, 5, SDL_TOUCH_MOUSEID), kSpace, finger));
}

TEST(PointerBackend, OnlyTheFirstFingerDrivesThePointer) {
    std::int64_t finger = -1;
    // A quarter of 200 x 400 is (50, 100) from the top, so y becomes 400 - 100 = 300. Finger 7 now
    // owns the pointer.
    auto down = TranslatePointerEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), kSpace, finger);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->position, (Vec2{50, 300}));
    EXPECT_FALSE(TranslatePointerEvent(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f), kSpace, finger));
    // The second finger's release must not end the first finger's press, or the release of finger
    // 7 below would be lost.
    EXPECT_FALSE(TranslatePointerEvent(Finger(SDL_FINGERUP, 8, 0.5f, 0.5f), kSpace, finger));
    auto up = TranslatePointerEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), kSpace, finger);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, PointerEventKind::Up);
    EXPECT_EQ(finger, -1);
}

// The portrait game (9:16) in three window shapes: its frame, and where the window's centre and the
// frame's upper-left corner land in frame pixels (lower-left origin).
struct WindowShape {
    const char* name;
    int width, height;
    FrameRect frame;
};

class Letterbox : public ::testing::TestWithParam<WindowShape> {};

TEST_P(Letterbox, KeepsTheShapeCentredAndMapsThePointerIntoTheFrame) {
    const WindowShape& shape = GetParam();
    const FrameRect f = FitFrame(shape.width, shape.height, 1080, 1920);
    EXPECT_EQ(f, shape.frame);
    // The frame is in whole pixels, so the ratio can be slightly off: 563 / 1000 is 0.563 against
    // 0.5625.
    EXPECT_NEAR(f.w / f.h, 9.0f / 16, 0.01f) << "no stretching";

    // A window of half as many points as pixels (high density).
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    const PointerSpace space{{w / 2, h / 2}, {w, h}, f};
    std::int64_t finger = -1;
    // The window is half as many points as pixels, so a quarter of the pixel width is its centre
    // in points. At 1280 wide, point 320 is pixel 640, and 640 - 437 = 203 lies within 1 of 405 /
    // 2.
    auto centre = TranslatePointerEvent(Mouse(SDL_MOUSEBUTTONDOWN, shape.width / 4, shape.height / 4), space, finger);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->position.x, f.w / 2, 1);
    EXPECT_NEAR(centre->position.y, f.h / 2, 1);
    // Cutting to whole points can land just outside the frame: 437 / 2 gives 218, which is pixel
    // 436, one left of the edge. Hence the tolerance of 2.
    const int cornerX = static_cast<int>(f.x / 2), cornerY = static_cast<int>(f.y / 2);
    auto corner = TranslatePointerEvent(Mouse(SDL_MOUSEMOTION, cornerX, cornerY), space, finger);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->position.x, 0, 2);
    EXPECT_NEAR(corner->position.y, f.h, 2);
    auto touch = TranslatePointerEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), space, finger);
    ASSERT_TRUE(touch);
    EXPECT_NEAR(touch->position.x, f.w / 2, 1);
    EXPECT_NEAR(touch->position.y, f.h / 2, 1);
}

// At 1280 x 720 the height limits the frame: 720 * 9 / 16 = 405 wide, with 437 of the 875 spare
// pixels on the left. At 600 x 1400 the width limits it: 600 * 16 / 9 rounds to 1067, leaving 166
// below the top edge.
INSTANTIATE_TEST_SUITE_P(Shapes, Letterbox,
                         ::testing::Values(WindowShape{"Landscape1280x720", 1280, 720, {437, 0, 405, 720}},
                                           WindowShape{"Narrow600x1000", 600, 1000, {18, 0, 563, 1000}},
                                           WindowShape{"Tall600x1400", 600, 1400, {0, 166, 600, 1067}},
                                           WindowShape{"Exact1080x1920", 1080, 1920, {0, 0, 1080, 1920}}),
                         [](const auto& param) { return std::string(param.param.name); });

// The whole-number fields lose fractions, as SDL's integer steps do: 0.25 and -0.5 both become 0.
// The touchpad row therefore passes only if the precise fields are read.
SDL_Event Wheel(float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = direction;
    e.wheel.which = which;
    return e;
}

struct WheelCase {
    const char* name;
    SDL_Event event;
    // Empty when the event must not scroll: no movement, a wheel made from a touch, or another
    // kind of event.
    std::optional<Vec2> notches;
};

class WheelEvents : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelEvents, BecomeNotchesAwayFromThePlayer) {
    const WheelCase& c = GetParam();
    EXPECT_EQ(TranslateWheelEvent(c.event), c.notches);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WheelEvents,
    ::testing::Values(WheelCase{"OneNotchUp", Wheel(0, 1), Vec2{0, 1}},
                      WheelCase{"TouchpadFractions", Wheel(0.25f, -0.5f), Vec2{0.25f, -0.5f}},
                      WheelCase{"NaturalScrollingTurnedBack", Wheel(0, -2, SDL_MOUSEWHEEL_FLIPPED), Vec2{0, 2}},
                      WheelCase{"NothingScrolled", Wheel(0, 0), std::nullopt},
                      WheelCase{"MadeFromATouch", Wheel(0, 1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID), std::nullopt},
                      WheelCase{"NotAWheel", Mouse(SDL_MOUSEMOTION, 1, 1), std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

// Zero by zero gives no ratio to fit, so the frame is the whole window without bars.
TEST(Letterbox, AnAspectOfZeroFillsTheWindow) { EXPECT_EQ(FitFrame(800, 600, 0, 0), (FrameRect{0, 0, 800, 600})); }

}  // namespace
}  // namespace qb
