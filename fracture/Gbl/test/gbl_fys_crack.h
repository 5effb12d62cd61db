#ifndef GBL_FYS_CRACK_H
#define GBL_FYS_CRACK_H

// The cracks of the model in memory through the model file: their types, fronts and front
// vertices before and after a write and a read in both forms.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CrkObj/crk_threed.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Utl/lst.h"

namespace gbl_fys_crack {

inline std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Per crack in table order: its type, then per front the positions of its vertices.
struct CrackShape {
  int type = -1;
  std::vector<std::vector<GeoPoint>> fronts;
};

inline std::vector<CrackShape>
crack_shapes()
{
  std::vector<CrackShape> out;
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 1; slot <= n; slot++) {
    OdcObject crk = 0;
    if (!gas_GetCRK(gas_CrknumOfSlot(slot), &crk))
      continue;
    CrackShape s;
    s.type = static_cast<int>(OdcSendMsg(crk, "typeOf", 0, 0, 0, 0, 0, 0));
    const int nf = static_cast<int>(OdcSendMsg(crk, "getNumFronts", 0, 0, 0, 0, 0, 0));
    for (int f = 0; f < nf; f++) {
      lstHandle vl = nullptr;
      OdcSendMsg(crk, "getFrontVLST", f, OdcPtrToArg(&vl), 0, 0, 0, 0);
      std::vector<GeoPoint> pts;
      if (vl)
        for (lstPos p = lstFIRST(vl); p && p != lstEND(vl); p = lstNEXT(vl, p)) {
          lstPtr d = nullptr;
          lstRETRIEVE(vl, p, &d);
          if (d)
            pts.push_back(gbl_vertex_xyz(*reinterpret_cast<Vertex **>(d)));
        }
      s.fronts.push_back(pts);
    }
    out.push_back(s);
  }
  return out;
}

/// The model file written from the model in memory, with the object handles of its crack
/// table set to 0: they are live handles of the object table, which hands out its slots in an
/// order of its own after every read, and mean nothing on reading. The table's entries
/// (handle, type) are found as they are stored: in binary after the table's count, in ASCII
/// after the end mark of its slot list and before the first crack's type and name. A file in
/// which they are not found once gives "".
inline std::string
written_without_handles(const std::string &path, const char *title, int ascii)
{
  std::vector<std::pair<int, int>> entries;
  std::string first_name;
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 1; slot <= n; slot++) {
    OdcObject crk = 0;
    if (!gas_GetCRK(gas_CrknumOfSlot(slot), &crk))
      continue;
    entries.emplace_back(static_cast<int>(crk),
                         static_cast<int>(OdcSendMsg(crk, "typeOf", 0, 0, 0, 0, 0, 0)));
    if (entries.size() == 1)
      first_name = reinterpret_cast<const char *>(OdcSendMsg(crk, "nameOf", 0, 0, 0, 0, 0, 0));
  }
  if (entries.empty())
    return "";
  if (gbl_write_fys(path.c_str(), title, ascii) != 1)
    return "";
  std::string bytes = slurp(path), stored, masked;
  auto word = [&](std::string &out, int v) {
    if (ascii) {
      out += std::to_string(v) + "\n";
      return;
    }
    for (int k = 0; k < 4; k++)
      out += static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xff);
  };
  if (ascii)
    stored = masked = "\n";
  for (std::string *s : {&stored, &masked})
    word(*s, ascii ? -1 : static_cast<int>(entries.size()));
  for (const auto &[handle, type] : entries) {
    word(stored, handle);
    word(stored, type);
    word(masked, 0);
    word(masked, type);
  }
  if (ascii)
    for (std::string *s : {&stored, &masked}) {
      word(*s, entries[0].second);
      *s += first_name + "\n";
    }
  const size_t at = bytes.find(stored);
  if (at == std::string::npos || bytes.find(stored, at + 1) != std::string::npos)
    return "";
  return bytes.replace(at, stored.size(), masked);
}

/// The model in memory written in both forms, read back, written and read again: same
/// cracks, fronts and front vertices, and the third write the second byte for byte but for
/// the crack table's object handles.
inline void
expect_crack_round_trip(const char *title)
{
  const std::vector<CrackShape> before = crack_shapes();
  ASSERT_FALSE(before.empty());
  gbl_fys_set_date("Tue Dec 29 00:00:00 2026  \n");
  const std::string base = "/tmp/gbl_fys_crack_" + std::to_string(getpid());
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii ? "ASCII" : "binary");
    const std::string a = base + (ascii ? "_a.afys" : "_a.fys");
    const std::string b = base + (ascii ? "_b.afys" : "_b.fys");
    const std::string c = base + (ascii ? "_c.afys" : "_c.fys");
    struct Cleanup {
      std::vector<std::string> files;
      ~Cleanup()
      {
        for (const std::string &p : files) {
          unlink(p.c_str());
          unlink((p + ".bck").c_str());
        }
      }
    } cleanup{{a, b, c}};
    int vers[2];
    ASSERT_EQ(gbl_write_fys(a.c_str(), title, ascii), 1);
    gbl_vldrreset();
    ASSERT_EQ(gbl_read_fys(a.c_str(), vers, ascii), 1);
    const std::string second = written_without_handles(b, title, ascii);
    ASSERT_NE(second, "");
    gbl_vldrreset();
    ASSERT_EQ(gbl_read_fys(b.c_str(), vers, ascii), 1);
    const std::vector<CrackShape> after = crack_shapes();
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); k++) {
      EXPECT_EQ(after[k].type, before[k].type) << "crack " << k;
      ASSERT_EQ(after[k].fronts.size(), before[k].fronts.size()) << "crack " << k;
      for (size_t f = 0; f < after[k].fronts.size(); f++) {
        const auto &p = before[k].fronts[f], &q = after[k].fronts[f];
        ASSERT_EQ(q.size(), p.size()) << "crack " << k << " front " << f;
        for (size_t i = 0; i < p.size(); i++) {
          EXPECT_NEAR(q[i].x, p[i].x, 1e-6) << k << " " << f << " " << i;
          EXPECT_NEAR(q[i].y, p[i].y, 1e-6) << k << " " << f << " " << i;
          EXPECT_NEAR(q[i].z, p[i].z, 1e-6) << k << " " << f << " " << i;
        }
      }
    }
    const std::string third = written_without_handles(c, title, ascii);
    ASSERT_NE(third, "");
    EXPECT_TRUE(third == second) << "the third write is the second";
  }
  gbl_fys_set_date(nullptr);
}

} // namespace gbl_fys_crack

#endif
