#pragma once
// The two facts about the world that placement code shares: the tube runs along +z, and
// the world is 10 units across.

class Constants {
public:
    static constexpr bool VERTICAL_DIRECTION = true;
    static constexpr float WORLD_SIZE = 10.0f;
};
