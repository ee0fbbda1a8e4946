#pragma once
// What the filter-run tests share: the pattern image, the machine a run starts from, one
// run of a filter through FilterRunner, waiting for a run's end, and comparing the machines
// two runs leave.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filter/document_state.h"
#include "filter/filter_run.h"
#include "filter/run_failures.h"
#include "image/image_buffer.h"
#include "test_image.h"
#include "vm/machine.h"

namespace pixmuta::filter::testing {

struct FilterCase {
  const char* red;
  const char* green;
  const char* blue;
};

constexpr const char* kEscapeLoop =
    "let(u=0, v=0, c=x/width*3-2, d=y/height*2-1, for(n=0, (u*u+v*v<4)&&(n<32), n++, "
    "let(t=u*u-v*v+c, v=2*u*v+d, u=t)), n*8)";

Rgb Pattern(int x, int y);

// The predefined variables, k = 1.5, e = 77, w = 3, label = "before the run", one entry on
// each stack and a random state of 99.
void Define(vm::Machine& machine);

struct RunOutcome {
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<vm::Machine> machine = std::make_unique<vm::Machine>();
  std::vector<std::string> texts;
  RunFailure failures;  // what the run told of its failed pixels
};

// The filter run on a Pattern image in a Define'd machine, to its end.
RunOutcome RunWithThreads(const FilterCase& filter, int threads, int width, int height,
                          image::SelectionRect selection);

// Waits, as the image view does, until the run started on document has cleared running by
// itself, then collects its worker with Stop.
void WaitForTheEnd(const DocumentState& document, FilterRunner& runner);

// Every value the machine holds; texts up to their terminator; numbers by their bits.
void ExpectSameMachine(const vm::Machine& expected, const vm::Machine& actual);

}  // namespace pixmuta::filter::testing
