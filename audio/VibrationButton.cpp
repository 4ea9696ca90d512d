/*
 * Registers the vibration switch under the qualified name scene files use.
 */
#include "audio/VibrationButton.h"

#include "platform/scene/TypeRegistry.h"

namespace Tavrin::Audio::AddOns {
ENGINE_REGISTER_COMPONENT(VibrationButton, "Tavrin.Audio.AddOns.VibrationButton");
}
