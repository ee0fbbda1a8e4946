#include "cli/stop_signals.h"

#include "image/pending_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <signal.h>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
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

namespace {

sigset_t stopSignals;
std::atomic<bool> stopUnderWay{false};

// Removes what the saves have not finished and ends the program by the signal.
[[noreturn]] void StopBy(int signal) {
  image::RemovePendingFiles();
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigaction(signal, &fallback, nullptr);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  raise(signal);
  for (;;) pause();
}

// At the program's normal end: a stop that came before it is carried out, not lost with the
// process. Either it is still pending, and taken here, or the thread below has it.
void FinishAStopThatCame() {
  const timespec now = {0, 0};
  const int signal = sigtimedwait(&stopSignals, nullptr, &now);
  if (signal > 0) StopBy(signal);
  if (stopUnderWay.load()) {
    for (;;) pause();
  }
}

}  // namespace

void RemoveUnfinishedSavesOnStop() {
  sigemptyset(&stopSignals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now;
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) {
      sigaddset(&stopSignals, signal);
    }
  }
  // Every thread started after this one inherits the mask, so the signals come only to the
  // thread below, which may take locks and remove files as no signal handler may.
  if (pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr) != 0) return;
  std::atexit(FinishAStopThatCame);
  std::thread([] {
    int signal = 0;
    while (sigwait(&stopSignals, &signal) != 0) {
    }
    stopUnderWay.store(true);
    // Ended by the signal itself, as the caller expects of a program that was stopped.
    StopBy(signal);
  }).detach();
}

#endif

}  // namespace pixmuta::cli
