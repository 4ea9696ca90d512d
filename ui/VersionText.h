#pragma once
// VersionText: a label that shows the installed version of the game after a prefix
// ("Version 1.0"), for the settings screen.

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

class VersionText : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<VersionText>& f) { f.Add("_prefix", &VersionText::_prefix); }

protected:
    void OnCreate() override;

private:
    std::string _prefix = "Version ";
};
