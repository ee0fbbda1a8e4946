// Reading GIF: its signature; giflib natively, the first frame's rows read one at a time into
// the 24-bit image once its claimed size is judged against the file; the Windows Imaging
// Component in the Windows build.
#include "image/gif_codec.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#ifdef PIXMUTA_HAVE_GIF
#include <gif_lib.h>

#include "image/claim_check.h"
#elif defined(_WIN32)
#include "image/wic_decode.h"
#endif

namespace pixmuta::image {

bool IsGifData(const std::uint8_t* bytes, std::size_t count) {
  return count >= 6 &&
         (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0);
}

#ifdef PIXMUTA_HAVE_GIF

namespace {

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;
};

// giflib's input: as many of the asked bytes as are left; giflib takes fewer as the end.
int ReadFromMemory(GifFileType* gif, GifByteType* destination, int count) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t left = reader->size - reader->position;
  const std::size_t given = count < 0 ? 0 : std::min<std::size_t>(std::size_t(count), left);
  std::memcpy(destination, reader->data + reader->position, given);
  reader->position += given;
  return static_cast<int>(given);
}

struct GifCloser {
  GifFileType* gif = nullptr;
  ~GifCloser() {
    if (gif != nullptr) DGifCloseFile(gif, nullptr);
  }
};

DecodeResult Failed(std::string problem) {
  DecodeResult result;
  result.problem = std::move(problem);
  return result;
}

std::string GifProblem(int error) {
  const char* text = GifErrorString(error);
  return text != nullptr ? text : "the GIF is damaged";
}

// The transparent index of a graphic control extension, or -1 for none.
int TransparentIndexOf(const GifByteType* extension) {
  GraphicsControlBlock control;
  if (DGifExtensionToGCB(extension[0], extension + 1, &control) != GIF_OK) return -1;
  return control.TransparentColor;
}

// The rows of the image in the order an interlaced frame stores them: every 8th from 0, every
// 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> InterlacedRows(int height) {
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  std::vector<int> rows;
  rows.reserve(std::size_t(height));
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  }
  return rows;
}

}  // namespace

DecodeResult DecodeGif(ByteSource& source, RowSink& sink) {
  MemoryReader reader{source.data(), source.size()};
  int error = 0;
  GifCloser closer;
  closer.gif = DGifOpen(&reader, ReadFromMemory, &error);
  if (closer.gif == nullptr) return Failed(GifProblem(error));
  GifFileType* gif = closer.gif;
  int transparent = -1;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) != GIF_OK) return Failed(GifProblem(gif->Error));
    if (record == TERMINATE_RECORD_TYPE) return Failed("the GIF holds no image");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) return Failed(GifProblem(gif->Error));
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        transparent = TransparentIndexOf(block);
      }
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return Failed(GifProblem(gif->Error));
      }
      continue;
    }
    if (record == IMAGE_DESC_RECORD_TYPE) break;
  }
  if (DGifGetImageDesc(gif) != GIF_OK) return Failed(GifProblem(gif->Error));
  const int width = gif->Image.Width, height = gif->Image.Height;
  if (width <= 0 || height <= 0) return Failed("the GIF's frame has no pixels");
  if (!FileCanHoldPixels(source.size(), std::uint64_t(width), std::uint64_t(height), 1)) {
    return Failed(TooShortForImage(std::uint64_t(width), std::uint64_t(height)));
  }
  const ColorMapObject* palette =
      gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
  if (palette == nullptr) return Failed("the GIF has no palette");
  DecodeResult result;
  if (!sink.Begin(width, height)) {
    result.outOfMemory = true;
    result.problem = "out of memory";
    return result;
  }
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  const std::vector<int> order = gif->Image.Interlace ? InterlacedRows(height) : std::vector<int>();
  for (int i = 0; i < height; ++i) {
    if (DGifGetLine(gif, line.data(), width) != GIF_OK) return Failed(GifProblem(gif->Error));
    std::uint8_t* out = sink.Row(gif->Image.Interlace ? order[std::size_t(i)] : i);
    for (int x = 0; x < width; ++x, out += 3) {
      const int index = line[std::size_t(x)];
      if (index == transparent) {
        out[0] = out[1] = out[2] = 0;
        result.losses.alphaOnBlack = true;
      } else if (index < palette->ColorCount) {
        const GifColorType& colour = palette->Colors[index];
        out[0] = colour.Blue;
        out[1] = colour.Green;
        out[2] = colour.Red;
      } else {
        out[0] = out[1] = out[2] = 0;  // an index past the palette, as other readers show it
      }
    }
  }
  result.ok = true;
  return result;
}

#elif defined(_WIN32)

DecodeResult DecodeGif(ByteSource& source, RowSink& sink) {
  return HandOver(DecodeWithWic(source.Whole(), "GIF"), sink);
}

#endif

}  // namespace pixmuta::image
