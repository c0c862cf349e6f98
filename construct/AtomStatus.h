#pragma once
// The review of one atom's status (element, pi status and pi symbol, covalent radius, total bond
// order, partial bond and metal radius data) and the changes that govern its geometry: the pi
// status, the pi symbol and the covalent radius.
namespace qb {

// atom 0 asks for the atom, and the review goes on atom after atom until "Exit", an empty answer
// or a metal left unchanged; under "SYx" (valence elaboration of one chosen atom) exactly the
// atom given is handled, straight to the changes. With no structure nothing happens.
void AtomStatus(int& atom);

} // namespace qb
