#pragma once
// The Windows Imaging Component's factory, with COM initialised on the calling thread for as
// long as it is held, and a small owner of COM interface pointers. Windows only.

#ifdef _WIN32

#include <windows.h>

#include <cstdint>
#include <string>

#include <wincodec.h>

namespace pixmuta::image {

// Owns one reference to a COM interface; Release when it goes.
template <class Interface>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() { Reset(); }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // For the functions that hand out a new reference; releases the old one first.
  Interface** put() {
    Reset();
    return &pointer_;
  }
  void Reset() {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = nullptr;
  }

 private:
  Interface* pointer_ = nullptr;
};

// COM on this thread (CoInitializeEx, undone by CoUninitialize only when it was done here)
// and one WIC imaging factory. A thread that already runs COM in the other apartment model
// keeps it.
class WicFactory {
 public:
  WicFactory();
  ~WicFactory();
  WicFactory(const WicFactory&) = delete;
  WicFactory& operator=(const WicFactory&) = delete;

  // nullptr when COM or the factory could not be had; error() then says why.
  IWICImagingFactory* get() const { return factory_.get(); }
  HRESULT error() const { return error_; }

 private:
  bool uninitialise_ = false;
  ComRef<IWICImagingFactory> factory_;
  HRESULT error_ = S_OK;
};

// The failures of the Windows Imaging Component as the messages of the codecs tell them:
// "WIC error 0x88982F50" with what the code means, for the codes a file can cause.
std::string WicErrorText(std::uint32_t error);

}  // namespace pixmuta::image

#endif
