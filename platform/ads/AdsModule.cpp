/*
 * Ties one ad SDK to the engine's frame loop and publishes it through a static slot, so game code
 * reaches it without holding the engine. The constructor fills the slot, Replace points it at the
 * new SDK and the destructor clears it.
 */
#include "platform/ads/AdsModule.h"

#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Errors.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/time/Time.h"

namespace engine {
namespace ads {
namespace {
AdsModule*& CurrentModule() {
    static AdsModule* current = nullptr;
    return current;
}
}  // namespace

AdsModule::AdsModule(std::unique_ptr<MediationSdk> sdk) : _sdk(std::move(sdk)) {
    if (CurrentModule()) throw InvalidOperationError("The ads module is installed already.");
    CurrentModule() = this;
    MediationSdk::CurrentSlot() = _sdk.get();
}

AdsModule::~AdsModule() {
    if (CurrentModule() != this) return;
    CurrentModule() = nullptr;
    MediationSdk::CurrentSlot() = nullptr;
}

AdsModule* AdsModule::Current() { return CurrentModule(); }

void AdsModule::Replace(std::unique_ptr<MediationSdk> sdk) {
    // The assignment below destroys the old SDK, so it must let go of what it holds first; the
    // slot is then repointed, as it would otherwise dangle.
    _sdk->Shutdown();
    _sdk = std::move(sdk);
    MediationSdk::CurrentSlot() = _sdk.get();
}

void AdsModule::BeginFrame() {
    _sdk->Update(Time::UnscaledDeltaTime());
    // Back while a full-screen ad is up is the ad's, never the game's below it.
    if (Input::KeyDown(Key::Escape) && _sdk->BackPressed()) InputState::Current().TakeKeyDown(Key::Escape);
}

void AdsModule::EndFrame() { _sdk->EndFrame(); }

void AdsModule::Shutdown() { _sdk->Shutdown(); }

}  // namespace ads

ads::MediationSdk& InstallAds(Engine& engine, std::unique_ptr<ads::MediationSdk> sdk) {
    if (!sdk) sdk = std::make_unique<ads::TestAdNetwork>();
    if (ads::AdsModule* installed = ads::AdsModule::Current()) {
        // A second module would throw in its constructor, so the installed one just swaps its SDK.
        installed->Replace(std::move(sdk));
        return installed->Sdk();
    }
    return engine.AddModule(std::make_unique<ads::AdsModule>(std::move(sdk))).Sdk();
}

}  // namespace engine
