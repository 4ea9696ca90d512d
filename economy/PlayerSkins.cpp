/*
 * Registers the skin catalogue's asset type under its name.
 */
#include "economy/PlayerSkins.h"

ENGINE_REGISTER_ASSET(PlayerSkins, "PlayerSkins");
