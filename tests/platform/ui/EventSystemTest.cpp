// Clicks reach the topmost clickable widget under the pointer: through overlaps, past
// inactive and non-interactable buttons, stopped by solid panels, across canvases; and
// buttons call the methods that content binds to them by name. The Enter key submits:
// it clicks the default button of the panel on top.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/KeyNames.h"
#include "platform/scene/Fields.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/storage/JsonValue.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiInput.h"
#include "tests/support/UiScene.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using testing_support::MakeCanvas;
using testing_support::MakeWidget;

// Shared record of what the clicks ran, in call order. Handlers append to it and tests compare the
// whole list, so order and duplicates count. Being a function static, it outlives each test and
// each engine restart, so it must be cleared by hand: SetUp does it once, and the tests that loop
// over cases do it again per case.
std::vector<std::string>& Clicks() {
    static std::vector<std::string> clicks;
    return clicks;
}

// A handler that is not a button, like the pause button's own component.
class ClickRecorder : public engine::Behaviour, public engine::PointerClickHandler {
public:
    // Records the bare object name. A name without a dot marks the pointer handler's entry, while
    // a button's Clicked handler writes "Name.Clicked"; the table tests tell the two apart by that
    // dot, so widget names here must not contain one.
    void OnPointerClick() override { Clicks().push_back(Name()); }
};

// A game component whose methods content binds to buttons.
class MenuProbe : public engine::Behaviour {
public:
    // Content binds methods by the strings given here, not by the C++ names. A method left out of
    // the list cannot be reached from content: the tests bind "OnClickMissing" and "OnClickQuit",
    // which are not listed, and expect an error in the log.
    static void DescribeMethods(engine::MethodList<MenuProbe>& m) {
        m.Add("OnClickPlay", &MenuProbe::OnClickPlay);
        m.Add("OnClickBroken", &MenuProbe::OnClickBroken);
    }
    void OnClickPlay() { Clicks().push_back(Name() + ".OnClickPlay"); }
    // Throws so that a test can show that one failing binding does not keep the bindings after it
    // from running.
    void OnClickBroken() { throw std::runtime_error("broken on purpose"); }
};
ENGINE_REGISTER_COMPONENT(MenuProbe, "MenuProbe");

// Subscribes a handler that throws to its own object's button, once: from a Clicked
// handler, from its own pointer click or from a method bound to the button.
class LateSubscriber : public engine::Behaviour, public engine::PointerClickHandler {
public:
    static void DescribeMethods(engine::MethodList<LateSubscriber>& m) {
        m.Add("SubscribeThrower", &LateSubscriber::SubscribeThrower);
    }
    // Needs a Button on the same object. The guard keeps this to one subscription however many
    // clicks arrive; without it the second click would add another thrower. The new handler throws
    // only when Clicked is next raised and reaches it, not while it is being subscribed.
    void SubscribeThrower() {
        if (!subscriptions.empty()) return;
        subscriptions.push_back(GetComponent<engine::Button>()->Clicked().Subscribe([] { throw std::runtime_error("boom"); }));
    }
    // The component sits on the clicked object in every round of its test, so it gets this call
    // even when another route is under test. The flag keeps it from subscribing in those rounds,
    // which would hide whether the intended route worked.
    void OnPointerClick() override {
        if (fromPointerClick) SubscribeThrower();
    }
    bool fromPointerClick = false;
    std::vector<engine::Subscription> subscriptions;
};
ENGINE_REGISTER_COMPONENT(LateSubscriber, "LateSubscriber");

// Resolves {"ref": id} against objects and components a test names.
class IdReader : public engine::FieldReader {
public:
    IdReader() : FieldReader("test scene") {}
    std::map<std::int64_t, engine::Object*> ids;
    // An id the test did not name gives null. The count check comes first because operator[] on
    // the map would insert an empty entry for an unknown id.
    engine::Object* FindById(std::int64_t id) override { return ids.count(id) ? ids[id] : nullptr; }
};

// Builds one entry of a button's "onClick" list. Binding(1, "OnClickPlay") gives {"target":
// {"ref": 1}, "method": "OnClickPlay"}, and the reference is resolved later by IdReader::FindById.
engine::JsonValue Binding(int ref, const char* method) {
    return engine::JsonValue(engine::JsonValue::Object{{"target", engine::JsonValue(engine::JsonValue::Object{{"ref", engine::JsonValue(ref)}})},
                                                       {"method", engine::JsonValue(method)}});
}

// Fixture for the click, submit and focus tests. Each test starts with an empty click log and one
// canvas whose centre is at (540, 960) on screen, with y growing upwards; a widget anchored at
// {0.5, 0.5} is placed by its offset from that centre.
class EventSystemTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Clicks().clear();
        canvas = &MakeCanvas();
    }

public:
    // A button widget: an image that takes hits, a Button and a recorder.
    SceneObject& MakeButton(const std::string& name, SceneObject& parent, Vector2 position, Vector2 size = {400, 200}) {
        // The order of the components matters to the tests: Button comes before ClickRecorder, so
        // one click logs "Name.Clicked" and then "Name". With the default size at position {0, 0}
        // the widget covers 340..740 by 860..1060 on screen.
        SceneObject& object = MakeWidget(name, parent, {0.5f, 0.5f}, size, position);
        object.AddComponent<engine::Image>();
        subscriptions.push_back(object.AddComponent<engine::Button>().Clicked().Subscribe([name] { Clicks().push_back(name + ".Clicked"); }));
        object.AddComponent<ClickRecorder>();
        return object;
    }

protected:
    // Scripts a click at a screen point and steps two frames, so that both the press and the
    // release have been played when it returns and the log can be checked at once.
    void ClickAndRelease(Vector2 point) {
        Script().Click(point);
        StepFrames(2);
    }

    SceneObject* canvas = nullptr;
    // Keeps the handles that Subscribe returns, so that the Clicked handlers made by MakeButton
    // stay subscribed after it returns.
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(EventSystemTest, TheTopmostClickableWidgetUnderThePointerGetsTheClick) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table capture nothing and get what they
        // may change as arguments.
        void (*arrange)(SceneObject& lower, SceneObject& upper, SceneObject& canvas);
        std::vector<std::string> clicked;
    };
    // Upper also carries a ClickRecorder, so the cases that expect only "Lower" show that a button
    // which takes no clicks takes its whole object out, including handlers beside it that are not
    // buttons.
    const Case cases[] = {
        {"the later sibling is on top", [](SceneObject&, SceneObject&, SceneObject&) {}, {"Upper"}},
        {"an inactive button is skipped", [](SceneObject&, SceneObject& upper, SceneObject&) { upper.SetActive(false); }, {"Lower"}},
        {"a non-interactable button lets the click through",
         [](SceneObject&, SceneObject& upper, SceneObject&) { upper.GetComponent<engine::Button>()->SetInteractable(false); }, {"Lower"}},
        {"a disabled button lets the click through",
         [](SceneObject&, SceneObject& upper, SceneObject&) { upper.GetComponent<engine::Button>()->SetEnabled(false); }, {"Lower"}},
        {"a canvas group that is not interactable",
         [](SceneObject&, SceneObject& upper, SceneObject&) { upper.AddComponent<engine::CanvasGroup>().SetInteractable(false); }, {"Lower"}},
        {"a canvas group that does not block raycasts",
         [](SceneObject&, SceneObject& upper, SceneObject&) { upper.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false); }, {"Lower"}},
        {"an image that is no raycast target",
         [](SceneObject&, SceneObject& upper, SceneObject&) { upper.GetComponent<engine::Image>()->SetRaycastTarget(false); }, {"Lower"}},
        {"a solid panel above both stops the click",
         [](SceneObject&, SceneObject&, SceneObject& canvas) {
             // Made after both buttons, so it is the last sibling and lies on top. It covers the
             // full 1080 x 1920 and has an Image to take the hit but no click handler, so the
             // click ends there and nothing is logged.
             MakeWidget("Panel", canvas, {0.5f, 0.5f}, {1080, 1920}).AddComponent<engine::Image>();
         },
         {}},
        {"the label inside a button reaches its button",
         [](SceneObject&, SceneObject& upper, SceneObject&) { MakeWidget("Label", upper, {0.5f, 0.5f}, {300, 100}).AddComponent<engine::Text>(); },
         {"Upper"}},
        {"a canvas of a higher sorting order is on top",
         [](SceneObject&, SceneObject&, SceneObject&) {
             // Top covers only 440..640 by 860..1060, which still contains the clicked point. The
             // sorting order of 5 puts its canvas over the one that holds Upper.
             SceneObject& overlay = MakeCanvas("Overlay", 0.0f, 5);
             SceneObject& top = MakeWidget("Top", overlay, {0.5f, 0.5f}, {200, 200});
             top.AddComponent<engine::Image>();
             // There is no Button here: a pointer handler and an image that takes hits are enough
             // to make a widget clickable.
             top.AddComponent<ClickRecorder>();
         },
         {"Top"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh engine, so that widgets and settings of the case before cannot
        // take the click. The canvas from SetUp belongs to the earlier scene and has to be made
        // again before any widget is placed.
        RestartEngine();
        Clicks().clear();
        canvas = &MakeCanvas();
        // Lower spans (340..740, 760..960) on screen, Upper (440..840, 860..1060): they overlap.
        SceneObject& lower = MakeButton("Lower", *canvas, {-100, -100});
        // Made second under the same parent, so it is drawn over Lower. The first case rests on
        // this order alone.
        SceneObject& upper = MakeButton("Upper", *canvas, {0, 0});
        c.arrange(lower, upper, *canvas);
        // The point has to lie in both buttons. Lower is centred at (440, 860) and covers 240..640
        // by 760..960; Upper is centred at (540, 960) and covers 340..740 by 860..1060; so (540,
        // 920) is inside each.
        ClickAndRelease({540, 920});
        std::vector<std::string> recorded;
        // A click on Upper logs "Upper.Clicked" and "Upper". Dropping entries with a dot leaves
        // one name per clicked object, which also fits Top, whose recorder logs just "Top".
        for (const std::string& click : Clicks())
            if (click.find('.') == std::string::npos) recorded.push_back(click);
        EXPECT_EQ(recorded, c.clicked);
    }
}

TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheSameWidget) {
    MakeButton("Left", *canvas, {-300, 0});
    MakeButton("Right", *canvas, {300, 0});
    // Left is centred at x = 540 - 300 = 240 and Right at 840, so this presses on one and releases
    // on the other a frame later. Neither may get a click.
    Script().MouseMove({240, 960}).MouseDown().ThenNextFrame().MouseMove({840, 960}).MouseUp();
    StepFrames(2);
    EXPECT_TRUE(Clicks().empty());

    // The same press again, now released in place. The step between press and release lets the
    // test see that the press alone runs nothing.
    Script().MouseMove({240, 960}).MouseDown();
    Step();
    EXPECT_TRUE(Clicks().empty()) << "the click arrives with the release";
    Script().MouseUp();
    Step();
    // Every handler on the object, in component order: the button, then the recorder.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Left.Clicked", "Left"}));
}

TEST_F(EventSystemTest, TouchesClickLikeTheMouseEvenWhenTimeStandsStill) {
    MakeButton("Pause", *canvas, {0, 0});
    // Game time stops, while the interface has to go on taking input, as on a pause screen.
    engine::Time::SetTimeScale(0.0f);
    // The finger lifts 5 pixels away in each direction but still on the same button, so the tap
    // counts as a click.
    Script().Touch(3, engine::TouchPhase::Began, {540, 960}).ThenNextFrame().Touch(3, engine::TouchPhase::Ended, {545, 965});
    StepFrames(2);
    // A tap that begins and ends between two frames still clicks.
    Script().Touch(4, engine::TouchPhase::Began, {540, 960}).Touch(4, engine::TouchPhase::Ended, {540, 960});
    Step();
    // Two taps, each logging the Clicked handler and then the recorder.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Pause.Clicked", "Pause", "Pause.Clicked", "Pause"}));
}

TEST_F(EventSystemTest, ClickingANamedObjectsCentreFindsIt) {
    MakeButton("Play", *canvas, {200, -500}, {300, 120});
    Vector2 centre = testing_support::ScreenCentreOf("Play");
    // The offset {200, -500} from the canvas centre gives (540 + 200, 960 - 500) = (740, 460).
    EXPECT_EQ(centre, Vector2(740, 460));
    testing_support::ClickOn(Script(), "Play");
    StepFrames(2);
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Play.Clicked", "Play"}));

    // The object is looked up when the press happens, not when the click is scripted.
    Script().ThenNextFrame().ClickOn("Later");
    // This frame passes before Later exists. The scripted press falls in a following frame, by
    // which time the button has been made.
    Step();
    MakeButton("Later", *canvas, {-200, 300}, {200, 100});
    StepFrames(3);
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Play.Clicked", "Play", "Later.Clicked", "Later"}));

    // A name that matches no active widget leaves a warning in the log rather than stopping the
    // script.
    Script().ClickOn("Nowhere");
    StepFrames(2);
    EXPECT_TRUE(Logged("Scripted input: there is no active widget named 'Nowhere' to press", engine::LogLevel::Warning));
}

TEST_F(EventSystemTest, ButtonsCallTheMethodsContentBindsByName) {
    SceneObject& menu = SceneObject::Create("Menu");
    auto& probe = menu.AddComponent<MenuProbe>();
    SceneObject& play = MakeWidget("PlayButton", *canvas, {0.5f, 0.5f}, {400, 200});
    play.AddComponent<engine::Image>();
    auto& button = play.AddComponent<engine::Button>();
    auto subscription = button.Clicked().Subscribe([] { Clicks().push_back("Clicked"); });

    IdReader reader;
    // Id 1 is the component and id 2 the object that holds it, so the bindings below cover both
    // kinds of target.
    reader.ids = {{1, &probe}, {2, &menu}};
    engine::JsonValue json = engine::JsonValue::MakeObject();
    // Four bindings: one that works, one that throws, one aimed at the object instead of the
    // component, and one whose method is not listed. The third comes after the failing one to
    // prove that the list is carried on.
    json.Set("onClick", engine::JsonValue(engine::JsonValue::Array{Binding(1, "OnClickPlay"), Binding(1, "OnClickBroken"),
                                                                   Binding(2, "OnClickPlay"), Binding(1, "OnClickMissing")}));
    engine::FieldsOf<engine::Button>().Read(json, button, reader);

    // The first and third bindings each log "Menu.OnClickPlay", since the object target finds the
    // method on its MenuProbe. The Clicked subscriber comes last, though it was subscribed before
    // the bindings were read.
    ClickAndRelease({540, 960});
    // In list order; the throwing method and the unknown one are logged, and the rest go on.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Menu.OnClickPlay", "Menu.OnClickPlay", "Clicked"}));
    EXPECT_TRUE(Logged("broken on purpose", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("OnClickBroken"));
    EXPECT_TRUE(Logged("'OnClickMissing'", engine::LogLevel::Error));
}

TEST_F(EventSystemTest, AnUnknownBoundMethodIsReportedWhenTheButtonIsCreated) {
    SceneObject& menu = SceneObject::Create("Menu");
    menu.AddComponent<MenuProbe>();
    SceneObject& object = SceneObject::CreateWith<engine::RectTransform>("Quit", &canvas->GetTransform());
    // The object is made inactive before the button is added, which leaves time to fill in the
    // binding. Bindings are checked when the button becomes active, so the order of these steps is
    // what the test depends on.
    object.SetActive(false);
    auto& button = object.AddComponent<engine::Button>();
    button.Bindings().push_back({engine::Ref<engine::Object>(&menu), "OnClickQuit"});
    EXPECT_FALSE(Logged("OnClickQuit"));
    // Activation alone brings out the error; no click is made in this test.
    object.SetActive(true);
    EXPECT_TRUE(Logged("'OnClickQuit', which 'Menu' does not list", engine::LogLevel::Error));
}

TEST_F(EventSystemTest, AHandlerThatThrowsIsLoggedWithItsObject) {
    class Thrower : public engine::Behaviour, public engine::PointerClickHandler {
    public:
        void OnPointerClick() override { throw std::runtime_error("click failed"); }
    };
    SceneObject& object = MakeWidget("Faulty", *canvas, {0.5f, 0.5f}, {400, 200});
    object.AddComponent<engine::Image>();
    // Added before the recorder, so the exception comes first and the recorder's entry proves that
    // the remaining handlers are still called.
    object.AddComponent<Thrower>();
    object.AddComponent<ClickRecorder>();
    ClickAndRelease({540, 960});
    EXPECT_TRUE(Logged("Faulty"));
    EXPECT_TRUE(Logged("click failed", engine::LogLevel::Error));
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Faulty"})) << "the other handler still gets the click";
}

// Code that a click runs is run for its owner: a handler it subscribes belongs to that
// owner, so that what the handler throws later is logged with it.
TEST_F(EventSystemTest, WhatAClickRunsSubscribesForItsOwner) {
    enum class From { ClickedHandler, PointerClick, BoundMethod };
    for (From from : {From::ClickedHandler, From::PointerClick, From::BoundMethod}) {
        SCOPED_TRACE(static_cast<int>(from));
        subscriptions.clear();
        // Running SetUp again gives each round an empty click log and a new canvas. The handles of
        // the round before are dropped first.
        SetUp();
        SceneObject& object = MakeWidget("Owner", *canvas, {0.5f, 0.5f}, {400, 200});
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        auto& owner = object.AddComponent<LateSubscriber>();
        switch (from) {
            case From::ClickedHandler: {
                // A test body is not run on behalf of a component, so the scope names the
                // LateSubscriber as the subscriber for the line below. When the click later runs
                // that handler, the thrower it subscribes should in turn belong to the same owner.
                engine::SubscriberScope scope(owner.Id().Packed());
                subscriptions.push_back(button.Clicked().Subscribe([&owner] { owner.SubscribeThrower(); }));
                break;
            }
            case From::PointerClick: owner.fromPointerClick = true; break;
            case From::BoundMethod:
                button.Bindings().push_back({engine::Ref<engine::Object>(&owner), "SubscribeThrower"});
                break;
        }
        ClickAndRelease({540, 960});  // a bound method runs before the Clicked handlers: they fail at once
        // In the other two rounds the first click only subscribes the thrower, and this second one
        // makes it throw.
        ClickAndRelease({540, 960});
        EXPECT_TRUE(Logged("Clicked on 'Owner' failed: boom", engine::LogLevel::Error));
        // The message without an object's name must not appear: each failure has to be traced to
        // Owner, whichever way the subscription was made.
        EXPECT_FALSE(Logged("A Clicked handler failed"));
    }
}

// ---- Submit

// The menu: a default Play button and a Shop button beside it. Each case puts something
// over it (or changes it), then presses Enter.
TEST_F(EventSystemTest, EnterClicksTheDefaultButtonOfThePanelOnTop) {
    struct Case {
        const char* name;
        // The fixture is passed in because these lambdas capture nothing. MakeButton is public for
        // the same reason: a test class derived from the fixture may not call a protected member
        // through a reference to the base.
        void (*arrange)(EventSystemTest& test, SceneObject& play, SceneObject& canvas);
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"the menu's default button", [](EventSystemTest&, SceneObject&, SceneObject&) {}, {"Play"}},
        {"no default button: nothing",
         [](EventSystemTest&, SceneObject& play, SceneObject&) { play.GetComponent<engine::Button>()->SetDefault(false); }, {}},
        {"a pop-up's default button over the menu's",
         [](EventSystemTest& test, SceneObject&, SceneObject& canvas) {
             // A full-screen child made after the menu's buttons, so it lies over all of them; its
             // own button is a child and lies over the background in turn.
             SceneObject& popUp = MakeWidget("PopUp", canvas, {0.5f, 0.5f}, {1080, 1920});
             popUp.AddComponent<engine::Image>();  // the blocking background
             test.MakeButton("Ok", popUp, {0, 400}).GetComponent<engine::Button>()->SetDefault(true);
         },
         {"Ok"}},
        {"a modal pop-up without a default button covers the menu's",
         [](EventSystemTest& test, SceneObject&, SceneObject& canvas) {
             SceneObject& popUp = MakeWidget("PopUp", canvas, {0.5f, 0.5f}, {1080, 1920});
             popUp.AddComponent<engine::Image>();
             // Close is not a default button, and the background covers Play, so Enter finds
             // nothing to click. It must not fall through to the menu underneath.
             test.MakeButton("Close", popUp, {0, 400});
         },
         {}},
        {"the topmost of two uncovered default buttons",
         [](EventSystemTest& test, SceneObject&, SceneObject& canvas) {
             // Centred at (540, 1760), so it does not touch Play at (290, 960). Both defaults are
             // uncovered and the later sibling wins.
             test.MakeButton("Banner", canvas, {0, 800}).GetComponent<engine::Button>()->SetDefault(true);
         },
         {"Banner"}},
        {"a non-interactable default button over another is passed over",
         [](EventSystemTest& test, SceneObject&, SceneObject& canvas) {
             auto* upper = test.MakeButton("Continue", canvas, {0, 800}).GetComponent<engine::Button>();
             upper->SetDefault(true);
             upper->SetInteractable(false);
         },
         {"Play"}},
        {"an inactive default button is passed over",
         [](EventSystemTest& test, SceneObject&, SceneObject& canvas) {
             SceneObject& upper = test.MakeButton("Continue", canvas, {0, 800});
             upper.GetComponent<engine::Button>()->SetDefault(true);
             upper.SetActive(false);
         },
         {"Play"}},
        {"a panel whose canvas group takes no interaction",
         [](EventSystemTest&, SceneObject& play, SceneObject&) { play.AddComponent<engine::CanvasGroup>().SetInteractable(false); }, {}},
        {"a faded-out panel that lets pointers through",
         [](EventSystemTest&, SceneObject& play, SceneObject&) { play.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false); }, {}},
        {"a default button on a canvas of a higher sorting order",
         [](EventSystemTest& test, SceneObject&, SceneObject&) {
             // The overlay holds one button and no background, so it does not cover Play. Loading
             // wins by the sorting order of its canvas.
             SceneObject& overlay = MakeCanvas("Overlay", 0.0f, 5);
             test.MakeButton("Loading", overlay, {0, -800}).GetComponent<engine::Button>()->SetDefault(true);
         },
         {"Loading"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        Clicks().clear();
        canvas = &MakeCanvas();
        // Play covers x 90..490 and Shop 590..990, so the two never overlap and neither covers the
        // other.
        SceneObject& play = MakeButton("Play", *canvas, {-250, 0});
        play.GetComponent<engine::Button>()->SetDefault(true);
        MakeButton("Shop", *canvas, {250, 0});
        c.arrange(*this, play, *canvas);
        // No pointer is used, so the target comes from the default flags and from what covers
        // what.
        Script().KeyPress(engine::Key::Enter);
        StepFrames(2);
        std::vector<std::string> recorded;
        for (const std::string& click : Clicks())
            if (click.find('.') == std::string::npos) recorded.push_back(click);
        EXPECT_EQ(recorded, c.clicked);
    }
}

TEST_F(EventSystemTest, SubmitWorksWhileTimeStandsStillAndTheDefaultComesFromContent) {
    SceneObject& object = MakeButton("Resume", *canvas, {0, 0});
    auto& button = *object.GetComponent<engine::Button>();
    IdReader reader;
    engine::JsonValue json = engine::JsonValue::MakeObject();
    // The default flag is set here through the button's content field rather than by SetDefault.
    json.Set("isDefault", engine::JsonValue(true));
    engine::FieldsOf<engine::Button>().Read(json, button, reader);
    // Stops the test if the field was not read, because the Enter check below would then fail for
    // a different reason.
    ASSERT_TRUE(button.IsDefault());

    engine::Time::SetTimeScale(0.0f);  // a paused run
    // The key is pressed and not released, so a submit that ran on every frame of a held key would
    // log the click more than once.
    Script().KeyDown(engine::Key::Enter);
    StepFrames(3);  // held down: one click, on the frame it went down
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Resume.Clicked", "Resume"}));
}

// Listens to a button's Clicked while enabled, as the game's panels do.
class ClickListener : public engine::Behaviour {
public:
    // Must be set before the component is enabled, because OnEnable uses it without a check.
    engine::Button* button = nullptr;

protected:
    // Throws an int, which is not a std::exception and carries no message, so the log can only say
    // "unknown error".
    void OnEnable() override { _clicked = button->Clicked().Subscribe([] { throw 3; }); }
    // Ends the subscription, so that a disabled listener gets no clicks and enabling it again does
    // not leave two handlers.
    void OnDisable() override { _clicked.Reset(); }

private:
    engine::Subscription _clicked;
};

TEST_F(EventSystemTest, AFailingClickedHandlerIsLoggedWithItsOwnerAndTheLaterOnesStillRun) {
    SceneObject& play = MakeButton("Play", *canvas, {0, 0});
    SceneObject& panel = SceneObject::Create("Panel");
    // Keeps OnEnable from running inside AddComponent, before the button pointer has been filled
    // in.
    panel.SetActive(false);
    panel.AddComponent<ClickListener>().button = play.GetComponent<engine::Button>();
    panel.SetActive(true);
    auto later = play.GetComponent<engine::Button>()->Clicked().Subscribe([] { Clicks().push_back("later"); });
    ClickAndRelease({540, 960});
    EXPECT_TRUE(Logged("ClickListener.Clicked on 'Panel' failed: unknown error", engine::LogLevel::Error));
    // MakeButton's handler was subscribed first, then the listener that throws, then "later". The
    // failure adds no entry, and the recorder still follows as the next component on the object.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Play.Clicked", "later", "Play"}));
}

// ---- Focus by keys and controllers

class FocusTest : public EventSystemTest {
protected:
    // A menu: PLAY (the default) above a two-by-two grid, and a pause button that its own
    // key presses, left out of the focus.
    void MakeMenu() {
        // Play is 100 left of centre, so Down from it has a clear nearest button: Shop is 200 to
        // the side and Settings 400, both 500 below.
        MakeButton("Play", *canvas, {-100, 300}).GetComponent<engine::Button>()->SetDefault(true);
        MakeButton("Shop", *canvas, {-300, -200}, {300, 200});
        MakeButton("Settings", *canvas, {300, -200}, {300, 200});
        MakeButton("Help", *canvas, {-300, -500}, {300, 200});
        MakeButton("Rate", *canvas, {300, -500}, {300, 200});
        // Pause lies above Play and would be the natural target of Up if it could take the focus.
        MakeButton("Pause", *canvas, {400, 800}, {150, 150}).GetComponent<engine::Button>()->SetNavigable(false);
    }
    void Press(engine::Key key) {
        Script().KeyPress(key);
        StepFrames(2);
    }
    // Gives a printable name for the case where nothing is focused, so that tests compare strings
    // and need not handle null.
    std::string FocusedName() const {
        SceneObject* focused = engine::EventSystem::Focused();
        return focused ? focused->Name() : "(none)";
    }
};

TEST_F(FocusTest, KeysMoveTheFocusFromTheDefaultButtonToTheNearestOneThatWayAndTabInReadingOrder) {
    using engine::Key;
    struct Case {
        std::vector<Key> keys;  // Shift is held for the key after it
        const char* focused;
    };
    // The first key only shows the focus on Play, whichever key it is. Tab then goes by rows, left
    // to right: Play, Shop, Settings, Help, Rate. So five Tabs end on Rate and a sixth comes back
    // to Play.
    const Case cases[] = {
        {{}, "(none)"},
        {{Key::Down}, "Play"},  // the first key shows the focus where it starts
        {{Key::Tab, Key::Down}, "Shop"},
        {{Key::Tab, Key::Down, Key::Right}, "Settings"},
        {{Key::Tab, Key::Down, Key::Right, Key::Down}, "Rate"},
        {{Key::Tab, Key::Down, Key::Down, Key::Up, Key::Up}, "Play"},
        {{Key::Tab, Key::Left}, "Play"},  // nothing that way: it stays
        {{Key::Tab, Key::Up}, "Play"},    // the pause button is not in the focus's way
        {{Key::Tab, Key::Tab}, "Shop"},
        {{Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab}, "Rate"},
        {{Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab}, "Play"},  // round the end
        {{Key::Tab, Key::Shift, Key::Tab}, "Rate"},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (Key key : c.keys) keys += engine::KeyName(key) + " ";
        SCOPED_TRACE(keys);
        RestartEngine();
        canvas = &MakeCanvas();
        MakeMenu();
        StepFrames(1);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // Shift takes the next key with it, so it must not be the last in a list. For Tab,
            // Shift, Tab the first Tab shows Play, and the second, pressed with Shift down, goes
            // backwards past the start to Rate. Shift is released afterwards so that it does not
            // alter later keys.
            if (c.keys[i] == Key::Shift) {
                Script().KeyDown(Key::Shift);
                StepFrames(1);
                Press(c.keys[++i]);
                Script().KeyUp(Key::Shift);
                StepFrames(1);
            } else {
                Press(c.keys[i]);
            }
        }
        EXPECT_EQ(FocusedName(), c.focused);
    }
}

TEST_F(FocusTest, EnterPressesTheFocusedButtonAndAPointerHidesTheFocus) {
    MakeMenu();
    StepFrames(1);
    Press(engine::Key::Tab);
    Press(engine::Key::Down);
    // Clears the log so that the check covers Enter alone. The focus is on Shop by now, which must
    // win over the default button Play.
    Clicks().clear();
    Press(engine::Key::Enter);
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Shop.Clicked", "Shop"}));

    ClickAndRelease(testing_support::ScreenCentreOf("Settings"));
    EXPECT_EQ(FocusedName(), "(none)");
    // The pointer click on Settings logged its own entries, which have to go before Enter is
    // tested again.
    Clicks().clear();
    Press(engine::Key::Enter);  // the default button again, as before any key
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Play.Clicked", "Play"}));
}

TEST_F(FocusTest, APopUpTakesTheFocusWhileItCoversTheScreenAndGivesItBack) {
    MakeMenu();
    StepFrames(1);
    Press(engine::Key::Tab);
    Press(engine::Key::Down);
    Press(engine::Key::Right);
    ASSERT_EQ(FocusedName(), "Settings");

    SceneObject& popUp = MakeWidget("PopUp", *canvas, {0.5f, 0.5f}, {1080, 1920});
    popUp.AddComponent<engine::Image>();  // the blocking background
    MakeButton("Cancel", popUp, {-250, 0}, {300, 150});
    MakeButton("Ok", popUp, {250, 0}, {300, 150}).GetComponent<engine::Button>()->SetDefault(true);
    // One frame without a key is enough: the focus moves to the pop-up as soon as it covers the
    // menu.
    StepFrames(1);
    EXPECT_EQ(FocusedName(), "Ok") << "the pop-up's default button";
    Press(engine::Key::Tab);
    // The pop-up has two buttons, so the first Tab goes round from Ok to Cancel and the second
    // returns to Ok. Had the covered menu been included, two steps would have ended elsewhere.
    Press(engine::Key::Tab);
    EXPECT_EQ(FocusedName(), "Ok") << "Tab goes round the pop-up's buttons only";

    popUp.SetActive(false);
    StepFrames(1);
    EXPECT_EQ(FocusedName(), "Settings") << "back where it was";

    // A screen whose only button is left out of the focus (a run in play): the arrow
    // keys move nothing and the focus shows nowhere.
    for (const char* name : {"Play", "Shop", "Settings", "Help", "Rate"}) engine::SceneObject::Find(name)->SetActive(false);
    // Pause is the one active button left and it is not navigable, so there is nowhere for the
    // focus to go.
    Press(engine::Key::Right);
    EXPECT_EQ(FocusedName(), "(none)");
}

}  // namespace
