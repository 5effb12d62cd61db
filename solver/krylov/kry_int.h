// What the files of the Krylov library share: the scalars of the stopping bound.
#pragma once

struct KryBounds {
  double abb; // ||b||_2
  double abA; // largest |a_ij| seen
  double abP; // largest |p_ij|
};

/// The library's one record of bounds.
KryBounds &kry_bounds(void);
