// Command line of the solver programs: its defaults, the help text, the base name of the
// command file and the parsing of the flags and their values.
#include "main/tul_args.h"

#include "base/tul_error.h"
#include "main/tul_run.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Flag : int {
  help,
  quad,
  quad_front,
  linear,
  nc,
  flex,
  flexload,
  compflex,
  bicg,
  cgnr,
  cgs,
  gmres,
  qmr,
  tfqmr,
  dump,
  dumpq,
  nostress,
  mem,
  user,
  ucci,
  np,
  parallel_init,
  block_init,
  file,
};

struct FlagWord {
  const char *word;
  Flag flag;
};

// The order counts: once a flag has taken a value, that value word is compared with the entries
// below it. Moving an entry can change what a line such as "user file run.tul" means.
constexpr FlagWord flag_table[] = {
    {"help", Flag::help},
    {"quad", Flag::quad},
    {"quad_front", Flag::quad_front},
    {"linear", Flag::linear},
    {"nc", Flag::nc},
    {"flex", Flag::flex},
    {"flexload", Flag::flexload},
    {"compflex", Flag::compflex},
    {"BiCG", Flag::bicg},
    {"CGNR", Flag::cgnr},
    {"CGS", Flag::cgs},
    {"GMRES", Flag::gmres},
    {"QMR", Flag::qmr},
    {"TFQMR", Flag::tfqmr},
    {"dump", Flag::dump},
    {"dumpq", Flag::dumpq},
    {"nostress", Flag::nostress},
    {"mem", Flag::mem},
    {"user", Flag::user},
    {"ucci", Flag::ucci},
    {"np", Flag::np},
    {"parallel_init", Flag::parallel_init},
    {"block_init", Flag::block_init},
    {"file", Flag::file},
};

constexpr const char *usage_lines[] = {
    " ",
    " tul_gauss <optional flags> -file file_name ",
    " tul_ooc_qr <optional flags> -file file_name ",
    " tul_inc_iter <optional flags> -file file_name ",
    " tul_ooc_iter <optional flags> -file file_name ",
    " ",
    " Optional flags include:",
    "",
    " quad -> use quadratic elements if quadratic elements were written ",
    " linear -> use linear elements even if quadratic elements were written ",
    " nc -> use non-conforming integration everywhere ",
    " quad_front -> use quadratic quarter point elements along the crack front ",
    " flex -> output flexibility matrices for normal tractions ",
    " flexload -> output flexibility matrices for normal traction load cases ",
    " compflex  -> output flexibility matrices for all traction components ",
    " dump -> dump stresses after reading in the displacement/traction solution ",
    " dumpq -> dump stresses (quadratic) after reading in the displacement/traction solution ",
    " nostress -> do not write the stresses to a file ",
    " mem # -> set the out-of-core memory block size in MB (default=16)",
    " np # -> threads of the assembly and the dense kernels (default: OPENBLAS_NUM_THREADS,",
    "         else the machine's cores)",
    " ucci 'file' -> compute stresses at points listed in file ",
    " ",
    " Preconditioner flags for iterative solvers:",
    "",
    " BiCG -> bi-conjugate gradient preconditioner ",
    " CGNR -> conjugate gradient for normal equations ",
    " CGS -> conjugate gradient squared (default) ",
    " GMRES -> generalized minimum residual ",
    " QMR -> quasi-minimum residual ",
    " TFQMR -> transpose free quasi-minimum residual ",
    " ",
};

// Strips at most one dash and compares case-sensitively, so quad and -quad match while --quad and
// QUAD do not.
bool
matches(const char *word, const char *flag)
{
  if (word[0] == '-')
    word++;
  return strcmp(word, flag) == 0;
}

bool
takes_value(Flag f)
{
  switch (f) {
  case Flag::mem:
  case Flag::user:
  case Flag::ucci:
  case Flag::np:
  case Flag::parallel_init:
  case Flag::block_init:
  case Flag::file:
    return true;
  default:
    return false;
  }
}

// The decimal value of a number word; words that are no number give 0, as the conversion of
// the C library does, and values beyond the int range are clamped.
int
number_value(const char *word)
{
  errno = 0;
  // Reading stops at the first character that cannot continue the number: 12abc gives 12. Values
  // beyond the range of long already come back as its limit.
  long x = strtol(word, nullptr, 10);
  if (x > INT_MAX)
    return INT_MAX;
  if (x < INT_MIN)
    return INT_MIN;
  return static_cast<int>(x);
}

// Reports the flag and the reason as one error line, prints the usage and returns 0, so that
// callers can end the parse with its result.
int
refuse(const char *text, const char *flag)
{
  char line[128];
  snprintf(line, sizeof line, "%s%s", flag, text);
  mark_error_s(line);
  tul_help();
  return 0;
}

// Stores word into a field of size bytes, refusing a word that would not fit.
bool
store_word(const char *word, char *field, size_t size)
{
  size_t n = strlen(word);
  // Equality is refused as well, because the terminator needs a byte: an 80-byte field takes 79
  // characters.
  if (n >= size)
    return false;
  memcpy(field, word, n + 1);
  return true;
}

} // namespace

// Call this before parse_args, which changes just the fields its flags name. Clearing the whole
// struct first leaves the text fields empty.
void
tul_default_args(TulArgs *args)
{
  *args = {};
  args->num_blocks = 24;
  args->num_procs = 0;
  args->it_choice = 0;
  args->suffix = 'l';
  args->element_order = 101;
  args->mem_size = 0;
  args->compatiblity = 110;
  args->solution = 105;
  args->stress_output = 1;
  args->crack_elements = 0;
}

void
tul_help(void)
{
  FILE *out = tul_output();
  for (const char *line : usage_lines)
    fprintf(out, "%s\n", line);
}

// Builds the name in a local buffer: the directory part is copied as it is, then the kept pieces
// of the last component are joined with single dots. For run.2.tul it adds run, then .2, and drops
// tul. Returns 0 when the name does not fit and leaves base untouched, otherwise 1.
int
tul_base_name(const char *file, char *base, size_t size)
{
  const char *slash = strrchr(file, '/');
  // Counts the slash itself, so ./m.tul has a directory part of 2 characters; dots in that part
  // are not treated as separators.
  size_t dir_length = slash ? static_cast<size_t>(slash - file) + 1 : 0;
  if (dir_length >= size)
    return 0;
  char result[TUL_FILE_FIELD + 1];
  size_t n = 0;
  if (dir_length > sizeof result - 1)
    return 0;
  memcpy(result, file, dir_length);
  n = dir_length;

  // Pieces of the last component, separated by runs of dots; the first piece always stays,
  // later ones unless they are exactly "tul".
  const char *p = file + dir_length;
  bool first = true;
  while (*p) {
    while (*p == '.')
      p++;
    if (!*p)
      break;
    const char *start = p;
    while (*p && *p != '.')
      p++;
    size_t len = static_cast<size_t>(p - start);
    // The length test keeps longer pieces such as tulx, and strncmp is needed because a piece has
    // no terminator of its own.
    bool keep = first || !(len == 3 && strncmp(start, "tul", 3) == 0);
    if (keep) {
      size_t need = len + (first ? 0 : 1);
      if (n + need > sizeof result - 1)
        return 0;
      if (!first)
        result[n++] = '.';
      memcpy(result + n, start, len);
      n += len;
    }
    // The first piece is always kept, so every later kept piece has one before it to be joined to
    // with a dot.
    first = false;
  }
  if (n >= size)
    return 0;
  memcpy(base, result, n);
  base[n] = '\0';
  return 1;
}

// Applies the words from left to right: a later flag overwrites what an earlier one set, and words
// that match no flag are skipped without an error. Returns 1 to go on, or 0 after help or a
// refusal, with the settings made until then left in args.
int
parse_args(int argc, const char *const *argv, TulArgs *args)
{
  if (argc < 2) {
    tul_help();
    return 0;
  }
  for (int pos = 1; pos < argc; pos++) {
    // A flag that takes a value moves on to the value word, and the flags after it in the
    // table are compared with that value word in the same pass.
    for (const FlagWord &fw : flag_table) {
      // Read anew for each table entry, because pos may have moved on to a value word during this
      // pass.
      const char *word = argv[pos];
      if (!matches(word, fw.word))
        continue;
      const char *value = nullptr;
      // parallel_init takes a value just while num_procs is 0 or 1. After "np 4" it takes none and
      // the next word is looked at as a flag; after "np 1", "parallel_init 8" sets 8.
      if (takes_value(fw.flag) &&
          !(fw.flag == Flag::parallel_init && args->num_procs != 0 && args->num_procs != 1)) {
        if (pos + 1 >= argc)
          return refuse(" needs a value", fw.word);
        // Any word is accepted as the value, even one with a dash: "-file -quad" names a file
        // called -quad.
        value = argv[++pos];
      }
      switch (fw.flag) {
      case Flag::help:
        tul_help();
        return 0;
      case Flag::quad:
        args->element_order = 102;
        args->suffix = 'q';
        break;
      case Flag::quad_front:
        args->element_order = 103;
        args->suffix = 'q';
        break;
      // Sets both fields again, so it fully undoes an earlier quad or quad_front.
      case Flag::linear:
        args->element_order = 101;
        args->suffix = 'l';
        break;
      case Flag::nc:
        args->compatiblity = 111;
        break;
      // Changes the suffix but not the element order; a later linear turns the suffix back to l
      // while the solution stays 106.
      case Flag::flex:
        args->solution = 106;
        args->suffix = 'q';
        break;
      case Flag::flexload:
        args->solution = 107;
        args->suffix = 'q';
        break;
      case Flag::compflex:
        args->solution = 108;
        args->suffix = 'q';
        break;
      // The scheme numbers of the iteration driver: 1 is CGNR, 2 is BiCG, as the usage lines
      // name them.
      case Flag::bicg:
        args->it_choice = 2;
        break;
      case Flag::cgnr:
        args->it_choice = 1;
        break;
      case Flag::cgs:
        args->it_choice = 3;
        break;
      case Flag::gmres:
        args->it_choice = 4;
        break;
      case Flag::qmr:
        args->it_choice = 5;
        break;
      case Flag::tfqmr:
        args->it_choice = 6;
        break;
      case Flag::dump:
        args->solution = 104;
        args->suffix = 'e';
        break;
      case Flag::dumpq:
        args->solution = 104;
        args->suffix = 'f';
        break;
      case Flag::nostress:
        args->stress_output = 0;
        break;
      case Flag::mem:
        args->mem_size = number_value(value);
        break;
      case Flag::user:
        if (!store_word(value, args->user, sizeof args->user))
          return refuse(" value is longer than 79 characters", fw.word);
        break;
      case Flag::ucci:
        if (!store_word(value, args->ucci, sizeof args->ucci))
          return refuse(" value is longer than 79 characters", fw.word);
        break;
      case Flag::np:
        args->num_procs = number_value(value);
        break;
      case Flag::parallel_init:
        if (value)
          args->num_procs = number_value(value);
        break;
      case Flag::block_init:
        args->num_blocks = number_value(value);
        break;
      case Flag::file: {
        if (!store_word(value, args->tul_file, sizeof args->tul_file))
          return refuse(" name is longer than 159 characters", fw.word);
        // The outputs append ".q.tulout" to the base name; the 256-character names must hold it.
        char *in_tul = tul_names()->in_tul;
        // Nine characters are held back for the ending: at most 246 characters of base name, 9 of
        // .q.tulout and the terminator make 256.
        if (!tul_base_name(args->tul_file, in_tul, TUL_NAME_FIELD - 9))
          return refuse(" base name is too long", fw.word);
        break;
      }
      }
    }
  }
  // Also reached without a file flag; in_tul then keeps what it held before the call.
  return 1;
}
