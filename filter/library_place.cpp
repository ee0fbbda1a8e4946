#include "filter/library_place.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "filter/filter_library.h"
#include "image/file_handle.h"
#include "image/pending_files.h"
#include "image/unique_name.h"

namespace pixmuta::filter {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::status(path, error).type() != fs::file_type::not_found && !error;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// The start-up folder may be the one the program was shipped in: its pixmuta.ini is then
// the shipped library, not one of the user's.
bool IsShipped(const fs::path& file, const LibraryPlaces& places) {
  for (const fs::path& shipped : places.shipped) {
    if (SameFile(file, shipped)) return true;
  }
  return false;
}

// Copies from into a new file at temporary, made as a pending file.
bool CopyInto(const fs::path& from, image::PendingFile& pending, const fs::path& temporary,
              std::error_code& error) {
  errno = 0;
  const image::FileHandle in = image::OpenForReading(from);
  if (!in) {
    error = std::error_code(errno != 0 ? errno : EINVAL, std::generic_category());
    return false;
  }
  bool taken = false;
  errno = 0;
  const image::FileHandle out = pending.Create(temporary, taken);
  if (!out) {
    error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    return false;
  }
  char buffer[64 * 1024];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
    if (std::fwrite(buffer, 1, count, out.get()) != count) break;
  }
  if (std::ferror(in.get()) || std::ferror(out.get()) || std::fflush(out.get()) != 0) {
    error = std::make_error_code(std::errc::io_error);
    return false;
  }
  return true;
}

// Copies from to to, unless to exists already (another save may have made it meanwhile).
// The copy is written beside to and appears there whole.
bool CopyUnlessThere(const fs::path& from, const fs::path& to, std::error_code& error) {
  error.clear();
  if (Exists(to)) return true;
  fs::create_directories(to.parent_path(), error);
  if (error) return false;
  fs::path temporary = to;
  temporary += "." + image::UniqueNamePart() + ".copying";
  // Known as pending from its making, so that a stopped program removes it.
  image::PendingFile pending;
  if (!CopyInto(from, pending, temporary, error)) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  std::error_code ignored;
  // The shipped file may be read-only; the copy is the user's own to save into.
  fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                  ignored);
  // A hard link never replaces a file that is there; where the file system has none,
  // a rename does the same but for a library made in the moment between.
  std::error_code linkError;
  fs::create_hard_link(temporary, to, linkError);
  if (linkError && !Exists(to)) {
    fs::rename(temporary, to, error);
    if (error) fs::remove(temporary, ignored);
    return !error;
  }
  fs::remove(temporary, ignored);
  return true;
}

}  // namespace

FilterLibraryPlace FindFilterLibrary(const LibraryPlaces& places) {
  const fs::path here = places.startFolder / kFilterLibraryFile;
  if (places.named) {
    const fs::path named = places.startFolder / *places.named;
    return {named, LibraryKind::kNamed, named, LibraryKind::kNamed};
  }
  if (Exists(here) && !IsShipped(here, places)) {
    return {here, LibraryKind::kStartFolder, here, LibraryKind::kStartFolder};
  }
  if (places.user && Exists(*places.user)) {
    return {*places.user, LibraryKind::kUser, *places.user, LibraryKind::kUser};
  }
  for (const fs::path& shipped : places.shipped) {
    if (!Exists(shipped)) continue;
    if (places.user) return {shipped, LibraryKind::kShipped, *places.user, LibraryKind::kUser};
    return {shipped, LibraryKind::kShipped, here, LibraryKind::kStartFolder};
  }
  return {here, LibraryKind::kNone, here, LibraryKind::kNone};
}

bool MakeReadyForSave(FilterLibraryPlace& place, std::error_code& error) {
  error.clear();
  if (place.kind != LibraryKind::kShipped) return true;
  if (!CopyUnlessThere(place.path, place.saveTo, error)) return false;
  place.path = place.saveTo;
  place.kind = place.saveKind;
  return true;
}

}  // namespace pixmuta::filter
