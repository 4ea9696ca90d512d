#pragma once
// GameCountText: a label that shows how many games have been played, as its prefix
// followed by the count ("GAME COUNT - 12").

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace MyGame {

class GameCountText : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<GameCountText>& f) { f.Add("_prefix", &GameCountText::_prefix); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::string _prefix = "GAME COUNT - ";
    engine::Ref<engine::Text> _text;
    std::string _shown;  // reused each frame, so that an unchanged count allocates nothing
};

}  // namespace MyGame
