#ifndef RED_CONFIG_H
#define RED_CONFIG_H

// The topology kernel's configuration of the fracture program: the operators whose calling
// form is its own (the solid modeler's single-level configuration has a header of this name
// of its own, with its forms), and the small differences of shared bodies as constants. The
// kernel sources that both configurations compile include it by this path.

#include "Red/red_defs.h"
#include "Red/red_locate_scope.h"

/// A face with one loop on n existing edges in loop order; at an edge already used by faces
/// the new face goes next to the use on f_list[i] with orientations f_orients[i] and
/// e_orients[i]. When the face closes off a volume a new region and shell are made (else
/// *newr and *news are null).
int red_m_f(int n,
            Edge **e_list,
            Face **f_list,
            Orient *f_orients,
            Orient *e_orients,
            Orient newf_orient,
            Face **newf,
            Loop **newl,
            Region **newr,
            Shell **news);

/// Floods over face uses joined across edges from fu: mark_flag 1 marks unmarked ones, 0
/// unmarks marked ones; each visited use is linked into s's face-use ring when s is given.
/// pflag 1 traces the visit on standard output.
void red_traverse_fu_shell(Faceuse *fu, Shell *s, int mark_flag, int pflag);
/// 1 when the new face's two uses are no longer joined (the face closes off a volume), with
/// the reached side left marked; 0 with every mark cleared. pflag 1 traces the flood.
int red_i_enclose(Face *newf, Shell *s, int pflag);

/// Every model is about to go (the topology is read anew): the point searches' face index
/// forgets them.
inline void
red_cfg_all_models_gone()
{
  red_scope_model_gone(nullptr);
}

/// Killing a face refuses one with a dangling edge (FOUND_KF_DANGLE).
inline constexpr bool red_kf_refuses_dangling = true;

/// A pick of a straight edge or chord is taken this far (as a fraction of its length) beyond
/// either end.
inline constexpr float red_pick_window = 0.01f;

/// The corner walk over a new patch's net refuses once every corner is placed before its
/// last side.
inline constexpr bool red_vtxpar_stops_when_placed = false;
/// The construction normal of a patch or triangle is first that of the least-squares plane of
/// its points.
inline constexpr bool red_constrnorm_fits_plane = false;

/// The deepest level whose model the descriptor iteration walks.
inline constexpr int red_top_level = MSH_MODEL;
/// The descriptor iteration without a current model only warns (WRNG_GB_MODTYPE).
inline constexpr bool red_gb_reports_empty_db = false;

/// Told of every make (made true) and kill of a descriptor: marks the program state changed
/// and the analysis stale.
void red_cfg_desc_changed(bool made);
/// Told of a face made or killed and of a model killed, so that the point-location scope
/// forgets them.
void red_cfg_face_made(Model *m, Face *f);
void red_cfg_face_killed(Model *m, Face *f);
void red_cfg_model_gone(Model *m);
/// The faces of the manifold sector from e1 to e2 about their common vertex (this kernel's form
/// also names the face to start from).
int red_i_manifsector(
    Edge *e1, Edge *e2, Face *f1, Orient surf_side, Vertex **common_vt, int *n, Edgeuse **eu);
inline int
red_cfg_manifsector(Edge *e1, Edge *e2, Face *f1, Orient side, Vertex **v, int *n, Edgeuse **eu)
{
  return red_i_manifsector(e1, e2, f1, side, v, n, eu);
}
/// Told of a face whose parameter box was stored anew.
void red_cfg_face_box_set(Face *f);

/// The list queries store what fits in silence.
inline constexpr bool red_list_diagnostics = false;
/// The loop, shell and region lists at a vertex keep the first answer even when it is null.
inline constexpr bool red_vertex_lists_keep_null_first = false;

#endif
