#include "image/file_handle.h"

#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>

#ifdef _WIN32
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace pixmuta::image {

FileHandle OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return FileHandle(_wfopen(path.c_str(), wideMode.c_str()));
#else
  return FileHandle(std::fopen(path.c_str(), mode));
#endif
}

FileHandle OpenForReading(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code form reports a failed lookup as false instead of throwing. Directories are
  // refused here because fopen can open one on some systems.
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  return OpenFile(path, "rb");
}

FileHandle OpenRegularFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  FileHandle file = OpenFile(path, mode);
  struct _stat64 status;
  if (!file || _fstat64(_fileno(file.get()), &status) != 0 ||
      (status.st_mode & _S_IFMT) != _S_IFREG) {
    return nullptr;
  }
  return file;
#else
  const int flags = mode[0] == 'a' ? O_WRONLY | O_APPEND | O_CREAT : O_RDONLY;
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, mode);
  if (file == nullptr) close(fd);
  return FileHandle(file);
#endif
}

bool NamesADevice(const std::filesystem::path& path) {
#ifdef _WIN32
  // The console (CON) opens only for reading or writing, and a file or folder as it is.
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (const DWORD access : {DWORD(0), DWORD(GENERIC_READ)}) {
    handle =
        CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) break;
  }
  if (handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  CloseHandle(handle);
  return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
#else
  (void)path;
  return false;
#endif
}

FileHandle OpenForWriting(const std::filesystem::path& path) { return OpenFile(path, "wb"); }

#ifdef _WIN32
namespace {

// As _wopen(_O_WRONLY | _O_CREAT | _O_EXCL), errno set alike, but shared for removing: a
// program told to stop can remove the file while a save still has it open.
int CreateNewRemovable(const std::filesystem::path& path) {
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    switch (GetLastError()) {
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
      case ERROR_ACCESS_DENIED: errno = EACCES; break;
      case ERROR_WRITE_PROTECT: errno = EROFS; break;
      case ERROR_PATH_NOT_FOUND:
      case ERROR_FILE_NOT_FOUND: errno = ENOENT; break;
      default: errno = EIO; break;
    }
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

}  // namespace
#endif

FileHandle CreateNewFile(const std::filesystem::path& path, bool& taken) {
#ifdef _WIN32
  const int fd = CreateNewRemovable(path);
#else
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
  taken = fd < 0 && errno == EEXIST;
  if (fd < 0) return nullptr;
#ifdef _WIN32
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
#else
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
#endif
  return FileHandle(file);
}

std::int64_t FileLength(std::FILE* file) {
#ifdef _WIN32
  // Plain fseek takes a 32-bit long on Windows, too small for files of 2 GiB or more.
  if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
  const std::int64_t length = _ftelli64(file);
  if (_fseeki64(file, 0, SEEK_SET) != 0) return -1;
#else
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  const std::int64_t length = ftello(file);
  if (fseeko(file, 0, SEEK_SET) != 0) return -1;
#endif
  return length;
}

std::size_t ReadBytes(std::FILE* file, std::uint8_t* destination, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const std::size_t got = std::fread(destination + done, 1, count - done, file);
    // Zero means end of file or an error; callers see either as a short count.
    if (got == 0) break;
    done += got;
  }
  return done;
}

bool FlushToDisk(std::FILE* file) {
  // The stdio buffer must be emptied first, since the sync below covers only what the system has
  // received.
  if (std::fflush(file) != 0 || std::ferror(file)) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

}  // namespace pixmuta::image
