#include "platform/ads/TestAdViews.h"

#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ads {
namespace {

constexpr Color Backdrop{0.04f, 0.04f, 0.06f, 1.0f};
constexpr Color AdArea{0.16f, 0.30f, 0.52f, 1.0f};
constexpr Color BannerColor{0.12f, 0.12f, 0.18f, 1.0f};
constexpr Color CloseColor{0.85f, 0.85f, 0.85f, 1.0f};

struct Layout {
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot{0.5f, 0.5f};
    Vector2 size{0.0f, 0.0f};
    Vector2 position{0.0f, 0.0f};
};

// Anchors on opposite corners with a size of zero make the widget fill its parent.
constexpr Layout FullScreen{{0.0f, 0.0f}, {1.0f, 1.0f}};

// The object is created with a RectTransform as its transform, and the cast below relies on that.
SceneObject& MakeWidget(std::string name, SceneObject& parent, const Layout& layout) {
    SceneObject& object = SceneObject::CreateWith<RectTransform>(std::move(name), &parent.GetTransform());
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetPivot(layout.pivot);
    rect.SetLayout(layout.anchorMin, layout.anchorMax, layout.size, layout.position);
    return object;
}

Image& AddImage(SceneObject& object, Color color) {
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

// A label over the whole of its parent; it takes no pointer hits, so clicks go to the parent.
Text& AddLabel(SceneObject& parent, std::string text, int fontSize, Color color = Color::White()) {
    SceneObject& object = MakeWidget(parent.Name() + " Label", parent, FullScreen);
    auto& label = object.AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(color);
    label.SetRaycastTarget(false);
    return label;
}

// Banner sizes in canvas units: a phone's points times three, the canvas being 1080 wide.
Vector2 BannerExtent(BannerSize size) {
    switch (size) {
        case BannerSize::Standard: return {960.0f, 150.0f};
        case BannerSize::Large: return {960.0f, 270.0f};
        case BannerSize::Rectangle: return {900.0f, 750.0f};
        case BannerSize::Smart: return {0.0f, 150.0f};  // with anchors across the width
    }
    // Reached only by a value outside the enumeration, which gets the standard size.
    return {960.0f, 150.0f};
}

}  // namespace

// ---- Building

void TestAdViews::EnsureBuilt() {
    // One lost part rebuilds everything. The test covers each reference that the Show methods use,
    // so they can dereference them without a check of their own. New parts start hidden, so the
    // caller still has to activate its ad.
    if (_canvas && _banner && _interstitial && _interstitialClose && _video && _videoClose && _videoCountdown) return;
    Destroy();
    Build();
}

void TestAdViews::Build() {
    SceneObject& canvas = SceneObject::CreateWith<RectTransform>(CanvasName);
    // The whole reference area stays on screen at any shape, as a phone's ads keep their
    // size in points: on a wide window the banner stays a strip at the bottom.
    canvas.AddComponent<CanvasScaler>().SetMatchMode(ScreenMatchMode::Expand);
    canvas.AddComponent<Canvas>().SetSortingOrder(SortingOrder);
    Scenes::KeepAcrossScenes(canvas);
    _canvas = canvas;
    // Later siblings draw on top: a full-screen ad covers the banner.
    BuildBanner(canvas);
    BuildInterstitial(canvas);
    BuildVideo(canvas);
}

void TestAdViews::BuildBanner(SceneObject& canvas) {
    SceneObject& banner = MakeWidget(BannerName, canvas, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, BannerExtent(BannerSize::Standard)});
    AddImage(banner, BannerColor);
    // The lambda holds this, so the view must stay at its address while the subscription lives.
    // The handler is tested because calling an empty std::function throws.
    OnClick(banner, [this] { if (_handlers.bannerClicked) _handlers.bannerClicked(); });
    AddLabel(banner, "Test ad", 60);
    banner.SetActive(false);
    _banner = banner;
}

void TestAdViews::BuildInterstitial(SceneObject& canvas) {
    SceneObject& screen = MakeWidget(InterstitialName, canvas, FullScreen);
    AddImage(screen, Backdrop);
    // The body spans 10% to 90% of the width and 30% to 70% of the height: 864 units wide on a
    // canvas of 1080. Only the body has the ad's click handler; a press on the backdrop around it
    // reports nothing.
    SceneObject& body = MakeWidget(InterstitialBodyName, screen, {{0.1f, 0.3f}, {0.9f, 0.7f}});
    AddImage(body, AdArea);
    OnClick(body, [this] { if (_handlers.interstitialClicked) _handlers.interstitialClicked(); });
    AddLabel(body, "Test interstitial", 80);
    // The button is a child of the screen, not of the body, which keeps closing separate from
    // clicking the ad.
    _interstitialClose = MakeCloseButton(InterstitialCloseName, screen, [this] {
        if (_handlers.interstitialClosed) _handlers.interstitialClosed();
    });
    screen.SetActive(false);
    _interstitial = screen;
}

void TestAdViews::BuildVideo(SceneObject& canvas) {
    SceneObject& screen = MakeWidget(VideoName, canvas, FullScreen);
    AddImage(screen, Backdrop);
    SceneObject& body = MakeWidget(VideoBodyName, screen, {{0.1f, 0.3f}, {0.9f, 0.7f}});
    AddImage(body, AdArea);
    OnClick(body, [this] { if (_handlers.videoClicked) _handlers.videoClicked(); });
    AddLabel(body, "Test rewarded video", 80);
    // Hung from the middle of the top edge, it takes up 200 to 320 units below it, clear of the
    // close button, which ends at 160.
    SceneObject& countdown = MakeWidget(VideoCountdownName, screen, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {1000.0f, 120.0f}, {0.0f, -200.0f}});
    auto& text = countdown.AddComponent<Text>();
    text.SetFontSize(70);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    _videoCountdown = text;
    _videoClose = MakeCloseButton(VideoCloseName, screen, [this] { if (_handlers.videoClosed) _handlers.videoClosed(); });
    screen.SetActive(false);
    _video = screen;
}

SceneObject& TestAdViews::MakeCloseButton(const char* name, SceneObject& parent, std::function<void()> onClick) {
    // Anchor and pivot are both the top right corner, so the offset of -40 is a margin: the button
    // lies 40 to 280 units from the right edge and 40 to 160 below the top.
    SceneObject& close = MakeWidget(name, parent, {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {240.0f, 120.0f}, {-40.0f, -40.0f}});
    AddImage(close, CloseColor);
    OnClick(close, std::move(onClick));
    AddLabel(close, "Close", 60, Color::Black());
    close.SetActive(false);
    return close;
}

void TestAdViews::OnClick(SceneObject& object, std::function<void()> handler) {
    Button& button = object.AddComponent<Button>();
    // Only an ad's close button takes the focus of keys and controllers: an ad's own area
    // is for a pointer, as a network's ad is.
    button.SetNavigable(object.Name() == InterstitialCloseName || object.Name() == VideoCloseName);
    _clicks.push_back(button.Clicked().Subscribe(std::move(handler)));
}

// Does nothing when the object is gone or already in the wanted state, so it can be called every
// frame. It compares the object's own flag, so a close button can be set while its screen is still
// hidden.
void TestAdViews::SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* target = object.Get(); target && target->ActiveSelf() != active) target->SetActive(active);
}

bool TestAdViews::Shown(const Ref<SceneObject>& object) {
    const SceneObject* target = object.Get();
    return target && target->ActiveInHierarchy();
}

// Destroying the canvas takes its children along; their references then test as empty, and the
// next Show builds anew. Destruction is immediate because EnsureBuilt builds the replacement,
// under the same names, right after this.
void TestAdViews::Destroy() {
    _clicks.clear();
    if (_canvas) DestroyImmediate(*_canvas);
    _canvas.Reset();
}

// ---- Showing

void TestAdViews::ShowBanner(BannerSize size, BannerPosition position) {
    EnsureBuilt();
    auto& rect = static_cast<RectTransform&>(_banner->GetTransform());
    // The edge serves as both anchor and pivot, so the banner grows inward from it: a Large one at
    // the top covers the uppermost 270 units.
    float edge = position == BannerPosition::Top ? 1.0f : 0.0f;
    Vector2 extent = BannerExtent(size);
    // A Smart banner is anchored across the full width, to which its extent of 0 adds nothing; the
    // other sizes are centred with a fixed width.
    if (size == BannerSize::Smart) rect.SetLayout({0.0f, edge}, {1.0f, edge}, extent, {0.0f, 0.0f});
    else rect.SetLayout({0.5f, edge}, {0.5f, edge}, extent, {0.0f, 0.0f});
    rect.SetPivot({0.5f, edge});
    SetActive(_banner, true);
}

void TestAdViews::HideBanner() { SetActive(_banner, false); }

void TestAdViews::ShowInterstitial(bool closable) {
    EnsureBuilt();
    // Set before the screen appears, since the button still has the state in which the previous
    // showing left it.
    SetActive(_interstitialClose, closable);
    SetActive(_interstitial, true);
}

void TestAdViews::SetInterstitialClosable(bool closable) { SetActive(_interstitialClose, closable); }

void TestAdViews::HideInterstitial() { SetActive(_interstitial, false); }

void TestAdViews::ShowVideo(const std::string& countdown, bool closable) {
    EnsureBuilt();
    _videoCountdown->SetText(countdown);
    SetActive(_videoClose, closable);
    SetActive(_video, true);
}

void TestAdViews::SetVideoCountdown(const std::string& countdown) {
    // Setting the text only when it differs spares the label needless updates when the same
    // countdown is passed again.
    if (Text* text = _videoCountdown.Get(); text && text->GetText() != countdown) text->SetText(countdown);
}

void TestAdViews::SetVideoClosable(bool closable) { SetActive(_videoClose, closable); }

void TestAdViews::HideVideo() { SetActive(_video, false); }

}  // namespace engine::ads
