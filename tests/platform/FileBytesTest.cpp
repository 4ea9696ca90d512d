// Whole files read at once, as sounds and images are loaded: every byte, whatever the
// size, and nothing for what is not a readable file.

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Errors.h"
#include "platform/core/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

TEST(FileBytesTest, AFileIsReadToItsLastByte) {
    TempFolder folder;
    // Empty, smaller than one read, and larger than many, with every byte value in it.
    for (std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{200'003}}) {
        SCOPED_TRACE(size);
        std::string text(size, '\0');
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7 % 256);
        auto bytes = engine::ReadFileBytes(folder.Write("file.bin", text));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    }
}

TEST(FileBytesTest, WhatIsNotAReadableFileGivesNothing) {
    TempFolder folder;
    EXPECT_FALSE(engine::ReadFileBytes(folder / "missing.wav").has_value());
    EXPECT_FALSE(engine::ReadFileBytes(folder.Path()).has_value());  // a folder
    EXPECT_THROW(engine::AudioClip::FromFile((folder / "missing.wav").string()), engine::ContentError);
}

}  // namespace
