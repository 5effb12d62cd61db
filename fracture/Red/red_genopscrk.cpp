// Crack forms of the current-level edits. Crack sides cannot yet be edited on one level: each
// form reports so and leaves the model as it is.

#include "Red/red_crk.h"

#include "Err/err_pckg.h"

namespace {

int
not_yet(const char *form)
{
  err_direct_error(ERR_INFORMATION, "RED", "NO_CRK_SIDE_EDIT", form,
                   "cannot edit a crack side on one level yet.", nullptr, ERR_NO_PARAM);
  return 0;
}

} // namespace

int
red_acrk_manife(Map_pnt *, Edge **, Orient *, int *, Vertex **, Face **, Face **)
{
  return not_yet("red_acrk_manife :");
}

int
red_acrk_genloop(
    int, Map_pnt *, Vertex **, Edge **, int *, Vertex **, int *, Red_face_list *, int *, Face **)
{
  return not_yet("red_acrk_genloop :");
}

int
red_gencrkesplit(Edge *, Vertex *, float *, float, Edge **, Vertex **)
{
  return not_yet("red_gencrkesplit :");
}

int
red_genbranchesplit(Edge *, Vertex *, float *, float, Edge **, Vertex **)
{
  return not_yet("red_genbranchesplit :");
}

int
red_gencrkemerge(Edge *, Vertex *)
{
  return not_yet("red_gencrkemerge :");
}

int
red_genbranchemerge(Edge *, Vertex *)
{
  return not_yet("red_genbranchemerge :");
}

int
red_dcrk_genev(Edge *, Face *, int *)
{
  return not_yet("red_dcrk_genev :");
}

int
red_dcrk_genv(Vertex *, Face **)
{
  return not_yet("red_dcrk_genv :");
}

int
red_homogcrkface(Face *)
{
  return not_yet("red_homogcrkface :");
}
