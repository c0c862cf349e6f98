#pragma once
// The sub-structure search: a chain of two to four atoms given by element symbol and pi status,
// found in the loaded structure one instance after another, each measured.
namespace qb {

// Empties the query (SubStrAtoms, SubStrPi, SubStrMatch).
void ClearSubStr();
// The dialogue of the Query menu's "Sub-Structure Search": asks the query, then searches.
void SubStrSearch();
// Finds, reports and offers the instances from where the last search stopped, until the user
// stops or none is left; attach is the query atom carrying query atom 4 (2, else 3).
void SubStrSeek(int attach);
// The question after an instance (Seek, View or Exit), asked again when the movement panel that
// "View" opened is left; "Seek" goes on from the instance the search rests at.
void SubStrSeekMenu();

} // namespace qb
