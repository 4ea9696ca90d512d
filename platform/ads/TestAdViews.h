#pragma once
// TestAdViews: the placeholder ads of the local test ad network, drawn with the UI
// toolkit on a canvas of their own ("Test Ads") in the persistent scene, so that they
// survive scene loads, with a sorting order above any canvas of the game:
//
//   "Test Ad Banner"        a strip at the bottom (or top) of the screen saying "Test ad"
//   "Test Interstitial"     full screen: an ad to click and, once allowed, a close button
//   "Test Rewarded Video"   full screen: the video with its countdown, a close button once
//                           it may be closed
//
// A full-screen ad's backdrop covers the whole screen and takes pointer hits, so no click
// reaches the game's canvases while it is up. The objects are made on first use and made
// again if something destroyed them; clicks are handed to the network through Handlers.

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/MediationSdk.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace engine {

class SceneObject;
class Text;

namespace ads {

class TestAdViews {
public:
    static constexpr const char* CanvasName = "Test Ads";
    static constexpr const char* BannerName = "Test Ad Banner";
    static constexpr const char* InterstitialName = "Test Interstitial";
    static constexpr const char* InterstitialBodyName = "Test Interstitial Body";
    static constexpr const char* InterstitialCloseName = "Test Interstitial Close";
    static constexpr const char* VideoName = "Test Rewarded Video";
    static constexpr const char* VideoBodyName = "Test Rewarded Video Body";
    static constexpr const char* VideoCountdownName = "Test Rewarded Video Countdown";
    static constexpr const char* VideoCloseName = "Test Rewarded Video Close";
    // Above every canvas of the game.
    static constexpr int SortingOrder = 30000;

    struct Handlers {
        std::function<void()> bannerClicked;
        std::function<void()> interstitialClicked;
        std::function<void()> interstitialClosed;
        std::function<void()> videoClicked;
        std::function<void()> videoClosed;
    };

    explicit TestAdViews(Handlers handlers) : _handlers(std::move(handlers)) {}

    void ShowBanner(BannerSize size, BannerPosition position);
    void HideBanner();

    void ShowInterstitial(bool closable);
    void SetInterstitialClosable(bool closable);
    void HideInterstitial();

    void ShowVideo(const std::string& countdown, bool closable);
    void SetVideoCountdown(const std::string& countdown);
    void SetVideoClosable(bool closable);
    void HideVideo();

    // Whether the full-screen ad's objects are still there (game code may destroy them),
    // and whether its close button is offered.
    bool InterstitialExists() const { return static_cast<bool>(_interstitial); }
    bool VideoExists() const { return static_cast<bool>(_video); }
    bool InterstitialClosable() const { return Shown(_interstitialClose); }
    bool VideoClosable() const { return Shown(_videoClose); }

    // Destroys the objects (the network stops).
    void Destroy();

private:
    void EnsureBuilt();
    void Build();
    void BuildBanner(SceneObject& canvas);
    void BuildInterstitial(SceneObject& canvas);
    void BuildVideo(SceneObject& canvas);
    SceneObject& MakeCloseButton(const char* name, SceneObject& parent, std::function<void()> onClick);
    void OnClick(SceneObject& object, std::function<void()> handler);
    static void SetActive(const Ref<SceneObject>& object, bool active);
    static bool Shown(const Ref<SceneObject>& object);

    Handlers _handlers;
    Ref<SceneObject> _canvas;
    Ref<SceneObject> _banner;
    Ref<SceneObject> _interstitial;
    Ref<SceneObject> _interstitialClose;
    Ref<SceneObject> _video;
    Ref<SceneObject> _videoClose;
    Ref<Text> _videoCountdown;
    std::vector<Subscription> _clicks;
};

}  // namespace ads
}  // namespace engine
