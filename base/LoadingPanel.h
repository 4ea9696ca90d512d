#pragma once
// LoadingPanel: the loading screen shown over a scene switch. Its Speed is its animator's
// playback speed (1 = normal).

#include "base/ShowHidable.h"

class LoadingPanel : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<LoadingPanel>& f) { ShowHidable::DescribeFields(f); }

    float Speed() const { return anim ? anim->Speed() : 1.0f; }
    void SetSpeed(float speed) {
        if (anim) anim->SetSpeed(speed);
    }
};
