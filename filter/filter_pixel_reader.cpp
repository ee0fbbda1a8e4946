#include "filter/filter_pixel_reader.h"

#include "image/pixel_view.h"

namespace pixmuta::filter {

vm::PixelRows RowsOfImage(const image::ImageBuffer& image) {
  const image::PixelView view = image::ViewPixels(image);
  return vm::PixelRows{view.StoredRows(), view.Width(), view.Height(), view.Stride()};
}

const std::vector<SharedImage>& FilterPixelReader::NoOtherImages() {
  static const std::vector<SharedImage> none;
  return none;
}

FilterPixelReader::FilterPixelReader(const image::ImageBuffer& source,
                                     const std::vector<SharedImage>& others)
    : FilterPixelReader(image::ViewPixels(source), others) {}

FilterPixelReader::FilterPixelReader(const image::PixelView& rows,
                                     const std::vector<SharedImage>& others) {
  images_[0] = vm::PixelRows{rows.StoredRows(), rows.Width(), rows.Height(), rows.Stride()};
  AddOthers(others);
  images_[0].images = images_.data();
  images_[0].imageCount = count_;
  ExposeRows(images_[0]);
}

FilterPixelReader::FilterPixelReader(const std::vector<SharedImage>& others) { AddOthers(others); }

void FilterPixelReader::AddOthers(const std::vector<SharedImage>& others) {
  count_ = 1;
  for (const SharedImage& other : others) {
    if (count_ == vm::kMaxImages || other == nullptr) break;
    images_[count_++] = RowsOfImage(*other);
  }
}

int FilterPixelReader::Read(std::uint32_t code, const void* const* args, double* result,
                            char* /*errorText*/) {
  if (code == vm::kImageWidthCode || code == vm::kImageHeightCode) {
    if (args == nullptr || args[0] == nullptr || result == nullptr) return 0;
    const vm::PixelRows* image =
        vm::NumberedImage(images_.data(), count_, *static_cast<const double*>(args[0]));
    if (image == nullptr) return 0;
    *result = code == vm::kImageWidthCode ? image->width : image->height;
    return 1;
  }
  const int channel = vm::PixelChannelByte(code);
  if (channel < 0) return 1;
  if (args == nullptr || args[0] == nullptr || args[1] == nullptr || result == nullptr) return 0;
  const vm::PixelRows* image = &images_[0];
  if (args[2] != nullptr) {
    image = vm::NumberedImage(images_.data(), count_, *static_cast<const double*>(args[2]));
    if (image == nullptr) return 0;
  }
  const double x = *static_cast<const double*>(args[0]);
  const double y = *static_cast<const double*>(args[1]);
  if (!vm::InPixelRange(x, image->width) || !vm::InPixelRange(y, image->height)) return 0;
  *result = vm::PixelByte(*image, channel, x, y);
  return 1;
}

}  // namespace pixmuta::filter
