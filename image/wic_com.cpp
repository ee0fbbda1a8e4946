/*
 * Starts COM on the calling thread, creates the WIC factory and undoes both in reverse order.
 */
#ifdef _WIN32

#include "image/wic_com.h"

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

}  // namespace pixmuta::image

#endif
