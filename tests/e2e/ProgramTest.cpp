// The program as a separate process, as a tester, a CI job or a player's bug report drives
// it: the run summary on standard output, the exit codes, scripted input, the bot, what
// survives between processes and a process killed at any moment, and a clean stop on
// SIGTERM. Each test has data folders of its own.

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <thread>

#include "audio/AudioSettings.h"
#include "economy/ResourceManager.h"
#include "platform/storage/StoredSettings.h"
#include "run/GameManager.h"
#include "tests/e2e/GameSession.h"
#include "tests/e2e/Program.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// SQLite's own check of a database file: "ok", or what is wrong.
std::string IntegrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string problem = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return problem;
    }
    std::string answer;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* text, int, char** values, char**) {
            *static_cast<std::string*>(text) += values[0] ? values[0] : "";
            return 0;
        },
        &answer, nullptr);
    sqlite3_close(db);
    return answer;
}

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Waits until the log file has a line with `fragment`.
bool WaitForLogLine(const fs::path& log, const std::string& fragment, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            if (line.find(fragment) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class ProgramTest : public GameTest {
protected:
    // A folder for one program's output (each program its own).
    fs::path Output(const std::string& name) {
        fs::path folder = _output / name;
        fs::create_directories(folder);
        return folder;
    }
    // Runs the program headless on this test's data folder.
    ProgramResult RunHeadless(std::vector<std::string> arguments, const std::string& name, double seconds = 60.0) {
        arguments.insert(arguments.begin(), {"--headless", "--data-dir", DataFolder().string()});
        return Program::Run(arguments, Output(name), seconds);
    }
    fs::path WriteScript(const std::string& name, const std::string& text) { return _output.Write(name, text); }
    fs::path Store() const { return DataFolder() / "settings.sqlite3"; }

    testing_support::TempFolder _output;
};

// ---- The summary and determinism

TEST_F(ProgramTest, AHeadlessRunEndsItsOutputWithOneLineOfSummary) {
    // The main scene is up behind the loading screen, no run has started.
    ProgramResult result = RunHeadless({"--frames", "30"}, "menu");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(LineCount(result.out), 1);
    EXPECT_EQ(result.out,
              "{\"frames\":30,\"scene\":\"Main\",\"state\":\"None\",\"score\":0,\"best\":0,\"games\":0,\"coins\":0,"
              "\"lives\":3,\"continues\":0}\n");
    // Progress lines come before the summary, one each second of game time here.
    ProgramResult progress = RunHeadless({"--frames", "200", "--progress", "1"}, "progress");
    ASSERT_EQ(progress.exitCode, 0) << progress.err;
    EXPECT_EQ(LineCount(progress.out), 4) << progress.out;
    EXPECT_THAT(progress.out, testing::StartsWith("t 1 s  score 0  best 0  coins 0  lives 3  continues 0  fps "));
    EXPECT_TRUE(Summary::Of(progress).found);

    // Another scene of the build (last: its lesson may hand the ball a coin, which is kept).
    ProgramResult tutorial = RunHeadless({"--frames", "30", "--scene", "Tutorial"}, "tutorial");
    ASSERT_EQ(tutorial.exitCode, 0) << tutorial.err;
    Summary summary = Summary::Of(tutorial);
    EXPECT_EQ(summary.Text("scene"), "Tutorial");
    EXPECT_EQ(summary.Text("state"), "None");
    EXPECT_EQ(summary.Int("games"), 0);
}

TEST_F(ProgramTest, TheSameSeedAndOptionsGiveTheSameRun) {
    // Two players' devices: each run starts on a fresh data folder.
    auto run = [&](const std::string& name, const std::string& seed) {
        testing_support::TempFolder data;
        return Program::Run({"--headless", "--autoplay", "--seed", seed, "--frames", "5000", "--data-dir", data.Path().string()},
                            Output(name));
    };
    ProgramResult first = run("first", "11"), second = run("second", "11");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    Summary summary = Summary::Of(first);
    ASSERT_TRUE(summary.found) << first.out;
    EXPECT_GT(summary.Int("score"), 0) << "the bot plays";
    EXPECT_EQ(first.out, second.out);
}

// ---- Scripted input

// One seed's run, replayed by frame number: the ball rolls straight on from the menu's
// play button into the first tiles' obstacles. The frames belong to this seed and the
// shipped content: a change of the tiles may move them (the checks on the way say where).
constexpr const char* ROLL_STRAIGHT_SEED = "1";
constexpr const char* ROLL_STRAIGHT_SCRIPT =
    "# the menu has come up by frame 300\n"
    "300 click PlayButton\n"
    "# straight on, the third hit ends the run; the continue is offered from then on\n"
    "2100 click ContinueButton\n"
    "# the rewarded video holds the game still for five seconds, then may be closed\n"
    "2430   click   Test Rewarded Video Close\n"
    "# with one life the next obstacle ends the run again\n"
    "3400 click GameOverRestart\n"
    "3600 click Test Interstitial Close   # the restart's interstitial\n"
    "3700 click PlayButton\n";

TEST_F(ProgramTest, AScriptPlaysARunToItsEndAContinueAndARestart) {
    const fs::path script = WriteScript("roll.txt", ROLL_STRAIGHT_SCRIPT);
    struct Checkpoint {
        const char* frames;
        const char* state;
        int continues;
        const char* what;
    };
    const Checkpoint checkpoints[] = {
        {"2099", "GameOver", 0, "the run has ended before the continue"},
        {"2105", "GameOver", 1, "the continue is taken (the grace time counts as game over)"},
        {"2600", "Playing", 1, "the run goes on after the video and the grace time"},
        {"3399", "GameOver", 1, "the run has ended again"},
        {"3650", "None", 0, "the restart reloaded the scene: the menu"},
        {"3800", "Playing", 0, "a second game"},
    };
    Summary ended;
    for (const Checkpoint& checkpoint : checkpoints) {
        SCOPED_TRACE(checkpoint.what);
        fs::remove_all(DataFolder());
        ProgramResult result = RunHeadless({"--seed", ROLL_STRAIGHT_SEED, "--script", script.string(), "--frames", checkpoint.frames},
                                           std::string("checkpoint") + checkpoint.frames);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Summary summary = Summary::Of(result);
        ASSERT_TRUE(summary.found) << result.out;
        EXPECT_EQ(summary.Text("scene"), "Main");
        EXPECT_EQ(summary.Text("state"), checkpoint.state);
        EXPECT_EQ(summary.Int("continues"), checkpoint.continues);
        if (std::string(checkpoint.frames) == "3399") ended = summary;
        if (std::string(checkpoint.frames) == "3800") {
            EXPECT_EQ(summary.Int("games"), 2);
            EXPECT_EQ(summary.Int("score"), 0);
            EXPECT_EQ(summary.Int("lives"), 3);
            EXPECT_EQ(summary.Int("best"), ended.Int("score")) << "the best is the run's score, continue included";
            EXPECT_GE(summary.Int("coins"), ended.Int("coins"));
        }
    }
    EXPECT_GT(ended.Int("score"), 0);
    EXPECT_EQ(ended.Int("lives"), 1) << "the last life is not taken away: the hearts go and the ball dies";
}

// The frames (at the headless 60 a second) at which the ball hit something in a run, read
// from the player's log of its collisions.
std::vector<int> CollisionFrames(const std::string& output) {
    std::vector<int> frames;
    const std::string marker = "Collision happened at time: ";
    for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1))
        frames.push_back(static_cast<int>(std::lround(std::stod(output.substr(at + marker.size())) * 60.0)));
    return frames;
}

// Screens that a run scheduled belong to it, in the real program. Seed 1 with the ball
// rolling straight on from frame 60: the frames of the flows are worked out from when its
// hits come in the shipped content, so that retuning the tiles does not move the moments
// the flows are about (the second between the last hit and the game-over screen, the
// second before the rating prompt).
TEST_F(ProgramTest, ARunsDelayedScreensDoNotComeOverTheRunAfterIt) {
    const auto frameOf = [](int frame) { return std::to_string(frame); };
    const fs::path rolling = WriteScript("rolling.txt", "60 click PlayButton\n");
    fs::remove_all(DataFolder());
    ProgramResult probe = RunHeadless({"--seed", "1", "--script", rolling.string(), "--frames", "6000"}, "probe");
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    const std::vector<int> hits = CollisionFrames(probe.out + probe.err);
    ASSERT_GE(hits.size(), 3u) << "the ball rolling straight on loses its three lives";
    const int lastHit = hits[2];
    const int pause = lastHit + 5, restart = lastHit + 15;
    const int continueAt = lastHit + 75;  // the screen is up; the prompt is a second away
    const int videoClosed = lastHit + 415;
    // The frame a few seconds after the `hit`-th hit (from 0) of the run of `script`: its
    // game-over screen is up by then. The log gives game time, which stands still while
    // the game is paused or an ad is up, `frozen` frames in all.
    const auto frameAfterHit = [&](const std::string& script, std::size_t hit, int frozen) {
        const fs::path file = WriteScript("probe-more.txt", script);
        fs::remove_all(DataFolder());
        ProgramResult more = RunHeadless({"--seed", "1", "--script", file.string(), "--frames", "12000"}, "probe-more");
        const std::vector<int> all = CollisionFrames(more.out + more.err);
        return all.size() > hit ? all[hit] + frozen + 300 : 0;
    };
    struct Flow {
        const char* what;
        int gamesBefore;
        std::string script;
        int frames;
        const char* state;
        int lives;
        int continues;
    };
    const std::string pauseAndRestart = "60 click PlayButton\n" + frameOf(pause) + " key Escape down\n" + frameOf(pause + 1) +
                                        " key Escape up\n" + frameOf(restart) + " click RestartButton\n";
    const std::string continueScript = "60 click PlayButton\n" + frameOf(continueAt) + " click ContinueButton\n" +
                                       frameOf(videoClosed) + " click Test Rewarded Video Close\n";
    const int restartedEnd = frameAfterHit(pauseAndRestart, 5, restart - pause);             // the new run's third hit
    const int continuedEnd = frameAfterHit(continueScript, 3, videoClosed - continueAt);  // one life after the continue
    ASSERT_GT(restartedEnd, 0) << "the restarted run ends in its third hit";
    ASSERT_GT(continuedEnd, 0) << "the continued run ends in a hit";
    const Flow flows[] = {
        // Paused in the second between the last hit and the game-over screen, then
        // restarted: the new run keeps the in-run screen, so a continue cannot be tapped.
        {"a restart from the pause screen before the game-over screen", 0,
         pauseAndRestart + frameOf(restart + 100) + " click ContinueButton\n", restart + 200, "Playing", 3, 0},
        // The same restart, until the new run's own game over.
        {"the restarted run to its own end", 0, pauseAndRestart, restartedEnd, "GameOver", 1, 0},
        // Five games played: the best reached offers the rating prompt a second after the
        // game-over screen settled, unless a continue came first; the next game over then
        // offers its own.
        {"a continue in the second before the rating prompt", 5, continueScript, continuedEnd, "GameOver", 1, 1},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.what);
        fs::remove_all(DataFolder());
        fs::create_directories(DataFolder());
        if (flow.gamesBefore > 0) {
            engine::StoredSettings::Open(DataFolder());
            MyGame::GameManager::SetTOTAL_GAME_COUNT(flow.gamesBefore);
            engine::StoredSettings::Close();
        }
        const fs::path script = WriteScript("flow.txt", flow.script);
        ProgramResult result = RunHeadless({"--seed", "1", "--script", script.string(), "--frames", frameOf(flow.frames)},
                                           "flow" + frameOf(flow.frames));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Summary summary = Summary::Of(result);
        ASSERT_TRUE(summary.found) << result.out;
        EXPECT_EQ(summary.Text("state"), flow.state);
        EXPECT_EQ(summary.Int("lives"), flow.lives);
        EXPECT_EQ(summary.Int("continues"), flow.continues);
        EXPECT_THAT(result.out + result.err, testing::Not(HasSubstr("[error]")));
    }
}

TEST_F(ProgramTest, WhatCannotRunStopsWithExitCode2AndOneClearLine) {
    const fs::path badLine = WriteScript("bad.txt", "10 click PlayButton\n\n# fine so far\n20 jump high\n");
    const fs::path badKey = WriteScript("key.txt", "10 key Hyperspace down\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{"--script", badLine.string()}, badLine.string() + ":4: expected \"FRAME click NAME\""},
        {{"--script", badKey.string()}, badKey.string() + ":1: \"Hyperspace\" is not a key name"},
        {{"--script", (_output / "missing.txt").string()}, "missing.txt: cannot be read"},
        {{"--script", "/dev/zero"}, "/dev/zero: is not a regular file (a device)"},
        {{"--script", _output.Path().string()}, _output.Path().string() + ": is a folder, not a file"},
        {{"--scene", "Moon"}, "there is no scene \"Moon\" in the build (its scenes: Loader, Main, Tutorial)"},
        {{"--teleport"}, "--teleport"},
        {{"--frames", "many"}, "--frames: \"many\" is not a whole number"},
        {{"--content", ""}, "--content: an empty text is not a folder"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "--seed: \"18446744073709551616\" is not a whole number"},
        {{"--seed", "1e23"}, "--seed: \"1e23\" is not a whole number"},
        // Escape sequences in a value reach the terminal as text, not as commands.
        {{"--frames", "\x1b]0;owned\x07\x1b[2J"}, "--frames: \"\\x1b]0;owned\\x07\\x1b[2J\" is not a whole number"},
        {{"--log-file", DataFolder().string()}, "cannot write the log file"},
        {{"--safe-area", "132,0,63"}, "--safe-area: needs four numbers of pixels, T,R,B,L"},
        {{"--autoplay-reaction", "0.25"}, "--autoplay-reaction requires --autoplay"},
        {{"--autoplay", "--autoplay-reaction", "5"}, "--autoplay-reaction: \"5\" is not a number of seconds from 0 to 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ProgramResult result = RunHeadless(c.arguments, "bad");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "") << "no summary of a run that did not happen";
        EXPECT_THAT(result.err, testing::StartsWith("tube-runner: "));
        EXPECT_THAT(result.err, HasSubstr(c.expected));
        EXPECT_EQ(LineCount(result.err), 1) << result.err;
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
    }
    // An empty data folder would quietly be the player's own.
    ProgramResult empty = Program::Run({"--headless", "--frames", "1", "--data-dir", ""}, Output("empty"));
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_THAT(empty.err, HasSubstr("--data-dir: an empty text is not a folder"));
    // A huge value is cut in the line that names it.
    ProgramResult huge = RunHeadless({"--content", std::string(100000, 'c')}, "huge");
    EXPECT_EQ(huge.exitCode, 1);
    EXPECT_EQ(LineCount(huge.err), 1);
    EXPECT_LT(huge.err.size(), 3000u);
    EXPECT_THAT(huge.err, HasSubstr("(cut: "));
}

TEST_F(ProgramTest, TheLogFileIsAppendedOneLineAnEntry) {
    const fs::path log = _output / "game.log";
    for (const char* name : {"first", "second"}) {
        ProgramResult result = RunHeadless({"--frames", "60", "--log-file", log.string()}, name);
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    std::ifstream in(log);
    int starts = 0, lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        EXPECT_THAT(line, testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:.]+ \\[(info|warning|error)\\] .+"));
        if (line.find("Content from") != std::string::npos) ++starts;
    }
    EXPECT_EQ(starts, 2) << "both runs are in the file";
    EXPECT_GE(lines, 4);
}

// ---- Stopping

TEST_F(ProgramTest, AStopSignalInTheMiddleOfARunEndsItCleanlyWithTheSummary) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(DataFolder());
        const fs::path log = _output / "stop.log";
        fs::remove(log);
        Program game({"--headless", "--autoplay", "--log-file", log.string(), "--data-dir", DataFolder().string()},
                     Output("stop"));
        ASSERT_TRUE(WaitForLogLine(log, "Autoplay: run 1 started", 20.0));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        game.Signal(signal);
        ProgramResult result = game.Wait(10.0);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        Summary summary = Summary::Of(result);
        ASSERT_TRUE(summary.found) << result.out;
        EXPECT_EQ(summary.Int("games"), 1);
        EXPECT_GT(summary.Int("frames"), 0);
        EXPECT_THAT(result.err, HasSubstr("Stopped by signal"));
        // A store closed cleanly has folded its write-ahead log back into the file.
        EXPECT_FALSE(fs::exists(Store().string() + "-wal"));
        EXPECT_EQ(IntegrityOf(Store()), "ok");
    }
}

// ---- What the player keeps

TEST_F(ProgramTest, TheBestScoreGamesCoinsSkinsAndSoundSwitchesAreKeptAcrossProcesses) {
    // The bot plays long enough to earn the first skin's price.
    ProgramResult played = RunHeadless({"--autoplay", "--seed", "4", "--frames", "20000"}, "played");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    ASSERT_GE(Summary::Of(played).Int("coins"), 100) << played.out;
    // Its runs outlast the process; one rolled straight on ends and sets the best.
    const fs::path roll = WriteScript("roll.txt", ROLL_STRAIGHT_SCRIPT);
    ProgramResult ended = RunHeadless({"--seed", ROLL_STRAIGHT_SEED, "--script", roll.string(), "--frames", "2099"}, "ended");
    ASSERT_EQ(ended.exitCode, 0) << ended.err;
    const Summary afterPlay = Summary::Of(ended);
    ASSERT_GE(afterPlay.Int("coins"), 100) << ended.out;
    ASSERT_GT(afterPlay.Int("best"), 0);

    // A player buys the ember skin (which selects it) and switches music and sound off.
    const fs::path script = WriteScript("shop.txt",
                                        "300 click ShopButton\n"
                                        "360 click Skin ember\n"
                                        "420 click BackButton\n"
                                        "480 click SettingsButton\n"
                                        "540 click MusicButton\n"
                                        "560 click SoundButton\n");
    ProgramResult shopped = RunHeadless({"--script", script.string(), "--frames", "600"}, "shopped");
    ASSERT_EQ(shopped.exitCode, 0) << shopped.err;
    const Summary afterShop = Summary::Of(shopped);
    EXPECT_EQ(afterShop.Int("coins"), afterPlay.Int("coins") - 100);
    EXPECT_EQ(afterShop.Int("best"), afterPlay.Int("best"));
    EXPECT_EQ(afterShop.Int("games"), afterPlay.Int("games"));

    // The next process starts with all of it.
    ProgramResult next = RunHeadless({"--frames", "300"}, "next");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    const Summary afterNext = Summary::Of(next);
    for (const char* key : {"best", "games", "coins"}) EXPECT_EQ(afterNext.Int(key), afterShop.Int(key)) << key;

    // And so does the game as this test starts it on the same folder.
    StartGame();
    EXPECT_FALSE(ResourceManager::IsSkinLocked("ember"));
    EXPECT_EQ(ResourceManager::GetSelectedSkin(SkinType::Player), "ember");
    EXPECT_EQ(Level().PlayerSkin().id, "ember");
    EXPECT_FALSE(Tavrin::Audio::AudioSettings::IsEnable(1)) << "music";
    EXPECT_FALSE(Tavrin::Audio::AudioSettings::IsEnable(0)) << "sound effects";
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), afterShop.Int("best"));
    EXPECT_EQ(ResourceManager::CoinsValue()->Get(), afterShop.Int("coins"));
}

TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderStopsAndTheFirstPlaysOnAndKeepsItAll) {
    const fs::path log = _output / "first.log";
    Program first({"--headless", "--autoplay", "--seed", "3", "--log-file", log.string(), "--data-dir", DataFolder().string()},
                  Output("first"));
    ASSERT_TRUE(WaitForLogLine(log, "Autoplay: run 1 started", 20.0));
    ProgramResult second = RunHeadless({"--frames", "10"}, "second");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.out, "") << "no summary of a run that did not happen";
    EXPECT_THAT(second.err, HasSubstr("tube-runner: the game is already running on the data folder \"" + DataFolder().string() + "\""));
    EXPECT_EQ(LineCount(second.err), 1) << second.err;

    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first one plays on
    first.Signal(SIGTERM);
    ProgramResult played = first.Wait(10.0);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const Summary afterPlay = Summary::Of(played);
    ASSERT_TRUE(afterPlay.found) << played.out;
    // Once it has ended, the next copy starts on all that it stored.
    ProgramResult next = RunHeadless({"--frames", "1"}, "next");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    for (const char* key : {"best", "games", "coins"}) EXPECT_EQ(Summary::Of(next).Int(key), afterPlay.Int(key)) << key;
}

TEST_F(ProgramTest, AProcessKilledAtAnyMomentLosesNoStoredCoinAndLeavesTheStoreIntact) {
    // Kills at random moments of autoplay runs, bounded in count and in time; after each,
    // SQLite checks the file and the next start reads the coins, which never go down.
    // The moments are counted from the start of the bot's first run, which a slow build
    // (the sanitizers') reaches much later than a normal one.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> moment(100, 500);  // milliseconds into the run
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(45);
    const fs::path log = _output / "killed.log";
    auto runsStarted = [&log] {
        std::ifstream in(log);
        int started = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find("Autoplay: run") != std::string::npos && line.find("started") != std::string::npos) ++started;
        return started;
    };
    int coins = 0, kills = 0;
    for (; kills < 20 && std::chrono::steady_clock::now() < deadline; ++kills) {
        SCOPED_TRACE("kill " + std::to_string(kills + 1));
        {
            const int startedBefore = runsStarted();
            Program game({"--headless", "--autoplay", "--seed", std::to_string(kills), "--log-file", log.string(), "--data-dir",
                          DataFolder().string()},
                         Output("killed"));
            for (int wait = 0; wait < 1000 && runsStarted() == startedBefore; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
            game.Signal(SIGKILL);
            ASSERT_EQ(game.Wait(10.0).signal, SIGKILL);
        }
        ASSERT_EQ(IntegrityOf(Store()), "ok");
        ProgramResult restart = RunHeadless({"--frames", "1"}, "restart");
        ASSERT_EQ(restart.exitCode, 0) << restart.err;
        const int now = Summary::Of(restart).Int("coins");
        ASSERT_GE(now, coins) << "a coin stored before the kill was lost";
        coins = now;
    }
    EXPECT_GE(kills, 8);
    EXPECT_GT(coins, 0) << "the killed runs collected coins";
    // The log's entries were written through before the kills: a buffered log would have
    // lost the few lines of each killed run (a very slow start may not have logged yet).
    std::ifstream in(log);
    int starts = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("Content from") != std::string::npos) ++starts;
    EXPECT_GE(starts, kills / 2);
    EXPECT_LE(starts, kills);
}

}  // namespace
}  // namespace e2e
