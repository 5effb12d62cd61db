#ifndef STANDIN_CCX_H
#define STANDIN_CCX_H

// What both finite-element stand-ins share: CalculiX started on a job, with an argument vector
// and its output in a log file.

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

/// Runs ccx on job with its output in log; the child's exit status, 128 + the signal that ended
/// it, or 127 when it could not run.
inline int
run_ccx(const std::string &job, const std::string &log)
{
  const pid_t pid = fork();
  if (pid < 0)
    return 127;
  if (pid == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
    std::vector<std::string> args = {"ccx", "-i", job};
    std::vector<char *> argv;
    for (std::string &a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp("ccx", argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#endif
