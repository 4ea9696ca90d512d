/*
 * Answers skin and coin questions from two sources: a catalogue looked up again on each call, and
 * stored settings read and written through PrefManager. Lookups by id scan the list that Skins()
 * builds, so the first match in catalogue order wins. The lock functions go through RequireSkin
 * and throw on an unknown id, while the selection functions accept one. Buying a skin and
 * selecting it are separate calls, and neither triggers the other.
 */
#include "economy/ResourceManager.h"

#include "base/PrefManager.h"
#include "economy/CoinTransaction.h"
#include "platform/core/Errors.h"
#include "platform/resources/Resources.h"
#include "platform/scene/TypeRegistry.h"
#include "values/ValueField.h"

ENGINE_REGISTER_COMPONENT(ResourceManager, "ResourceManager");

namespace {

// No separator is added: id "red" gives "skin_lockedred". Changing this form would make skins
// already bought read as locked again.
std::string LockKey(std::string_view skinId) { return std::string(ResourceManager::SKIN_LOCK_PREFIX) + std::string(skinId); }

std::string SelectionKey(SkinType type) {
    return std::string(ResourceManager::SELECTED_SKIN_KEY) + std::string(SkinTypeName(type));
}

}  // namespace

Tavrin::ObjectEssentials::IValue<int>* ResourceManager::CoinsValue() {
    if (!_coinsValue) {
        Tavrin::ObjectEssentials::Scriptable::ValueField<int> coinsField("COINS");
        _coinsValue = coinsField.Item();
    }
    return _coinsValue.Get();
}

const PlayerSkins* ResourceManager::PlayerSkins() {
    if (const ResourceManager* instance = Instance().Get(); instance && instance->_playerSkins)
        return instance->_playerSkins.Get();
    // The leading :: is needed because plain PlayerSkins means this function inside the class.
    return engine::Resources::Load<::PlayerSkins>(::PlayerSkins::DEFAULT_NAME);
}

std::vector<const ISkin*> ResourceManager::Skins() {
    // The loop below must bind by reference, since the pointers address the catalogue's own
    // records; a copy would leave them dangling.
    std::vector<const ISkin*> skins;
    if (const ::PlayerSkins* catalogue = PlayerSkins())
        for (const PlayerSkin& skin : *catalogue) skins.push_back(&skin);
    return skins;
}

std::vector<const ISkin*> ResourceManager::GetSkins(SkinType skinType) {
    if (skinType == SkinType::Player) return Skins();
    return {};
}

const ISkin* ResourceManager::GetSkinById(std::string_view id) {
    for (const ISkin* skin : Skins())
        if (skin->Id() == id) return skin;
    return nullptr;
}

std::string ResourceManager::FirstSkinId() {
    const std::vector<const ISkin*> skins = Skins();
    return skins.empty() ? std::string() : skins.front()->Id();
}

std::string ResourceManager::GetSelectedSkin(SkinType type) {
    const std::string first = FirstSkinId();
    std::string selected = MyGame::PrefManager::GetString(SelectionKey(type), first);
    // A selection of a skin that has left the catalogue (or a damaged store) would leave
    // the character with no skin at the start of a run; the stored text stays as it is,
    // in case a later catalogue brings the skin back.
    if (!GetSkinById(selected)) return first;
    return selected;
}

void ResourceManager::SetSelectedSkin(std::string_view id, SkinType type) {
    // Stored before the event, so a subscriber that asks for the selection already reads the new
    // id. Neither the id nor its lock state is checked here.
    MyGame::PrefManager::SetString(SelectionKey(type), id);
    if (SkinSelectionChanged.HasSubscribers()) SkinSelectionChanged.Raise(type, GetSkinById(id));
}

const ISkin& ResourceManager::RequireSkin(std::string_view skinId) {
    const ISkin* skin = GetSkinById(skinId);
    if (!skin) throw engine::ArgumentOutOfRangeError("There is no skin with the id '" + std::string(skinId) + "'.");
    return *skin;
}

bool ResourceManager::IsSkinLocked(std::string_view skinId) {
    const ISkin& skin = RequireSkin(skinId);
    // A skin that is not pre-locked is free whatever the store holds under its key.
    return skin.PreLocked() && MyGame::PrefManager::GetInt(LockKey(skinId), 1) == 1;
}

bool ResourceManager::UnlockSkin(std::string_view skinId) {
    const int price = RequireSkin(skinId).LockDetails().coins;
    Tavrin::ObjectEssentials::IValue<int>* coins = CoinsValue();
    if (!coins) throw engine::MissingReferenceError("There is no coin value \"COINS\" to pay for a skin with.");
    const int balance = coins->Get();
    // An exact balance is enough: 100 coins buy a skin priced 100 and leave 0.
    if (balance < price) return false;
    const std::string lockKey = LockKey(skinId);
    CoinTransaction::Apply(*coins, coins->Get() - price, [&] { MyGame::PrefManager::SetInt(lockKey, 0); });
    return true;
}
