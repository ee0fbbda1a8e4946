#include "ui/clipboard_png.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "image/image_codecs.h"
#include "image/messages.h"

namespace pixmuta::ui {
namespace {

image::ImagePtr g_offered;  // the block Copy offered as PNG, until it is placed or dropped

// The offered block's PNG in a new global block; nullptr when it cannot be made.
HGLOBAL EncodeOffered() {
  if (!g_offered) return nullptr;
  std::vector<std::uint8_t> bytes;
  std::string problem;
  const bool encoded = image::EncodeImage(*g_offered, image::WriteFormat::kPng, bytes, problem);
  // Placed or not, it is not asked for again.
  g_offered.reset();
  if (!encoded || bytes.empty()) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* to = block ? GlobalLock(block) : nullptr;
  if (!to) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  std::memcpy(to, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

void PlaceOffered() {
  HGLOBAL block = EncodeOffered();
  // On success the clipboard owns the block.
  if (block && !SetClipboardData(PngClipboardFormat(), block)) GlobalFree(block);
}

}  // namespace

UINT PngClipboardFormat() {
  static const UINT format = RegisterClipboardFormatW(L"PNG");
  return format;
}

DibImage ReadClipboardPng() {
  const UINT format = PngClipboardFormat();
  HANDLE handle = format ? GetClipboardData(format) : nullptr;
  const SIZE_T size = handle ? GlobalSize(handle) : 0;
  const void* locked = size ? GlobalLock(handle) : nullptr;
  if (!locked) return DibImage{nullptr, kUnreadableClipboardMessage};
  const auto* begin = static_cast<const std::uint8_t*>(locked);
  const auto read = image::ReadFormatOf(begin, size);
  std::vector<std::uint8_t> bytes;
  if (read == image::ReadFormat::kPng) bytes.assign(begin, begin + size);
  GlobalUnlock(handle);
  if (bytes.empty()) return DibImage{nullptr, kUnreadableClipboardMessage};
  image::DecodedImage decoded = image::DecodeImage(image::ReadFormat::kPng, bytes);
  if (decoded.image) return DibImage{std::move(decoded.image), nullptr};
  return DibImage{nullptr,
                  decoded.outOfMemory ? image::kOutOfMemoryMessage : kUnreadableClipboardMessage};
}

void OfferPng(image::ImagePtr block) {
  g_offered = std::move(block);
  const UINT format = PngClipboardFormat();
  if (!g_offered || !format) {
    g_offered.reset();
    return;
  }
  // A format offered for later gives back no handle, success or not: the clipboard says.
  SetClipboardData(format, nullptr);
  if (!IsClipboardFormatAvailable(format)) g_offered.reset();
}

void RenderPng() { PlaceOffered(); }

void RenderAllPng(HWND owner) {
  if (!g_offered || !OpenClipboard(owner)) return;
  if (GetClipboardOwner() == owner) PlaceOffered();
  CloseClipboard();
  g_offered.reset();
}

void DropOfferedPng() { g_offered.reset(); }

}  // namespace pixmuta::ui
