#pragma once
// What pixmuta-cli does when it is told to stop: Ctrl-C or a kill (SIGINT, SIGTERM, SIGHUP,
// as timeout, Slurm and parallel --timeout send them), or on Windows Ctrl-C, Ctrl-Break or
// the closing of its console. It removes the files its saves have not finished
// (image/pending_files.h) and then ends as the signal ends a program, so the old outputs
// stay as they were and nothing is left beside them. A signal that was ignored when the
// program started (nohup, a background job of a script) stays ignored.

namespace pixmuta::cli {

// Called first in main, before any other thread starts.
void RemoveUnfinishedSavesOnStop();

}  // namespace pixmuta::cli
