#pragma once
// A skin as the catalogue hands it out. Every skin of the game is a PlayerSkin record;
// callers that need its render sprite take the record back out (dynamic_cast).

#include <string>

#include "economy/LockDetails.h"

namespace engine {
class Sprite;
}

class ISkin {
public:
    virtual ~ISkin() = default;
    virtual const std::string& Id() const = 0;
    // Shown on the skin's tile in the shop; may be null.
    virtual engine::Sprite* Icon() const = 0;
    // True: the skin must be bought before use.
    virtual bool PreLocked() const = 0;
    virtual const ::LockDetails& LockDetails() const = 0;
};
