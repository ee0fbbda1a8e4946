#ifdef _WIN32

#include "image/wic_com.h"

#include <cstdio>

namespace pixmuta::image {

WicFactory::WicFactory() {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // S_FALSE means COM was already running in this model, yet it too must be balanced by
  // CoUninitialize; RPC_E_CHANGED_MODE must not be.
  uninitialise_ = com == S_OK || com == S_FALSE;
  if (!uninitialise_ && com != RPC_E_CHANGED_MODE) {
    error_ = com;
    return;
  }
  error_ = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                            IID_IWICImagingFactory, reinterpret_cast<void**>(factory_.put()));
  if (FAILED(error_)) factory_.Reset();
}

WicFactory::~WicFactory() {
  factory_.Reset();  // before COM goes
  if (uninitialise_) CoUninitialize();
}

namespace {

const char* Meaning(HRESULT error) {
  switch (error) {
    case WINCODEC_ERR_COMPONENTNOTFOUND:
    case WINCODEC_ERR_UNKNOWNIMAGEFORMAT: return "the data is not an image WIC decodes";
    case WINCODEC_ERR_BADHEADER: return "its header is damaged";
    case WINCODEC_ERR_BADIMAGE: return "the image is damaged";
    case WINCODEC_ERR_BADSTREAMDATA:
    case WINCODEC_ERR_STREAMREAD:
    case WINCODEC_ERR_STREAMNOTAVAILABLE: return "the data is damaged or ends too soon";
    case WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT: return "its pixel format is not supported";
    case WINCODEC_ERR_UNSUPPORTEDOPERATION: return "the operation is not supported";
    case E_OUTOFMEMORY: return "out of memory";
    default: return nullptr;
  }
}

}  // namespace

std::string WicErrorText(std::uint32_t error) {
  char code[32];
  std::snprintf(code, sizeof code, "WIC error 0x%08X", static_cast<unsigned>(error));
  const char* meaning = Meaning(static_cast<HRESULT>(error));
  return meaning != nullptr ? std::string(meaning) + " (" + code + ")" : std::string(code);
}

}  // namespace pixmuta::image

#endif
