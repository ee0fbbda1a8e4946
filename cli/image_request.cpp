#include "cli/image_request.h"

#include <charconv>
#include <cstdint>

#include "cli/batch_memory.h"
#include "cli/with_images.h"
#include "filter/thread_count.h"

namespace pixmuta::cli {
namespace {

enum Option : unsigned {
  kRed = 1u << 0,
  kGreen = 1u << 1,
  kBlue = 1u << 2,
  kFilterName = 1u << 3,
  kSelect = 1u << 4,
  kQuiet = 1u << 5,
  kHistogram = 1u << 6,
  kCumulative = 1u << 7,
  kListFilters = 1u << 8,
  kSaveFilter = 1u << 9,
  kFormat = 1u << 10,
  kOutputDir = 1u << 11,
  kJobs = 1u << 12,
  kThreads = 1u << 13,
  kAll = 1u << 14,
  kStrict = 1u << 15,
  kLibrary = 1u << 16,
  kReplace = 1u << 17,
  kLevels = 1u << 18,
  kNotAnImageOption = 1u << 19,  // --eval, --listing, --help, --version
  kMemory = 1u << 20,
  kQuality = 1u << 21,
  kInspect = 1u << 22,
  kWith = 1u << 23,
};

constexpr int kMaxJobs = filter::kMaxThreads;  // each job is a thread
constexpr int kMaxThreads = filter::kMaxThreads;

// The image forms' options among all of pixmuta-cli's, in the order of the table.
constexpr struct {
  OptionId id;
  Option option;
} kImageOptions[] = {
    {OptionId::kRed, kRed},
    {OptionId::kGreen, kGreen},
    {OptionId::kBlue, kBlue},
    {OptionId::kAll, kAll},
    {OptionId::kFilterName, kFilterName},
    {OptionId::kSelect, kSelect},
    {OptionId::kQuiet, kQuiet},
    {OptionId::kHistogram, kHistogram},
    {OptionId::kCumulative, kCumulative},
    {OptionId::kListFilters, kListFilters},
    {OptionId::kSaveFilter, kSaveFilter},
    {OptionId::kFormat, kFormat},
    {OptionId::kQuality, kQuality},
    {OptionId::kOutputDir, kOutputDir},
    {OptionId::kJobs, kJobs},
    {OptionId::kThreads, kThreads},
    {OptionId::kMemory, kMemory},
    {OptionId::kStrict, kStrict},
    {OptionId::kLibrary, kLibrary},
    {OptionId::kReplace, kReplace},
    {OptionId::kLevels, kLevels},
    {OptionId::kInspect, kInspect},
    {OptionId::kWith, kWith},
};

// An id without a row gives kNotAnImageOption, which ParseImageRequest refuses, so a new image
// option needs a row in kImageOptions as well as a bit.
Option BitOf(OptionId id) {
  for (const auto& row : kImageOptions) {
    if (row.id == id) return row.option;
  }
  return kNotAnImageOption;
}

}  // namespace

namespace {

struct TaskRule {
  ImageTask task;
  unsigned allowed;  // options that may come with the task
  std::size_t minFiles, maxFiles;
  const char* files;  // what the file arguments are, for messages
};

constexpr unsigned kExpressionOptions = kRed | kGreen | kBlue | kAll;
constexpr TaskRule kTaskRules[] = {
    {ImageTask::kFilter,
     kExpressionOptions | kFilterName | kLibrary | kSelect | kQuiet | kStrict | kFormat | kQuality |
         kThreads | kWith,
     2, 2, "INPUT OUTPUT"},
    {ImageTask::kBatch,
     kExpressionOptions | kFilterName | kLibrary | kSelect | kQuiet | kStrict | kFormat | kQuality |
         kOutputDir | kJobs | kThreads | kMemory | kWith,
     1, SIZE_MAX, "one INPUT or more"},
    {ImageTask::kHistogram, kHistogram | kCumulative | kLevels | kSelect | kQuiet, 1, 1, "INPUT"},
    {ImageTask::kListFilters, kListFilters | kLibrary | kQuiet, 0, 0, "no file"},
    {ImageTask::kSaveFilter, kSaveFilter | kExpressionOptions | kLibrary | kReplace | kQuiet, 0, 0,
     "no file"},
    {ImageTask::kInspect,
     kInspect | kExpressionOptions | kFilterName | kLibrary | kSelect | kQuiet | kWith, 1, 1,
     "one INPUT"},
};

// The options that name another task than --inspect's look at one pixel.
constexpr struct {
  Option option;
  const char* what;
} kNotWithInspect[] = {
    {kHistogram, "--histogram"},
    {kListFilters, "--list-filters"},
    {kSaveFilter, "--save-filter"},
    {kOutputDir, "--output-dir: it looks at one pixel of one INPUT"},
};

void ReportBadInput(std::ostream& err, const std::string& problem) {
  ReportUsageError(err, problem);
}

// Reads one decimal int at p and moves p past it; on failure p stays. A minus sign is taken, but a
// leading space or plus, or a value too large for int, fails. Text after the number is left for
// the caller to check.
bool ParseInt(const char*& p, const char* end, int& value) {
  const std::from_chars_result r = std::from_chars(p, end, value);
  if (r.ec != std::errc() || r.ptr == p) return false;
  p = r.ptr;
  return true;
}

}  // namespace

// "0,0,9,9" passes; "0,0,9" fails at the missing comma and "0,0,9,9," at the end check. Corners
// are written as they are read, and neither their order nor their range is checked here.
bool ParseSelection(const std::string& text, image::SelectionRect& selection) {
  const char* p = text.data();
  const char* end = p + text.size();
  int* corners[] = {&selection.x1, &selection.y1, &selection.x2, &selection.y2};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return false;
      ++p;
    }
    if (!ParseInt(p, end, *corners[i])) return false;
  }
  return p == end;
}

bool ParseImageRequest(const CommandLine& line, ImageRequest& request, std::ostream& err) {
  request.files = line.operands;
  unsigned seen = 0;
  for (const GivenOption& given : line.options) {
    const Option option = BitOf(given.id);
    const char* name = RowOf(given.id).name;
    if (option == kNotAnImageOption) {
      ReportBadInput(err, std::string(name) + " does not belong with this form");
      return false;
    }
    if ((seen & option) && option != kWith) {
      ReportBadInput(err, std::string(name) + " may be given only once");
      return false;
    }
    if (option == kAll && (seen & (kRed | kGreen | kBlue))) {
      ReportBadInput(err, "-a sets all three channels: give it before -r, -g and -b");
      return false;
    }
    seen |= option;
    const std::string& value = given.value;
    switch (option) {
      case kRed: request.expressions[0] = value; break;
      case kGreen: request.expressions[1] = value; break;
      case kBlue: request.expressions[2] = value; break;
      case kAll: request.expressions = {value, value, value}; break;
      case kFilterName: request.filterName = value; break;
      case kSaveFilter: request.saveName = value; break;
      case kOutputDir: request.outputDir = value; break;
      case kLibrary: request.library = value; break;
      case kWith:
        if (!AddWithFile(value, request.withFiles, err)) return false;
        break;
      case kFormat:
        request.format = FormatFromName(value);
        if (!request.format) {
          ReportBadInput(err,
                         "--format takes bmp, ppm, pgm, png, jpg or webp, not '" + value + "'");
          return false;
        }
        break;
      case kQuality: {
        const char* p = value.data();
        int quality = 0;
        if (!ParseInt(p, value.data() + value.size(), quality) ||
            p != value.data() + value.size() || quality < image::kMinJpegQuality ||
            quality > image::kMaxJpegQuality) {
          ReportBadInput(err, "--quality needs a whole number from 1 to 100, not '" + value + "'");
          return false;
        }
        request.quality = quality;
        break;
      }
      case kJobs: {
        const char* p = value.data();
        if (!ParseInt(p, value.data() + value.size(), request.jobs) ||
            p != value.data() + value.size() || request.jobs < 1 || request.jobs > kMaxJobs) {
          ReportBadInput(err, "--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) +
                                  ", not '" + value + "'");
          return false;
        }
        break;
      }
      case kThreads: {
        const char* p = value.data();
        if (!ParseInt(p, value.data() + value.size(), request.threads) ||
            p != value.data() + value.size() || request.threads < 1 ||
            request.threads > kMaxThreads) {
          ReportBadInput(err, "--threads needs a whole number from 1 to " +
                                  std::to_string(kMaxThreads) + ", not '" + value + "'");
          return false;
        }
        break;
      }
      case kMemory: {
        const std::optional<std::uint64_t> size = ParseMemorySize(value);
        if (!size) {
          ReportBadInput(err,
                         "--memory needs a size in bytes, or with K, M or G after it "
                         "(such as 512M or 4G), not '" +
                             value + "'");
          return false;
        }
        request.memory = *size;
        break;
      }
      case kInspect: {
        const char* p = value.data();
        const char* end = p + value.size();
        if (!ParseInt(p, end, request.inspectX) || p == end || *p != ',' ||
            !ParseInt(++p, end, request.inspectY) || p != end) {
          ReportBadInput(err, "--inspect needs X,Y as two integers, not '" + value + "'");
          return false;
        }
        break;
      }
      case kSelect: {
        image::SelectionRect selection;
        if (!ParseSelection(value, selection)) {
          ReportBadInput(err, "--select needs X1,Y1,X2,Y2 as four integers, not '" + value + "'");
          return false;
        }
        request.selection = selection;
        break;
      }
      default: break;
    }
  }
  request.quiet = (seen & kQuiet) != 0;
  request.strict = (seen & kStrict) != 0;
  request.replace = (seen & kReplace) != 0;
  request.levels = (seen & kLevels) != 0;
  request.cumulative = (seen & kCumulative) != 0;

  if (seen & kInspect) {
    for (const auto& other : kNotWithInspect) {
      if (seen & other.option) {
        ReportBadInput(err, std::string("--inspect does not go with ") + other.what);
        return false;
      }
    }
  }
  const unsigned tasks = seen & (kHistogram | kListFilters | kSaveFilter);
  if (tasks & (tasks - 1)) {
    ReportBadInput(err, "--histogram, --list-filters and --save-filter exclude each other");
    return false;
  }
  request.task = (tasks & kHistogram)     ? ImageTask::kHistogram
                 : (tasks & kListFilters) ? ImageTask::kListFilters
                 : (tasks & kSaveFilter)  ? ImageTask::kSaveFilter
                 : (seen & kInspect)      ? ImageTask::kInspect
                 : (seen & kOutputDir)    ? ImageTask::kBatch
                                          : ImageTask::kFilter;
  if ((seen & kJobs) && request.task == ImageTask::kFilter) {
    ReportBadInput(err, "--jobs belongs with --output-dir");
    return false;
  }
  if ((seen & kMemory) && request.task == ImageTask::kFilter) {
    ReportBadInput(err, "--memory belongs with --output-dir");
    return false;
  }
  for (const TaskRule& rule : kTaskRules) {
    if (rule.task != request.task) continue;
    for (const auto& row : kImageOptions) {
      if ((seen & row.option) && !(rule.allowed & row.option)) {
        ReportBadInput(err, std::string(RowOf(row.id).name) +
                                (rule.task == ImageTask::kInspect
                                     ? " does not belong with --inspect, which writes no image"
                                     : " does not belong with this form"));
        return false;
      }
    }
    if (rule.task == ImageTask::kInspect && request.files.size() != 1) {
      ReportBadInput(err, "--inspect takes one INPUT and writes no image");
      return false;
    }
    if (request.files.size() < rule.minFiles || request.files.size() > rule.maxFiles) {
      ReportBadInput(err, std::string("this form takes ") + rule.files);
      return false;
    }
  }
  return true;
}

}  // namespace pixmuta::cli
