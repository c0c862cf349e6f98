#pragma once
// The run-time error number an action raises (0 when it raises none).
#include "platform/RtError.h"

namespace qtest {
template <typename F>
int RtErrorOf(F&& action)
{
    try {
        action();
    } catch (const plat::RtError& e) {
        return e.number();
    }
    return 0;
}
} // namespace qtest
