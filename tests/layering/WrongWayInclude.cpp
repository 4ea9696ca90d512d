// Built only by the test Layering.AnIncludeTheWrongWayDoesNotBuild, as code of level/:
// the run controller sits above the level, so its header must not be found.
#include "level/LevelCreator.h"
#include "run/LevelManager.h"
