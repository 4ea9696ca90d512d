#pragma once
// AdsModule: the ad SDK's place in the frame loop (platform/loop/Engine.h). In the input
// step of each frame, after the modules installed before it (the UI's clicks among
// them), it hands the SDK the real frame time, and the SDK raises what it has to report;
// then a press of back goes to the SDK first, and one that a full-screen ad takes is
// taken out of the frame's input.
// At the very end of the frame (after a scene switch) the SDK gets its EndFrame.
//
// InstallAds(engine) installs the local test ad network; the game program and the
// headless test fixture do so. A phone build, or a test that wants its own stand-in,
// passes its SDK instead; installing again in the same engine replaces the SDK.
// MediationSdk::Current() reaches the installed SDK until the engine ends.

#include <memory>

#include "platform/ads/MediationSdk.h"
#include "platform/loop/EngineModule.h"

namespace engine {

class Engine;

namespace ads {

class AdsModule final : public EngineModule {
public:
    explicit AdsModule(std::unique_ptr<MediationSdk> sdk);
    ~AdsModule() override;

    // The installed module of the running engine, or null.
    static AdsModule* Current();

    MediationSdk& Sdk() { return *_sdk; }
    void Replace(std::unique_ptr<MediationSdk> sdk);

    void BeginFrame() override;
    void EndFrame() override;
    bool DrawsScene() const override { return false; }
    void Shutdown() override;

private:
    std::unique_ptr<MediationSdk> _sdk;
};

}  // namespace ads

// Installs `sdk`, or the local test ad network when it is null; returns the SDK installed.
ads::MediationSdk& InstallAds(Engine& engine, std::unique_ptr<ads::MediationSdk> sdk = nullptr);

}  // namespace engine
