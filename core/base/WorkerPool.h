#pragma once

#include <cstddef>
#include <functional>

namespace qordale {

// Runs work(0) .. work(count - 1) on the program's worker threads and the caller's, and
// returns when all have run. The threads are started on first use and kept for the
// program's life: under wine starting one takes about a millisecond, which a parse of a
// million lines would otherwise pay eight times over. Where no thread can be started, the
// caller runs everything. Work must not throw, and must not itself call RunOnWorkers.
void RunOnWorkers(int count, const std::function<void(int)>& work);

// The same over `count` items cut into `pieces` runs of consecutive ones: work(piece, from,
// to) for the items [from, to) of each.
void RunInPieces(std::size_t count, int pieces,
                 const std::function<void(int, std::size_t, std::size_t)>& work);

// How many threads RunOnWorkers runs work on at once, the caller's included.
int WorkerCount();

}  // namespace qordale
