#pragma once
// LevelCreatorTemplateSelector: names the template of every tile after the first.

#include "level/CycleTile.h"
#include "platform/scene/Behaviour.h"

class LevelCreatorTemplateSelector : public engine::Behaviour {
public:
    // The template to clone for the next tile, or null when none may come now.
    virtual ICycleTile* GetSelectedTemplate() = 0;
};
