#pragma once
// CoinTransaction: a change of the coin balance together with the stored writes that
// go with it (a skin unlocked, a reward marked collected), as one step. Either all of
// them reach the stored settings or none does:
//   - the writes go into one StoredSettings::Batch, so a process that dies before the
//     end leaves the store as it was;
//   - when anything on the way throws (a listener of the coin value, say), the batch
//     is rolled back, the coin value in memory is brought back in line with the store,
//     and the value's listeners are told the balance that is stored again, before the
//     error goes on.

#include <functional>

#include "values/IValue.h"

class CoinTransaction {
public:
    static void Apply(Tavrin::ObjectEssentials::IValue<int>& coins, int newBalance,
                      const std::function<void()>& alsoWrite);
};
