// The stored settings: values that survive the program, one type per key, batches that
// land as one step, and a store that never takes the game down with it (a damaged or
// foreign file, a full disk, a killed process).

#include <gmock/gmock.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/BackgroundJob.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestScenes.h"

using engine::StoredSettings;
using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// A fork for a child that goes on with the store: it waits until no background job
// (the font atlas the fixture's engine bakes) holds a lock that the child would inherit
// held for good, the heap's among them.
pid_t ForkQuietly() {
    engine::BackgroundJob::WaitUntilIdle();
    std::fflush(nullptr);
    return fork();
}

// Checks a settings store that is reached through static calls, against real SQLite files in a
// temporary folder. A test starts with an open, empty store, changes values, and then usually
// clears memory and opens the folder again, so that its last assertions see what the file holds.
// Failures are brought about for real, with damaged bytes, permissions, symbolic links, file size
// limits and forked children. Store and log are shared by the whole process, so both are cleared
// between tests or cases. Limits and permissions are changed within a scope or a child, or set
// back afterwards.
class StoredSettingsTest : public testing_support::HeadlessTest {
protected:
    // Values are static and outlive a test, so they are dropped before the new folder is opened.
    // If the assertion fails, GoogleTest skips the test body but still runs TearDown.
    void SetUp() override {
        HeadlessTest::SetUp();
        ForgetEverything();
        StoredSettings::Open(folder.Path());
        ASSERT_TRUE(StoredSettings::IsPersistent());
    }
    // Closes the store while the folder still exists: the member is destroyed with the fixture,
    // after this call.
    void TearDown() override {
        ForgetEverything();
        HeadlessTest::TearDown();
    }
    // Leaves the global store closed and empty (DeleteAll after Close reaches no file).
    static void ForgetEverything() {
        // The order matters. DeleteAll on a store that is still open would empty the file too, and
        // Reopen would then find nothing to read back.
        StoredSettings::Close();
        StoredSettings::DeleteAll();
    }
    // Reads everything back from the file, as a restart of the program would.
    void Reopen() {
        // Memory is emptied first, so a value found afterwards can have come from the file alone.
        // Close throws inside a batch, so every Batch must have ended before this is called.
        ForgetEverything();
        StoredSettings::Open(folder.Path());
    }
    fs::path StoreFile() const { return folder / "settings.sqlite3"; }
    // Looks for the fragment in the file name, not in the folder's path, and does not descend into
    // subfolders. The order of the results is unspecified, which is why callers check that there
    // is exactly one before they use the first.
    std::vector<fs::path> FilesNamedLike(const std::string& fragment) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().filename().string().find(fragment) != std::string::npos) found.push_back(entry.path());
        return found;
    }

    testing_support::TempFolder folder;
};

// Compares floats by their representation: -0.0f == 0.0f is true, yet their bits are 0x80000000
// and 0, so a lost sign shows up here alone.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Binary mode keeps every byte as it is. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes have left its
// buffer before the function returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A database as another program would leave it.
void MakeDatabase(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Creates the file if there is none. ASSERT needs a void function and returns from this helper
    // only: the failure is recorded, but the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// ---- Values and their types

TEST_F(StoredSettingsTest, ValuesSurviveARestartOfTheProgramExactly) {
    // The length is given because a string built from the literal alone would end at the NUL and
    // hold just "a".
    const std::string textWithNul("a\0b", 3);
    StoredSettings::SetInt("BEST_SCORE", 42);
    StoredSettings::SetInt("min", std::numeric_limits<int>::min());
    StoredSettings::SetInt("max", std::numeric_limits<int>::max());
    StoredSettings::SetFloat("volume", 0.1f);
    StoredSettings::SetFloat("negativeZero", -0.0f);
    StoredSettings::SetFloat("infinity", std::numeric_limits<float>::infinity());
    StoredSettings::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    StoredSettings::SetString("SelectedSkinPlayer", "ninja");
    StoredSettings::SetString("empty", "");
    StoredSettings::SetString("unicode ключ", "Grüße ✓");
    StoredSettings::SetString("nul", textWithNul);

    Reopen();
    RestartEngine();

    EXPECT_TRUE(StoredSettings::IsPersistent());
    EXPECT_EQ(StoredSettings::FilePath(), StoreFile());
    EXPECT_EQ(StoredSettings::GetInt("BEST_SCORE"), 42);
    EXPECT_EQ(StoredSettings::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(StoredSettings::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(Bits(StoredSettings::GetFloat("volume")), Bits(0.1f));
    EXPECT_EQ(Bits(StoredSettings::GetFloat("negativeZero")), Bits(-0.0f));
    EXPECT_EQ(StoredSettings::GetFloat("infinity"), std::numeric_limits<float>::infinity());
    // NaN equals nothing, itself included, so isnan takes the place of a comparison. The default
    // of 1 makes a missing key fail.
    EXPECT_TRUE(std::isnan(StoredSettings::GetFloat("nan", 1.0f)));
    EXPECT_EQ(StoredSettings::GetString("SelectedSkinPlayer"), "ninja");
    // HasKey and a default that is not empty tell a stored empty string from a key that was lost;
    // without a default the two could look alike.
    EXPECT_TRUE(StoredSettings::HasKey("empty"));
    EXPECT_EQ(StoredSettings::GetString("empty", "default"), "");
    EXPECT_EQ(StoredSettings::GetString("unicode ключ"), "Grüße ✓");
    EXPECT_EQ(StoredSettings::GetString("nul"), textWithNul);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(StoredSettingsTest, EachKeyHoldsOneTypeAndReadsOfAnotherTypeGiveTheDefault) {
    StoredSettings::SetInt("k", 3);
    // The default 2.5 cannot be mistaken for the stored 3 converted to 3.0f, so a silent
    // conversion would fail here.
    EXPECT_EQ(StoredSettings::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(StoredSettings::GetString("k", "none"), "none");
    StoredSettings::SetString("k", "3");  // the key changes its type
    EXPECT_EQ(StoredSettings::GetInt("k", -1), -1);
    StoredSettings::SetFloat("f", 3.0f);

    // The same reads again from the file: a text made of digits and a whole float would show at
    // once if the type were not stored along with the value.
    Reopen();
    EXPECT_EQ(StoredSettings::GetString("k"), "3");
    EXPECT_EQ(StoredSettings::GetInt("k", -1), -1);
    EXPECT_EQ(StoredSettings::GetInt("f", -1), -1);  // a float is not read as an int, even a whole one
    EXPECT_EQ(StoredSettings::GetFloat("f"), 3.0f);
    EXPECT_FALSE(StoredSettings::HasKey("missing"));
    EXPECT_EQ(StoredSettings::GetInt("missing", 7), 7);
}

TEST_F(StoredSettingsTest, DeletingReachesTheFile) {
    StoredSettings::SetInt("a", 1);
    StoredSettings::SetInt("b", 2);
    StoredSettings::DeleteKey("a");
    // Deleting a key that does not exist must pass without an exception.
    StoredSettings::DeleteKey("never there");
    Reopen();
    EXPECT_FALSE(StoredSettings::HasKey("a"));
    EXPECT_TRUE(StoredSettings::HasKey("b"));

    // At this point "b" is in memory and in the file. The next Reopen shows that it left both, and
    // that the emptied store still takes new values.
    StoredSettings::DeleteAll();
    StoredSettings::SetInt("after", 3);
    Reopen();
    EXPECT_FALSE(StoredSettings::HasKey("b"));
    EXPECT_EQ(StoredSettings::GetInt("after"), 3);
}

TEST_F(StoredSettingsTest, BeforeOpenAndAfterCloseValuesLiveInMemoryOnly) {
    StoredSettings::SetInt("kept", 1);
    StoredSettings::Close();
    EXPECT_FALSE(StoredSettings::IsPersistent());
    EXPECT_TRUE(StoredSettings::FilePath().empty());
    EXPECT_EQ(StoredSettings::GetInt("kept"), 1);  // still readable after Close
    StoredSettings::SetInt("memoryOnly", 2);
    EXPECT_EQ(StoredSettings::GetInt("memoryOnly"), 2);

    StoredSettings::Open(folder.Path());  // the file's values replace those in memory
    EXPECT_EQ(StoredSettings::GetInt("kept"), 1);
    // What was set while the store was closed is dropped by Open, neither merged into the file's
    // values nor written to the file.
    EXPECT_FALSE(StoredSettings::HasKey("memoryOnly"));
}

// ---- Batches

TEST_F(StoredSettingsTest, ACommittedBatchLandsAsOneStep) {
    StoredSettings::SetInt("COINS", 100);
    StoredSettings::SetInt("skin_lockedninja", 1);
    {
        // The block ends the batch before Reopen, since the store refuses to close while a batch
        // is open.
        StoredSettings::Batch purchase;
        StoredSettings::SetInt("COINS", 100 - 30);
        StoredSettings::SetInt("skin_lockedninja", 0);
        {
            StoredSettings::Batch inner;  // joins the outer batch
            StoredSettings::SetString("SelectedSkinPlayer", "ninja");
            inner.Commit();
        }
        purchase.Commit();
    }
    Reopen();
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 70);
    // The default is 1, the old value, so a lost key fails just as an unchanged one would.
    EXPECT_EQ(StoredSettings::GetInt("skin_lockedninja", 1), 0);
    EXPECT_EQ(StoredSettings::GetString("SelectedSkinPlayer"), "ninja");
}

TEST_F(StoredSettingsTest, ABatchEndedWithoutCommitRollsBackMemoryAndFile) {
    StoredSettings::SetInt("COINS", 100);
    StoredSettings::SetString("gone", "here");
    // The exception unwinds the block and destroys the batch without a Commit, which is what rolls
    // it back. The writes cover a key set twice, a new key and a deleted one.
    try {
        StoredSettings::Batch purchase;
        StoredSettings::SetInt("COINS", 70);
        StoredSettings::SetInt("COINS", 40);
        StoredSettings::SetInt("new", 1);
        StoredSettings::DeleteKey("gone");
        throw std::runtime_error("the purchase failed half way");
    } catch (const std::runtime_error&) {
    }
    // COINS went 100, 70, 40. The rollback must return to the value before the batch's first
    // write, so 100 and not 70.
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 100);
    EXPECT_FALSE(StoredSettings::HasKey("new"));
    EXPECT_EQ(StoredSettings::GetString("gone"), "here");

    {
        // DeleteAll takes part in the rollback like single writes do: the batch ends at the brace
        // without a Commit, and the values come back.
        StoredSettings::Batch everything;
        StoredSettings::DeleteAll();
    }
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 100);

    // Reads the file as well, since a rollback that mended memory alone would have passed the
    // checks so far.
    Reopen();
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 100);
    EXPECT_FALSE(StoredSettings::HasKey("new"));
    EXPECT_EQ(StoredSettings::GetString("gone"), "here");
}

TEST_F(StoredSettingsTest, AnInnerBatchRolledBackUndoesOnlyItsOwnWrites) {
    {
        StoredSettings::Batch outer;
        StoredSettings::SetInt("outer", 1);
        {
            StoredSettings::Batch inner;
            StoredSettings::SetInt("inner", 2);
            // Overwrites a value that the outer batch has set but not yet committed. Undoing the
            // inner batch must bring back that 1, not remove the key as if the outer batch had
            // never written it.
            StoredSettings::SetInt("outer", 3);
        }
        EXPECT_EQ(StoredSettings::GetInt("outer"), 1);
        EXPECT_FALSE(StoredSettings::HasKey("inner"));
        outer.Commit();
    }
    Reopen();
    EXPECT_EQ(StoredSettings::GetInt("outer"), 1);
    EXPECT_FALSE(StoredSettings::HasKey("inner"));
}

TEST_F(StoredSettingsTest, TheStoreCannotBeOpenedOrClosedInsideABatch) {
    // Still open when the assertions run, and destroyed when the test body ends. That comes before
    // TearDown, whose Close would otherwise throw.
    StoredSettings::Batch batch;
    EXPECT_THROW(StoredSettings::Close(), engine::InvalidOperationError);
    EXPECT_THROW(StoredSettings::Open(folder.Path()), engine::InvalidOperationError);
    // The refused calls must leave the store as it was, still open on its file.
    EXPECT_TRUE(StoredSettings::IsPersistent());
}

// ---- Files that are not ours

TEST_F(StoredSettingsTest, AFileThatIsNotAStoreOfOursIsMovedAsideAndAFreshStoreBegins) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // path to write to as its argument.
        void (*make)(const fs::path& file);
    };
    // The cases go from bytes that are no database at all to ones that look more and more like a
    // store. The last two share an application_id, so that marker alone must not be enough: the
    // format number and the table count too.
    const Case cases[] = {
        {"short text", [](const fs::path& file) { WriteBytes(file, "not a database\n"); }},
        {"a page of noise", [](const fs::path& file) { WriteBytes(file, std::string(8192, '\x5a')); }},
        {"another program's database",
         [](const fs::path& file) { MakeDatabase(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3);"); }},
        {"our marker, an unknown format",
         [](const fs::path& file) { MakeDatabase(file, "PRAGMA application_id=1414689652; PRAGMA user_version=99; CREATE TABLE t (x);"); }},
        {"our marker, another table",
         [](const fs::path& file) { MakeDatabase(file, "PRAGMA application_id=1414689652; PRAGMA user_version=1; CREATE TABLE t (x);"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetEverything();
        // Runs after the store was closed, so no open database loses its files. It also removes
        // what the previous case moved aside, or the count below would be 2.
        for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
        c.make(StoreFile());
        // Taken before Open, which renames the file and puts a new one in its place.
        std::string original = ReadBytes(StoreFile());
        engine::Log::ClearRecords();

        StoredSettings::Open(folder.Path());

        auto aside = FilesNamedLike("settings.sqlite3.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == original);  // nothing of it is lost, not even by a change of journal
        EXPECT_TRUE(Logged(StoreFile().string(), engine::LogLevel::Error));
        EXPECT_TRUE(Logged(aside[0].string(), engine::LogLevel::Error));
        EXPECT_TRUE(StoredSettings::IsPersistent());
        StoredSettings::SetInt("fresh", 1);
        Reopen();
        EXPECT_EQ(StoredSettings::GetInt("fresh"), 1);
        // The second Open must accept the store that the first one made; were it refused as well,
        // there would be two files here.
        EXPECT_EQ(FilesNamedLike("settings.sqlite3.corrupt-").size(), 1u);
    }
}

TEST_F(StoredSettingsTest, AStoreDamagedInsideIsMovedAsideToo) {
    // 50 values of 100 bytes are 5000 bytes of text, more than one page of 4096 holds, so the rows
    // spread and the file grows past the two pages asserted below.
    for (int i = 0; i < 50; ++i) StoredSettings::SetString("key" + std::to_string(i), std::string(100, 'v'));
    ForgetEverything();  // closing folds the write-ahead log into the file
    std::string bytes = ReadBytes(StoreFile());
    ASSERT_GT(bytes.size(), 8192u);
    // The first page, which carries SQLite's header, stays intact. The file still passes for a
    // database at first sight, and the damage shows only when its inside is checked.
    for (std::size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xa5);  // the second page
    WriteBytes(StoreFile(), bytes);

    StoredSettings::Open(folder.Path());
    EXPECT_EQ(FilesNamedLike("settings.sqlite3.corrupt-").size(), 1u);
    EXPECT_TRUE(Logged("moved aside", engine::LogLevel::Error));
    EXPECT_TRUE(StoredSettings::IsPersistent());
    // No rows are carried over from the damaged file: the new store starts empty.
    EXPECT_FALSE(StoredSettings::HasKey("key0"));
}

TEST_F(StoredSettingsTest, AStoreCutShortIsMovedAsideAndAFreshStoreBegins) {
    // The game's own store is small (its table fits one page): cut inside that page, its
    // rows still read, as empty ones. A large store is cut at several places.
    StoredSettings::SetInt("COINS", 777);
    StoredSettings::SetInt("BEST_SCORE", 4242);
    StoredSettings::SetInt("TOTAL_GAME_COUNT", 12);
    StoredSettings::SetString("SelectedSkinPlayer", "ninja");
    ForgetEverything();
    const std::string small = ReadBytes(StoreFile());
    // Two pages of 4096 bytes. The cuts at 4097 and 5000 rely on this, as both must fall inside
    // the second page.
    ASSERT_EQ(small.size(), 8192u);
    // Goes on in the same file, so the large store holds the four small values and 200 texts of
    // 100 bytes, which is 20000 bytes of text alone.
    StoredSettings::Open(folder.Path());
    for (int i = 0; i < 200; ++i) StoredSettings::SetString("key" + std::to_string(i), std::string(100, 'v'));
    ForgetEverything();
    const std::string whole = ReadBytes(StoreFile());
    ASSERT_GT(whole.size(), 20000u);
    // Pairs a store with the length that is kept. 4096 and 12288 end exactly after one and three
    // pages, where no page is left incomplete; 4097 and 5000 end inside the second page.
    const std::pair<const std::string*, std::size_t> cuts[] = {
        {&small, 5000}, {&small, 4097}, {&whole, 5000}, {&whole, 4096}, {&whole, 12288}, {&whole, whole.size() / 2}};
    for (const auto& [store, size] : cuts) {
        SCOPED_TRACE(std::to_string(store->size()) + " bytes cut to " + std::to_string(size));
        ForgetEverything();
        for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
        WriteBytes(StoreFile(), store->substr(0, size));
        engine::Log::ClearRecords();

        StoredSettings::Open(folder.Path());

        auto aside = FilesNamedLike("settings.sqlite3.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]).size(), size);  // kept as it was
        EXPECT_TRUE(Logged(StoreFile().string(), engine::LogLevel::Error));
        EXPECT_TRUE(Logged(aside[0].string(), engine::LogLevel::Error));
        EXPECT_FALSE(Logged("holds no valid"));
        EXPECT_TRUE(StoredSettings::IsPersistent());
        StoredSettings::SetInt("COINS", 5);
        // Closing puts the last write into the main file, so the check below can open it
        // independently of the store.
        ForgetEverything();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(StoreFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        // SQLite answers with a single row "ok" for a healthy database, and with descriptions of
        // the problems otherwise, so the first row decides.
        sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");  // the new file is sound
        sqlite3_finalize(check);
        sqlite3_close(db);
    }
}

// Runs `check` in a child process, as an ordinary user when the tests run as root (whom
// permissions do not stop), and returns its exit status.
template <class Check>
int InChildProcess(Check&& check, bool unprivileged) {
    pid_t child = ForkQuietly();
    if (child == 0) {
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST_F(StoredSettingsTest, AReadOnlyStoreShowsTheProgressAndKeepsChangesInMemory) {
    StoredSettings::SetInt("COINS", 777);
    StoredSettings::SetInt("BEST_SCORE", 4242);
    StoredSettings::SetString("SelectedSkinPlayer", "ninja");
    ForgetEverything();
    const std::string before = ReadBytes(StoreFile());
    struct Case {
        const char* name;
        fs::perms file, folder;
    };
    // A folder without write permission matters even when the file itself is writable, because
    // SQLite must create its log next to the database.
    const Case cases[] = {
        {"a read-only data folder", fs::perms(0644), fs::perms(0555)},
        {"a read-only file", fs::perms(0444), fs::perms(0777)},
        {"both", fs::perms(0444), fs::perms(0555)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(StoreFile(), c.file);
        fs::permissions(folder.Path(), c.folder);
        // The store is closed at this point, and the child opens it for itself: an SQLite
        // connection must not be carried across a fork.
        int status = InChildProcess(
            [&] {
                engine::Log::ClearRecords();
                StoredSettings::Open(folder.Path());
                // Failed expectations in a child would not reach the parent's results, so each
                // check has its own number, which arrives as the exit status.
                if (StoredSettings::GetInt("COINS") != 777 || StoredSettings::GetInt("BEST_SCORE") != 4242) return 1;
                if (StoredSettings::GetString("SelectedSkinPlayer") != "ninja") return 2;
                if (StoredSettings::IsPersistent()) return 3;
                if (engine::Log::Count(engine::LogLevel::Error) != 1 || !engine::Log::Contains("is read-only")) return 4;
                StoredSettings::SetInt("COINS", 778);  // a change lives on in memory, said no more
                if (StoredSettings::GetInt("COINS") != 778 || engine::Log::Count(engine::LogLevel::Error) != 1) return 5;
                return 0;
            },
            true);
        // Set back before the checks, so that the parent can read the file, prepare the next case
        // and finally remove the folder.
        fs::permissions(folder.Path(), fs::perms(0700));
        fs::permissions(StoreFile(), fs::perms(0600));
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(ReadBytes(StoreFile()) == before);
        // A store that cannot be written must not be taken for a damaged one and moved aside.
        EXPECT_THAT(FilesNamedLike("corrupt"), testing::IsEmpty());
    }
}

TEST_F(StoredSettingsTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
    ForgetEverything();
    // The limit and the signal setting are changed in the child alone, so they end with it and the
    // other tests are not affected.
    int status = InChildProcess(
        [&] {
            // By default this signal ends a process that writes past its file size limit. The
            // store must therefore hold it off itself, or the child dies and WIFEXITED is false.
            signal(SIGXFSZ, SIG_DFL);  // as a freshly started game has it
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &limit);
            engine::Log::ClearRecords();
            StoredSettings::SetInt("COINS", 3);
            StoredSettings::Open(folder / "limited");
            StoredSettings::SetInt("COINS", 4);
            if (StoredSettings::IsPersistent()) return 1;
            if (StoredSettings::GetInt("COINS") != 4) return 2;
            if (!engine::Log::Contains("memory only", engine::LogLevel::Error)) return 3;
            return 0;
        },
        false);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(StoredSettingsTest, TheWriteAheadLogStaysSmallAcrossSceneSwitches) {
    auto scenes = std::make_shared<testing_support::TestScenes>();
    scenes->Add("Main", [](engine::Scene&) {});
    engine::Scenes::SetSource(scenes);
    const fs::path log = StoreFile().string() + "-wal";
    std::uintmax_t largest = 0;
    // 114 texts of 20000 bytes are 2280000 bytes, more than twice the limit below. A scene load
    // after every tenth text leaves about 200000 bytes of text between two folds.
    for (int i = 0; i < 114; ++i) {
        StoredSettings::SetString("text" + std::to_string(i), std::string(20000, static_cast<char>('a' + i % 26)));
        if (i % 10 == 9) engine::Scenes::LoadNow("Main");  // a restart of the run
        std::error_code error;
        largest = std::max(largest, fs::file_size(log, error));
    }
    EXPECT_LT(largest, 1000000u);
    Reopen();
    for (int i = 0; i < 114; ++i) EXPECT_EQ(StoredSettings::GetString("text" + std::to_string(i)).size(), 20000u) << i;
}

// A long run without a scene switch: the log is folded in away from the writes, often
// enough to stay small (SQLite's own fold, inside a write, would only come at 8 MiB), and
// nothing is lost. The pause between writes stands for the frames between coin pickups;
// without the fold, 600 writes leave a log of 2.4 MB.
TEST_F(StoredSettingsTest, TheWriteAheadLogStaysSmallThroughALongRunWithoutASwitch) {
    if (!engine::BackgroundJob::HasThreads()) GTEST_SKIP() << "no background threads here: SQLite's own fold bounds the log";
    const fs::path log = StoreFile().string() + "-wal";
    std::uintmax_t largest = 0;
    for (int i = 1; i <= 600; ++i) {
        StoredSettings::SetInt("COINS", i);
        // As frames give the job time between writes; waiting for it, rather than for a
        // while, keeps a loaded machine from starving it.
        engine::BackgroundJob::WaitUntilIdle();
        std::error_code error;
        if (auto size = fs::file_size(log, error); !error) largest = std::max(largest, size);
    }
    EXPECT_LT(largest, 1000000u);
    EXPECT_TRUE(StoredSettings::IsPersistent());
    Reopen();
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 600);
}

TEST_F(StoredSettingsTest, ASymbolicLinkIsNeverFollowed) {
    // A second folder, so that a link which was followed would leave its trace outside the data
    // folder.
    testing_support::TempFolder elsewhere;
    struct Case {
        const char* name;
        const char* link;  // in the data folder
        const char* target;  // in the other folder
        bool targetExists;
    };
    // Links that lead nowhere matter because creating a file through one creates its target. The
    // log is covered as well as the store, since SQLite opens it by a name of its own.
    const Case cases[] = {
        {"a store that leads nowhere", "settings.sqlite3", "created.sqlite3", false},
        {"a store that leads to another file", "settings.sqlite3", "existing.sqlite3", true},
        {"a log that leads nowhere", "settings.sqlite3-wal", "created-wal", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetEverything();
        for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
        const fs::path target = elsewhere / c.target;
        if (c.targetExists) WriteBytes(target, "someone else's file");
        fs::create_symlink(target, folder / c.link);
        // Set while the store is closed. A successful Open would replace it with the file's
        // values; a refused one must keep it.
        StoredSettings::SetInt("COINS", 9);
        engine::Log::ClearRecords();

        StoredSettings::Open(folder.Path());

        EXPECT_FALSE(StoredSettings::IsPersistent());
        EXPECT_TRUE(Logged("is a symbolic link", engine::LogLevel::Error));
        EXPECT_EQ(StoredSettings::GetInt("COINS"), 9);
        StoredSettings::SetInt("COINS", 10);
        // Checked after another write, so neither Open nor the later SetInt may have created or
        // removed the target.
        EXPECT_EQ(fs::exists(target), c.targetExists);
        if (c.targetExists) {
            EXPECT_EQ(ReadBytes(target), "someone else's file");
        }
        EXPECT_TRUE(fs::is_symlink(folder / c.link));  // left as it was
    }
}

// ---- A disk that fails

// Limits the size of files this process may write, so that every write of SQLite fails
// (EFBIG) as on a full disk. Root is bound by the limit too, unlike by permissions.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &_before);
        _signal = signal(SIGXFSZ, SIG_IGN);  // report the failure instead of ending the process
        // Lowers the soft limit alone. The hard limit stays, which lets the destructor raise the
        // soft one again without special rights.
        rlimit full = _before;
        full.rlim_cur = 0;
        // Without the limit the disk would work and the test would prove nothing, so this stops
        // it.
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) throw std::runtime_error("cannot limit file sizes");
    }
    ~FullDisk() {
        // The limit is lifted before the signal gets its old handling back; the other way round, a
        // write in between could end the process.
        setrlimit(RLIMIT_FSIZE, &_before);
        signal(SIGXFSZ, _signal);
    }

private:
    rlimit _before{};
    sighandler_t _signal{};
};

TEST_F(StoredSettingsTest, AFullDiskLeavesTheGameRunningFromMemory) {
    StoredSettings::SetInt("COINS", 5);
    {
        FullDisk full;
        StoredSettings::SetInt("COINS", 6);
        EXPECT_FALSE(StoredSettings::IsPersistent());
        EXPECT_EQ(ErrorCount(), 1u);
        EXPECT_TRUE(Logged(StoreFile().string(), engine::LogLevel::Error));
        EXPECT_TRUE(Logged("memory only", engine::LogLevel::Error));
        EXPECT_EQ(StoredSettings::GetInt("COINS"), 6);  // the value that failed to land is kept
        StoredSettings::SetInt("COINS", 7);
        {
            // Rollback must work without a file too: the batch ends uncommitted, so COINS returns
            // from 0 to 7.
            StoredSettings::Batch batch;
            StoredSettings::SetInt("COINS", 0);
        }
        EXPECT_EQ(StoredSettings::GetInt("COINS"), 7);
        EXPECT_EQ(ErrorCount(), 1u);  // said once, not on every set
    }
    // The disk works again here. Finding 5, not 6 or 7, shows that values set after the failure
    // are not written later, not even on Close.
    Reopen();
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 5);  // the file has what reached it before
}

TEST_F(StoredSettingsTest, AStoreThatCannotBeOpenedKeepsTheValuesInMemory) {
    struct Case {
        const char* name;
        fs::path (*prepare)(const fs::path& root);  // returns the folder to open
        bool fullDisk;
    };
    // The first two put something of the wrong kind in the way: a file where a folder is needed,
    // and a folder where a file is needed. The third prepares nothing and relies on the size
    // limit.
    const Case cases[] = {
        {"a file where the data folder should be",
         [](const fs::path& root) {
             WriteBytes(root / "file", "x");
             return root / "file" / "data";
         },
         false},
        {"a folder where the store file should be",
         [](const fs::path& root) {
             fs::create_directories(root / "data" / "settings.sqlite3");
             return root / "data";
         },
         false},
        {"a full disk", [](const fs::path& root) { return root / "full"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetEverything();
        StoredSettings::SetInt("COINS", 9);
        // Must come before the limit is set, which would also stop the files that prepare writes.
        fs::path target = c.prepare(folder.Path());
        engine::Log::ClearRecords();
        {
            // Optional, so that one block serves every case; where there is a limit, it is lifted
            // at the closing brace, before the checks.
            std::optional<FullDisk> full;
            if (c.fullDisk) full.emplace();
            StoredSettings::Open(target);
        }
        EXPECT_FALSE(StoredSettings::IsPersistent());
        EXPECT_EQ(ErrorCount(), 1u);
        EXPECT_TRUE(Logged(target.string(), engine::LogLevel::Error));
        EXPECT_EQ(StoredSettings::GetInt("COINS"), 9);
        StoredSettings::SetInt("COINS", 10);
        EXPECT_EQ(StoredSettings::GetInt("COINS"), 10);
    }
}

// ---- Another program

TEST_F(StoredSettingsTest, AStoreThatAnotherProgramHasOpenIsLeftAloneUntilItLetsGo) {
    StoredSettings::SetInt("COINS", 40);
    ForgetEverything();
    int opened[2], finish[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(finish), 0);
    pid_t child = ForkQuietly();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another copy of the game: it plays on while the first Open below is refused.
        StoredSettings::Open(folder.Path());
        StoredSettings::SetInt("COINS", 55);
        char byte = 1;
        [[maybe_unused]] auto written = write(opened[1], &byte, 1);
        [[maybe_unused]] auto got = read(finish[0], &byte, 1);
        StoredSettings::SetInt("COINS", 56);
        StoredSettings::Close();
        _exit(StoredSettings::IsPersistent() ? 1 : 0);
    }
    char byte = 0;
    ASSERT_EQ(read(opened[0], &byte, 1), 1);

    StoredSettings::SetInt("COINS", 9);  // in memory
    try {
        StoredSettings::Open(folder.Path());
        ADD_FAILURE() << "a store in use was opened";
    } catch (const engine::StoreInUseError& error) {
        EXPECT_THAT(error.what(), HasSubstr(StoreFile().string()));
    }
    EXPECT_FALSE(StoredSettings::IsPersistent());
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 9) << "the values in memory stay";
    EXPECT_EQ(ErrorCount(), 0u);
    StoredSettings::SetInt("COINS", 10);  // reaches no file

    ASSERT_EQ(write(finish[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int end : {opened[0], opened[1], finish[0], finish[1]}) close(end);
    StoredSettings::Open(folder.Path());
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 56) << "the other program's last value, and nothing of this one's";
    EXPECT_EQ(ErrorCount(), 0u);
}

// ---- A killed process

// Runs `store` in a child process against `folder`, which tells the parent when it is
// done and is then killed with SIGKILL, with no chance to close anything.
void KillRightAfter(const fs::path& folder, void (*store)()) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = ForkQuietly();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Never returns into the test.
        close(ready[0]);
        StoredSettings::Open(folder);
        store();
        char byte = 1;
        [[maybe_unused]] auto written = write(ready[1], &byte, 1);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(StoredSettingsTest, AProcessKilledRightAfterASetLosesNothingItHadStored) {
    ForgetEverything();
    KillRightAfter(folder.Path(), [] {
        // Each value is set outside a batch, so each has to last on its own, without a Commit or
        // Close after it.
        for (int i = 0; i < 200; ++i) StoredSettings::SetInt("key" + std::to_string(i), i);
        StoredSettings::SetFloat("volume", 0.25f);
        {
            StoredSettings::Batch purchase;
            StoredSettings::SetInt("COINS", 70);
            StoredSettings::SetInt("skin_lockedninja", 0);
            purchase.Commit();
        }
        StoredSettings::DeleteKey("key7");
        StoredSettings::SetString("last", "set right before the kill");
    });

    StoredSettings::Open(folder.Path());
    // key7 was deleted last of all the numbered keys and must give the default. -1 is not among
    // the stored values 0 to 199, so a lost key cannot pass as a stored one.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(StoredSettings::GetInt("key" + std::to_string(i), -1), i == 7 ? -1 : i);
    EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.25f);
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 70);
    EXPECT_EQ(StoredSettings::GetInt("skin_lockedninja", 1), 0);
    EXPECT_EQ(StoredSettings::GetString("last"), "set right before the kill");
    // A store whose owner never closed it must open without complaint, not be treated as damaged.
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(StoredSettingsTest, AProcessKilledInsideABatchLeavesNoneOfItsWrites) {
    StoredSettings::SetInt("COINS", 100);
    ForgetEverything();
    KillRightAfter(folder.Path(), [] {
        // This batch gets no Commit, so COINS must stay 100 in the file and neither of the other
        // two keys may appear there.
        StoredSettings::Batch purchase;
        StoredSettings::SetInt("COINS", 70);
        {
            StoredSettings::Batch inner;  // committed, but only the outermost commit writes
            StoredSettings::SetInt("skin_lockedninja", 0);
            inner.Commit();
        }
        StoredSettings::SetString("SelectedSkinPlayer", "ninja");
    });

    StoredSettings::Open(folder.Path());
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 100);
    EXPECT_FALSE(StoredSettings::HasKey("skin_lockedninja"));
    EXPECT_FALSE(StoredSettings::HasKey("SelectedSkinPlayer"));
    StoredSettings::SetInt("COINS", 101);  // the store goes on as usual
    Reopen();
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 101);
}

}  // namespace

// ---- Folders reached through links, read-only runs and what they leave

namespace {

void Chown(const fs::path& path, uid_t user) {
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(path.c_str(), user, user), 0) << path;
    }
}

}  // namespace

// A home on another disk, or on an image-based desktop (home -> var/home): the links are
// above the store, which keeps its values as anywhere else.
TEST_F(StoredSettingsTest, AStoreBehindALinkedFolderKeepsItsValues) {
    struct Case {
        const char* name;
        const char* link;  // made in the temporary folder, leading to "real"
        const char* dataFolder;  // opened, under the temporary folder
    };
    const Case cases[] = {
        {"a folder above the data folder is a link", "home", "home/player/.local/share/tube-runner"},
        {"the data folder itself is a link", "data", "data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetEverything();
        testing_support::TempFolder root;
        fs::create_directories(root / "real");
        fs::create_symlink(root / "real", root / c.link);
        engine::Log::ClearRecords();

        StoredSettings::Open(root / c.dataFolder);
        StoredSettings::SetInt("COINS", 30);
        EXPECT_TRUE(StoredSettings::IsPersistent());
        ForgetEverything();
        StoredSettings::Open(root / c.dataFolder);

        EXPECT_TRUE(StoredSettings::IsPersistent());
        EXPECT_EQ(StoredSettings::GetInt("COINS"), 30);
        EXPECT_EQ(ErrorCount(), 0u);
        ForgetEverything();
    }
}

// A run that could only read the store (a read-only file, a read-only folder) leaves no
// file behind that a later run with write access trips on; and files left so by an older
// read-only run (a log and its index that the owner may not write) are taken back.
TEST_F(StoredSettingsTest, AReadOnlyRunLeavesNothingThatStopsALaterWritableRun) {
    const uid_t player = geteuid() == 0 ? 65534 : geteuid();
    StoredSettings::SetInt("COINS", 30);
    ForgetEverything();
    const fs::path log = StoreFile().string() + "-wal", index = StoreFile().string() + "-shm";
    struct Case {
        const char* name;
        bool olderRunsLeftovers;  // the log and index as an older read-only open left them
    };
    for (const Case& c : {Case{"after this game's read-only run", false}, Case{"with an older run's read-only leftovers", true}}) {
        SCOPED_TRACE(c.name);
        Chown(folder.Path(), player);
        Chown(StoreFile(), player);
        fs::permissions(StoreFile(), fs::perms(0444));
        int status = InChildProcess(
            [&] {
                if (c.olderRunsLeftovers) {
                    sqlite3* db = nullptr;
                    std::string name = "file:" + StoreFile().string() + "?mode=ro";
                    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) return 10;
                    if (sqlite3_exec(db, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK) return 11;
                    sqlite3_close(db);
                    if (!fs::exists(index)) return 12;  // the fixture is what it claims
                    return 0;
                }
                StoredSettings::Open(folder.Path());
                bool shown = StoredSettings::GetInt("COINS") == 30;
                StoredSettings::Close();
                return shown ? 0 : 1;
            },
            true);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        if (!c.olderRunsLeftovers) {
            EXPECT_FALSE(fs::exists(log));
            EXPECT_FALSE(fs::exists(index));
        }

        fs::permissions(StoreFile(), fs::perms(0600));
        status = InChildProcess(
            [&] {
                engine::Log::ClearRecords();
                StoredSettings::Open(folder.Path());
                StoredSettings::SetInt("COINS", 31);
                StoredSettings::Checkpoint();
                if (!StoredSettings::IsPersistent()) return 1;
                if (engine::Log::Count(engine::LogLevel::Error) != 0) return 2;
                StoredSettings::Close();
                StoredSettings::Open(folder.Path());
                return StoredSettings::GetInt("COINS") == 31 ? 0 : 3;
            },
            true);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        StoredSettings::Open(folder.Path());
        EXPECT_EQ(StoredSettings::GetInt("COINS"), 31);
        StoredSettings::SetInt("COINS", 30);
        ForgetEverything();
    }
}

// A run killed with its last values still in the write-ahead log, then a folder the
// game may no longer write: what that run committed is shown.
TEST_F(StoredSettingsTest, AReadOnlyStoreShowsWhatAKilledRunCommitted) {
    ForgetEverything();
    KillRightAfter(folder.Path(), [] {
        StoredSettings::SetInt("COINS", 30);
        StoredSettings::SetInt("GAMES", 1);
    });
    ASSERT_TRUE(fs::exists(StoreFile().string() + "-wal"));
    const uid_t player = geteuid() == 0 ? 65534 : geteuid();
    for (const auto& entry : fs::directory_iterator(folder.Path())) Chown(entry.path(), player);
    Chown(folder.Path(), player);
    fs::permissions(folder.Path(), fs::perms(0555));
    int status = InChildProcess(
        [&] {
            StoredSettings::Open(folder.Path());
            if (StoredSettings::GetInt("COINS") != 30) return 1;
            if (StoredSettings::GetInt("GAMES") != 1) return 2;
            return StoredSettings::IsPersistent() ? 3 : 0;
        },
        true);
    fs::permissions(folder.Path(), fs::perms(0700));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    StoredSettings::Open(folder.Path());  // and the log is still there for the next writable run
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 30);
}

// A value whose type is not the one the game reads (coins stored as a float by some other
// hand) is not taken as 0 in silence: the key is named, once.
TEST_F(StoredSettingsTest, AValueOfAnotherTypeThanTheGameReadsIsNamedInAWarning) {
    StoredSettings::SetFloat("COINS", 30.5f);
    Reopen();
    engine::Log::ClearRecords();
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 0);
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(Logged("\"COINS\"", engine::LogLevel::Warning));
    StoredSettings::SetInt("COINS", 31);  // the game's own set puts it right
    EXPECT_EQ(StoredSettings::GetInt("COINS"), 31);
}
