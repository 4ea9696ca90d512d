/*
 * Finds the engine's layer number by a Layer's name, so the enum's own values play no part.
 */
#include "level/Extensions.h"

#include "platform/scene/Layers.h"

std::string_view Extensions::NameOf(Layer layer) {
    switch (layer) {
        case Layer::Coin: return "Coin";
        case Layer::Obstacles: return "Obstacles";
    }
    return "";
}

int Extensions::GetMask(Layer layer) { return engine::Layers::NameToLayer(NameOf(layer)); }
