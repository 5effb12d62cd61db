// The geometry file from which an analysis starts, the vector-field file of a model's points
// and patch corners, and the model's display with its flags.

#include "Gobj/ZarObject.h"

#include "Gobj/gobj_int.h"

#include <cstdio>
#include <vector>

// No version marker follows the tolerance, so the records carry no retain field. The first
// exterior patch of the whole file is written in mode 0: in a thin shell it is the one
// exterior face the reader needs before it adds the others as interior faces.
OdcReturnVal
zo_print_fsys_file(ODC_METHOD_PARAMS)
{
  FILE *fd = gobj_arg<FILE>(a1);
  const int mode = static_cast<int>(a2);
  const GeomCompPart &g = gobj_model(self).gcomp;
  float tol = 0.001f;
  gobj_for_items(g, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypeSurface || item.obj_type == GeoTypeGroup) {
      float t = 0.0f;
      gobj_send(item.obj, "tolerance", OdcPtrToArg(&t));
      tol = gobj_clamp_tolerance(t);
    }
    return true;
  });
  std::fprintf(fd, "%16.9g\n", static_cast<double>(tol));
  int first = 1;
  for (int pass = 0; pass < 2; ++pass)
    gobj_for_items(g, [&](const gcmItem &item, tblKey) {
      if (item.obj_type == GeoTypeGroup) {
        gobj_send(item.obj, "printFSYSFile", a1, mode, OdcPtrToArg(&first), pass);
      } else if (item.obj_type == GeoTypeSurface) {
        const bool interior = gobj_send(item.obj, "getInteriorFlag") != 0;
        if (pass == 0 && !interior) {
          gobj_send(item.obj, "report", a1, first ? 0 : mode);
          first = 0;
        } else if (pass == 1 && interior) {
          gobj_send(item.obj, "report", a1, mode);
        }
      }
      return true;
    });
  std::fputs("END   -1\n", fd);
  return self;
}

OdcReturnVal
zo_print_vec_fld_file(ODC_METHOD_PARAMS)
{
  FILE *fd = gobj_arg<FILE>(a1);
  const GeomCompPart &g = gobj_model(self).gcomp;
  std::vector<OdcObject> points, patches;
  gobj_for_items(g, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypePoint)
      points.push_back(item.obj);
    else if (item.obj_type == GeoTypeSurface)
      patches.push_back(item.obj);
    return true;
  });
  std::vector<GeoCoord> at;
  for (OdcObject p : points)
    at.push_back(gobj_location(p));
  std::fputs("%+ Mrep File\n", fd);
  std::fprintf(fd, "%zu %zu 3 0 0\n\n", patches.size(), points.size());
  // With fewer than two points there is no spacing to scale: corners must match exactly.
  const float tol = at.size() >= 2 ? GeoDist(&at[0], &at[1]) / 10000.0f : 0.0f;
  for (size_t k = 0; k < patches.size(); ++k) {
    int n = 0;
    GeoCoord corners[4];
    gobj_send(patches[k], "corners", OdcPtrToArg(&n), OdcPtrToArg(corners));
    n = n < 0 ? 0 : n > 4 ? 4 : n;
    std::fprintf(fd, "%zu %d", k + 1, n == 4 ? 1 : 2);
    for (int c = 0; c < n; ++c) {
      long number = -1;
      for (size_t j = 0; j < at.size() && number < 0; ++j)
        if (gobj_within(at[j], corners[c], tol))
          number = static_cast<long>(j + 1);
      std::fprintf(fd, " %ld", number);
    }
    std::fputs("\n", fd);
  }
  std::fputs("\n", fd);
  for (size_t j = 0; j < at.size(); ++j)
    std::fprintf(fd, "%zu %16.9g %16.9g %16.9g\n", j + 1, static_cast<double>(at[j].x),
                 static_cast<double>(at[j].y), static_cast<double>(at[j].z));
  std::fputs("\n", fd);
  for (size_t j = 0; j < points.size(); ++j) {
    const auto *name = reinterpret_cast<const char *>(gobj_send(points[j], "name"));
    std::fprintf(fd, "~name %s %zu\n", name ? name : "", j + 1);
  }
  std::fputs("\n", fd);
  return self;
}

OdcReturnVal
zo_display(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &ZarObjectClassRec, "display", gobj_model(self).zar.dsp_type, a1, 0, 0,
                      0);
}
