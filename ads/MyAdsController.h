#pragma once
// MyAdsController: the one component through which the game starts the ad SDK. Before
// its first frame it checks the SDK's integration, starts it with the build's
// application key, loads the banner at the bottom of the screen and displays it, and
// loads an interstitial. Its operations can be bound to buttons; it hands the
// application's pause state to the SDK; and every SDK callback only writes a log line.
//
// The game-over panel calls ShowInterstitialAd() on restart; for a continue it asks the
// SDK itself for the rewarded video, but only where a controller is in the scene.

#include <vector>

#include "platform/ads/MediationSdk.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Methods.h"

class MyAdsController : public engine::Behaviour {
public:
    static void DescribeMethods(engine::MethodList<MyAdsController>& m);

    // Loads a banner of the standard size at the bottom; it stays hidden until ShowBannerAd.
    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void LoadInterstitialAd();
    // Shows the interstitial if one is ready; otherwise only logs that none is.
    void ShowInterstitialAd();
    // Shows a rewarded video if one is available; otherwise only logs that none is.
    void ShowRewardedAd();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnApplicationPause(bool paused) override;

private:
    void ListenToRewardedVideo(engine::ads::MediationSdk& sdk);
    void ListenToInterstitial(engine::ads::MediationSdk& sdk);
    void ListenToBanner(engine::ads::MediationSdk& sdk);
    void ListenToOfferwallAndImpressions(engine::ads::MediationSdk& sdk);

    template <class... A, class F>
    void Listen(engine::Event<A...>& event, F handler) {
        _callbacks.push_back(event.Subscribe(std::move(handler)));
    }
    void LogName(engine::Event<>& event, const char* name);
    void LogInstance(engine::Event<const std::string&>& event, const char* name);
    void LogError(engine::Event<const engine::ads::AdError&>& event, const char* name);
    void LogInstanceError(engine::Event<const std::string&, const engine::ads::AdError&>& event, const char* name);
    void LogAdInfo(engine::Event<const engine::ads::AdInfo&>& event, const char* name);
    void LogErrorText(engine::Event<const engine::ads::AdError&>& event, const char* name);
    void LogErrorAndAdInfo(engine::Event<const engine::ads::AdError&, const engine::ads::AdInfo&>& event, const char* name);
    void LogPlacementAndAdInfo(engine::Event<const engine::ads::Placement&, const engine::ads::AdInfo&>& event, const char* name);
    void LogImpression(engine::Event<const engine::ads::ImpressionData&>& event, const char* name);

    // Never given up while the controller lives, not even when it is disabled: each time
    // it is enabled another set joins. They go with the controller when it is destroyed.
    std::vector<engine::Subscription> _callbacks;
};
