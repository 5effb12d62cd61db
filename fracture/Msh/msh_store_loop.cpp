// The loop of a face of the adjacency store; apart from the topology walks, so that the planar
// mesher links it without the kernel.

#include "Msh/msh_loops.h"

std::vector<tblKey>
msh_store_face_loop(mdbMesh mesh, mdbFace f, std::vector<tblKey> *rt)
{
  std::vector<tblKey> out;
  tblPtr d;
  if (!tblVALIDKEY(mesh->faceTB, f))
    return out;
  tblGET(mesh->faceTB, f, &d);
  lstHandle l = reinterpret_cast<mdbFTBEntry *>(d)->face_info;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr e;
    lstRETRIEVE(l, p, &e);
    out.push_back(reinterpret_cast<mdbFaceStruct *>(e)->tail);
    if (rt)
      rt->push_back(reinterpret_cast<mdbFaceStruct *>(e)->rt_face);
  }
  return out;
}
