#include "filter/pixel_inspection.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "filter/filter_pixel_reader.h"
#include "filter/pixel_independence.h"
#include "filter/run_variables.h"
#include "filter/selection_bounds.h"
#include "image/pixel_view.h"
#include "vm/error_text.h"
#include "vm/prepared_code.h"
#include "vm/stop_request.h"
#include "vm/value_ref.h"

namespace pixmuta::filter {
namespace {

// The variables one of the codes names as an operand or a result.
StorageSet NamedVariables(const FilterCodes& codes) {
  StorageSet named;
  for (const vm::ExecCode& code : codes) {
    for (const vm::Instruction& instruction : code.code) {
      if (instruction.code == 0) continue;
      for (const std::uint16_t operand : instruction.operands) {
        const int bit = StorageOf(operand);
        if (bit >= kNumVarBase) named.set(bit);
      }
      const int bit = StorageOf(instruction.result);
      if (bit >= kNumVarBase) named.set(bit);
    }
  }
  return named;
}

int NumVarIndex(const vm::Machine& machine, const double* value) {
  for (int i = 1; i < vm::kNumVarCount; ++i) {
    if (value == &machine.numVars[i].value) return i;
  }
  return 0;
}

bool Changed(const vm::NumVar& before, const vm::NumVar& after) {
  return std::strcmp(before.name, after.name) != 0 ||
         std::memcmp(&before.value, &after.value, sizeof before.value) != 0;
}

bool Changed(const vm::StrVar& before, const vm::StrVar& after) {
  return std::strcmp(before.name, after.name) != 0 || std::strcmp(before.value, after.value) != 0;
}

void ListVariables(const vm::Machine& machine, const vm::Machine& before, const StorageSet& named,
                   const StorageSet& assigned, std::vector<InspectedVariable>& out) {
  out.clear();
  for (int i = 1; i < vm::kNumVarCount; ++i) {
    const vm::NumVar& entry = machine.numVars[i];
    const int bit = kNumVarBase + i;
    if (entry.name[0] == '\0' || assigned.test(bit)) continue;
    if (!named.test(bit) && !Changed(before.numVars[i], entry)) continue;
    InspectedVariable variable;
    std::memcpy(variable.name, entry.name, sizeof variable.name);
    variable.number = entry.value;
    out.push_back(variable);
  }
  for (int i = 1; i < vm::kStrVarCount; ++i) {
    const vm::StrVar& entry = machine.strVars[i];
    if (entry.name[0] == '\0') continue;
    if (!named.test(kStrVarBase + i) && !Changed(before.strVars[i], entry)) continue;
    InspectedVariable variable;
    variable.isText = true;
    std::memcpy(variable.name, entry.name, sizeof variable.name);
    std::memcpy(variable.text, entry.value, sizeof variable.text);
    out.push_back(variable);
  }
}

// The storage of the eleven variables the run assigns.
StorageSet AssignedStorage(const vm::Machine& machine, const RunVariables& vars) {
  StorageSet assigned;
  for (const double* variable : {vars.width, vars.height, vars.left, vars.right, vars.top,
                                 vars.bottom, vars.x, vars.y, vars.r, vars.g, vars.b}) {
    const int index = NumVarIndex(machine, variable);
    if (index != 0) assigned.set(kNumVarBase + index);
  }
  return assigned;
}

struct Evaluation {
  std::array<vm::PreparedCode, kChannelCount> prepared;
  vm::RunResult result;
};

void AssignPixel(const RunVariables& vars, const image::PixelView& pixels, int x, int y) {
  const std::uint8_t* p = pixels.Row(y) + 3 * std::size_t(x);
  *vars.x = x;
  *vars.y = y;
  *vars.r = p[2];
  *vars.g = p[1];
  *vars.b = p[0];
}

// One evaluation of the pixel on a fresh copy of machine, after the pixels of the range
// before it when inOrder.
void Evaluate(const FilterCodes& codes, const vm::Machine& machine, const image::PixelView& pixels,
              const image::ImageBuffer& source, const image::PixelRange& range, bool inOrder,
              const std::vector<SharedImage>& others, const std::atomic<bool>& running,
              PixelInspection& out) {
  const auto copy = std::make_unique<vm::Machine>(machine);
  vm::Machine& evaluating = *copy;
  evaluating.randState = 1;
  const vm::RunningFlagScope stoppable(evaluating, running);
  RunVariables vars;
  ResolveRunVariables(evaluating, vars);
  *vars.width = pixels.Width();
  *vars.height = pixels.Height();
  *vars.left = range.left;
  *vars.right = range.right;
  *vars.top = range.top;
  *vars.bottom = range.bottom;

  FilterPixelReader reader(source, others);
  const auto evaluation = std::make_unique<Evaluation>();
  for (int c = 0; c < kChannelCount; ++c) {
    vm::PrepareCode(evaluating, codes[c], evaluation->prepared[c]);
  }
  char errorText[vm::kErrorTextSize];
  out.pixelsBefore = inOrder;
  if (inOrder) {
    for (int py = range.top; py <= out.y; ++py) {
      const int last = py == out.y ? out.x - 1 : range.right;
      for (int px = range.left; px <= last && running.load(std::memory_order_relaxed); ++px) {
        AssignPixel(vars, pixels, px, py);
        for (int c = 0; c < kChannelCount; ++c) {
          (void)vm::RunPrepared(evaluation->prepared[c], &evaluation->result, &reader, errorText);
        }
      }
    }
  }

  if (!running.load(std::memory_order_relaxed)) {
    // Stopped before the pixel: what the pixels before it would have left is not known.
    for (ChannelOutcome& outcome : out.channels) {
      outcome = ChannelOutcome{};
      vm::FailStopped(outcome.message);
    }
    out.variables.clear();
    return;
  }
  AssignPixel(vars, pixels, out.x, out.y);
  for (int c = 0; c < kChannelCount; ++c) {
    ChannelOutcome& outcome = out.channels[c];
    outcome = ChannelOutcome{};
    vm::RunResult& result = evaluation->result;
    result = vm::RunResult{};
    errorText[0] = '\0';
    outcome.succeeded = vm::RunPrepared(evaluation->prepared[c], &result, &reader, errorText) != 0;
    if (!outcome.succeeded) {
      std::memcpy(outcome.message, errorText, sizeof outcome.message);
      outcome.message[sizeof outcome.message - 1] = '\0';
    } else if (result.type == vm::kStrSlotTag) {
      outcome.isText = true;
      std::memcpy(outcome.text, result.text, sizeof outcome.text);
    } else {
      outcome.number = result.number;
    }
  }
  ListVariables(evaluating, machine, NamedVariables(codes), AssignedStorage(evaluating, vars),
                out.variables);
}

StorageSet PerPixelStorage(const vm::Machine& machine) {
  // Resolving on a copy finds the entries a run would use, creating none in machine.
  const auto copy = std::make_unique<vm::Machine>(machine);
  RunVariables vars;
  ResolveRunVariables(*copy, vars);
  StorageSet perPixel;
  for (const double* variable : {vars.x, vars.y, vars.r, vars.g, vars.b}) {
    const int index = NumVarIndex(*copy, variable);
    if (index != 0) perPixel.set(kNumVarBase + index);
  }
  return perPixel;
}

}  // namespace

bool InspectPixel(const FilterCodes& codes, const vm::Machine& machine,
                  const image::ImageBuffer& source, const image::SelectionRect& selection, int x,
                  int y, const std::atomic<bool>& running, PixelInspection& out,
                  const std::vector<SharedImage>& others) {
  const image::PixelView pixels = image::ViewPixels(source);
  if (x < 0 || y < 0 || x >= pixels.Width() || y >= pixels.Height()) return false;

  out = PixelInspection{};
  out.x = x;
  out.y = y;
  const std::uint8_t* own = pixels.Row(y) + 3 * std::size_t(x);
  out.red = own[2];
  out.green = own[1];
  out.blue = own[0];
  const image::PixelRange range = SelectedRange(selection, pixels.Width(), pixels.Height());
  out.inSelection = x >= range.left && x <= range.right && y >= range.top && y <= range.bottom;
  if (!out.inSelection) return true;

  // As the parallel run does: a pixel where nothing failed that could leave a value of the
  // pixel before it read stands alone; any other is evaluated again after those before it.
  const IndependenceAnalysis analysis = AnalyseIndependence(codes, PerPixelStorage(machine));
  bool inOrder = !analysis.independentWhereNoneFails;
  Evaluate(codes, machine, pixels, source, range, inOrder, others, running, out);
  if (inOrder) return true;
  for (int c = 0; c < kChannelCount; ++c) {
    if (!out.channels[c].succeeded && !(analysis.failureSafeChannels & (1u << c))) inOrder = true;
  }
  if (inOrder) Evaluate(codes, machine, pixels, source, range, true, others, running, out);
  return true;
}

bool InspectPixelWithin(const FilterCodes& codes, const vm::Machine& machine,
                        const image::ImageBuffer& source, const image::SelectionRect& selection,
                        int x, int y, int limitMilliseconds, PixelInspection& out,
                        const std::vector<SharedImage>& others) {
  std::atomic<bool> running{true};
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::thread watch;
  try {
    watch = std::thread([&] {
      std::unique_lock<std::mutex> lock(mutex);
      if (!done.wait_for(lock, std::chrono::milliseconds(limitMilliseconds),
                         [&] { return finished; })) {
        running.store(false);
      }
    });
  } catch (const std::system_error&) {
    return false;
  }
  const bool inspected =
      InspectPixel(codes, machine, source, selection, x, y, running, out, others);
  {
    const std::lock_guard<std::mutex> lock(mutex);
    finished = true;
  }
  done.notify_one();
  watch.join();
  return inspected;
}

}  // namespace pixmuta::filter
