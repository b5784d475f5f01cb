#pragma once
// What the caller that decides does with the outcome of an engine call: it shows the outcome's
// failures, if any, each in its box, and goes on with the outcome.
#include "engine/engine_boxes.h"

namespace testsupport {

template <class Outcome>
Outcome Shown(Outcome outcome) {
    for (const engine::Failure& failure : outcome.failures) engine::ShowEngineFailure(failure);
    return outcome;
}

// The same for a call that gives a value or its failure; true when it gave the value.
template <class T>
bool Shown(const engine::Expected<T>& expected) {
    if (!expected) engine::ShowEngineFailure(expected.Error());
    return expected.HasValue();
}

}  // namespace testsupport
