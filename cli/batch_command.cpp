#include "cli/batch_command.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/cli_text.h"
#include "cli/exit_status.h"
#include "cli/filter_image.h"
#include "cli/image_input.h"
#include "cli/image_output.h"
#include "cli/text_encoding.h"
#include "filter/filter_run.h"
#include "image/messages.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;

struct BatchFile {
  std::string input;   // as given (UTF-8)
  std::string output;  // DIR/NAME.EXT (UTF-8)
  std::string refusal;  // set when the file is refused before any work
};

// The same file, whether or not it exists yet: equivalent paths when both exist, else the
// same absolute path once . and .. and links of existing folders are resolved.
bool SamePlace(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error)) {
    const bool same = fs::equivalent(a, b, error);
    if (!error) return same;
  }
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, error), error);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, error), error);
  return ca == cb;
}

std::vector<BatchFile> PlanBatch(const ImageRequest& request, ImageFormat format) {
  const fs::path dir = PathArgument(*request.outputDir);
  std::vector<BatchFile> files;
  for (const std::string& input : request.files) {
    BatchFile file;
    file.input = input;
    fs::path name = PathArgument(input).filename();
    name.replace_extension(FormatExtension(format));
    file.output = (dir / name).u8string();
    const fs::path output = PathArgument(file.output);
    for (const std::string& other : request.files) {
      if (SamePlace(output, PathArgument(other))) {
        file.refusal = "the output " + file.output + " would overwrite the input " + other +
                       ", so it was not filtered";
        break;
      }
    }
    if (file.refusal.empty()) {
      for (const BatchFile& earlier : files) {
        if (earlier.refusal.empty() && SamePlace(output, PathArgument(earlier.output))) {
          file.refusal = "the output " + file.output + " is already the output of " +
                         earlier.input + ", so it was not filtered";
          break;
        }
      }
    }
    files.push_back(file);
  }
  return files;
}

// The batch's status texts go nowhere: files run side by side.
class NoProgress final : public filter::WindowSystem {
 public:
  void SetStatusText(const char*) override {}
  void RepaintImageView() override {}
  void RepaintHistogram() override {}
};

int JobCount(const ImageRequest& request, std::size_t files) {
  std::size_t jobs = request.jobs > 0 ? std::size_t(request.jobs)
                                      : std::max(1u, std::thread::hardware_concurrency());
  return static_cast<int>(std::min(jobs, files));
}

}  // namespace

int RunBatchCommand(const ImageRequest& request, std::ostream& err) {
  if (std::find(request.files.begin(), request.files.end(), kStandardStream) !=
      request.files.end()) {
    err << "pixmuta-cli: standard input (-) has no name to write under --output-dir"
           " (see pixmuta-cli --help)\n";
    return kExitBadInput;
  }
  const ImageFormat format = request.format.value_or(ImageFormat::kBmp);
  CompiledFilter compiled;
  const int status = CompileRequestFilter(request, compiled, err);
  if (status != kExitSuccess) return status;

  std::error_code error;
  const fs::path dir = PathArgument(*request.outputDir);
  fs::create_directories(dir, error);
  if (!fs::is_directory(dir, error)) {
    err << "pixmuta-cli: the output folder " << *request.outputDir << " cannot be made\n";
    return kExitFailed;
  }

  const std::vector<BatchFile> files = PlanBatch(request, format);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> anyFailed{false};
  std::mutex reportLock;
  auto report = [&](const BatchFile& file, const std::string& message) {
    anyFailed.store(true);
    const std::lock_guard<std::mutex> lock(reportLock);
    err << "pixmuta-cli: " << file.input << ": " << message << '\n';
  };

  // Each job takes the next file until none is left; it filters on its own thread, in its
  // own copy of the machine the codes were compiled in, so N jobs keep N cores busy. The
  // cores are shared among the jobs unless --threads says how many each may use.
  const int jobs = JobCount(request, files.size());
  const int threads = request.threads > 0
                          ? request.threads
                          : std::max(1, filter::DefaultThreadCount() / std::max(jobs, 1));
  auto job = [&] {
    NoProgress windows;
    auto machine = std::make_unique<vm::Machine>(*compiled.machine);
    for (std::size_t i = next++; i < files.size(); i = next++) {
      const BatchFile& file = files[i];
      if (!file.refusal.empty()) {
        report(file, file.refusal);
        continue;
      }
      *machine = *compiled.machine;
      std::vector<std::uint8_t> bytes;
      std::string message;
      if (!FilterToBytes(file.input, request, *compiled.codes, *machine, windows, format,
                         threads, bytes, message)) {
        const std::string prefix = "pixmuta-cli: ";
        report(file, message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size())
                                                                     : message);
      } else if (!WriteOutputBytes(file.output, bytes)) {
        report(file, file.output + ": " + ShiftJisToUtf8Lenient(image::kSaveFailedMessage));
      }
    }
  };

  std::vector<std::thread> workers;
  for (int j = 1; j < jobs; ++j) {
    try {
      workers.emplace_back(job);
    } catch (const std::system_error&) {
      break;  // fewer threads: the others take the files
    }
  }
  job();
  for (std::thread& worker : workers) worker.join();
  return anyFailed.load() ? kExitFailed : kExitSuccess;
}

}  // namespace pixmuta::cli
