// The game's sounds in content/resources/: they load by the paths the game uses, and
// the looping ones run from their last sample into their first without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "tests/support/GameContentTest.h"

namespace {

// The samples of a 16-bit mono WAV clip.
std::vector<int> Samples(const engine::AudioClip& clip) {
    const auto& bytes = clip.Bytes();
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = bytes[at + 4] | (bytes[at + 5] << 8) | (bytes[at + 6] << 16) | (static_cast<std::uint32_t>(bytes[at + 7]) << 24);
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            std::vector<int> samples;
            for (std::size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < bytes.size(); i += 2)
                samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

class ContentSoundsTest : public testing_support::GameContentTest {};

TEST_F(ContentSoundsTest, TheGamesSoundsLoadAndTheLoopsAreSeamless) {
    struct Case {
        const char* path;
        float minLength, maxLength;
        bool loops;
    };
    for (Case c : {Case{"sound/0", 1.0f, 5.0f, true}, Case{"sound/coin", 0.1f, 1.0f, false},
                   Case{"sound/coin8", 0.1f, 1.0f, false}, Case{"sound/blast", 0.3f, 1.5f, false},
                   Case{"sound/death", 0.5f, 2.0f, false}, Case{"sound/click", 0.01f, 0.05f, false},
                   Case{"music/theme", 60.0f, 90.0f, true}}) {
        SCOPED_TRACE(c.path);
        auto* clip = engine::Resources::Load<engine::AudioClip>(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), 44100);  // the mixer's rate: nothing is resampled
        EXPECT_GE(clip->Length(), c.minLength);
        EXPECT_LE(clip->Length(), c.maxLength);

        std::vector<int> samples = Samples(*clip);
        ASSERT_GT(samples.size(), 100u);
        if (c.loops) {
            // The step across the loop point is no bigger than the clip's own ordinary steps.
            std::vector<int> steps;
            for (std::size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            EXPECT_LE(std::abs(samples.front() - samples.back()), steps[steps.size() * 99 / 100]);
        } else {
            EXPECT_EQ(samples.back(), 0);  // a one-shot fades to silence: no click at its end
        }
    }
}

}  // namespace
