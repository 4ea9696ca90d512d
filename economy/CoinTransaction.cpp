#include "economy/CoinTransaction.h"

#include "platform/storage/StoredSettings.h"
#include "values/Value.h"

void CoinTransaction::Apply(Tavrin::ObjectEssentials::IValue<int>& coins, int newBalance,
                            const std::function<void()>& alsoWrite) {
    const int previous = coins.Get();
    try {
        engine::StoredSettings::Batch batch;
        coins.Set(newBalance);
        if (alsoWrite) alsoWrite();
        batch.Commit();
    } catch (...) {
        // The batch has been rolled back by now; the value's copy in memory has not.
        if (auto* value = dynamic_cast<Tavrin::ObjectEssentials::Scriptable::Value<int>*>(&coins))
            value->RevertTo(previous);
        throw;
    }
}
