// The coupler model of the current STAGS analysis object: the coupler model file with both
// decks and the shell-crack blocks, the points file, the model snapshot and the request file.
// Every file is written under a temporary name beside its own and takes its name when the
// writer is done with it.
#include "Ait/ait_int.h"

#include "Dgb/dgb_stags_rec.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_stags.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Utl/utl_echo.h"

#include <cstdio>
#include <string>

AitOutFile::~AitOutFile()
{
  close();
}

int
AitOutFile::open(const char *base, const char *ext, FILE **fp)
{
  *fp = nullptr;
  // Any file still open is finished first, because close renames by the names that are about to be
  // overwritten.
  close();
  char name[80];
  const int len = std::snprintf(name, sizeof(name), "%s.%s", base ? base : "", ext ? ext : "");
  // A name of 80 characters or more is refused, as a cut one could name a different file.
  if (len < 0 || len >= static_cast<int>(sizeof(name)))
    return 0;
  target_ = name;
  temp_ = target_ + ".tmp";
  fp_ = std::fopen(temp_.c_str(), "w");
  *fp = fp_;
  return fp_ ? 1 : 0;
}

// The target is replaced only after flush, error check and close have all succeeded; otherwise the
// temporary file is removed and an earlier target stays. A second call finds no file and returns
// 0, so the destructor does nothing after an explicit close.
int
AitOutFile::close()
{
  if (!fp_)
    return 0;
  const bool written = std::fflush(fp_) == 0 && !std::ferror(fp_);
  const bool closed = std::fclose(fp_) == 0;
  fp_ = nullptr;
  if (!written || !closed || std::rename(temp_.c_str(), target_.c_str()) != 0) {
    std::remove(temp_.c_str());
    return 0;
  }
  return 1;
}

int
ait_writeCPLRRqsts(FILE *fp, int load_system)
{
  int ne = 0;
  AitGetNumElements(&ne);
  for (aitElem el = 1; el <= ne; el++) {
    const std::vector<eBC> loads = ait_elem_edge_loads(el);
    if (loads.empty())
      continue;
    const int s = ait_stag_el_num(el);
    for (const eBC &r : loads) {
      // Each load takes eleven lines: five integers, then six components. A component without its
      // force flag is written as zero, so the reader's count stays fixed.
      std::fprintf(fp, "%d\n%d\n%d\n%d\n%d\n", 2, s, r.edge_num, r.local ? 0 : 2, load_system);
      for (int c = 0; c < 6; c++)
        std::fprintf(fp, "%10.9e\n", r.force[c] ? r.bc_val[c] : 0.0f);
    }
  }
  return 1;
}

int
WriteRequestFile(OdcObject ao, const char *, int load_system)
{
  const AnalysisPart *part = ait_ao_part(ao);
  if (!part)
    return 0;
  AitOutFile out;
  FILE *fp = nullptr;
  if (!out.open(part->fs_model, "rqst.cplr", &fp))
    return 0;
  AitSetGblAnalParams(0, 2);
  if (!AitSTAGInitialize(aitGET))
    return 0;
  std::fputs("%+CPLR\n", fp);
  std::fprintf(fp, "%s %s\n", part->fs_model, part->fs_model);
  std::fprintf(fp, "0\n");
  const int ok = ait_writeCPLRRqsts(fp, load_system);
  if (ok) {
    std::fprintf(fp, "1\n");
    std::fprintf(fp, "-1\n");
  }
  AitSTAGDone();
  // The close stands first in the condition, so it runs whether or not the requests were written.
  return out.close() && ok ? 1 : 0;
}

// Writes the model and points files, then the snapshot, and last the request file. It returns 1
// only when all of them succeed.
int
ait_define_cplr_model(OdcObject ao, const DgbRunSTAGS *run, const STAGSInpData *sel)
{
  const AnalysisPart *part = ait_ao_part(ao);
  if (!part || !run || !sel)
    return 0;
  if (!gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0)) {
    utl_echo_printf("Not a shell structure.\n");
    return 0;
  }
  const char *fs = part->fs_model;
  int status = 1;
  {
    AitOutFile model, points;
    FILE *fp = nullptr, *pts = nullptr;
    // The points file is not tried when the model file cannot be opened, and the analysis is not
    // initialized unless both are open.
    const bool opened = model.open(fs, "new.cplr", &fp) && points.open(fs, "pts", &pts);
    AitSetGblAnalParams(0, 2);
    if (!opened || !AitSTAGInitialize(aitGET))
      status = 0;
    if (status) {
      std::fprintf(fp, "BinBEGIN\n");
      ait_writeSTAGSBin(fp, fs, run);
      std::fprintf(fp, "BinEND\n");
      std::fprintf(fp, "InpBEGIN\n");
      if (!ait_writeSTAGSInp(fp, fs, run, sel)) {
        status = 0;
        // The failing path ends the analysis here because the block that otherwise does so is
        // skipped.
        AitSTAGDone();
      }
    }
    if (status) {
      std::fprintf(fp, "InpEND\n");
      std::fprintf(fp, "CrkBEGIN\n");
      int n = 0;
      gas_GetNumCRKs(&n);
      for (int slot = 1; slot <= n; slot++) {
        OdcObject c = 0;
        // Slots without a crack object, or whose object answers typeOf with anything but 0, get no
        // CrkIntBEGIN block.
        if (gas_GetCRK(gas_CrknumOfSlot(slot), &c) != gasTrue || !c ||
            OdcSendMsg(c, "typeOf", 0, 0, 0, 0, 0, 0) != 0)
          continue;
        std::fprintf(fp, "CrkIntBEGIN\n");
        OdcSendMsg(c, "writeCplrDesc", OdcPtrToArg(fp), 0, 0, 0, 0, 0);
      }
      std::fprintf(fp, "CrkEND\n");
      std::fprintf(pts, "%s\n%s\n", fs, fs);
      gbl_write_nodes3(pts);
      AitSTAGDone();
      // One time value ties the results together: it is the snapshot's title, the tag set on the
      // analysis object and the number in the Info block. The last two are written only once the
      // snapshot exists, so they do not refer to a failed one.
      const long tag = GetCurTimeSecs();
      char title[32], snapshot[96];
      std::snprintf(title, sizeof(title), "%d", static_cast<int>(tag));
      std::snprintf(snapshot, sizeof(snapshot), "%s.cplr.fys", fs);
      if (!gbl_write_fys(snapshot, title, 0)) {
        status = 0;
      } else {
        OdcSendMsg(ao, "setFsTag", static_cast<int>(tag), 0, 0, 0, 0, 0);
        std::fprintf(fp, "InfoBEGIN\n");
        std::fprintf(fp, "%d\n", static_cast<int>(tag));
        std::fprintf(fp, "InfoEND\n");
        std::fprintf(fp, "cpEND\n");
      }
    }
    // Both files take their names here, whatever was written into them.
    const int m = model.close(), p = points.close();
    if (opened && (!m || !p))
      status = 0;
  }
  // Runs after the block has closed the model files, and also when they failed. The load system is
  // passed one higher, so 0 is written as 1.
  const int request = WriteRequestFile(ao, "defineCplrModel", run->load_system + 1);
  return status && request ? 1 : 0;
}
