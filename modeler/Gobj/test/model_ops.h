#ifndef ZR_TEST_MODEL_OPS_H
#define ZR_TEST_MODEL_OPS_H

// Looking into a model for the tests of its constructions and transformations.

#include "Gobj/GeomComp.h"
#include "Gobj/gobj_int.h"

#include "items.h"

#include <functional>
#include <string>
#include <vector>

/// The items of one kind directly in the model, in slot order.
inline std::vector<OdcObject>
items_of_kind(OdcObject m, int kind)
{
  std::vector<OdcObject> out;
  gobj_for_items(gobj_model(m).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == kind)
      out.push_back(item.obj);
    return true;
  });
  return out;
}

inline int
count_of(OdcObject m, int kind)
{
  return static_cast<int>(items_of_kind(m, kind).size());
}

/// What f prints on standard output.
inline std::string
stdout_of(const std::function<void()> &f)
{
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

inline std::string
name_text(OdcObject o)
{
  const auto *n = reinterpret_cast<const char *>(send(o, "name"));
  return n ? n : "";
}

#endif
