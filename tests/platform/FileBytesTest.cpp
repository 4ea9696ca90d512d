// Whole files read at once, as sounds and images are loaded: every byte, whatever the
// size, and nothing for what is not a readable file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <unistd.h>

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
        auto bytes = engine::ReadFileBytes(folder.Write("file.bin", text), engine::MediaFileLimit);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    }
}

TEST(FileBytesTest, WhatIsNotAReadableFileGivesNothing) {
    TempFolder folder;
    EXPECT_FALSE(engine::ReadFileBytes(folder / "missing.wav", engine::MediaFileLimit).has_value());
    EXPECT_FALSE(engine::ReadFileBytes(folder.Path(), engine::MediaFileLimit).has_value());  // a folder
    EXPECT_THROW(engine::AudioClip::FromFile((folder / "missing.wav").string()), engine::ContentError);
}

// What would be read without end (a device), or would wait for a writer that never comes
// (a FIFO), or is larger than a file of its kind may be, is refused at once with the reason.
TEST(FileBytesTest, OnlyARegularFileWithinTheBoundIsRead) {
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    folder.Write("at-bound.json", std::string(100, 'x'));
    folder.Write("past-bound.json", std::string(101, 'x'));
    struct Case {
        std::filesystem::path file;
        const char* failure;  // empty: read
    };
    const Case cases[] = {
        {folder / "fifo", "is not a regular file (a FIFO)"},
        {"/dev/zero", "is not a regular file (a device)"},
        {folder.Path(), "is a folder, not a file"},
        {folder / "missing.json", "cannot be read (missing or no access)"},
        {folder / "past-bound.json", "is larger than 100 bytes, the most a file of its kind may hold"},
        {folder / "at-bound.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string failure;
        auto reading = std::async(std::launch::async, [&] { return engine::ReadFileBytes(c.file, 100, &failure); });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the read waits";
            ::close(::open((folder / "fifo").c_str(), O_WRONLY | O_NONBLOCK));  // lets it go
        }
        auto bytes = reading.get();
        EXPECT_EQ(bytes.has_value(), *c.failure == '\0');
        EXPECT_EQ(failure, c.failure);
    }
    try {
        engine::ReadTextFile("/dev/zero");
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& error) {
        EXPECT_STREQ(error.what(), "/dev/zero: is not a regular file (a device)");
    }
}

}  // namespace
