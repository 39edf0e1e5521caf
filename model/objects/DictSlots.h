#pragma once
// A walk over the non-empty entries of a list of owned dictionaries (the project's table, the
// VFSM-type and unit-type sets), in order.

#include "platform/core/Types.h"

#include <memory>
#include <vector>

// Calls f for every non-empty entry; the number of entries it was called for.
template <class TDict, class F> WORD ForEachDict(const std::vector<std::unique_ptr<TDict>>& slots, F&& f) {
    WORD count = 0;
    for (const auto& dict : slots) {
        if (dict == nullptr)
            continue;
        f(*dict);
        ++count;
    }
    return count;
}
