// Where the player's data goes, and that the folders made for it are private.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/app/DataFolder.h"
#include "tests/support/TempFolder.h"

using engine::DataFolder;

namespace {

namespace fs = std::filesystem;

// Sets (or unsets) an environment variable for one test and puts it back afterwards.
class ScopedVariable {
public:
    // A null value unsets the variable, which is not the same as an empty string: the cases below
    // try both for XDG_DATA_HOME.
    ScopedVariable(const char* name, const char* value) : _name(name) {
        // The old value is copied because the pointer from getenv may not survive the setenv
        // below. An empty optional records that the variable was not set, so the destructor unsets
        // it again.
        if (const char* before = std::getenv(name)) _before = before;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedVariable() {
        if (_before) setenv(_name.c_str(), _before->c_str(), 1);
        else unsetenv(_name.c_str());
    }

private:
    std::string _name;
    std::optional<std::string> _before;
};

unsigned Permissions(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    // The mask keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the
    // file type: a folder of mode 040700 gives 0700.
    return info.st_mode & 07777;
}

TEST(DataFolderTest, TheCommandLineThenXdgDataHomeThenTheHomeFolderDecide) {
    struct Case {
        const char* name;
        std::optional<fs::path> chosen;
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"chosen on the command line", fs::path("/srv/runner/data"), "/xdg", "/home/ann", "/srv/runner/data"},
        {"XDG_DATA_HOME", std::nullopt, "/xdg", "/home/ann", "/xdg/tube-runner"},
        {"no XDG_DATA_HOME", std::nullopt, nullptr, "/home/ann", "/home/ann/.local/share/tube-runner"},
        {"an empty XDG_DATA_HOME counts as none", std::nullopt, "", "/home/ann", "/home/ann/.local/share/tube-runner"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, "relative/xdg", "/home/ann", "/home/ann/.local/share/tube-runner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards live for one pass of the loop, so each case starts from the process's own
        // environment.
        ScopedVariable xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(c.chosen), c.expected);
    }
}

TEST(DataFolderTest, ARelativeChoiceBecomesAnAbsolutePath) {
    fs::path resolved = DataFolder::Resolve(fs::path("saves/../data"));
    EXPECT_TRUE(resolved.is_absolute());
    // Normalising works on the text alone: saves/../data becomes data although no saves folder is
    // made here.
    EXPECT_EQ(resolved, (fs::current_path() / "data").lexically_normal());
}

TEST(DataFolderTest, EveryFolderMadeOnTheWayIsOwnerOnlyAndAnExistingOneIsLeftAlone) {
    testing_support::TempFolder root;
    fs::create_directory(root / "shared");
    // Set explicitly, since the mode create_directory gives depends on the umask.
    fs::permissions(root / "shared", fs::perms(0755));

    // The result converts to true on an error, so false here means that both a and b were made.
    EXPECT_FALSE(DataFolder::Create(root / "shared" / "a" / "b"));
    EXPECT_EQ(Permissions(root / "shared"), 0755u);
    EXPECT_EQ(Permissions(root / "shared" / "a"), 0700u);
    EXPECT_EQ(Permissions(root / "shared" / "a" / "b"), 0700u);
    EXPECT_FALSE(DataFolder::Create(root / "shared" / "a" / "b"));  // already there
}

TEST(DataFolderTest, AFolderThatCannotBeMadeGivesTheReason) {
    testing_support::TempFolder root;
    std::ofstream(root / "file") << "x";
    EXPECT_EQ(DataFolder::Create(root / "file"), std::errc::not_a_directory);
    // The plain file now stands in the middle of the path instead of at its end, and gives the
    // same error.
    EXPECT_EQ(DataFolder::Create(root / "file" / "data"), std::errc::not_a_directory);
    EXPECT_TRUE(DataFolder::Create({}));
}

}  // namespace
