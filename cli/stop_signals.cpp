#include "cli/stop_signals.h"

#include "image/pending_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <signal.h>

#include <thread>
#endif

namespace pixmuta::cli {

#ifdef _WIN32

namespace {

BOOL WINAPI OnConsoleStop(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    image::RemovePendingFiles();
  }
  return FALSE;  // and on to the default, which ends the program
}

}  // namespace

void RemoveUnfinishedSavesOnStop() { SetConsoleCtrlHandler(OnConsoleStop, TRUE); }

#else

void RemoveUnfinishedSavesOnStop() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now;
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) {
      sigaddset(&stops, signal);
    }
  }
  // Every thread started after this one inherits the mask, so the signals come only to the
  // thread below, which may take locks and remove files as no signal handler may.
  if (pthread_sigmask(SIG_BLOCK, &stops, nullptr) != 0) return;
  std::thread([stops] {
    int signal = 0;
    while (sigwait(&stops, &signal) != 0) {
    }
    image::RemovePendingFiles();
    // Ended by the signal itself, as the caller expects of a program that was stopped.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);
  }).detach();
}

#endif

}  // namespace pixmuta::cli
