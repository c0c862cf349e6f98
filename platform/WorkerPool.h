#pragma once
// The program's one pool of worker threads. Work handed to it is split by index: each index is
// done once, by whichever worker takes it, and the caller takes indices too until none is left,
// so a pool of one worker is the caller's own thread and nothing else. Work must write nothing
// but the slot of its own index (and the room of its worker number).
#include <functional>

namespace plat {

// The number of workers (the calling thread counted): QELBRIX_THREADS when it is a whole number
// of at least 1, else as many as the machine has cores.
int WorkerCount();
// Sets the number of workers (at least 1; tests and benchmarks compare counts in one process).
// 0 returns to QELBRIX_THREADS or the machine's cores.
void SetWorkerCount(int count);

// f(index, worker) for each index in [0, count), worker in [0, WorkerCount()); returns when every
// index is done. Called from inside such work, it does the indices on the calling thread.
void ForEachIndex(int count, const std::function<void(int index, int worker)>& f);
// The same on at most `most` workers (the caller counted): work too small to feed them all is not
// spread so thin that waking them costs more than it gains.
void ForEachIndex(int count, int most, const std::function<void(int index, int worker)>& f);

} // namespace plat
