#include "cli/batch_command.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <new>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/batch_format.h"
#include "cli/batch_jobs.h"
#include "cli/batch_memory.h"
#include "cli/batch_plan.h"
#include "cli/cli_text.h"
#include "cli/file_problem.h"
#include "cli/filter_image.h"
#include "cli/image_input.h"
#include "cli/image_output.h"
#include "cli/progress_line.h"
#include "cli/stream_image.h"
#include "cli/text_encoding.h"
#include "cli/with_images.h"
#include "filter/thread_count.h"
#include "image/messages.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;

// The batch's status texts go nowhere: files run side by side.
class NoProgress final : public filter::RunObserver {
 public:
  void SetStatusText(const char*) override {}
  void RepaintImageView() override {}
  void RepaintHistogram() override {}
};

// Never more jobs than files: 8 resolved jobs for 3 files give 3, and an empty list gives 0.
int JobCount(const ImageRequest& request, std::size_t files) {
  const auto jobs = static_cast<std::size_t>(filter::ResolveThreadCount(request.jobs));
  return static_cast<int>(std::min(jobs, files));
}

// A batch's progress on a terminal: "n/N files" on one line of standard error that
// updates in place as files finish, cleared for a message and shown again with the next
// file done. The callers hold one lock around every call.
class BatchProgress {
 public:
  // Shows nothing unless enabled; total is the number of files.
  BatchProgress(std::ostream& err, bool enabled, std::size_t total);
  // A line of its own (ending in '\n'), with the progress line cleared first.
  void Message(const std::string& line);
  // One more file is done, whether it was written or failed.
  void FileDone();
  // Ends the progress line, if one is shown.
  void Finish();

 private:
  std::ostream& err_;
  bool enabled_;
  std::size_t total_;
  std::size_t done_ = 0;
  std::size_t shownWidth_ = 0;  // 0 when no progress is shown
};

BatchProgress::BatchProgress(std::ostream& err, bool enabled, std::size_t total)
    : err_(err), enabled_(enabled), total_(total) {}

void BatchProgress::Message(const std::string& line) {
  // The progress comes back with the next file done.
  if (shownWidth_ > 0) err_ << '\r' << std::string(shownWidth_, ' ') << '\r';
  shownWidth_ = 0;
  err_ << line;
  err_.flush();
}

void BatchProgress::FileDone() {
  ++done_;
  if (!enabled_) return;
  const std::string text = std::to_string(done_) + "/" + std::to_string(total_) + " files";
  err_ << '\r' << text;
  err_.flush();
  shownWidth_ = text.size();
}

void BatchProgress::Finish() {
  if (shownWidth_ > 0) err_ << '\n';
  shownWidth_ = 0;
  err_.flush();
}

}  // namespace

int RunBatchCommand(const ImageRequest& request, std::ostream& err) {
  if (std::find(request.files.begin(), request.files.end(), kStandardStream) !=
      request.files.end()) {
    err << "pixmuta-cli: standard input (-) has no name to write under --output-dir"
           " (see pixmuta-cli --help)\n";
    return kExitBadInput;
  }
  // Each output in --format, or else in its INPUT's own format where that can be written.
  std::vector<ImageFormat> formats;
  std::vector<const char*> extensions;
  formats.reserve(request.files.size());
  extensions.reserve(request.files.size());
  for (const std::string& input : request.files) {
    formats.push_back(request.format ? *request.format : BatchFormatOf(input));
    extensions.push_back(FormatExtension(formats.back()));
  }
  // --quality serves the JPEG outputs among them, and there must be one.
  const bool anyJpeg =
      std::find(formats.begin(), formats.end(), ImageFormat::kJpeg) != formats.end();
  if (!QualityFitsFormat(request.quality, anyJpeg ? ImageFormat::kJpeg : ImageFormat::kBmp, err)) {
    return kExitBadInput;
  }
  CompiledFilter compiled;
  int status = CompileRequestFilter(request, compiled, err);
  if (status != kExitSuccess) return status;
  // The same --with images for every file, held for the whole batch.
  std::vector<filter::SharedImage> others;
  status = OpenRequestImages(request, *compiled.codes, others, err);
  if (status != kExitSuccess) return status;

  std::error_code error;
  const fs::path dir = PathArgument(*request.outputDir);
  fs::create_directories(dir, error);
  if (std::error_code status; !fs::is_directory(dir, status)) {
    err << "pixmuta-cli: the output folder " << *request.outputDir
        << " cannot be made: " << OutputFolderProblem(dir, error) << "\n";
    return kExitFailed;
  }

  FileSystemPlaces places;
  const std::vector<BatchFile> files =
      PlanBatch(request.files, *request.outputDir, extensions, places);
  std::atomic<bool> anyFailed{false};
  std::mutex reportLock;
  BatchProgress progress(err, !request.quiet && StandardErrorIsTerminal(), files.size());
  auto note = [&](const BatchFile& file, const std::string& message) {
    const std::lock_guard<std::mutex> lock(reportLock);
    progress.Message("pixmuta-cli: " + file.input + ": " + message + "\n");
  };
  auto report = [&](const BatchFile& file, const std::string& message) {
    anyFailed.store(true);
    note(file, message);
  };

  // Each job takes the next file until none is left; it filters on its own thread, in its
  // own copy of the machine the codes were compiled in, so N jobs keep N cores busy. The
  // cores are shared among the jobs unless --threads says how many each may use.
  const int jobs = JobCount(request, files.size());
  const int threads = request.threads > 0
                          ? request.threads
                          : std::max(1, filter::ResolveThreadCount(0) / std::max(jobs, 1));
  auto filterOne = [&](std::size_t i, vm::Machine& machine, filter::RunObserver& windows) {
    const BatchFile& file = files[i];
    if (!file.refusal.empty()) {
      report(file, file.refusal);
      return;
    }
    machine = *compiled.machine;
    std::vector<std::uint8_t> bytes;
    FailureText failure;
    std::string lossNote;
    std::string failedPixels;
    // The other images are held whole, so a filter given them takes the whole-image road.
    const StreamedFile streamed =
        others.empty()
            ? FilterFileStreamed(file.input, file.output, request, *compiled.codes, machine,
                                 windows, formats[i], threads, lossNote, failedPixels)
            : StreamedFile{};
    const bool filtered =
        streamed.streamed
            ? streamed.filtered
            : FilterToBytes(file.input, request, *compiled.codes, others, machine, windows,
                            formats[i], threads, bytes, failure, lossNote, failedPixels);
    if (streamed.streamed) failure = streamed.failure;
    if (!lossNote.empty()) note(file, lossNote);
    if (filtered && !failedPixels.empty()) note(file, failedPixels);
    if (!filtered || (streamed.streamed && !streamed.written)) {
      report(file, failure.aboutOutput ? file.output + ": " + failure.text : failure.text);
    } else if (std::error_code why;
               !streamed.streamed && !WriteOutputBytes(file.output, bytes, why)) {
      report(file, file.output + ": " + SaveFailure(file.output, why).text);
    }
  };
  // A file that runs out of memory fails alone; its memory is free again for the next one.
  auto outOfMemory = [&](const BatchFile& file) {
    anyFailed.store(true);
    try {
      report(file, u8"メモリが足りません");
    } catch (const std::bad_alloc&) {
    }
  };
  // Before a file is opened, what it will take is reserved from the batch's one budget, so
  // that jobs of large images wait for each other instead of all running out of memory.
  // A file that goes a band of rows at a time reserves its band, not its image. The --with
  // images are held for as long as the batch lasts: the jobs share what is left (and run one
  // at a time when nothing is).
  const std::uint64_t total = request.memory > 0 ? request.memory : DefaultBatchBudget();
  const std::uint64_t held = ImagesBytes(others);
  MemoryBudget budget(total > held ? total - held : 1);
  std::optional<filter::RowReach> reach;
  if (others.empty()) {
    const auto copy = std::make_unique<vm::Machine>(*compiled.machine);
    reach = RequestRowReach(request, *compiled.codes, *copy);
  }
  auto need = [&](std::size_t i) -> std::uint64_t {
    if (!files[i].refusal.empty()) return 0;
    try {
      if (reach) {
        if (const auto streamed = StreamedMemoryNeed(files[i].input, formats[i], *reach, threads)) {
          return *streamed;
        }
      }
      return InputMemoryNeed(files[i].input);
    } catch (const std::bad_alloc&) {
      return 0;  // the file itself will say so
    }
  };
  std::vector<std::unique_ptr<vm::Machine>> machines(std::size_t(std::max(jobs, 1)));
  auto work = [&](std::size_t i, int worker) {
    std::unique_ptr<vm::Machine>& machine = machines[std::size_t(worker)];
    try {
      if (!machine) machine = std::make_unique<vm::Machine>(*compiled.machine);
      NoProgress windows;
      filterOne(i, *machine, windows);
    } catch (const std::bad_alloc&) {
      outOfMemory(files[i]);
    }
    const std::lock_guard<std::mutex> lock(reportLock);
    progress.FileDone();
  };
  RunBatchJobs(files.size(), jobs, budget, need, work);
  progress.Finish();
  return anyFailed.load() ? kExitFailed : kExitSuccess;
}

}  // namespace pixmuta::cli
