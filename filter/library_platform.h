#pragma once
// The places this process offers for the filter library: PIXMUTA_LIBRARY, the current
// folder, the per-user library (Pixmuta\pixmuta.ini under %APPDATA% on Windows;
// pixmuta/pixmuta.ini under $XDG_CONFIG_HOME, or ~/.config, elsewhere) and the libraries
// shipped with the program (pixmuta.ini beside the program on Windows; elsewhere
// share/pixmuta/pixmuta.ini of the folder above the program's, then pixmuta/pixmuta.ini
// under each folder of $XDG_DATA_DIRS, or /usr/local/share and /usr/share).

#include "filter/library_place.h"

namespace pixmuta::filter {

LibraryPlaces PlatformLibraryPlaces();

}  // namespace pixmuta::filter
