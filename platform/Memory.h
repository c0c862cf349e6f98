#pragma once
// How the process takes memory from the system.

namespace plat {

// Lets the heap be backed by large (2 MB) pages where the system allows it on request, and keeps
// large blocks on the heap rather than in mappings of their own that are returned at every free.
// A first touch of a small page costs tens of microseconds on a virtual machine, and a load of a
// 20,000-atom structure touches some 3,500 of them (atom tables, file text, the neighbour grid):
// on large pages those touches are a handful. Nothing a program computes changes. Returns whether
// the heap was advised. Called once, at the start of the modeller.
bool PreferLargePagesForHeap();

} // namespace plat
