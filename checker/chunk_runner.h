// SPDX-License-Identifier: MIT
#pragma once
// Work cut into numbered chunks, run by a few threads at once: the name table and the walk for
// unreached topics of a file of millions of topics. Each thread takes the next chunk nobody has
// taken, so a slow chunk holds up only its own thread.

#include <cstddef>
#include <functional>

namespace checker {

// Runs job(i) once for every i in [0, count), on up to `threads` threads, the caller's among
// them; which thread runs which chunk is not fixed. Threads that cannot start leave their
// chunks to the others (at worst the caller runs them all). The first exception a job throws is
// thrown again here, after every thread has stopped; the chunks not yet begun are not run.
void RunChunks(unsigned threads, std::size_t count, const std::function<void(std::size_t)>& job);

}  // namespace checker
