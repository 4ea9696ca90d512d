#pragma once

#include "platform/scene/Fields.h"

// What a locked skin costs.
struct LockDetails {
    int coins = 0;

    static void DescribeFields(engine::FieldList<LockDetails>& f) { f.Add("coins", &LockDetails::coins); }
};
