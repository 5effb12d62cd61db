#ifndef CRK_SIFS_H
#define CRK_SIFS_H

// What the senders of the stress intensity selectors of a three-dimensional crack hand in:
//   "getSifs" (edge)                     options dialog, then the factors of the edge's front
//   "getSifsAuto" (edge, DgbCrkOpt *)    the same with the caller's options, kept by the crack
//   "setSifs" (frt, edge, n, SifVec *)   n values at n new geometry points of front frt
//   "setSifsAtNodes" (frt, edge, n, SifVec *) one value per mesh node along the front
//   "sifsAvail" (frt), "returnSifs" (frt, int *n, float **ki), "displaySifs" (edge)
//   "saveSIFHistory", "computeSIFHistory", "getSIFHistory" (edge, FatigData **, int *steps)
//   "printSifsAuto" (edge, FILE *), "fileInfo" (edge, auto_flag, prefix, frt)
// Arrays handed out (returnSifs, getSIFHistory) stay the crack's; callers do not free them.

/// The three stress intensity factors of one front point: K_I, K_II, K_III.
struct SifVec {
  float mode[3];
};

#endif
