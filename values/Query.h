#pragma once
// Query: a data asset that carries a function for whoever asks it. It has no
// behaviour of its own.

#include <any>
#include <functional>

#include "values/ObjectScriptable.h"

namespace Tavrin::ObjectEssentials::Scriptable {

class Query : public ObjectScriptable {
public:
    using RunnerType = std::function<std::any(const std::any&)>;

    const RunnerType& Runner() const { return _runner; }
    virtual void SetRunner(RunnerType runner) { _runner = std::move(runner); }

private:
    RunnerType _runner;
};

}  // namespace Tavrin::ObjectEssentials::Scriptable
