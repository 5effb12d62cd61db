#ifndef DGB_STAGS_REC_H
#define DGB_STAGS_REC_H

// The record of the STAGS run dialog, apart from the dialog so that the coupler writers read it
// without the window system.

inline constexpr int DGB_STAGS_MAX_VALS = 10;

/// The STAGS run options, built by the STAGS command for every run.
struct DgbRunSTAGS {
  int load_system; ///< 0 load system A, 1 load system B
  int nonlinear;   ///< not edited here
  int material;    ///< 0 elastic, 1 plastic
  int num_vals;    ///< points of the stress-strain curve, at most DGB_STAGS_MAX_VALS
  int solution;    ///< 0 linear, 1 geometrically linear, 2 non-linear
  int corotation;  ///< 0 corotational, 1 non-corotational
  float start_load_factor;
  float load_factor_incre;
  float max_load_factor;
  int cpu_time; ///< limit of CPU seconds
  int step_cut; ///< limit of step cuts
  int global_contraint;
  int fix[6]; ///< x, y, z displacement and rotation: 0 free, 1 fixed
  int CTOA_criterion;
  float ctoa_angle;
  float ctoa_distance; ///< distance behind the tip
  char *file_name;
  float stress[DGB_STAGS_MAX_VALS];
  float strain[DGB_STAGS_MAX_VALS];
  int rivet_pattern;
  int rivet_ptn_opt; ///< 0 rigid link, 1 rigid spring, 2 least square
  int part_through;
  int part_through_layer; ///< the layer that holds the crack
};

#endif
