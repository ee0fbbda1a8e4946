#pragma once
// ExecCode: the compiled form of one expression (two constant pools and 101 instructions),
// the RunResult of a run, and the PixelReader through which R, G and B are answered.

#include <array>
#include <cstdint>

#include "vm/reader_rows.h"
#include "vm/value_ref.h"

namespace pixmuta::vm {

constexpr int kTextSize = 201;  // a string value: up to 200 bytes and a NUL
constexpr int kMaxText = 200;

constexpr int kNumConstCount = 50;  // usable 1..49
constexpr int kStrConstCount = 25;  // usable 1..24
constexpr int kCodeCount = 101;     // indexes 0..100; 100 is never filled
constexpr int kOperandCount = 6;

constexpr std::uint8_t kUsedFlag = 'U';

struct NumConst {
  std::uint8_t used = 0;
  double value = 0.0;
};

struct StrConst {
  std::uint8_t used = 0;
  char text[kTextSize] = {};
};

struct Instruction {
  std::uint16_t code = 0;  // 0 empty; < 30000 built-in; 30000..32767 pixel; >= 32768 control
  std::uint16_t operands[kOperandCount] = {};
  std::uint16_t result = 0;  // ValueRef of the work slot receiving the value
};

// Control instructions (top bit set).
enum ControlCode : std::uint16_t {
  kInitCode = 40000,  // #init slot
  kIfCode = 40010,    // #if condition, true index, false index
  kGotoCode = 40030,  // #goto index
};
constexpr std::uint16_t kControlBit = 0x8000;
constexpr std::uint16_t kFirstPixelCode = 30000;

struct ExecCode {
  std::array<NumConst, kNumConstCount> numConsts;
  std::array<StrConst, kStrConstCount> strConsts;
  std::array<Instruction, kCodeCount> code;
};

struct RunResult {
  std::uint16_t type = 0;  // kNumSlotTag (0x0000) or kStrSlotTag (0x1000)
  double number = 0.0;
  char text[kTextSize] = {};
};

// Answers the pixel operations (codes 30000 and above).
class PixelReader {
 public:
  virtual ~PixelReader() = default;
  // args: one pointer per operand, ended by nullptr; a numeric operand points to a copy
  // of its value (const double*), a string operand to its text (const char*).
  // result: the numeric work slot to fill. Returns nonzero on success.
  [[nodiscard]] virtual int Read(std::uint32_t code, const void* const* args, double* result,
                                 char* errorText) = 0;

  // The rows R, G and B are read from, for a reader whose Read answers them with two
  // numeric operands exactly as InPixelRange and PixelByte do (and fails without a message
  // outside); null for any other reader. When they name their images, Read answers R, G
  // and B of a third numeric operand n as NumberedImage, InPixelRange and PixelByte do on
  // image n, and width(n) and height(n) with its width and height.
  const PixelRows* Rows() const { return rows_.bottom != nullptr ? &rows_ : nullptr; }

 protected:
  // The images rows names must outlive the reader's use.
  void ExposeRows(const PixelRows& rows) { rows_ = rows; }

 private:
  PixelRows rows_;
};

}  // namespace pixmuta::vm
