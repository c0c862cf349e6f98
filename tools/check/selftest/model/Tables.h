/*
 * Shares constants, a counter and a small holder type.
 */
#pragma once
#include "platform/Runtime.h"
#include "analysis/Up.h"
namespace qb {
inline const int kFixed = 3;
constexpr double kPi = 3.14;
extern int LooseCount;
/* A write through this reference changes State()'s own member. */
inline int& AliasOfMember = State().member;
struct Holder {
    int member = 0;
    static int sharedCount;
    static const int kLimit = 4;
    static void Reset();
};
}
