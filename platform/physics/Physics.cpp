#include "platform/physics/Physics.h"

namespace engine {

bool Physics::LayersCollide(int /*layerA*/, int /*layerB*/) { return true; }

}  // namespace engine
