// A stand-in boundary-element solver for the loop tests: appends its words, blank-separated, as
// one line to the file named by GBL_TUL_RECORD, and answers the deck after "-file" with a zero
// solution (every element's displacements and tractions 0) next to it. The deck of step
// GBL_TUL_FAIL_STEP is answered with status 1 and no results; at the deck of step
// GBL_TUL_SIGNAL_STEP it sends SIGTERM to its parent and sleeps until a signal ends it (a
// minute at most, then SIGALRM).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool
ends_with(const std::string &s, const std::string &tail)
{
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

int
main(int argc, char **argv)
{
  std::string deck;
  bool quad = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "-file") == 0 && i + 1 < argc)
      deck = argv[i + 1];
    quad = quad || std::strcmp(argv[i], "quad") == 0;
  }
  if (const char *path = std::getenv("GBL_TUL_RECORD")) {
    if (FILE *fp = std::fopen(path, "a")) {
      for (int i = 0; i < argc; i++)
        std::fprintf(fp, "%s ", argv[i]);
      std::fprintf(fp, "\n");
      std::fclose(fp);
    }
  }
  if (!ends_with(deck, ".tul"))
    return 2;
  if (const char *fail = std::getenv("GBL_TUL_FAIL_STEP"))
    if (ends_with(deck, std::string("_STEP_") + fail + ".tul"))
      return 1;
  if (const char *stop = std::getenv("GBL_TUL_SIGNAL_STEP"))
    if (ends_with(deck, std::string("_STEP_") + stop + ".tul")) {
      alarm(60);
      kill(getppid(), SIGTERM);
      for (;;)
        pause();
    }
  std::ifstream in(deck);
  if (!in)
    return 3;
  const std::string out_name = deck.substr(0, deck.size() - 4) + (quad ? ".q.tulout" : ".l.tulout");
  FILE *out = std::fopen(out_name.c_str(), "w");
  if (!out)
    return 4;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cd_define_element", 0) != 0)
      continue;
    long elem = 0, count = 0;
    if (!(in >> elem >> count) || count < 3 || count > 8)
      return 5;
    for (const char *key : {"UES", "PES"}) {
      std::fprintf(out, "%s %ld %ld\n", key, elem, count);
      for (long k = 0; k < count; k++)
        std::fprintf(out, " 0.0 0.0 0.0\n");
    }
  }
  std::fprintf(out, "quit\n");
  return std::fclose(out) == 0 ? 0 : 4;
}
