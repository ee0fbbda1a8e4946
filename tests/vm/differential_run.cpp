/*
 * Runs a case on separate copies of one starting machine and stops at the first difference from
 * RunCode, which is the reference. RunBothWays prepares the codes once, then for each pass and
 * code prefills the results, runs RunCode and RunPrepared, and compares value, message, pixel
 * reads and machine. When a result is wanted, RunPreparedNumber follows on a third copy and is
 * held against the same reference run. The copies keep their state from run to run, so a later
 * code sees what earlier ones left.
 */
#include "differential_run.h"

#include <cstring>
#include <memory>

#include "machine_difference.h"
#include "table_pixel_reader.h"
#include "vm/error_text.h"
#include "vm/prepared_code.h"
#include "vm/run_code.h"

namespace pixmuta::vm::test {

namespace {

// What a run was handed before it started, the same for both ways, so that a field the
// run leaves alone compares equal only if both leave it alone.
void Prefill(RunResult& result, char* errorText) {
  // Every field gets a recognisable value that both sides share. Without this, a field that one
  // way writes and the other skips could match by accident or hold an unset value.
  result.type = 0x7A7A;
  const double marker = -12345.6789;
  result.number = marker;
  std::memset(result.text, 'Q', sizeof result.text);
  result.text[kMaxText] = '\0';
  std::memset(errorText, 'E', kErrorTextSize);
  // The short text overwrites the start of the E bytes and leaves the rest, so a stray write
  // behind a message also shows in the comparison.
  std::strcpy(errorText, "(no message)");
}

struct Side {
  std::unique_ptr<Machine> machine;
  TablePixelReader reader;
  RunResult result;
  char errorText[kErrorTextSize];
  int ok = 0;
};

// Comparing bits lets a NaN equal an identical NaN and tells 0.0 from -0.0, both of which == would
// get wrong here.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One side's run against the reference's: the success flag, the message, valueDifference
// (what the two gave as the value), the pixel reads and the machine afterwards.
std::string SideDifference(const Side& reference, const Side& side,
                           const std::string& valueDifference) {
  std::string differences;
  if (reference.ok != side.ok) {
    differences += "success flag: " + std::to_string(reference.ok) + " against " +
                   std::to_string(side.ok) + "\n";
  }
  // The whole buffer is compared, not just the text up to its terminator, so two messages that
  // print alike can still differ here.
  if (std::memcmp(reference.errorText, side.errorText, kErrorTextSize) != 0) {
    differences += std::string("message: \"") + reference.errorText + "\" against \"" +
                   side.errorText + "\"\n";
  }
  differences += valueDifference;
  // Nothing here resets the readers between runs, so log and count cover the reads of earlier runs
  // as well.
  if (reference.reader.log != side.reader.log || reference.reader.calls != side.reader.calls) {
    differences += "pixel reads (" + std::to_string(reference.reader.calls) + " against " +
                   std::to_string(side.reader.calls) + "):\n" + reference.reader.log + "against\n" +
                   side.reader.log;
  }
  differences += MachineDifference(*reference.machine, *side.machine);
  return differences;
}

// RunPreparedNumber on its own copy against what RunCode gave; the number is compared
// where both runs succeeded.
std::string NumberDifference(const Side& reference, Side& side, const PreparedCode& form,
                             PixelReader* reader) {
  Prefill(side.result, side.errorText);
  // The number starts as the prefilled marker, and the rest of side.result stays unused, because
  // this way of running hands back a bare double.
  double number = side.result.number;
  side.ok = RunPreparedNumber(form, reader, number, side.errorText);
  std::string numberDifference;
  if (reference.ok && side.ok && !SameBits(reference.result.number, number)) {
    numberDifference = "number: " + std::to_string(reference.result.number) + " against " +
                       std::to_string(number) + "\n";
  }
  return SideDifference(reference, side, numberDifference);
}

std::string Where(int pass, int code) {
  return "pass " + std::to_string(pass + 1) + ", code " + std::to_string(code + 1) + ": ";
}

}  // namespace

DiffOutcome RunBothWays(const Machine& start, const DiffCase& diffCase) {
  DiffOutcome outcome;
  auto reference = std::make_unique<Side>();
  auto prepared = std::make_unique<Side>();
  auto numbers = std::make_unique<Side>();  // through RunPreparedNumber, when there is a result
  reference->machine = std::make_unique<Machine>(start);
  prepared->machine = std::make_unique<Machine>(start);
  numbers->machine = std::make_unique<Machine>(start);

  // RunPrepared takes no machine, so a form belongs to the copy it was prepared with. That is why
  // the third copy needs forms of its own, and why the copies must outlive the runs.
  std::vector<PreparedCode> forms(diffCase.codes.size());
  std::vector<PreparedCode> numberForms(diffCase.codes.size());
  for (std::size_t k = 0; k < diffCase.codes.size(); ++k) {
    PrepareCode(*prepared->machine, *diffCase.codes[k], forms[k]);
    PrepareCode(*numbers->machine, *diffCase.codes[k], numberForms[k]);
  }

  for (int pass = 0; pass < diffCase.passes; ++pass) {
    // The callback runs once per copy, three times a pass, so it must make the same change each
    // time; one that counts its calls would drive the copies apart.
    if (diffCase.beforePass) {
      diffCase.beforePass(*reference->machine, pass);
      diffCase.beforePass(*prepared->machine, pass);
      diffCase.beforePass(*numbers->machine, pass);
    }
    for (std::size_t k = 0; k < diffCase.codes.size(); ++k) {
      const std::string where = Where(pass, static_cast<int>(k));
      for (Side* side : {reference.get(), prepared.get()}) Prefill(side->result, side->errorText);
      // Without a result both sides pass null, and the value comparison below then sees the same
      // prefilled markers on both.
      RunResult* refResult = diffCase.withResult ? &reference->result : nullptr;
      RunResult* prepResult = diffCase.withResult ? &prepared->result : nullptr;
      PixelReader* refReader = diffCase.withReader ? &reference->reader : nullptr;
      PixelReader* prepReader = diffCase.withReader ? &prepared->reader : nullptr;

      reference->ok = RunCode(*reference->machine, *diffCase.codes[k], refResult, refReader,
                              reference->errorText);
      prepared->ok = RunPrepared(forms[k], prepResult, prepReader, prepared->errorText);
      ++outcome.runs;
      // Failures are recorded before the comparison, so the message of a run that ends in a
      // mismatch is kept as well.
      if (!reference->ok) outcome.failures.emplace_back(reference->errorText);

      std::string differences = SideDifference(
          *reference, *prepared, ResultDifference(reference->result, prepared->result));
      if (!differences.empty()) {
        outcome.mismatch = where + "RunCode against RunPrepared\n" + differences;
        // Going on would start the next code from machines that already differ and bury the first
        // cause.
        return outcome;
      }
      if (diffCase.withResult) {
        PixelReader* numberReader = diffCase.withReader ? &numbers->reader : nullptr;
        differences = NumberDifference(*reference, *numbers, numberForms[k], numberReader);
        if (!differences.empty()) {
          outcome.mismatch = where + "RunCode against RunPreparedNumber\n" + differences;
          return outcome;
        }
      }
    }
  }
  return outcome;
}

}  // namespace pixmuta::vm::test
