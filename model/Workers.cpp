#include "model/Workers.h"

#include "model/ProgramState.h"

#include <memory>

namespace qb {

namespace {
// Threads cannot be copied or reset to start values, so the state object holds the pool through
// a pointer, among the things a reset passes over.
struct WorkersHolder {
    std::unique_ptr<plat::WorkPool> pool;
};
} // namespace

plat::WorkPool& Workers()
{
    auto& holder = ProgramState::Instance().Wiring<WorkersHolder>();
    if (!holder.pool) holder.pool = std::make_unique<plat::WorkPool>(plat::ThreadsFromEnvironment());
    return *holder.pool;
}

void StopWorkers()
{
    ProgramState::Instance().Wiring<WorkersHolder>().pool.reset();
}

} // namespace qb
