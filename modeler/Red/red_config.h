#ifndef RED_CONFIG_H
#define RED_CONFIG_H

// The topology kernel's configuration of the solid modeler: one geometry level, no cracks
// made, no program-state notifications. It declares the operators whose calling form is the
// modeler's own and holds the small differences of shared bodies as constants; the kernel
// sources shared with the fracture program include it by this path.

#include "Red/red_defs.h"

/// As the fracture program's face maker (the edge list checked with red_i_el, NO_MF_OKDATA
/// and 0 when it is no closed loop), except that only with last not 0 is the new face tested
/// for closing off a volume; *newr and *news get the region and shell made, or null.
int red_m_f(int n,
            Edge **e_list,
            Face **f_list,
            Orient *f_orients,
            Orient *e_orients,
            Orient newf_orient,
            Face **newf,
            Loop **newl,
            Region **newr,
            Shell **news,
            int last);

/// Floods over face uses joined across edges from fu: mark_flag 1 marks unmarked ones, 0
/// unmarks marked ones; each visited use is linked into s's face-use ring when s is given.
void red_traverse_fu_shell(Faceuse *fu, Shell *s, int mark_flag);
/// 1 when the new face's two uses are no longer joined (the face closes off a volume), with
/// the reached side left marked for the red_fill_shell_fu that follows; 0 with every mark
/// cleared.
int red_i_enclose(Face *newf, Shell *s);

/// The faces of the manifold sector from e1 to e2 about their common vertex, walked from e1's
/// use of orientation side; *eu is e2's use met at the end of the walk.
int red_i_manifsector(Edge *e1, Edge *e2, Orient side, Vertex **v, int *n, Edgeuse **eu);
/// The use of e1 on a face use of orientation side that starts at v, where a sector walk from
/// e1 begins; null when there is none.
Edgeuse *red_sup_sectorstart(Edge *e1, Vertex *v, Orient side);
/// The sector for the shared callers, which walk it again from its first face: *eu is e1's use
/// where the walk begins (the face named by those callers is not needed).
inline int
red_cfg_manifsector(Edge *e1, Edge *e2, Face *, Orient side, Vertex **v, int *n, Edgeuse **eu)
{
  Edgeuse *last = nullptr;
  if (!red_i_manifsector(e1, e2, side, v, n, &last))
    return 0;
  *eu = red_sup_sectorstart(e1, *v, side);
  return *eu != nullptr;
}

/// Every model is about to go (the topology is read anew): the modeler's point searches keep
/// no face index, so there is nothing to forget.
inline void
red_cfg_all_models_gone()
{}

/// Killing a face does not refuse one with a dangling edge.
inline constexpr bool red_kf_refuses_dangling = false;

/// A pick of a straight edge or chord counts only between its ends (both included).
inline constexpr float red_pick_window = 0.0f;

/// The corner walk over a new patch's net refuses once every corner is placed before its
/// last side.
inline constexpr bool red_vtxpar_stops_when_placed = true;
/// The construction normal of a patch or triangle is first that of the least-squares plane of
/// its points.
inline constexpr bool red_constrnorm_fits_plane = true;

/// The descriptor iteration walks the geometry level only.
inline constexpr int red_top_level = GEO_MODEL;
/// The descriptor iteration without a current model says "No entities in radial-edge
/// database." and finds nothing.
inline constexpr bool red_gb_reports_empty_db = true;

/// No program state and no point-location scope to tell of a make or kill.
inline void
red_cfg_desc_changed(bool)
{}
inline void
red_cfg_face_made(Model *, Face *)
{}
inline void
red_cfg_face_killed(Model *, Face *)
{}
inline void
red_cfg_model_gone(Model *)
{}
inline void
red_cfg_face_box_set(Face *)
{}

/// A list query reports on standard output a list too short for what it found and a tail vertex
/// off the edge.
inline constexpr bool red_list_diagnostics = true;
/// The loop, shell and region lists at a vertex keep the first answer even when it is null.
inline constexpr bool red_vertex_lists_keep_null_first = true;

#endif
