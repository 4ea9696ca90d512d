#pragma once
// The process's heap policy, set once by each program at its start (before the store and
// the content allocate much), never by a library on the way.

namespace engine::Heap {

// A store write is one SQLite transaction, and SQLite frees the buffers of a transaction at
// its end. Where they lie at the top of glibc's heap, glibc hands the memory back to the
// system at that free and faults it in again at the next malloc: a write then costs two to
// four times as much, depending on what else the heap holds. This sets the heap as glibc's
// own adjustment leaves it once the program has freed some large blocks (large blocks from
// the heap, trimmed only past twice that), from the start and for good. Nothing elsewhere.
void KeepSteady();

}  // namespace engine::Heap
