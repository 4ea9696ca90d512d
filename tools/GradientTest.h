#pragma once
// GradientTest: an empty component that scenes may still carry; it has no fields and
// does nothing.

#include "platform/scene/Behaviour.h"

class GradientTest : public engine::Behaviour {};
