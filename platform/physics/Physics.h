#pragma once
// Physics settings that content and game code may ask about.

namespace engine {

class Physics {
public:
    // Whether colliders on these two layers can touch. Every layer touches every layer;
    // a per-pair table of layers belongs here when the game needs one.
    static bool LayersCollide(int layerA, int layerB);
};

}  // namespace engine
