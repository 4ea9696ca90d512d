#pragma once
// AutoDestroy: destroys its object `_lifeTime` seconds of game time after its creation.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

class AutoDestroy : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<AutoDestroy>& f) { f.Add("_lifeTime", &AutoDestroy::_lifeTime); }

protected:
    void OnCreate() override;

private:
    float _lifeTime = 0.0f;
};
