/*
 * Hands a request to the command-line tool at QM_EVAL_PATH through a temporary file and a pipe,
 * and returns its exit status, standard output and standard error together, so that a test needs
 * one call per request.
 */
#pragma once
// Runs the qm-eval tool on a request and collects its exit status and output.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

struct EvalRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline EvalRun runQmEval(const std::string& input) {
  EvalRun r;
  char inPath[] = "/tmp/qm_eval_inXXXXXX";
  char errPath[] = "/tmp/qm_eval_errXXXXXX";
  const int inFd = mkstemp(inPath);
  const int errFd = mkstemp(errPath);
  if (inFd < 0 || errFd < 0) return r;
  // mkstemp has already created the file and the shell reopens it by path for 2>, so this
  // descriptor has no further use.
  close(errFd);
  FILE* f = fdopen(inFd, "w");
  std::fputs(input.c_str(), f);
  std::fclose(f);
  const std::string cmd = std::string(QM_EVAL_PATH) + " < " + inPath + " 2> " + errPath;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream err(errPath);
  r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  std::remove(inPath);
  std::remove(errPath);
  return r;
}
