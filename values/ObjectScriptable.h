#pragma once
// The base of the value framework's data assets: values, events, commands, queries.

#include "platform/resources/DataAsset.h"

namespace Tavrin::ObjectEssentials::Scriptable {

class ObjectScriptable : public engine::DataAsset {
public:
    // Puts the asset back into its designed state before a build is made. The running
    // game never calls it.
    virtual void ResetOnBuild() {}
};

}  // namespace Tavrin::ObjectEssentials::Scriptable
