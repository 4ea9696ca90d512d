#include "economy/CoinTransaction.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/storage/StoredSettings.h"
#include "values/Value.h"

namespace {

// A listener that fails again here is logged; the failure that undid the step is the one
// that goes on to the caller.
void TellRestoredBalance(Tavrin::ObjectEssentials::Scriptable::Value<int>& coins) {
    try {
        coins.OnChangedEvent();
    } catch (const std::exception& error) {
        engine::Log::Error("A coin listener failed while being told the balance after an undone change: {0}", error.what());
    }
}

}  // namespace

void CoinTransaction::Apply(Tavrin::ObjectEssentials::IValue<int>& coins, int newBalance,
                            const std::function<void()>& alsoWrite) {
    const int previous = coins.Get();
    try {
        engine::StoredSettings::Batch batch;
        coins.Set(newBalance);
        if (alsoWrite) alsoWrite();
        batch.Commit();
    } catch (...) {
        // The batch has been rolled back by now; the value's copy in memory has not, and the
        // listeners told of the new balance would go on showing it.
        if (auto* value = dynamic_cast<Tavrin::ObjectEssentials::Scriptable::Value<int>*>(&coins)) {
            value->RevertTo(previous);
            TellRestoredBalance(*value);
        }
        throw;
    }
}
