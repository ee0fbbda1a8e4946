/*
 * Walks the decoders WIC lists and turns the extension text of each into a list of plain
 * lower-case names. A decoder that cannot be queried, or that leaves no usable name, is skipped,
 * so the others are still reported.
 */
#ifdef _WIN32

#include "image/wic_formats.h"

#include "image/wic_com.h"

namespace pixmuta::image {
namespace {

// ".jpeg,.jpe,.jpg" as {"jpeg", "jpe", "jpg"}; names with other than ASCII letters and
// digits are left out.
std::vector<std::string> SplitExtensions(const std::wstring& text) {
  std::vector<std::string> extensions;
  std::string current;
  bool usable = true;
  // Resets usable as well as current, so a rejected name does not spoil the next one.
  const auto finish = [&] {
    if (usable && !current.empty()) extensions.push_back(current);
    current.clear();
    usable = true;
  };
  for (wchar_t c : text) {
    if (c == L',' || c == L';') {
      finish();
    } else if (c == L'.' && current.empty()) {
      // Only a leading dot is dropped; one inside a name, as in ".tar.gz", reaches the last branch
      // and rejects the whole name.
      continue;
    } else if ((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9')) {
      current += static_cast<char>(c);
    } else if (c >= L'A' && c <= L'Z') {
      current += static_cast<char>(c - L'A' + L'a');
    } else if (c != L' ') {
      usable = false;
    }
  }
  // No separator follows the last name, so it is finished here.
  finish();
  return extensions;
}

}  // namespace

std::vector<std::vector<std::string>> WicDecoderExtensions() {
  std::vector<std::vector<std::string>> decoders;
  WicFactory factory;
  if (!factory.get()) return decoders;
  ComRef<IEnumUnknown> components;
  if (FAILED(factory.get()->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault,
                                                      components.put()))) {
    return decoders;
  }
  for (;;) {
    ComRef<IUnknown> component;
    ULONG fetched = 0;
    // Next gives S_FALSE at the end of the list, which ends the loop.
    if (components->Next(1, component.put(), &fetched) != S_OK || fetched != 1) break;
    ComRef<IWICBitmapCodecInfo> info;
    if (FAILED(component->QueryInterface(IID_IWICBitmapCodecInfo,
                                         reinterpret_cast<void**>(info.put())))) {
      continue;
    }
    UINT length = 0;
    // Without a buffer the call only reports the length needed.
    if (FAILED(info->GetFileExtensions(0, nullptr, &length)) || length == 0) continue;
    std::wstring text(length, L'\0');
    if (FAILED(info->GetFileExtensions(length, text.data(), &length))) continue;
    // Cuts the terminating NUL, which SplitExtensions would otherwise take for a bad character and
    // so drop the last name.
    text.resize(wcsnlen(text.c_str(), text.size()));
    std::vector<std::string> extensions = SplitExtensions(text);
    if (!extensions.empty()) decoders.push_back(std::move(extensions));
  }
  return decoders;
}

}  // namespace pixmuta::image

#endif
