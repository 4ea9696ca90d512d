// Scripted input files (--script): what each line means, and every line that is refused
// names the file and the line.

#include <gmock/gmock.h>

#include "app/InputScript.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace {

using app::ScriptEvent;
using Kind = ScriptEvent::Kind;
using testing::HasSubstr;

// Runs script text through both of its stages. ParseInputScript turns it into ScriptEvents ordered
// by frame, or throws a ScriptError for the first line it can't accept. QueueScriptFrame then
// hands the events of one frame to a ScriptedInput, which applies them to the current InputState,
// where the touches are read back. That state is shared by the whole process, so the frame tests
// clear it before and after themselves.
ScriptEvent ParseOne(const std::string& line) {
    std::vector<ScriptEvent> events = app::ParseInputScript(line, "play.txt");
    // Throwing here ends the test with the offending line in the message; calling front() on an
    // empty vector would be undefined behaviour.
    if (events.size() != 1) throw std::runtime_error("not one event: " + line);
    return events.front();
}

TEST(InputScriptTest, EachFormOfLineIsReadAsItsEvent) {
    struct Case {
        const char* line;
        int frame;
        Kind kind;
        const char* name;
        float x, y;
    };
    // Blanks around the words, tabs and a trailing carriage return are dropped, while the spaces
    // inside a name stay: "Skin ember" is one object. A drag has a single number, which lands in
    // position.x and leaves y at 0.
    const Case cases[] = {
        {"12 click PlayButton", 12, Kind::Click, "PlayButton", 0, 0},
        {"12 click Test Interstitial Close", 12, Kind::Click, "Test Interstitial Close", 0, 0},
        {"  7\tclick   Skin ember  \r", 7, Kind::Click, "Skin ember", 0, 0},
        {"0 tap 270 480", 0, Kind::Tap, "", 270, 480},
        {"5 tap -3.5 1e3", 5, Kind::Tap, "", -3.5f, 1000},
        {"60 drag -120", 60, Kind::Drag, "", -120, 0},
        {"61 drag 40.25 # to the right", 61, Kind::Drag, "", 40.25f, 0},
        {"95 capture shots/run one.png", 95, Kind::Capture, "shots/run one.png", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptEvent event = ParseOne(c.line);
        EXPECT_EQ(event.frame, c.frame);
        EXPECT_EQ(event.kind, c.kind);
        EXPECT_EQ(event.objectName, c.name);
        EXPECT_EQ(event.position, engine::Vector2(c.x, c.y));
    }
    // A key event carries a key and a direction instead of a name or position, so it is checked
    // apart from the table.
    ScriptEvent key = ParseOne("90 key left down");
    EXPECT_EQ(key.kind, Kind::Key);
    EXPECT_EQ(key.key, engine::Key::Left);
    EXPECT_TRUE(key.down);
    EXPECT_FALSE(ParseOne("91 key Escape up").down);
}

TEST(InputScriptTest, CommentsAndBlankLinesAreSkippedAndEventsComeInFrameOrder) {
    // The line for frame 10 stands second but comes out first. B and C share frame 30, so ordering
    // by frame must be stable to keep B ahead of C. The last line is wholly a comment, which
    // leaves three events.
    std::vector<ScriptEvent> events = app::ParseInputScript(
        "# a run\n\n   \n30 click B\n10 click A   # first\n30 click C\n#40 click D\n", "play.txt");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].objectName, "A");
    EXPECT_EQ(events[1].objectName, "B");
    EXPECT_EQ(events[2].objectName, "C") << "lines of one frame keep their order";
}

TEST(InputScriptTest, AnyOtherLineIsAnErrorNamingTheFileAndTheLine) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Numbers must fill their whole word and be finite: "270px", "nan" and "1e999" all fail, and
    // 99999999999 doesn't fit an int frame. Commands are case-sensitive, and a word too many is
    // refused just like a word too few.
    const Case cases[] = {
        {"click PlayButton", "\"click\" is not a frame number"},
        {"-1 click PlayButton", "\"-1\" is not a frame number"},
        {"+1 click PlayButton", "\"+1\" is not a frame number"},
        {"1.5 click PlayButton", "\"1.5\" is not a frame number"},
        {"99999999999 click PlayButton", "is not a frame number"},
        {"12", "expected \"FRAME click NAME\""},
        {"12 click", "expected"},
        {"12 Click PlayButton", "expected"},
        {"12 jump 3", "expected"},
        {"12 tap 270", "expected"},
        {"12 tap 270 480 3", "expected"},
        {"12 tap x 480", "tap needs two numbers"},
        {"12 tap nan 480", "tap needs two numbers"},
        {"12 tap 270 inf", "tap needs two numbers"},
        {"12 tap 270px 480", "tap needs two numbers"},
        {"12 drag", "expected"},
        {"12 drag left", "drag needs a number of pixels"},
        {"12 drag 1e999", "drag needs a number of pixels"},
        {"12 key Left", "expected"},
        {"12 key Left pressed", "expected"},
        {"12 key Hyperspace down", "\"Hyperspace\" is not a key name"},
        {"12 capture", "expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            app::ParseInputScript(std::string("10 click PlayButton\n# then\n") + c.line + "\n", "play.txt");
            ADD_FAILURE() << "accepted";
        } catch (const app::ScriptError& error) {
            EXPECT_THAT(error.what(), testing::StartsWith("play.txt:3: "));
            EXPECT_THAT(error.what(), HasSubstr(c.why));
        }
    }
}

TEST(InputScriptTest, AFileThatCannotBeReadIsAnError) {
    // A missing file raises the same exception type as a bad line, so one catch covers both.
    EXPECT_THROW(app::ReadInputScript("/nonexistent/play.txt"), app::ScriptError);
}

// What a frame's events do to the input, frame by frame.
class ScriptFramesTest : public testing::Test {
protected:
    void SetUp() override { engine::InputState::Current().Clear(); }
    void TearDown() override { engine::InputState::Current().Clear(); }

    // Plays one frame in a fixed order: queue its events, begin the frame, apply the input, then
    // record the touches. Call it for frames 0, 1, 2 and so on without gaps, because touches is
    // indexed by call and matches the frame number only then.
    void RunFrame(const std::vector<ScriptEvent>& events, int frame) {
        engine::InputState& state = engine::InputState::Current();
        app::QueueScriptFrame(events, frame, {200, 100}, input);
        state.BeginFrame();
        std::optional<bool> pause;
        bool quit = false;
        input.ApplyFrame(state, pause, quit);
        std::vector<engine::Touch> now;
        for (int i = 0; i < engine::Input::TouchCount(); ++i) now.push_back(engine::Input::GetTouch(i));
        touches.push_back(now);
    }
    engine::ScriptedInput input;
    std::vector<std::vector<engine::Touch>> touches;
};

TEST_F(ScriptFramesTest, ATapTouchesForOneFrameAndADragMovesAFingerFromTheCentre) {
    const std::vector<ScriptEvent> events = app::ParseInputScript("2 tap 10 20\n5 drag -60\n", "play.txt");
    // Fourteen frames, 0 to 13, so that touches[13] exists and can show the finger gone.
    for (int frame = 0; frame < 14; ++frame) RunFrame(events, frame);
    ASSERT_EQ(touches[2].size(), 1u);
    EXPECT_EQ(touches[2][0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(touches[2][0].position, engine::Vector2(10, 20));
    // The lifted finger is still reported during the frame it ends in, so a tap shows up in two
    // frames, 2 and 3, and is gone in 4.
    ASSERT_EQ(touches[3].size(), 1u);
    EXPECT_EQ(touches[3][0].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(touches[4].empty());

    ASSERT_EQ(touches[5].size(), 1u);
    EXPECT_EQ(touches[5][0].position, engine::Vector2(100, 50)) << "the drag starts at the centre";
    // The 60 pixels are spread over six frames of 10: x is 100 in frame 5, 90 in frame 6 and 40 in
    // frame 11. The finger lifts in frame 12.
    EXPECT_EQ(touches[6][0].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(touches[6][0].position.x, 90.0f);
    EXPECT_EQ(touches[11][0].position.x, 40.0f);
    EXPECT_EQ(touches[12][0].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(touches[13].empty());
}

TEST_F(ScriptFramesTest, AFarFrameHoldsNothingForTheFramesBeforeIt) {
    // Two billion still fits an int, so the line is accepted. Its tap must be queued only when its
    // frame comes; padding the queue up to that frame would leave input non-empty here.
    const std::vector<ScriptEvent> events = app::ParseInputScript("2000000000 tap 1 1\n", "play.txt");
    for (int frame = 0; frame < 3; ++frame) RunFrame(events, frame);
    EXPECT_TRUE(input.Empty());
}

}  // namespace
