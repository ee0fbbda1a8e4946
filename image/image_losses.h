#pragma once
// What a reader gave up on the way to the 24-bit image, for a caller that tells the user:
// the pixels themselves are the same whether it is told or not.

namespace pixmuta::image {

struct ImageLosses {
  // Some pixel was not fully opaque and its colour was laid on black.
  bool alphaOnBlack = false;
  // Some pixel was not fully opaque and its alpha was dropped, the colour kept as stored
  // (a BMP's alpha bit field).
  bool alphaDropped = false;
  // The bits of each sample in the file when more than 8 (16 for a 16-bit PNG), which were
  // reduced to 8; 0 when none were.
  int reducedFromBits = 0;

  bool Any() const { return alphaOnBlack || alphaDropped || reducedFromBits > 0; }
};

}  // namespace pixmuta::image
