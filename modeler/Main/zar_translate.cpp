// The mesh translation commands: an outside program's mesh file becomes a connectivity file
// beside it, its boundary shell an XDR model file beside it (and the script "tmp_conn.mod" in
// the working directory), and that model opens in a new window; and the commands that take an
// existing connectivity file the same way.
#include "Main/zar_translate.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "Dgb/zr_dgb.h"
#include "Main/zar_models.h"
#include "Main/zar_xdr.h"
#include "Men/zr_men.h"
#include "Odcp/odc_object.h"
#include "Trn/zr_trn.h"
#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

ODC_DECLARE_CLASS(ZarObject);

namespace {

constexpr size_t kNameRoom = 256;

/// A failed step through the message hook, as a caution.
void
caution(const char *format, const char *name = "")
{
  char text[kNameRoom + 128];
  std::snprintf(text, sizeof text, format, name);
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Caution, text);
  else
    std::printf("%s\n", text);
}

/// The chosen input name, refused with a caution when it and its longest derived name would
/// not fit a name buffer.
bool
chosen_input(const char *extensions, std::string &name)
{
  const char *chosen = BlockingFileBox(extensions);
  if (!chosen)
    return false;
  name = chosen;
  if (name.empty())
    return false;
  if (name.size() + std::strlen(".conn.zar") >= kNameRoom) {
    caution("The file name %s is too long", chosen);
    return false;
  }
  FILE *probe = std::fopen(name.c_str(), "r");
  if (!probe) {
    caution("Could not open the selected file");
    return false;
  }
  std::fclose(probe);
  return true;
}

/// A model file being written: a temporary file beside its final name, renamed into place by
/// keep() and removed otherwise.
class ModelFile {
public:
  explicit ModelFile(const std::string &name) : name_(name)
  {
    std::string tmp = name + ".XXXXXX";
    temp_.assign(tmp.begin(), tmp.end());
    temp_.push_back('\0');
    const int fd = mkstemp(temp_.data());
    if (fd >= 0) {
      fd_ = fdopen(fd, "wb");
      if (!fd_) {
        close(fd);
        std::remove(temp_.data());
      }
    }
  }
  ~ModelFile()
  {
    if (fd_) {
      std::fclose(fd_);
      std::remove(temp_.data());
    }
  }
  ModelFile(const ModelFile &) = delete;
  ModelFile &operator=(const ModelFile &) = delete;
  FILE *stream() const
  {
    return fd_;
  }
  /// Closes the stream and renames the file into place: false (nothing left) when either fails.
  bool keep()
  {
    if (!fd_)
      return false;
    const bool flushed = std::fflush(fd_) == 0 && std::ferror(fd_) == 0;
    const bool closed = std::fclose(fd_) == 0;
    fd_ = nullptr;
    if (flushed && closed && std::rename(temp_.data(), name_.c_str()) == 0)
      return true;
    std::remove(temp_.data());
    return false;
  }

private:
  std::string name_;
  std::vector<char> temp_;
  FILE *fd_ = nullptr;
};

/// Whether the XDR model file holds any point, curve or patch; read into a model of its own
/// that is freed again, so that an empty translation opens no window.
bool
holds_a_model(const std::string &name)
{
  FILE *fd = std::fopen(name.c_str(), "rb");
  if (!fd)
    return false;
  const OdcObject probe = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  const int saved = model_from_file;
  model_from_file = 1;
  const bool read = zar_xdr_input(probe, fd) != 0;
  model_from_file = saved;
  std::fclose(fd);
  const bool valid = read && OdcSendMsg(probe, "validDataExists", 0, 0, 0, 0, 0, 0) != 0;
  OdcSendMsg(probe, "free", 0, 0, 0, 0, 0, 0);
  return valid;
}

/// Opens the XDR model file in a new window titled with its name, the model's duplicate tests
/// off while it is read; an empty model (whose file is removed) or a failed read opens nothing
/// and says so, naming the input.
int
open_model(const std::string &model_name, const std::string &input)
{
  if (!holds_a_model(model_name)) {
    std::remove(model_name.c_str());
    caution("No model could be made from the file %s", input.c_str());
    return 0;
  }
  model_from_file = 1;
  const int index = ZarReadModelHelp(model_name.c_str(), 1);
  model_from_file = 0;
  if (index < 0) {
    caution("No model could be made from the file %s", input.c_str());
    return 0;
  }
  return 1;
}

/// The boundary shell of the connectivity file conn (extract answers 1 when it wrote the
/// model) as the model file "<base>.zar", opened in a new window; input names the file the
/// user chose.
int
shell_to_model(const std::string &conn,
               const std::string &base,
               const std::string &input,
               int (*extract)(FILE *, FILE *))
{
  FILE *fdi = std::fopen(conn.c_str(), "r");
  if (!fdi) {
    caution("No model could be made from the file %s", input.c_str());
    return 0;
  }
  const std::string model_name = base + ".zar";
  ModelFile out(model_name);
  if (!out.stream()) {
    std::fclose(fdi);
    caution("Could not open the .zar file");
    return 0;
  }
  const int ok = extract(fdi, out.stream());
  std::fclose(fdi);
  if (ok != 1 || !out.keep()) {
    caution("No model could be made from the file %s", input.c_str());
    return 0;
  }
  return open_model(model_name, input);
}

// The readers that also take the input's name, with that name in reach.
const char *reading_name = nullptr;

int
read_ansys(FILE *fdi, FILE *fdo)
{
  return Trn_AnsysToConn(fdi, fdo, reading_name);
}

int
read_nastran(FILE *fdi, FILE *fdo)
{
  return Trn_NastranToConn(fdi, fdo, reading_name);
}

/// The material list of an STI GEOM3D translation, asked of the user with the modeler's
/// dialog; the translator owns the copy it is handed.
int
sti_materials(int *count, int **list)
{
  int n = 0;
  int *typed = nullptr;
  if (!DgbBlockingSTIMatList(&n, &typed) || n < 0)
    return 0;
  *count = n;
  *list = static_cast<int *>(utl_calloc(size_t(n > 0 ? n : 1), sizeof(int)));
  for (int i = 0; i < n; ++i)
    (*list)[i] = typed[i];
  return 1;
}

/// The file box of the older connectivity layout's stress listing: a copy of the chosen name.
char *
listing_chooser(const char *extensions)
{
  const char *chosen = BlockingFileBox(extensions);
  if (!chosen)
    return nullptr;
  const size_t n = std::strlen(chosen);
  auto *copy = static_cast<char *>(utl_calloc(n + 1, 1));
  std::memcpy(copy, chosen, n);
  return copy;
}

int
old_shell(FILE *fdi, FILE *fdo)
{
  Trn_SetFileChooser(listing_chooser);
  Trn_OldConnToShell(fdi, fdo);
  Trn_SetFileChooser(nullptr);
  // The older layout's extraction says nothing of its success: a model was written when
  // anything reached the model file.
  return std::ftell(fdo) > 0 ? 1 : 0;
}

/// The commands that read an existing connectivity file.
int
from_conn_file(int (*extract)(FILE *, FILE *))
{
  std::string name;
  if (!chosen_input("conn", name))
    return 0;
  return shell_to_model(name, name, name, extract);
}

} // namespace

int
TranslateToZAR(int code)
{
  // The reader of each code; the codes without one do nothing.
  static const TrnConnReader readers[] = {
      Trn_StiToConn, Trn_UnivToConn,   read_ansys,       nullptr,        nullptr,
      read_nastran,  Trn_PatranToConn, Trn_AbaqusToConn, Trn_MarcToConn, Trn_DianaToConn};
  const int count = int(sizeof readers / sizeof readers[0]);
  const TrnConnReader reader = code >= 0 && code < count ? readers[code] : nullptr;
  if (!reader)
    return 0;
  std::string name;
  if (!chosen_input(code == 2 ? "cdb" : nullptr, name))
    return 0;
  const std::string conn = name + ".conn";
  reading_name = name.c_str();
  if (code == 0)
    Trn_SetStiMatChooser(sti_materials);
  const int read = Trn_ReadToConnFile(reader, name.c_str(), conn.c_str());
  if (code == 0)
    Trn_SetStiMatChooser(nullptr);
  reading_name = nullptr;
  std::fflush(stdout);
  if (read != 1) {
    caution("The file %s could not be translated: no model was made", name.c_str());
    return 0;
  }
  return shell_to_model(conn, name, name, Trn_ConnToShell);
}

int
ZarStiGeom3d(void)
{
  return TranslateToZAR(0);
}

int
ZarUniversalIdeas(void)
{
  return TranslateToZAR(1);
}

int
ZarAnsys(void)
{
  return TranslateToZAR(2);
}

int
ZarNastran(void)
{
  return TranslateToZAR(5);
}

int
ZarPatran(void)
{
  return TranslateToZAR(6);
}

int
ZarAbaqus(void)
{
  return TranslateToZAR(7);
}

int
ZarMarc(void)
{
  return TranslateToZAR(8);
}

int
ZarDiana(void)
{
  return TranslateToZAR(9);
}

int
ZarOldConn3D(void)
{
  return from_conn_file(old_shell);
}

int
ZarConn3DToMod(void)
{
  return from_conn_file(Trn_ConnToShell);
}

int
ZarConn2DToMod(void)
{
  return from_conn_file(Trn_Conn2DToShell);
}
