// Writer and reader of the model file: its header, marker line and the order of its sections.

#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_fys_int.h"

#include "Ait/ait.h"
#include "Att/att_mm.h"
#include "Err/err_pckg.h"
#include "Gas/gas_file.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_addmanif.h"
#include "Red/red_defs.h"
#include "Red/red_file.h"
#include "Red/red_locate.h"
#include "Sas/sas_config.h"
#include "Sas/sas_init.h"
#include "Utl/utl_echo.h"
#include "Utl/utlfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <type_traits>

namespace {

constexpr char kHeaderId[] = "10101010101010101010101010101010";
constexpr char kMarker[] = "This file contains red & att data\n";
constexpr size_t kMarkerLen = 34;
constexpr int kCurMajor = 3;
constexpr int kCurMinor = 2;
static_assert(sizeof kMarker - 1 == kMarkerLen && sizeof kHeaderId - 1 == 32);

constexpr const char *kFileTypes[] = {"    B-REP\n", " FS State\n", " BEM Data\n", " FEM Data\n",
                                      "BEM Resp1\n", "BEM Resp2\n", " FEM Resp\n"};

struct FysState {
  char problem_desc[kTitleLen];
  bool date_fixed; ///< saves stamp fixed_date instead of reading the clock
  char fixed_date[kDateLen];
};
FysState fys = {"Untitled", false, {}};

void
file_error(const char *mnemonic, const char *name)
{
  // A text parameter is passed as the address of its first character.
  Param *p = reinterpret_cast<Param *>(const_cast<char *>(name));
  err_assert_error(ERR_INFORMATION, mnemonic, p, ERR_CHAR_PARAM);
}

void
open_error(const char *name)
{
  file_error("FILE_OPEN_ERR", name);
}

void
data_error(const char *name)
{
  file_error("FILE_DATA_ERR", name);
}

// ---- Header fields ----

// A title that begins, after blanks, with a decimal number is the tag of a coupler snapshot:
// the current analysis object keeps it.
void
send_title_tag(const char *title)
{
  char text[kTitleLen + 1];
  std::memcpy(text, title, kTitleLen);
  text[kTitleLen] = '\0';
  const char *p = text;
  while (*p == ' ' || *p == '\t')
    p++;
  if (!std::isdigit(static_cast<unsigned char>(*p)))
    return;
  errno = 0;
  char *end = nullptr;
  const long tag = std::strtol(p, &end, 10);
  if (errno == ERANGE || tag > INT_MAX)
    return;
  OdcSendMsg(AitAO(), "setFsTag", tag, 0, 0, 0, 0, 0);
}

void
title_to_padded(const char *title, char *out)
{
  std::memset(out, ' ', kTitleLen);
  const size_t n = title ? strnlen(title, kTitleLen - 1) : 0;
  std::memcpy(out, title, n);
  out[kTitleLen - 1] = '\n';
}

void
flag_to_string(unsigned long flag, char *out)
{
  int k = 0;
  for (int bit = 31; bit >= 0; bit--) {
    out[k++] = (flag >> bit) & 1u ? '1' : '0';
    if (bit % 8 == 0 && bit > 0)
      out[k++] = ' ';
  }
  out[k++] = '\n';
}

unsigned long
string_to_flag(const char *s)
{
  unsigned long flag = 0;
  int bit = 31;
  for (int k = 0; k < 35 && bit >= 0; k++) {
    if (s[k] == ' ' && (k + 1) % 9 == 0)
      continue;
    if (s[k] == '1')
      flag |= 1ul << bit;
    bit--;
  }
  return flag;
}

bool
write_bytes(FILE *fp, const void *p, size_t n)
{
  if (fwrite(p, 1, n, fp) == n)
    return true;
  printf("ioWRITE macro failed in %s().\n", "WriteHeader");
  return false;
}

bool
write_header(FILE *fp, const HeaderBlock &hd)
{
  if (hd.filetype < B_REP || hd.filetype > FEM_RESP)
    return false;
  // Two digits each: the field has no room for more, and no sign.
  auto two_digits = [](int n, char *out) {
    n = n < 0 ? 0 : n % 100;
    out[0] = static_cast<char>('0' + n / 10);
    out[1] = static_cast<char>('0' + n % 10);
  };
  char version[6];
  two_digits(hd.version[0], version);
  version[2] = '.';
  two_digits(hd.version[1], version + 3);
  version[5] = '\n';
  char format[3] = {static_cast<char>(hd.format & 1u ? 'F' : 'U'), 'U', '\n'};
  char flags[2][36];
  flag_to_string(hd.dataflg[0], flags[0]);
  flag_to_string(hd.dataflg[1], flags[1]);
  char blanks[177];
  std::memset(blanks, ' ', 176);
  blanks[176] = '\n';
  const char zero = '\0';
  bool ok = write_bytes(fp, kHeaderId, 32);
  ok = ok && write_bytes(fp, "\n", 1);
  ok = ok && write_bytes(fp, hd.title, kTitleLen);
  ok = ok && write_bytes(fp, kFileTypes[hd.filetype], 10);
  ok = ok && write_bytes(fp, version, 6);
  ok = ok && write_bytes(fp, hd.create_date, kDateLen);
  ok = ok && write_bytes(fp, hd.modify_date, kDateLen);
  ok = ok && write_bytes(fp, format, 3);
  ok = ok && write_bytes(fp, flags[0], 36);
  ok = ok && write_bytes(fp, flags[1], 36);
  ok = ok && write_bytes(fp, blanks, 177);
  ok = ok && write_bytes(fp, &zero, 1);
  return ok;
}

enum class HeaderRead { Ok, NoHeader, BadType, Short };

bool
read_bytes(FILE *fp, void *p, size_t n)
{
  if (fread(p, 1, n, fp) == n)
    return true;
  printf("ioREAD macro failed in %s().\n", "ReadHeader");
  return false;
}

HeaderRead
read_header(FILE *fp, HeaderBlock &hd)
{
  char id[33];
  if (fread(id, 1, 33, fp) != 33 || std::memcmp(id, kHeaderId, 32) != 0)
    return HeaderRead::NoHeader;
  char type[10], version[6], format[3], flags[2][36], blanks[177], last;
  if (!read_bytes(fp, hd.title, kTitleLen) || !read_bytes(fp, type, 10))
    return HeaderRead::Short;
  int t = -1;
  for (int i = 0; i <= FEM_RESP; i++)
    if (std::memcmp(type, kFileTypes[i], 10) == 0)
      t = i;
  if (t < 0)
    return HeaderRead::BadType;
  hd.filetype = static_cast<FileType>(t);
  if (!read_bytes(fp, version, 6) || !read_bytes(fp, hd.create_date, kDateLen) ||
      !read_bytes(fp, hd.modify_date, kDateLen) || !read_bytes(fp, format, 3) ||
      !read_bytes(fp, flags[0], 36) || !read_bytes(fp, flags[1], 36) ||
      !read_bytes(fp, blanks, 177) || !read_bytes(fp, &last, 1))
    return HeaderRead::Short;
  char major[3] = {version[0], version[1], '\0'};
  char minor[3] = {version[3], version[4], '\0'};
  hd.version[0] = atoi(major);
  hd.version[1] = atoi(minor);
  hd.format = (format[0] == 'F' ? 1u : 2u) + 8u;
  hd.dataflg[0] = string_to_flag(flags[0]);
  hd.dataflg[1] = string_to_flag(flags[1]);
  return HeaderRead::Ok;
}

bool
current_time(char *date)
{
  if (fys.date_fixed) {
    std::memcpy(date, fys.fixed_date, kDateLen);
    return true;
  }
  const time_t now = time(nullptr);
  if (now == static_cast<time_t>(-1))
    return false;
  char buf[32];
  if (!ctime_r(&now, buf))
    return false;
  std::memcpy(date, buf, kDateLen);
  return true;
}

// A file written under a temporary name in the directory of the name it is to take, which it
// takes only once it is complete.
struct TempFile {
  std::string path;
  FILE *fp = nullptr;

  bool open(const std::string &target, const char *mode)
  {
    path = target + ".XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
      path.clear();
      return false;
    }
    fp = fdopen(fd, mode);
    if (!fp) {
      close(fd);
      discard();
      return false;
    }
    return true;
  }
  // Flushes to the disk and closes; false when any of it failed.
  bool finish(mode_t mode)
  {
    bool ok = fflush(fp) == 0 && !ferror(fp);
    ok = fsync(fileno(fp)) == 0 && ok;
    ok = fchmod(fileno(fp), mode) == 0 && ok;
    ok = fclose(fp) == 0 && ok;
    fp = nullptr;
    return ok;
  }
  void discard()
  {
    if (fp)
      fclose(fp);
    fp = nullptr;
    if (!path.empty())
      unlink(path.c_str());
    path.clear();
  }
};

// The kind of file that stands under a name: none, a regular file, or something that is no
// model file (a directory, a device, a pipe, a socket); symbolic links are followed.
enum class Existing { None, Regular, Other };

Existing
existing(const char *name, struct stat *st)
{
  if (stat(name, st) != 0)
    return Existing::None;
  return S_ISREG(st->st_mode) ? Existing::Regular : Existing::Other;
}

// The byte-for-byte copy of the regular file at name, of the size it had when it was looked
// at, written completely to a temporary file beside the backup name. False when the file
// cannot be read or the copy cannot be written; the old backup is untouched either way.
bool
backup_copy(const char *name, TempFile &tmp)
{
  const int in = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0)
    return false;
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || !tmp.open(std::string(name) + ".bck", "wb")) {
    close(in);
    return false;
  }
  char buf[65536];
  off_t left = st.st_size;
  bool ok = true;
  while (ok && left > 0) {
    const size_t want =
        left < static_cast<off_t>(sizeof buf) ? static_cast<size_t>(left) : sizeof buf;
    const ssize_t n = read(in, buf, want);
    if (n < 0 && errno == EINTR)
      continue;
    // A file that shrank while it was copied is no faithful copy.
    ok = n > 0 && fwrite(buf, 1, static_cast<size_t>(n), tmp.fp) == static_cast<size_t>(n);
    left -= n > 0 ? n : 0;
  }
  close(in);
  ok = tmp.finish(st.st_mode & 07777) && ok;
  if (!ok)
    tmp.discard();
  return ok;
}

// The mode a newly created file gets, or the mode of the file that is replaced.
mode_t
file_mode(const char *name)
{
  struct stat st;
  if (stat(name, &st) == 0)
    return st.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The generic record of a descriptor of the kind; its level comes first in every such record.
const int32_t *
level_of(Desc_type kind, char *d)
{
  const Attr_ptr a = red_attr_of(kind, d);
  return reinterpret_cast<const int32_t *>(a);
}

// The links between the levels: a parent that an entity names, and a child, are live entities
// of the level above and the level below.
const char *
links_fault(int level, Desc_type kind, char *ent)
{
  const Hchy_level lv = static_cast<Hchy_level>(level - 1);
  if (lv > GEO) {
    if (char *p = red_lvl_parent(lv, kind, ent)) {
      const int32_t *up = level_of(red_lvl_parent_kind(lv, kind, ent), p);
      if (red_chk_deldesc(reinterpret_cast<Gendesc *>(p)) || !up || *up != level - 1)
        return "names a parent that is not an entity of the level above";
    }
  }
  if (lv < MSH) {
    if (char *c = red_lvl_child(lv, kind, ent)) {
      const int32_t *down = level_of(kind, c);
      if (red_chk_deldesc(reinterpret_cast<Gendesc *>(c)) || !down || *down != level + 1)
        return "names a child that is not an entity of the level below";
    }
  }
  return nullptr;
}

// The entities of every level against their records: each region, face, edge and vertex has its
// generic record, which points back to it and names the entity's own level, and holds the
// record of that level; a vertex's coordinates are finite. A file whose numbers still make a
// closed topology can name the record of another entity, of another level or none; the first
// such entity is printed and the file refused.
template <class Entity, class Attrib>
bool
ring_sound(Entity *first,
           Entity *Entity::*next,
           Entity *Attrib::*back,
           int level,
           int level_base,
           Desc_type desc_kind,
           const char *kind)
{
  Entity *e = first;
  do {
    const Attrib *a = reinterpret_cast<const Attrib *>(e->a_ptr);
    int type = -1;
    const char *fault = nullptr;
    if (!a)
      fault = "has no attribute record";
    else if (a->*back != e)
      fault = "has the attribute record of another entity";
    else if (static_cast<int>(a->sub_type) != level)
      fault = "has an attribute record of another level";
    else if (!a->data || att_query_type(a->data, &type) != 1 || type != level_base + level - 1)
      fault = "has no record of its level";
    if (!fault) {
      if constexpr (std::is_same_v<Attrib, Vertex_attrib>)
        if (!std::isfinite(a->x_coord) || !std::isfinite(a->y_coord) || !std::isfinite(a->z_coord))
          fault = "has coordinates that are no finite numbers";
    }
    if (!fault)
      fault = links_fault(level, desc_kind, reinterpret_cast<char *>(e));
    if (fault) {
      utl_echo_printf("gbl_read_fys(): damaged model: %s %d of level %d %s.\n", kind,
                      static_cast<int>(e->cnt), level, fault);
      return false;
    }
    e = e->*next;
  } while (e && e != first);
  return true;
}

// The models of the file are the levels of one hierarchy: each names a level of it, and no
// level twice.
bool
models_sound()
{
  Model *first = nullptr;
  red_getcurrmodel(&first);
  bool seen[MSH_MODEL + 1] = {};
  Model *m = first;
  while (m) {
    const int level = static_cast<int>(red_model_level(m));
    if (level < GEN_MODEL || level > MSH_MODEL || (level != GEN_MODEL && seen[level])) {
      utl_echo_printf("gbl_read_fys(): damaged model: model %d names level %d%s.\n",
                      static_cast<int>(m->cnt), level,
                      level < GEN_MODEL || level > MSH_MODEL ? ", which is none of the five"
                                                             : ", which another model holds");
      return false;
    }
    seen[level] = true;
    m = m->m_next;
    if (m == first)
      break;
  }
  return true;
}

bool
levels_sound()
{
  Model *first = nullptr;
  red_getcurrmodel(&first);
  Model *m = first;
  while (m) {
    const int level = static_cast<int>(red_model_level(m));
    if (level >= GEO_MODEL && level <= MSH_MODEL) {
      if ((m->mr_ptr &&
           !ring_sound<Region, Region_attrib>(m->mr_ptr, &Region::mr_next, &Region_attrib::r_ptr,
                                              level, GEO_REGION_ATTR, REGION, "region")) ||
          (m->mf_ptr &&
           !ring_sound<Face, Face_attrib>(m->mf_ptr, &Face::f_next, &Face_attrib::f_ptr, level,
                                          GEO_FACE_ATTR, FACE, "face")) ||
          (m->me_ptr &&
           !ring_sound<Edge, Edge_attrib>(m->me_ptr, &Edge::e_next, &Edge_attrib::e_ptr, level,
                                          GEO_EDGE_ATTR, EDGE, "edge")) ||
          (m->mv_ptr &&
           !ring_sound<Vertex, Vertex_attrib>(m->mv_ptr, &Vertex::v_next, &Vertex_attrib::v_ptr,
                                              level, GEO_VERT_ATTR, VERTEX, "vertex")))
        return false;
    }
    m = m->m_next;
    if (m == first)
      break;
  }
  return true;
}

// Every pointer an attribute record holds came from the file as the id of a descriptor or the
// mark of a block: one that names nothing the file holds, or a kind the field cannot hold, is
// damage, not a link left empty. The first such mark is said.
struct MarkFaults {
  int count = 0, kind = -1;
  long long mark = 0;
};

bool
marks_resolved(const MarkFaults &f)
{
  static constexpr const char *kKinds[] = {"model",    "region",   "shell",     "face",
                                           "loop",     "edge",     "vertex",    "face use",
                                           "loop use", "edge use", "vertex use"};
  const int kind = f.kind;
  const long long mark = f.mark;
  if (f.count == 0)
    return true;
  if (kind >= 0 && kind < static_cast<int>(std::size(kKinds)))
    utl_echo_printf("gbl_read_fys(): damaged model: an attribute record names %s %lld, which the "
                    "file does not hold there.\n",
                    kKinds[kind], mark);
  else if (kind == -1)
    utl_echo_printf("gbl_read_fys(): damaged model: an attribute record names attribute block "
                    "%lld, which the file does not hold.\n",
                    mark);
  else
    utl_echo_printf("gbl_read_fys(): damaged model: an attribute record names entity %lld as "
                    "one of kind %d, which it cannot hold.\n",
                    mark, kind);
  return false;
}

} // namespace

// A save's new file and the backup of the file it replaces, both under temporary names until
// the save has succeeded.
struct GblPendingFile {
  TempFile bck, out;
  mode_t mode = 0;
  std::string target; ///< the file replaced: the name, or the file a symbolic link names
};

int
gbl_create_file(ControlBlock *cd, HeaderBlock *hd)
{
  const char *f_name = cd->file_name;
  cd->fp = nullptr;
  cd->pending = nullptr;
  if (!f_name || !*f_name) {
    open_error(f_name ? f_name : "");
    return 0;
  }
  // Only a regular file is replaced: a directory, a device or a pipe under the name is no
  // model file, and copying one to the backup would never end.
  struct stat st;
  const Existing was = existing(f_name, &st);
  if (was == Existing::Other) {
    printf("gbl_create_file(): %s is not a regular file\n", f_name);
    open_error(f_name);
    return 0;
  }
  auto *p = new GblPendingFile;
  p->mode = file_mode(f_name);
  // A symbolic link to a model file stays a link: the file it names is the one replaced.
  p->target = f_name;
  struct stat lst;
  if (was == Existing::Regular && lstat(f_name, &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char *real = realpath(f_name, nullptr)) {
      p->target = real;
      free(real);
    }
  }
  // The backup and the new file are both complete before either takes its name, so a failed
  // save leaves the model file and its backup as they were.
  if (was == Existing::Regular && !backup_copy(f_name, p->bck)) {
    printf("gbl_create_file(): cannot back up %s\n", f_name);
    delete p;
    open_error(f_name);
    return 0;
  }
  if (!p->out.open(p->target, cd->formatted ? "w" : "wb")) {
    p->bck.discard();
    delete p;
    printf("gbl_create_file(): Error opening file %s\n", f_name);
    open_error(f_name);
    return 0;
  }
  hd->format = cd->formatted ? 1 : 2;
  bool ok = current_time(hd->create_date);
  if (ok) {
    std::memcpy(hd->modify_date, hd->create_date, kDateLen);
    ok = write_header(p->out.fp, *hd);
  }
  if (!ok) {
    p->bck.discard();
    p->out.discard();
    delete p;
    open_error(f_name);
    return 0;
  }
  cd->fp = p->out.fp;
  cd->pending = p;
  return 1;
}

int
gbl_open_file(ControlBlock *cd, HeaderBlock *hd)
{
  const char *file_name = cd->file_name;
  cd->fp = nullptr;
  cd->pending = nullptr;
  cd->header_exists = 0;
  // Read-only: nothing of the reader writes to the file, and a model file the user may only
  // read must still open.
  FILE *fp = nullptr;
  const char *refusal = nullptr;
  char too_large[96];
  if (file_name) {
    // Opened without waiting, so that a pipe under the name is refused instead of hung on.
    const int fd = open(file_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0) {
      if (S_ISDIR(st.st_mode))
        refusal = "is a directory";
      else if (!S_ISREG(st.st_mode))
        refusal = "is not a regular file";
      else if (st.st_size == 0)
        refusal = "is empty";
      else if (st.st_size > UtlFileReadLimit()) {
        std::snprintf(too_large, sizeof too_large,
                      "is %lld bytes, more than this machine's memory (%lld bytes)",
                      static_cast<long long>(st.st_size), UtlFileReadLimit());
        refusal = too_large;
      } else
        fp = fdopen(fd, cd->formatted ? "r" : "rb");
    }
    if (!fp && fd >= 0)
      close(fd);
  }
  if (!fp) {
    if (refusal)
      utl_echo_printf("gbl_open_file(): %s %s\n", file_name, refusal);
    else
      utl_echo_printf("gbl_open_file(): Error opening file %s\n", file_name ? file_name : "");
    open_error(file_name ? file_name : "");
    return 0;
  }
  switch (read_header(fp, *hd)) {
  case HeaderRead::BadType:
    fclose(fp);
    open_error(file_name);
    return 0;
  case HeaderRead::Short:
    fclose(fp);
    data_error(file_name);
    return 0;
  case HeaderRead::Ok:
    cd->header_exists = 1;
    break;
  case HeaderRead::NoHeader:
    break;
  }
  cd->fp = fp;
  return 1;
}

int
gbl_close_file(ControlBlock *cd)
{
  const char *name = cd->file_name ? cd->file_name : "";
  GblPendingFile *p = cd->pending;
  FILE *fp = cd->fp;
  cd->pending = nullptr;
  cd->fp = nullptr;
  if (!p) {
    if (fp && fclose(fp) != 0) {
      utl_echo_printf("gbl_close_file(): Error closing file %s\n", name);
      return 0;
    }
    return 1;
  }
  bool ok = true;
  if (cd->failed) {
    ok = false;
  } else if (!p->out.finish(p->mode)) {
    utl_echo_printf("gbl_close_file(): Error closing file %s\n", name);
    ok = false;
  }
  if (ok && !p->bck.path.empty()) {
    if (rename(p->bck.path.c_str(), (std::string(name) + ".bck").c_str()) == 0) {
      p->bck.path.clear();
    } else {
      printf("gbl_write_fys(): cannot replace %s.bck\n", name);
      ok = false;
    }
  }
  if (ok && rename(p->out.path.c_str(), p->target.c_str()) != 0) {
    printf("gbl_write_fys(): cannot replace %s\n", name);
    ok = false;
  }
  if (!ok) {
    p->bck.discard();
    p->out.discard();
  }
  delete p;
  return ok ? 1 : 0;
}

void
gbl_fys_set_date(const char *date)
{
  fys.date_fixed = date != nullptr;
  if (!date)
    return;
  std::memset(fys.fixed_date, ' ', kDateLen);
  std::memcpy(fys.fixed_date, date, strnlen(date, kDateLen - 1));
  fys.fixed_date[kDateLen - 1] = '\n';
}

int
gbl_write_fys(const char *f_name, const char *title_string, int ascii)
{
  if (!f_name || !*f_name) {
    open_error(f_name ? f_name : "");
    return 0;
  }
  title_to_padded(title_string, fys.problem_desc);
  HeaderBlock hd{};
  std::memcpy(hd.title, fys.problem_desc, kTitleLen);
  hd.filetype = FS_STATE;
  hd.version[0] = kCurMajor;
  hd.version[1] = kCurMinor;
  ControlBlock cd{f_name, ascii ? 1 : 0, 0, 0, nullptr, nullptr};
  if (!gbl_create_file(&cd, &hd))
    return 0;
  FILE *fp = cd.fp;
  bool ok = fwrite(kMarker, 1, kMarkerLen, fp) == kMarkerLen;
  if (ok) {
    att_mark();
    ok = red_mem_write(fp, ascii);
    ok = ok && att_write(fp, ascii);
    ok = ok && gas_write(fp, ascii ? gasTrue : gasFalse) == gasTrue;
  }
  cd.failed = !ok;
  ok = gbl_close_file(&cd) && ok;
  return ok ? 1 : 0;
}

int
gbl_read_fys(const char *file_name, int file_vers[2], int ascii)
{
  file_vers[0] = 0;
  file_vers[1] = 0;
  ControlBlock cd{file_name, ascii ? 1 : 0, 0, 0, nullptr, nullptr};
  HeaderBlock hd{};
  if (!gbl_open_file(&cd, &hd))
    return 0;
  FILE *fp = cd.fp;
  if (cd.header_exists) {
    file_vers[0] = hd.version[0];
    file_vers[1] = hd.version[1];
  }
  if (file_vers[0] == 0) {
    utl_echo_printf("The file: %s is in format of VELDRIX version 0.\n", file_name);
    utl_echo_printf("You are running VELDRIX version %d.\n", kCurMajor);
    utl_echo_printf("Files from version 0 cannot be read into the current VELDRIX version.\n");
    gbl_close_file(&cd);
    return 0;
  }
  if (file_vers[0] == 1) {
    // Refused like version 0: ending the process here would lose an interactive session's
    // unsaved work and tell a batch caller that all went well.
    utl_echo_printf("Cannot restart from Version 0 or 1 files.\n");
    gbl_close_file(&cd);
    return 0;
  }
  char marker[kMarkerLen];
  if (fread(marker, 1, kMarkerLen, fp) != kMarkerLen ||
      std::memcmp(marker, kMarker, kMarkerLen) != 0) {
    data_error(file_name);
    gbl_close_file(&cd);
    return 0;
  }
  int cur_vers[2] = {kCurMajor, kCurMinor};
  bool ok = red_mem_read(fp, ascii);
  sas_mark_faults_reset();
  ok = ok && att_read(fp, ascii);
  MarkFaults faults;
  faults.count = sas_mark_faults(&faults.kind, &faults.mark);
  ok = ok && red_set_atts();
  ok = ok && models_sound();
  ok = ok && gas_read(fp, ascii ? gasTrue : gasFalse, cur_vers, file_vers) == gasTrue;
  ok = gbl_close_file(&cd) && ok;
  // An entity left without the record of its level by such a mark is named first.
  ok = ok && levels_sound() && marks_resolved(faults);
  if (ok)
    send_title_tag(hd.title);
  // Nothing of a refused file stays: a model whose attribute numbers were never turned back
  // into addresses, or whose tables name entities half read, is not one to work on.
  if (!ok)
    gbl_vldrreset();
  return ok;
}
