/*
 * Encodes an image as PNG through WIC into a memory stream, copies the stream out and, for a file,
 * hands the finished bytes to WriteFileReplacing. The steps are chained on one HRESULT: after a
 * failure the rest are skipped and the first error is kept. The frame has to be committed before
 * the encoder, and the encoder before the stream is read.
 */
#ifdef _WIN32

#include "image/wic_encode.h"

#include <cstring>
#include <new>

#include "image/replace_file.h"
#include "image/wic_com.h"

namespace pixmuta::image {
namespace {

// Writes the rows top-down into a new PNG frame of the encoder.
HRESULT WriteFrame(IWICBitmapEncoder* encoder, const ImageBuffer& image) {
  ComRef<IWICBitmapFrameEncode> frame;
  ComRef<IPropertyBag2> options;
  HRESULT result = encoder->CreateNewFrame(frame.put(), options.put());
  if (SUCCEEDED(result)) result = frame->Initialize(options.get());
  const int width = ImageWidth(image);
  const int height = ImageHeight(image);
  if (SUCCEEDED(result))
    result = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height));
  // SetPixelFormat writes its own choice back into format, hence a local copy that can be compared
  // afterwards.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (SUCCEEDED(result)) result = frame->SetPixelFormat(&format);
  // The encoder may only offer another format in its place; the rows are BGR.
  if (SUCCEEDED(result) && !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
    result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  }
  // A row goes over without padding, so one row's bytes serve as both stride and buffer size: 6
  // for a width of 2.
  const UINT rowBytes = static_cast<UINT>(width) * 3;
  for (int y = 0; y < height && SUCCEEDED(result); ++y) {
    // WritePixels takes a non-const buffer but only reads it.
    BYTE* row = const_cast<BYTE*>(image.data() + PixelOffset(image, 0, y));
    result = frame->WritePixels(1, rowBytes, rowBytes, row);
  }
  if (SUCCEEDED(result)) result = frame->Commit();
  return result;
}

// The bytes written into the memory stream.
HRESULT StreamBytes(IStream* stream, std::vector<std::uint8_t>& bytes) {
  STATSTG stat{};
  HRESULT result = stream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(result)) return result;
  HGLOBAL memory = nullptr;
  // The handle still belongs to the stream, which was created to free it on its last release, so
  // it is only locked and unlocked here.
  result = GetHGlobalFromStream(stream, &memory);
  if (FAILED(result)) return result;
  const std::size_t size = static_cast<std::size_t>(stat.cbSize.QuadPart);
  // The memory block can be larger than what was written, so the length comes from Stat and the
  // block's size serves only as an upper bound.
  if (size > GlobalSize(memory)) return E_UNEXPECTED;
  const void* data = GlobalLock(memory);
  if (data == nullptr) return E_OUTOFMEMORY;
  // The exception is caught here so that GlobalUnlock below runs on this path too.
  try {
    bytes.assign(static_cast<const std::uint8_t*>(data),
                 static_cast<const std::uint8_t*>(data) + size);
  } catch (const std::bad_alloc&) {
    result = E_OUTOFMEMORY;
  }
  GlobalUnlock(memory);
  return result;
}

}  // namespace

bool EncodePngWic(const ImageBuffer& image, std::vector<std::uint8_t>& bytes,
                  std::uint32_t& error) {
  // Declared first so that it is destroyed last: the encoder and the stream must be released
  // before COM is shut down.
  WicFactory factory;
  // Without a factory this holds the failure, and every later step is skipped.
  HRESULT result = factory.error();
  ComRef<IStream> stream;
  if (factory.get()) result = CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
  ComRef<IWICBitmapEncoder> encoder;
  if (SUCCEEDED(result))
    result = factory.get()->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put());
  if (SUCCEEDED(result)) result = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
  if (SUCCEEDED(result)) result = WriteFrame(encoder.get(), image);
  if (SUCCEEDED(result)) result = encoder->Commit();
  // bytes is assigned only in this last step, so a failure before it leaves the caller's vector as
  // it was.
  if (SUCCEEDED(result)) result = StreamBytes(stream.get(), bytes);
  error = static_cast<std::uint32_t>(result);
  return SUCCEEDED(result);
}

bool WritePngFile(const std::filesystem::path& path, const ImageBuffer& image) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t error = 0;
  // The whole PNG exists in memory before the target is touched, so a failed encoding leaves an
  // existing file alone.
  if (!EncodePngWic(image, bytes, error)) return false;
  return WriteFileReplacing(path, bytes.data(), bytes.size());
}

}  // namespace pixmuta::image

#endif
