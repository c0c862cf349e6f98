#pragma once
// The drawing primitives of the model picture: the bond palette, an atom's colour by its type,
// an atom's circle (or its arc facing away from its one partner) and a bond line that tapers
// with depth.
#include "display/DisplayState.h"
#include <QString>

namespace qb {

// Bond palette and the constants of the bond start and spacing (InitDrawColours fills them;
// BondColDefault 0 means "not yet initialised").
inline int& BondColDefault = DisplaySt().BondColDefault;
inline int& BondColWeakPi = DisplaySt().BondColWeakPi;
inline int& BondColAlert = DisplaySt().BondColAlert;
inline int& BondColTSOdd = DisplaySt().BondColTSOdd;
inline int& BondColTSEven = DisplaySt().BondColTSEven;
inline int& BondColFraction = DisplaySt().BondColFraction;
inline int& BondColHighOrder = DisplaySt().BondColHighOrder;
inline int& HighlightColour = DisplaySt().HighlightColour;
inline double& GreyCircleColour = DisplaySt().GreyCircleColour;
inline double& MultiBondGap = DisplaySt().MultiBondGap;
inline double& SavedRadScale = DisplaySt().SavedRadScale;
inline double& BondStartScale = DisplaySt().BondStartScale;
inline int& LineWidthAdj = DisplaySt().LineWidthAdj;

void InitDrawColours(int defaultColour);
// Line width adjustment for the window size, and the radius scales of the present AtomRadScale.
void RefreshDrawScales();

// The packed colour of a type code (the table and its computed ranges; components clamped).
int TypeCodeColour(int t);

// mode 0: fore colour = palette colour `colour`. mode 1: colour of atom `atom` (or of the type
// code passed in `colour` when atom is 0), returned in `colour` and made the fore colour.
void SetAtomColour(int mode, int atom, int& colour);
void SetAtomColour(int mode, int atom, const int& colour);

// The atom's circle with radius increment; colour -1 grey, >= 0 that colour, < -1 an arc in
// colour -2 - code (written back). A highlight dot follows when the fill colour is not black.
void DrawAtomCircle(int atom, double increment, int& colour);
void DrawAtomCircle(int atom, double increment, const int& colour);

// A bond from end 1 to end 2 in the current bond pattern, widest at the nearer end.
void DrawBondSegs(double x1, double y1, double z1, double x2, double y2, double z2, int width, int colour);
// Pen width W(f) of a tapered segment: width x f + 0.055 rounded, halves to even.
int TaperWidth(int width, double f);

} // namespace qb
