#pragma once
// ResourceManager: the coin wallet and the skin catalogue, with the selected skin and
// the skins bought kept in the stored settings:
//
//   "SelectedSkin" + type name ("Player")   text: id of the selected skin of that type
//   "skin_locked" + skin id                  int: 1 locked (also when absent), 0 bought
//
// The coin balance is the value "COINS" of the value registry. Everything is static;
// the component (a singleton kept across scenes) only carries the designer's catalogue,
// and without one the catalogue asset "PlayerSkins" is used.

#include <string>
#include <string_view>
#include <vector>

#include "base/Singleton.h"
#include "economy/ISkin.h"
#include "economy/PlayerSkins.h"
#include "economy/SkinType.h"
#include "platform/core/Event.h"
#include "platform/scene/Ref.h"
#include "values/IValue.h"

class ResourceManager : public MyGame::Singleton<ResourceManager> {
public:
    // Raised after every selection, with the type and the selected skin (null when the
    // id names no skin).
    static inline engine::Event<SkinType, const ISkin*> SkinSelectionChanged;

    static constexpr std::string_view SKIN_LOCK_PREFIX = "skin_locked";
    static constexpr std::string_view SELECTED_SKIN_KEY = "SelectedSkin";

    // The coin balance, found through the registry on first use and kept; null (looked
    // for again next time) when the registry has no "COINS".
    static Tavrin::ObjectEssentials::IValue<int>* CoinsValue();

    // The designer's catalogue on the registered instance, else the asset "PlayerSkins".
    static const ::PlayerSkins* PlayerSkins();
    // All skins, in catalogue order. Valid while the catalogue stays loaded.
    static std::vector<const ISkin*> Skins();
    // Player: every skin; Environment: none (the game has no environment skins).
    static std::vector<const ISkin*> GetSkins(SkinType skinType);
    // The first skin whose id is exactly `id`, or null.
    static const ISkin* GetSkinById(std::string_view id);

    // The stored selection of that type; the first skin of the catalogue when nothing is
    // stored or the stored id names no skin of the catalogue; empty when it has no skins.
    static std::string GetSelectedSkin(SkinType type);
    // Stores the selection and raises SkinSelectionChanged, also when nothing changed.
    static void SetSelectedSkin(std::string_view id, SkinType type);

    // Whether the skin still has to be bought. Throws ArgumentOutOfRangeError for an id
    // that names no skin.
    static bool IsSkinLocked(std::string_view skinId);
    // Buys the skin when the balance covers its price: the price is taken and the skin
    // stored as bought in one step. False, changing nothing, when the balance is short.
    // Does not look at the lock state. Throws ArgumentOutOfRangeError for an id that
    // names no skin, MissingReferenceError when there is no coin value.
    static bool UnlockSkin(std::string_view skinId);

    static void DescribeFields(engine::FieldList<ResourceManager>& f) {
        f.Add("_playerSkins", &ResourceManager::_playerSkins);
    }

private:
    static const ISkin& RequireSkin(std::string_view skinId);
    static std::string FirstSkinId();

    engine::Ref<::PlayerSkins> _playerSkins;
    // A Ref so that it reads empty, and is found again, once the assets are unloaded.
    static inline engine::Ref<Tavrin::ObjectEssentials::IValue<int>> _coinsValue;
};
