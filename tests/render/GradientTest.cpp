// Gradients: blended and fixed keys, colour and alpha apart, and gradients in content.

#include <gtest/gtest.h>

#include "platform/render/Gradient.h"
#include "platform/storage/JsonValue.h"

namespace {

using engine::Color;
using engine::Gradient;
using engine::GradientMode;

void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

TEST(GradientTest, EvaluateBlendsOrHoldsBetweenKeysAndClampsOutside) {
    // Keys out of order on purpose: red at 0.2, blue at 0.8; alpha 1 at 0, 0 at 1.
    Gradient blend({{{0, 0, 1, 1}, 0.8f}, {{1, 0, 0, 1}, 0.2f}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    Gradient fixed = blend;
    fixed.SetMode(GradientMode::Fixed);
    struct Case {
        const Gradient& gradient;
        float time;
        Color expected;
    };
    const Case cases[] = {
        {blend, 0.0f, {1, 0, 0, 1}},        // before the first key: that key
        {blend, 0.2f, {1, 0, 0, 0.8f}},
        {blend, 0.5f, {0.5f, 0, 0.5f, 0.5f}},
        {blend, 0.8f, {0, 0, 1, 0.2f}},
        {blend, 1.0f, {0, 0, 1, 0}},        // after the last: that key
        {blend, -3.0f, {1, 0, 0, 1}},       // clamped to [0, 1]
        {blend, 7.0f, {0, 0, 1, 0}},
        {fixed, 0.5f, {0, 0, 1, 0}},        // fixed: the later key's value
        {fixed, 0.2f, {1, 0, 0, 0.0f}},     // exactly on a colour key: that key
        {fixed, 0.1f, {1, 0, 0, 0.0f}},
    };
    for (const Case& c : cases)
        ExpectColor(c.gradient.Evaluate(c.time), c.expected,
                    std::string(&c.gradient == &blend ? "blend" : "fixed") + " at " + std::to_string(c.time));

    ExpectColor(Gradient().Evaluate(0.3f), Color::White(), "default");
    ExpectColor(Gradient({}, {}).Evaluate(0.3f), Color::White(), "no keys");
    // Black to white: a third of the way is a third grey.
    ExpectColor(Gradient::Between(Color::Black(), Color::White()).Evaluate(1.0f / 3.0f), {1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 1}, "grey");
}

TEST(GradientTest, AGradientReadsFromContent) {
    engine::JsonValue json = engine::ParseJson(R"({"colorKeys": [{"color": "#000000", "time": 0}, {"color": "#ffffff", "time": 1}],
        "alphaKeys": [{"alpha": 0.5, "time": 0}], "mode": 1})", "test");
    Gradient gradient;
    engine::FieldReader reader("test");
    engine::FieldsOf<Gradient>().Read(json, gradient, reader);
    EXPECT_EQ(gradient.Mode(), GradientMode::Fixed);
    ExpectColor(gradient.Evaluate(0.4f), {1, 1, 1, 0.5f}, "read");
}

}  // namespace
