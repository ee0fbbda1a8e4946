// The block form and the in-place pixel reads against the reference loop: three codes run
// pixel after pixel through RunCode, and a block at a time (block_diff.h), must agree in
// every value and in the whole machine.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "block_diff.h"
#include "differential_machine.h"
#include "expression_generator.h"
#include "lang/compiler.h"
#include "machine_difference.h"
#include "rows_pixel_reader.h"
#include "seeded_random.h"
#include "vm/block_code.h"
#include "vm/error_text.h"
#include "vm/math_value.h"
#include "vm/name_tables.h"
#include "vm/prepared_code.h"
#include "vm/run_code.h"

namespace pixmuta::vm::test {
namespace {

struct BlockCase {
  const char* red;
  const char* green;
  const char* blue;
  BlockPath path;
};

const BlockCase kCases[] = {
    {"255-r", "255-g", "255-b", BlockPath::kBlocks},
    {"min(255, r*0.393+g*0.769+b*0.189)", "min(255, r*0.349+g*0.686+b*0.168)",
     "min(255, r*0.272+g*0.534+b*0.131)", BlockPath::kBlocks},
    {"255*(r/255)^0.45", "255*(g/255)^2.2", "(b/255)^0+0^(b/255)", BlockPath::kBlocks},
    // 3 x 3 means with clamped positions: computed in red and reused, or in each channel.
    {"p=max(x-1,0), n=min(x+1,width-1), q=max(y-1,0), s=min(y+1,height-1), "
     "(R(p,q)+R(x,q)+R(n,q)+R(p,y)+R(x,y)+R(n,y)+R(p,s)+R(x,s)+R(n,s))/9",
     "(G(p,q)+G(x,q)+G(n,q)+G(p,y)+G(x,y)+G(n,y)+G(p,s)+G(x,s)+G(n,s))/9",
     "(B(p,q)+B(x,q)+B(n,q)+B(p,y)+B(x,y)+B(n,y)+B(p,s)+B(x,s)+B(n,s))/9", BlockPath::kBlocks},
    {"p=max(x-1,0), n=min(x+1,width-1), (R(p,y)+R(n,y)+r)/3",
     "p=max(x-1,0), n=min(x+1,width-1), (G(p,y)+G(n,y)+g)/3",
     "q=max(y-1,0), s=min(y+1,height-1), (B(x,q)+B(x,s)+b)/3", BlockPath::kBlocks},
    {"(R(max(x-1,0),max(y-1,0))+R(x,max(y-1,0))+R(min(x+1,width-1),max(y-1,0))+r)/4",
     "(G(max(x-1,0),y)+G(min(x+1,width-1),y)+G(max(x-1,0),min(y+1,height-1)))/3",
     "(B(x,min(y+1,height-1))+B(min(x+1,width-1),min(y+1,height-1))+b)/3", BlockPath::kBlocks},
    // Columns in order, offset or clamped, read from a row once a block; those that are not
    // in order (clamped inside the block, scaled, reversed, fractional) read pixel by pixel.
    {"R(min(x+2,width-1),y)+R(max(x-2,0),y)+R(x+0,1)", "G(max(x-1,5),y)+G(min(x,100),y)",
     "B(x*1,y)+B(0-x+299,y)+B(x+0.5,y)+B(floor(x/2),y)", BlockPath::kBlocks},
    {"R(x,0)+R(min(x+5,width-1),0)+R(min(x+10,width-1),0)+R(min(x+15,width-1),0)+"
     "R(min(x+20,width-1),0)+R(min(x+25,width-1),0)+R(min(x+30,width-1),0)",
     "G(min(x+35,width-1),0)+G(min(x+40,width-1),0)+G(min(x+45,width-1),0)+"
     "G(min(x+50,width-1),0)+G(min(x+55,width-1),0)+G(min(x+60,width-1),0)",
     "B(min(x+65,width-1),0)+B(min(x+70,width-1),1)+B(x,2)", BlockPath::kBlocks},  // many spans
    {"R(x,y)-r", "G(x+0.9,y-0.5)", "B(-0.99,y+0.99)", BlockPath::kBlocks},
    {"R(max(x-1,0),min(y+1,height-1))", "G(width-1,0)", "B(0,height-1)", BlockPath::kBlocks},
    {"R(x-1,y)", "G(x,y)", "B(x,y)", BlockPath::kSomePixels},  // outside at the left edge
    {"R(x+1,y)", "G(x,y-1)", "B(x,y)", BlockPath::kSomePixels},
    {"R(x,notnum)", "G(notnum,y)", "B(x,y)", BlockPath::kSomePixels},
    {"R(-1,y)", "G(x,huge)", "B(x,-huge)", BlockPath::kSomePixels},
    {"r/(x-3)", "g/(x-2)", "b", BlockPath::kSomePixels},  // a failure at one pixel
    {"r/0.5", "g%0", "b%7", BlockPath::kSomePixels},
    {"2^r", "(0-r)^2", "r^-1", BlockPath::kSomePixels},
    {"notnum^0", "g", "b", BlockPath::kSomePixels},  // a NaN base is never plain
    {"0^0", "(r/255)^0.5", "notnum^notnum", BlockPath::kSomePixels},
    {"huge+r", "big*2", "r+1000000000000000000", BlockPath::kSomePixels},
    // Ranges that settle the checks for the whole block, or leave them to each pixel.
    {"(r-g)*1000000000", "x*y*1000-r*r*r*r", "-(1000000000*1000000000)+abs(b-300)/floor(r/9+1)",
     BlockPath::kBlocks},
    {"x*1000000000*2", "g/(b-128)", "(r-x)/(0.5+y)", BlockPath::kSomePixels},
    {"max(r,notnum)", "min(notnum,g)", "abs(negzero)+floor(0-b/3)", BlockPath::kBlocks},
    {"(r>g)+(r>=g)+(r<b)", "(g<=b)+(g==b)+(r!=b)", "(r&&notnum)+(0||b)+!r", BlockPath::kBlocks},
    {"-r+1", "x=r", "y=b, x+y", BlockPath::kBlocks},  // the pixel's own variables changed
    {"t=r, t+=g, t-=1, t*=2, t/=3", "u=0, u++, ++u, u--, --u, u+g", "t+u", BlockPath::kBlocks},
    {"i=0, i++, i", "j=3, j", "i+j", BlockPath::kBlocks},
    // One-argument functions: the vignette, and arguments some function refuses at some
    // pixels (a negative root, logarithms of 0, overflows, acos and asin beyond 1).
    {"k=1-sqrt((2*x/width-1)^2+(2*y/height-1)^2)*0.6, r*k", "g*k", "b*k", BlockPath::kBlocks},
    {"sqrt(r)+sqrt(x)", "sqrt(notnum)", "sqrt(negzero)+sqrt(huge)", BlockPath::kBlocks},
    {"sqrt(x-3)", "g", "b", BlockPath::kSomePixels},
    {"sqrt(0-huge)", "sqrt(r-300)", "b", BlockPath::kSomePixels},
    {"sin(x)+cos(y)+atan(r)+tanh(g/9)", "ceil(r/7)+modf(g/7)+exp(b/255)+tan(x)",
     "log(r+1)+log2(g+1)+log10(b+1)+acos(x/150-1)+asin(y/3)+cosh(r/255)+sinh(g/255)",
     BlockPath::kBlocks},
    {"sin(notnum)", "floor(modf(notnum))", "atan(huge)*cos(huge)", BlockPath::kBlocks},
    {"log(x)", "g", "b", BlockPath::kSomePixels},
    {"r", "log2(x-1)+log10(y)", "b", BlockPath::kSomePixels},
    {"cosh(x*2)", "sinh(y*30)", "b", BlockPath::kSomePixels},
    {"exp(x)", "acos(x/30-1)", "asin(notnum)+asin(y-1)", BlockPath::kSomePixels},
    // Whole powers of negative bases from -1 to -1e-18 need no check; others do.
    {"(x/150-1)^2+(0-r/255)^3", "(0-g/255)^0+(0-1)^huge+(0-0.5)^huge", "(y/3-1)^2*b",
     BlockPath::kBlocks},
    {"(0-r/255)^0.5", "g", "b", BlockPath::kSomePixels},
    {"(x-35)^2", "(0-0.000000000000000000001)^2", "b", BlockPath::kSomePixels},
    // Bases beyond 1 in size: the ranges of the block settle that no power overflows.
    {"(x-width/2)^2+(y-height/2)^2", "(x-150)^3+(0-x)^2+(x-150.5)^2", "(r-128)^y+(x/3)^2.5",
     BlockPath::kBlocks},
    {"(x*1000000)^4", "g", "b", BlockPath::kSomePixels},  // overflows beyond some column
    {"(x-150)^0.5", "g", "b", BlockPath::kSomePixels},    // a negative base, a fraction
    {"(x/100000000000000000000)^2", "(x-100000)^notnum", "b", BlockPath::kSomePixels},
    // hypot: its squares, sum and root checked for the block, or left to each pixel when
    // they may overflow, the sum may be tiny or an operand NaN.
    {"hypot(x-150, y)+hypot(y+x*1000000, 1)", "hypot(r/7, g-b)+hypot(0-x, 0.5)",
     "255-2*hypot(R(min(x+1,width-1),y)-R(max(x-1,0),y), G(x,max(y-1,0))-g)", BlockPath::kBlocks},
    {"hypot(x*10000000, 1)", "g", "b", BlockPath::kSomePixels},
    {"hypot(x/10000000000000000, 0)", "g", "hypot(notnum, b)", BlockPath::kSomePixels},
    // Loops: the escape loop, loops every pixel enters and loops some pixels skip.
    {"let(u=0, v=0, c=x/width*3-2, d=y/height*2-1, for(n=0, (u*u+v*v<4)&&(n<32), n++, "
     "let(t=u*u-v*v+c, v=2*u*v+d, u=t)), n*7)",
     "let(u=0, v=0, c=x/width*3-2, d=y/height*2-1, for(n=0, (u*u+v*v<4)&&(n<32), n++, "
     "let(t=u*u-v*v+c, v=2*u*v+d, u=t)), n*7)",
     "let(u=0, v=0, c=y/height*3-2, d=x/width*2-1, for(n=0, (u*u+v*v<4)&&(n<9), n++, "
     "let(t=u*u-v*v+c, v=2*u*v+d, u=t)), n*7)",
     BlockPath::kBlocks},
    {"s=0, for(i=0, i<x%4+1, i++, s+=i*r), s", "for(j=0, j<3, j++, t=j*g), t+j",
     "m=b+41, while((m-=40)>0, q=m), m+q", BlockPath::kBlocks},
    {"s=0, for(i=0, i<3, i++, s+=R(min(x+i,width-1),y)), s/3", "w=0, while(w<y, w++), w*50",
     "for(k=0, k<2, k++, 0), k", BlockPath::kBlocks},
    {"for(i=0, i<4, i++, q=i*r)", "q+g", "for(i=0, i<x%2+1, i++, 0), i", BlockPath::kBlocks},
    // Pixels that leave the loop early change places with others: reads in the loop at
    // columns that were in order must not take them as in order.
    {"s=0, for(i=0, i<x%3+1, i++, s+=R(x,y)+G(max(x-1,0),y)*i), s", "g", "b", BlockPath::kBlocks},
    // Only the loop's own lanes change places: the others keep their pixels in order.
    {"k=x*2, s=0, for(i=0, i<x%3+1, i++, s+=i), s+k", "h=y+r, for(j=0, j<x%5, j++, 0), h*j", "b",
     BlockPath::kBlocks},
    {"let(s=0, for(i=0, i<x%3, i++, s+=i), s)", "g", "b", BlockPath::kSomePixels},  // skipped
    {"for(i=0, i<x%3, i++, t=i), t", "g", "b", BlockPath::kSomePixels},
    {"s=0, for(i=0, i<3, i++, s+=r/(x-5-i)), s", "g", "b", BlockPath::kSomePixels},
    {"v=1, for(i=0, i<40, i++, v*=r+1), v%256", "g", "b", BlockPath::kSomePixels},
    {"s=0, for(i=0, i<3, i++, s+=sqrt(x-i)), s", "g", "b", BlockPath::kSomePixels},
    {"s=0, for(i=0, i<2, i++, for(j=0, j<2, j++, s+=j)), s", "g", "b", BlockPath::kNoBlock},
    {"s=0, for(i=0, i<2, i++, s+=if(r>9, 1, 2)), s", "g", "b", BlockPath::kNoBlock},
    {"while((k+=1)<=3, 0), k", "g", "b", BlockPath::kNoBlock},        // k carried
    {"for(i=0, i<3, i++, s=z), z=i", "g", "b", BlockPath::kNoBlock},  // z read before written
    {"k+=r", "g", "b", BlockPath::kNoBlock},  // carried from the pixel before
    {"g", "t", "t=b", BlockPath::kNoBlock},   // read in green, written in blue
    // if: both arms over the block, each place they write taken from the arm chosen; an arm
    // that fails at a pixel, even one that does not take it, leaves the block to the pixels.
    {"if(r>128, 255, 0)", "if(g, 255-g, g/2)", "k=if(b<x, b, x), if(y==1, k, 0-k)",
     BlockPath::kBlocks},
    {"if(y, t=x, t=y)+t", "if(x%2, u=r, u=g), u+if(notnum, 1, 2)+if(negzero, 3, 4)",
     "n=0, while(n<x%5, n++), if(n==4, 0, n*12)+if(if(r, g, b), R(x,y), 7)", BlockPath::kBlocks},
    // The gallery's threshold, checkerboard, edge detection and fractal.
    {"k=if(0.299*r+0.587*g+0.114*b<112, 0, 255)", "k", "k", BlockPath::kBlocks},
    {"k=(floor(x/20)+floor(y/20))%2, if(k, r, 255-r)", "if(k, g, 255-g)", "if(k, b, 255-b)",
     BlockPath::kBlocks},
    {"m=max(x-1,0), n=min(x+1,width-1), o=max(y-1,0), p=min(y+1,height-1), "
     "255-2*hypot(R(n,y)-R(m,y), R(x,p)-R(x,o))",
     "255-2*hypot(G(n,y)-G(m,y), G(x,p)-G(x,o))", "255-2*hypot(B(n,y)-B(m,y), B(x,p)-B(x,o))",
     BlockPath::kBlocks},
    {"a=(x-width*0.62)/(height*0.42), c=(y-height/2)/(height*0.42), p=0, q=0, n=0, "
     "while(n<48 && p*p+q*q<4, let(t=p*p-q*q+a, q=2*p*q+c, p=t, n++)), if(n==48, 0, n*12)",
     "if(n==48, 0, n*5)", "if(n==48, 0, 80+n*4)", BlockPath::kBlocks},
    {"if(x>0, r/x, 0)", "g", "b", BlockPath::kSomePixels},  // fails where it is not taken
    {"if(x==3, 1/negzero, 1)", "if(x<5, (x-2)^0.5, r)", "b", BlockPath::kSomePixels},
    // A place that an arm writes keeps, where the pixel does not run it, the value of the
    // last pixel that wrote it; one written again after the if is left to the pixels.
    {"if(x%2, s=r, 0), s", "if(y, 0, if(x%3, q=g, 1)), q+s",
     "if(b<9, t=1, if(b<99, t=2, 3)), if(b>200, t=4, 0), t", BlockPath::kBlocks},
    {"if(r>9, t=1, 0), t=t+1", "g", "b", BlockPath::kNoBlock},
    {"if(r>99, t=x, 0), for(i=0, i<x%3+1, i++, s=t+i), s", "g", "b", BlockPath::kBlocks},
    {"if(r>9, strlen(name), g)", "g", "b", BlockPath::kNoBlock},
    // Ifs in the arms of others, four deep at most.
    {"if(r>85, if(r>170, 255, 128), 0)", "t=0, if(g<9, t=1, if(g<99, t=2, u=3)), t+u",
     "if(b>9, if(b>99, if(b>199, if(b>249, 4, 3), 2), 1), 0)", BlockPath::kBlocks},
    {"if(r>9, 1, if(x>0, g/x, 3))", "g", "b", BlockPath::kSomePixels},
    {"if(b>9, if(b>99, if(b>199, if(b>249, if(b>251, 5, 4), 3), 2), 1), 0)", "g", "b",
     BlockPath::kNoBlock},
    {"strlen(name)", "g", "b", BlockPath::kNoBlock},
    {"\"text\"", "g", "b", BlockPath::kNoBlock},
    // Other images (image 1 is 150 x 5, image 2 1 x 1): one image for the block, several,
    // and reads outside them or of numbers that name none.
    {"R(x%150,y,1)-R(x,y)", "G(x%150,y+2,1.7)+B(x,y,0)", "B(0,0,2)+R(0,0,-0.5)",
     BlockPath::kBlocks},
    {"k=x%3, R(0,0,k)", "G(x%150,y,(x%2)*1)", "b", BlockPath::kBlocks},
    {"R(x,y,1)", "g", "b", BlockPath::kSomePixels},
    {"R(x,y,x%3)", "G(0,0,x%4)", "b", BlockPath::kSomePixels},
    {"R(x,y,notnum)", "g", "B(0,0,3)", BlockPath::kSomePixels},
    // Their sizes: another image stretched over this one, and a colour looked up in a row.
    {"R(x*width(1)/width, y*height(1)/height, 1)", "G(0,0,1)*0+width(2)+height(1)",
     "k=r*(width(1)-1)/255, B(k,0,1)", BlockPath::kBlocks},
    {"width(x%3)*10+height(y%2)", "g", "b", BlockPath::kBlocks},
    {"width(x%4)", "g", "height(notnum)", BlockPath::kSomePixels},
};

TEST(BlockCode, RunsRowsAsThePixelLoopDoes) {
  for (const BlockCase& test : kCases) {
    for (std::uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(std::string(test.red) + " | " + test.green + " | " + test.blue + ", seed " +
                   std::to_string(seed));
      auto start = std::make_unique<Machine>();
      SeededRandom random(seed);
      StartMachine(*start, random);
      SetPixelVariables(*start, 0);
      std::vector<std::unique_ptr<ExecCode>> codes;
      std::vector<const ExecCode*> order;
      for (const char* text : {test.red, test.green, test.blue}) {
        codes.push_back(std::make_unique<ExecCode>());
        char errorText[kErrorTextSize] = {};
        ASSERT_EQ(lang::CompileExpression(*start, text, *codes.back(), errorText), 1) << errorText;
        order.push_back(codes.back().get());
      }
      const BlockOutcome outcome = RunBlocksBothWays(*start, order);
      EXPECT_EQ(outcome.mismatch, "");
      EXPECT_EQ(static_cast<int>(outcome.path), static_cast<int>(test.path));
    }
  }
}

// Generated expressions, one or two to a pixel: those that are straight-line numeric code
// run both ways over the rows; enough of them must be, or the test would prove nothing.
TEST(BlockCode, GeneratedStraightLineCodesRunAsThePixelLoopDoes) {
  GeneratorOptions options;
  options.maxDepth = 3;
  options.brokenPercent = 0;
  ExpressionGenerator generator(20261221, options);
  SeededRandom random(99);
  int usable = 0;
  int refused = 0;
  int withLoops = 0;
  for (int n = 0; n < 6000; ++n) {
    auto start = std::make_unique<Machine>();
    StartMachine(*start, random);
    SetPixelVariables(*start, n);
    std::vector<std::unique_ptr<ExecCode>> codes;
    std::vector<const ExecCode*> order;
    std::string shown;
    bool compiled = true;
    const int channels = 1 + n % 2;
    for (int c = 0; c < channels && compiled; ++c) {
      const std::string text = generator.Next();
      shown += "  " + text + "\n";
      codes.push_back(std::make_unique<ExecCode>());
      char errorText[kErrorTextSize] = {};
      compiled = lang::CompileExpression(*start, text.c_str(), *codes.back(), errorText) == 1;
      order.push_back(codes.back().get());
    }
    if (!compiled) continue;
    const BlockOutcome outcome = RunBlocksBothWays(*start, order);
    if (outcome.path != BlockPath::kNoBlock) ++usable;
    if (outcome.path == BlockPath::kSomePixels) ++refused;
    if (outcome.path != BlockPath::kNoBlock && outcome.loops > 0) ++withLoops;
    ASSERT_EQ(outcome.mismatch, "") << "case " << n << ":\n" << shown;
  }
  EXPECT_GE(usable, 200);
  EXPECT_GE(refused, 30);
  EXPECT_GE(withLoops, 20);
}

// A loop's passes stop at the step limit exactly where RunCode stops: the most passes that
// stay under it run in the block, one more sends the block to the pixel loop, which fails
// with the limit's message; every other block runs as a block.
TEST(BlockCode, ALoopStopsAtTheStepLimitAsRunCodeDoes) {
  const auto text = [](long most, long tooMany) {
    return "m=1+(x==3)*(y==0)*" + std::to_string(most) + "+(x==66)*(y==0)*" +
           std::to_string(tooMany) + ", for(i=0, i<m, i++, t=i), t";
  };
  auto start = std::make_unique<Machine>();
  SeededRandom random(3);
  StartMachine(*start, random);
  SetPixelVariables(*start, 0);
  // The steps of the code outside the loop, of its condition and of its body, from the
  // instructions: the #if at test, the #goto back to head at back.
  auto code = std::make_unique<ExecCode>();
  char errorText[kErrorTextSize] = {};
  ASSERT_EQ(lang::CompileExpression(*start, text(1111111, 2222222).c_str(), *code, errorText), 1)
      << errorText;
  int filled = 0;
  int test = -1;
  int back = -1;
  for (int i = 0; i < kCodeCount && code->code[i].code != 0; ++i) {
    ++filled;
    if (code->code[i].code == kIfCode) test = i;
    if (code->code[i].code == kGotoCode) back = i;
  }
  ASSERT_GE(test, 0);
  ASSERT_GT(back, test);
  const int head = code->code[back].operands[0];
  const long outside = filled - (back - head + 1);
  const long condition = test - head;
  const long body = back - test - 1;
  // Steps of k passes: outside + (k + 1) (condition + 1) + k (body + 1), below the limit.
  const long most = (kStepLimit - 1 - outside - (condition + 1)) / (condition + body + 2);
  // m is 1 more than the factors: most passes at (3, 0), one more at (66, 0).
  ASSERT_EQ(lang::CompileExpression(*start, text(most - 1, most).c_str(), *code, errorText), 1)
      << errorText;
  // Those are the two sides of the limit.
  for (int x : {3, 66}) {
    auto machine = std::make_unique<Machine>(*start);
    machine->numVars[IndexOf(FindNumVar(*machine, "x", errorText))].value = x;
    machine->numVars[IndexOf(FindNumVar(*machine, "y", errorText))].value = 0;
    RunResult result;
    char runText[kErrorTextSize] = "";
    EXPECT_EQ(RunCode(*machine, *code, &result, nullptr, runText), x == 3 ? 1 : 0) << x;
    EXPECT_STREQ(runText, x == 3 ? "" : "実行ステップ回数が多すぎます") << x;
  }
  // One pass fewer in the block form, and the first block would be refused too; one more,
  // and the second would give a value where RunCode fails.
  const BlockOutcome outcome = RunBlocksBothWays(*start, {code.get()});
  EXPECT_EQ(outcome.mismatch, "");
  EXPECT_EQ(static_cast<int>(outcome.path), static_cast<int>(BlockPath::kSomePixels));
  EXPECT_EQ(outcome.loops, 1);
  EXPECT_EQ(outcome.refusedBlocks, 1);
}

// The block form squares whole numbers below 2^26 in size by a product: it must be what
// std::pow gives them, bit for bit, with this build's library.
TEST(BlockCode, SquaresOfWholeNumbersAreThePowersOfTheLibrary) {
  SeededRandom random(26);
  for (int i = 0; i < 200000; ++i) {
    const int size = i < 20000 ? i : static_cast<int>(random.Bits() % 67108865u);
    volatile double base = (i % 2 == 0 ? 1.0 : -1.0) * size;
    volatile double two = 2.0;
    const double power = std::pow(base, two);
    const double square = base * base;
    ASSERT_EQ(std::memcmp(&power, &square, sizeof power), 0) << base;
  }
}

// R, G and B at positions inside, at the edges, outside, fractional, negative and NaN: the
// prepared executor reads the rows in place and must answer as the reader's Read does.
TEST(BlockCode, PixelReadsInPlaceGiveWhatTheReaderGives) {
  const char* const kReads[] = {
      "R(0,0)",
      "G(299,2)",
      "B(300,0)",
      "R(0,3)",
      "G(-1,0)",
      "B(0,-1)",
      "R(-0.99,-0.5)",
      "G(299.99,2.99)",
      "B(notnum,0)",
      "R(0,notnum)",
      "G(huge,1)",
      "B(1,0-huge)",
      "R(x+0.5,y+0.5)",
      "G(negzero,1)",
      "B(10000000000,1)",
      "R(1/0.5,1)",
      "R(2,1)+G(3,1)",
      "B(x,y)*0+R(-1,1)",
      // of other images
      "R(0,0,1)",
      "G(149,4,1)",
      "B(150,0,1)",
      "R(0,5,1)",
      "G(0,0,2)",
      "B(1,0,2)",
      "R(0,0,3)",
      "G(0,0,-1)",
      "B(0,0,notnum)",
      "R(0,0,0.99)",
      "G(1,1,-0.99)",
      "B(x,y,huge)",
      "R(x,y,0)+G(x,y,negzero)",
      "width(1)*10+height(2)",
  };
  for (const char* text : kReads) {
    SCOPED_TRACE(text);
    auto start = std::make_unique<Machine>();
    SeededRandom random(7);
    StartMachine(*start, random);
    SetPixelVariables(*start, 5);
    auto code = std::make_unique<ExecCode>();
    char errorText[kErrorTextSize] = {};
    ASSERT_EQ(lang::CompileExpression(*start, text, *code, errorText), 1) << errorText;
    RowsPixelReader reader;
    auto expected = std::make_unique<Machine>(*start);
    auto actual = std::make_unique<Machine>(*start);
    RunResult expectedResult;
    RunResult actualResult;
    char expectedText[kErrorTextSize] = "untouched";
    char actualText[kErrorTextSize] = "untouched";
    const int expectedOk = RunCode(*expected, *code, &expectedResult, &reader, expectedText);
    PreparedCode prepared;
    PrepareCode(*actual, *code, prepared);
    const int actualOk = RunPrepared(prepared, &actualResult, &reader, actualText);
    EXPECT_EQ(actualOk, expectedOk);
    EXPECT_STREQ(actualText, expectedText);
    EXPECT_EQ(ResultDifference(expectedResult, actualResult), "");
    EXPECT_EQ(MachineDifference(*expected, *actual), "");
  }
}

// Three codes prepared for one machine, and their block form over x, y, r, g and b.
struct PreparedBlock {
  std::unique_ptr<Machine> machine = std::make_unique<Machine>();
  std::vector<std::unique_ptr<ExecCode>> codes;
  PreparedCode prepared[kBlockCodes];
  std::unique_ptr<BlockCode> block = std::make_unique<BlockCode>();
  std::unique_ptr<BlockWorkspace> work = std::make_unique<BlockWorkspace>();

  double* Variable(const char* name) {
    char errorText[kErrorTextSize];
    const ValueRef ref = FindNumVar(*machine, name, errorText);
    return ref != 0 ? &machine->numVars[IndexOf(ref)].value : nullptr;
  }

  void Make(const char* const (&texts)[kBlockCodes]) {
    const PreparedCode* channels[kBlockCodes];
    for (int c = 0; c < kBlockCodes; ++c) {
      codes.push_back(std::make_unique<ExecCode>());
      char errorText[kErrorTextSize] = {};
      ASSERT_EQ(lang::CompileExpression(*machine, texts[c], *codes.back(), errorText), 1)
          << errorText;
      PrepareCode(*machine, *codes.back(), prepared[c]);
      channels[c] = &prepared[c];
    }
    double* inputs[] = {Variable("x"), Variable("y"), Variable("r"), Variable("g"), Variable("b")};
    PrepareBlock(channels, kBlockCodes, inputs, 5, *block, *work);
    ASSERT_TRUE(block->usable);
  }

  int StepsOf(LaneOp op) const {
    int count = 0;
    for (int s = 0; s < block->stepCount; ++s) count += block->steps[s].op == op ? 1 : 0;
    return count;
  }
};

void StartWithPixelVariables(Machine& machine) {
  SeededRandom random(3);
  StartMachine(machine, random);
  SetPixelVariables(machine, 0);
}

// A value the codes work out again (in the same channel, the next, or through a variable)
// is worked out once for the block.
TEST(BlockCode, WorksOutARepeatedValueOnce) {
  PreparedBlock made;
  StartWithPixelVariables(*made.machine);
  made.Make({"max(x-1,0)+max(x-1,0)", "max(x-1,0)", "t=max(x-1,0), t*1"});
  EXPECT_EQ(made.StepsOf(LaneOp::kSub), 1);
  EXPECT_EQ(made.StepsOf(LaneOp::kMax), 1);
  EXPECT_EQ(made.StepsOf(LaneOp::kAdd), 1);
  EXPECT_EQ(made.StepsOf(LaneOp::kMul), 1);
}

// Two variables no code writes, holding the same number when the block form was made, are
// read as one; once they differ, the block form refuses the block and changes nothing, so
// that the pixels run one by one with what each holds.
TEST(BlockCode, RefusesABlockOnceNumbersReadAsOneDiffer) {
  PreparedBlock made;
  StartWithPixelVariables(*made.machine);
  char errorText[kErrorTextSize];
  ASSERT_NE(DefineNumVar(*made.machine, "k", 2.0, errorText), 0);
  ASSERT_NE(DefineNumVar(*made.machine, "j", 2.0, errorText), 0);
  made.Make({"r+k", "g+j", "b"});
  const BlockCode& block = *made.block;
  BlockWorkspace& work = *made.work;
  const auto fill = [&block, &work] {
    for (int input = 0; input < 5; ++input) {
      for (int i = 0; i < 4; ++i) InputLane(block, work, input)[i] = 10.0 * input + i;
    }
  };
  fill();
  ASSERT_TRUE(RunBlock(block, work, 4, nullptr));
  EXPECT_EQ(ResultLane(block, work, 0)[3], 23.0 + 2.0);
  EXPECT_EQ(ResultLane(block, work, 1)[3], 33.0 + 2.0);
  *made.Variable("j") = 3.0;
  const auto before = std::make_unique<Machine>(*made.machine);
  fill();
  EXPECT_FALSE(RunBlock(block, work, 4, nullptr));
  EXPECT_EQ(MachineDifference(*before, *made.machine), "");
  *made.Variable("j") = 2.0;
  fill();
  EXPECT_TRUE(RunBlock(block, work, 4, nullptr));
}

// Values of the run's constants alone ((width/2)^2, k*3 for a variable no code writes) are
// worked out once for all the blocks, not in each; when such a variable holds another
// number, they are worked out again before the next block.
TEST(BlockCode, WorksOutValuesOfTheRunsConstantsOncePerRun) {
  PreparedBlock made;
  StartWithPixelVariables(*made.machine);
  char errorText[kErrorTextSize];
  ASSERT_NE(DefineNumVar(*made.machine, "k", 7.0, errorText), 0);
  *made.Variable("width") = 300.0;
  made.Make({"r*(width/2)^2", "g+k*3", "b+hypot(k, 4)"});
  const BlockCode& block = *made.block;
  BlockWorkspace& work = *made.work;
  EXPECT_EQ(made.StepsOf(LaneOp::kDiv) + made.StepsOf(LaneOp::kPow) + made.StepsOf(LaneOp::kHypot),
            0);
  EXPECT_EQ(block.runStepCount, 4);  // width/2, its square, k*3 and hypot
  for (double k : {7.0, 7.0, 11.0}) {
    *made.Variable("k") = k;
    for (int input = 0; input < 5; ++input) {
      for (int i = 0; i < 4; ++i) InputLane(block, work, input)[i] = 10.0 * input + i;
    }
    ASSERT_TRUE(RunBlock(block, work, 4, nullptr));
    double root = 0;
    ASSERT_NE(HypotValue(k, 4, &root, errorText), 0);
    EXPECT_EQ(ResultLane(block, work, 0)[3], 23.0 * std::pow(150.0, 2.0));
    EXPECT_EQ(ResultLane(block, work, 1)[3], 33.0 + k * 3);
    EXPECT_EQ(ResultLane(block, work, 2)[3], 43.0 + root);
  }
}

}  // namespace
}  // namespace pixmuta::vm::test
