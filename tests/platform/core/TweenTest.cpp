/*
 * Checks easing curves and the tweens and sequences that play them. The fixture steps a headless
 * loop by 0.1 s frames; TweenManager advances the running tweens, which pass their values to
 * setters, and the tests compare these with values worked out from the elapsed time. Settings are
 * chained on a new tween before the first step. A sequence takes over the tweens put into it, so
 * their timing, loops and end depend on the sequence from then on.
 */
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Torvane::Platform;
using ::testing::ElementsAre;

namespace {

TEST(Ease, CurvesByNameAtSampleTimes) {
    struct Case {
        const char* name;
        float at25, at50, at75;
    };
    // Also equals cos(3 pi / 8), which is why it serves in-sine at 0.75 as well as out-sine at
    // 0.25.
    const float s = std::sin(std::numbers::pi_v<float> / 8.0f);
    // An "out" curve mirrors its "in" curve: out(t) = 1 - in(1 - t). For out-quad at 0.25 that is
    // 1 - 0.75 * 0.75 = 0.4375. The back curves leave the range 0 to 1, so clamping the result of
    // Evaluate would break them.
    const std::vector<Case> cases = {
        {"linear", 0.25f, 0.5f, 0.75f},
        {"in-sine", 1.0f - std::cos(std::numbers::pi_v<float> / 8.0f), 1.0f - std::sqrt(0.5f), 1.0f - s},
        {"out-sine", s, std::sqrt(0.5f), std::cos(std::numbers::pi_v<float> / 8.0f)},
        {"in-out-sine", (1.0f - std::sqrt(0.5f)) / 2.0f, 0.5f, (1.0f + std::sqrt(0.5f)) / 2.0f},
        {"in-quad", 0.0625f, 0.25f, 0.5625f},
        {"out-quad", 0.4375f, 0.75f, 0.9375f},
        {"in-out-quad", 0.125f, 0.5f, 0.875f},
        {"in-cubic", 0.015625f, 0.125f, 0.421875f},
        {"out-cubic", 0.578125f, 0.875f, 0.984375f},
        {"in-out-cubic", 0.0625f, 0.5f, 0.9375f},
        {"in-quart", 0.00390625f, 0.0625f, 0.31640625f},
        {"out-quart", 0.68359375f, 0.9375f, 0.99609375f},
        {"in-out-quart", 0.03125f, 0.5f, 0.96875f},
        {"in-circ", 1.0f - std::sqrt(1.0f - 0.0625f), 1.0f - std::sqrt(0.75f),
         1.0f - std::sqrt(1.0f - 0.5625f)},
        {"out-circ", std::sqrt(1.0f - 0.5625f), std::sqrt(0.75f), std::sqrt(1.0f - 0.0625f)},
        {"in-back", -0.0641365625f, -0.0876975f, 0.1825903125f},
        {"out-back", 0.8174096875f, 1.0876975f, 1.0641365625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ease = EaseFromName(c.name);
        ASSERT_TRUE(ease.has_value());
        EXPECT_EQ(EaseName(*ease), c.name);
        EXPECT_NEAR(Evaluate(*ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(Evaluate(*ease, 0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(Evaluate(*ease, 0.75f), c.at75, 1e-5f);
        // The ends are held to a tighter tolerance, as a tween has to start and finish on its
        // exact values.
        EXPECT_NEAR(Evaluate(*ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(*ease, 1.0f), 1.0f, 1e-6f);
    }
    // The enum spelling is accepted as well as the hyphenated name; an unknown name gives no value
    // rather than a default.
    EXPECT_EQ(EaseFromName("OutQuart"), Ease::OutQuart);
    EXPECT_EQ(EaseFromName("wobble"), std::nullopt);
}

// The order of the members matters: tweens and target are references into harness, so it must be
// built first and destroyed last.
struct TweenFixture : ::testing::Test {
    HeadlessHarness harness{10}; // 0.1 s per frame keeps sample times exact
    TweenManager& tweens = harness.GetRuntime().Tweens();
    GameObject& target = harness.ActiveScene().CreateObject("target");
    float value = 0.0f;
    std::function<void(const float&)> setter = [this](const float& v) { value = v; };
};

TEST_F(TweenFixture, ValueFollowsItsEasingAfterTheDelayWithUnscaledOption) {
    tweens.To<float>(Owner(target), 0.0f, 10.0f, 1.0, setter)->SetEase("out-quad").SetDelay(0.5);
    float unscaledValue = 0.0f;
    tweens.To<float>(Owner(target), 0.0f, 1.0f, 1.0, [&](const float& v) { unscaledValue = v; })
        ->SetEase(Ease::Linear)
        .SetUpdate(true);
    harness.GetRuntime().GetTime().SetTimeScale(0.5f);
    harness.Step(11); // scaled: 0.5 s of delay and 0.05 s played; unscaled: 1 s after the first frame
    // 11 frames of 0.05 scaled seconds make 0.55 s, of which 0.5 s is delay. At 0.05 out-quad
    // gives 1 - 0.95 * 0.95 = 0.0975, so value is 0.975.
    EXPECT_NEAR(value, 10.0f * Evaluate(Ease::OutQuad, 0.05f), 1e-4f);
    EXPECT_NEAR(unscaledValue, 1.0f, 1e-6f);
    harness.GetRuntime().GetTime().SetTimeScale(1.0f);
    harness.Step(5);
    // At normal speed five frames add 0.5 s, which brings the played time to 0.55 s.
    EXPECT_NEAR(value, 10.0f * Evaluate(Ease::OutQuad, 0.55f), 1e-4f);
    harness.Step(5);
    // The last step overshoots to 1.05 s; the value stops at the end value and the tween leaves
    // the manager.
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, LoopsRestartAndYoyoAndStartValueIsReadWhenTheTweenStarts) {
    float yoyo = 0.0f;
    int loopsDone = 0;
    // Given a getter instead of a start value, the tween reads its start late, so changes to value
    // made after this call still count.
    tweens
        .To<float>(
            Owner(target), [this] { return value; }, setter, 1.0f, 0.4)
        ->SetEase(Ease::Linear)
        .SetLoops(2);
    tweens.To<float>(Owner(target), 0.0f, 1.0f, 0.4, [&](const float& v) { yoyo = v; })
        ->SetEase(Ease::Linear)
        .SetLoops(Tween::INFINITE_LOOPS, LoopType::Yoyo)
        .OnComplete([&] { ++loopsDone; });
    value = 0.6f; // read as the start value at the first frame of play
    harness.Step(1);
    // A quarter of the way from 0.6 to 1.0.
    EXPECT_NEAR(value, 0.7f, 1e-5f);
    EXPECT_NEAR(yoyo, 0.25f, 1e-5f);
    harness.Step(4); // 0.5 s: second loop of the restart tween, yoyo on its way back
    // The second loop starts again from the stored 0.6. Reading the getter anew at the end of the
    // first loop would have given about 1.0 and no movement.
    EXPECT_NEAR(value, 0.7f, 1e-5f);
    EXPECT_NEAR(yoyo, 0.75f, 1e-5f);
    harness.Step(10);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_TRUE(tweens.ActiveCount() == 1u && loopsDone == 0); // the infinite one plays on
}

TEST_F(TweenFixture, KillByIdWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float expected;
        int completions;
    };
    // The callbacks capture the counters of this pass by reference, so the tween has to be gone
    // before the pass ends; Kill sees to that in both cases.
    for (const Case c : {Case{false, 5.0f, 0}, Case{true, 10.0f, 1}}) {
        SCOPED_TRACE(c.complete);
        int completions = 0, kills = 0;
        tweens.To<float>(Owner(target), 0.0f, 10.0f, 1.0, setter)
            ->SetEase(Ease::Linear)
            .SetId("board_piece_" + std::to_string(target.InstanceId()))
            .OnComplete([&] { ++completions; })
            .OnKill([&] { ++kills; });
        harness.Step(5);
        EXPECT_NEAR(value, 5.0f, 1e-5f);
        EXPECT_TRUE(tweens.IsTweening("board_piece_" + std::to_string(target.InstanceId())));
        // Completing first jumps to the end value and runs OnComplete; without it the value stays
        // at 5. OnKill runs once either way.
        EXPECT_EQ(tweens.Kill("board_piece_" + std::to_string(target.InstanceId()), c.complete), 1u);
        // A tween that survived Kill would show here, as three more frames would bring the value
        // to 8.
        harness.Step(3);
        EXPECT_NEAR(value, c.expected, 1e-5f);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(kills, 1);
    }
    // Ids may be text or numbers, and a kill that matches nothing returns zero.
    EXPECT_EQ(tweens.Kill("unknown"), 0u);
    EXPECT_EQ(tweens.Kill(42, true), 0u);
    EXPECT_EQ(tweens.Kill(TweenId{}), 0u);
}

TEST_F(TweenFixture, ATweenDiesWithItsTargetWithoutCompleting) {
    bool completed = false;
    target.GetTransform().SetLocalPosition({0, 0, 0});
    tweens.MoveLocal(target, {10, 0, 0}, 1.0)->SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    auto& other = harness.ActiveScene().CreateObject("other");
    tweens.Scale(other, {2, 2, 2}, 0.2)->SetEase(Ease::Linear).SetId(7);
    // 0.2 s is a fifth of the move but the whole of the scaling, so the second tween has finished
    // while the first still runs.
    harness.Step(2);
    EXPECT_NEAR(target.GetTransform().LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_EQ(other.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    target.Destroy();
    // Far more than the 0.8 s the move had left, so a tween that outlived its target would have
    // completed by now.
    harness.Step(20);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, SequenceTimingWithAppendJoinInsertIntervalsAndCallbacks) {
    std::vector<std::string> journal;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // Children are placed on the sequence's own time line: a runs from 0 to 0.4, b joins it at 0,
    // the interval ends at 0.6, where the callback sits, and c runs from 0.3 to 0.9.
    auto seq = tweens.CreateSequence(Owner(target));
    // The children have no owner of their own; the sequence is the one tied to the target.
    seq->Append(tweens.To<float>({}, 0.0f, 1.0f, 0.4, [&](const float& v) { a = v; }));
    seq->Join(tweens.To<float>({}, 0.0f, 1.0f, 0.2, [&](const float& v) { b = v; }));
    seq->AppendInterval(0.2);
    seq->AppendCallback(
        [&] { journal.push_back("callback@" + std::to_string(harness.GetTime().FrameCount())); });
    seq->Insert(0.3,
                tweens.To<float>({}, 0.0f, 1.0f, 0.6, [&](const float& v) { c = v; })->SetEase(Ease::Linear));
    seq->SetEase(Ease::Linear).SetId("seq").OnComplete([&] {
        journal.push_back("complete@" + std::to_string(harness.GetTime().FrameCount()));
    });
    // Marks a and b with a value no tween produces, so the checks below can pass only if playing
    // writes to them.
    for (auto& child : {&a, &b}) *child = -1.0f;
    // The end of c, the latest child, sets the duration, not the last thing appended.
    EXPECT_DOUBLE_EQ(seq->Duration(), 0.9);
    EXPECT_EQ(tweens.ActiveCount(), 1u); // children belong to the sequence

    harness.Step(2); // 0.2 s
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_NEAR(a, Evaluate(Ease::OutQuad, 0.5f), 1e-5f); // the default easing of children
    EXPECT_EQ(c, 0.0f);                                   // not started yet
    harness.Step(4);                                      // 0.6 s: the callback at 0.6 fires
    // c has played 0.3 of its 0.6 s.
    EXPECT_NEAR(c, 0.5f, 1e-5f);
    EXPECT_THAT(journal, ElementsAre("callback@6"));
    harness.Step(4);
    EXPECT_FLOAT_EQ(c, 1.0f);
    // Ten frames have passed, but completion is reported on frame 9, when 0.9 s is reached.
    EXPECT_THAT(journal, ElementsAre("callback@6", "complete@9"));
}

TEST_F(TweenFixture, KillingASequenceWithCompletingRunsItsCallbacksAndEndsChildren) {
    std::vector<std::string> journal;
    auto seq = tweens.CreateSequence(Owner(target));
    seq->Append(tweens.To<float>({}, 0.0f, 10.0f, 4.0, setter));
    // Placed at a fixed time inside the 4 s tween, so it does not lengthen the sequence.
    seq->InsertCallback(2.0, [&] { journal.push_back("middle"); });
    seq->AppendCallback([&] { journal.push_back("end"); });
    seq->SetLoops(3).SetId("fade_text_animation").OnComplete([&] { journal.push_back("complete"); });
    harness.Step(3);
    EXPECT_EQ(tweens.Kill("fade_text_animation", true), 1u);
    EXPECT_FLOAT_EQ(value, 10.0f);
    // Only 0.3 s had played, so both callbacks were still ahead. They run in time order and once,
    // even though three loops were asked for, and OnComplete comes last.
    EXPECT_THAT(journal, ElementsAre("middle", "end", "complete"));
    EXPECT_FALSE(seq->IsActive());
    // Starts capturing only now, so the warning must come from the appends below.
    LogCapture capture;
    seq->Append(tweens.To<float>({}, 0.0f, 1.0f, 1.0, setter));
    auto other = tweens.CreateSequence();
    other->Append(seq); // a killed tween cannot join a sequence
    EXPECT_TRUE(capture.Contains("only takes fresh tweens", LogLevel::Warning));
}

TEST_F(TweenFixture, NestedSequencesLoopWithTheirParent) {
    int pulses = 0;
    auto inner = tweens.CreateSequence();
    inner->Append(tweens.To<float>({}, 0.0f, 1.0f, 0.2, setter)->SetEase(Ease::Linear));
    inner->AppendCallback([&] { ++pulses; });
    auto loop = tweens.CreateSequence(Owner(target));
    // Inserting hands inner over to loop, which replays it in each of its own passes.
    loop->Insert(0.1, inner);
    loop->SetLoops(Tween::INFINITE_LOOPS).SetEase(Ease::Linear);
    // An endless sequence reports the length of one pass, 0.1 + 0.2 s, whereas a finite loop count
    // multiplies the duration.
    EXPECT_DOUBLE_EQ(loop->Duration(), 0.3);
    harness.Step(9); // three loops of 0.3 s
    // The callback sits exactly on the end of a pass. Skipping it there, or running it again at
    // the start of the next pass, would change this count.
    EXPECT_EQ(pulses, 3);
    loop->Kill();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, ColoursAndVectorsInterpolateComponentWise) {
    Color colour = Color::White();
    Vector2 anchored{};
    tweens
        .To<Color>(Owner(target), Color{1, 1, 1, 0}, Color{0, 0.5f, 1, 1}, 1.0,
                   [&](const Color& c) { colour = c; })
        ->SetEase(Ease::Linear);
    tweens
        .To<Vector2>(
            Owner(target),
            [] {
                return Vector2{0, -340};
            },
            [&](const Vector2& v) { anchored = v; }, Vector2{0, 0}, 0.4)
        ->SetEase("out-quart")
        .SetDelay(0.2);
    harness.Step(4);
    // After 0.4 s green has gone 0.4 of the way from 1 to 0.5, which is 0.8; alpha has gone from 0
    // to 0.4.
    EXPECT_NEAR(colour.g, 0.8f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.4f, 1e-5f);
    // Delay takes 0.2 s, leaving half of the 0.4 s. Out-quart gives 0.9375 there, so y is -340 *
    // 0.0625 = -21.25.
    EXPECT_NEAR(anchored.y, -340.0f * (1.0f - Evaluate(Ease::OutQuart, 0.5f)), 1e-3f);
}

TEST_F(TweenFixture, RestartLoopsRewindEveryChildToTheStartOfThePass) {
    // The hint ghost: fade in with a move, a pause, a fade out; three passes from the source each time.
    float alpha = 0.0f;
    int starts = 0;
    bool done = false;
    // The getter reads alpha when the fade starts, so one helper serves both directions: the first
    // fade starts from 0, the second from 1.
    auto fade = [&](float to, double duration) {
        return tweens.To<float>(
            {}, [&] { return alpha; }, [&](const float& a) { alpha = a; }, to, duration);
    };
    target.GetTransform().SetLocalPosition({0, 0, -5});
    auto seq = tweens.CreateSequence(Owner(target));
    seq->Append(fade(1.0f, 0.2)->SetEase(Ease::Linear).OnStart([&] { ++starts; }));
    seq->Join(tweens.MoveLocal(target, {8, 0, -5}, 0.8)->SetEase(Ease::Linear));
    // Follows the joined move, which ends at 0.8 s, and not the shorter fade. The pause thus ends
    // at 1.0 s and the fade out at 1.2 s, and three passes make the 3.6 s checked below.
    seq->AppendInterval(0.2);
    seq->Append(fade(0.0f, 0.2)->SetEase(Ease::Linear));
    seq->SetLoops(3).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    EXPECT_NEAR(seq->Duration(), 3.6, 1e-9);
    harness.Step(13); // 1.3 s: second pass, 0.1 s in
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    // 0.1 s of the 0.8 s move over 8 units. Without the rewind x would still be 8 from the first
    // pass.
    EXPECT_NEAR(target.GetTransform().LocalPosition().x, 1.0f, 1e-4f);
    // OnStart runs once for the tween, not once per pass.
    EXPECT_EQ(starts, 1);
    harness.Step(23);
    EXPECT_TRUE(done);
    EXPECT_NEAR(alpha, 0.0f, 1e-6f);
    // After the last pass the values stay at their ends instead of being rewound.
    EXPECT_NEAR(target.GetTransform().LocalPosition().x, 8.0f, 1e-4f);
}

} // namespace
