#include "filter/library_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pixmuta::filter {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for the test's lifetime, and puts back what was there.
class Variables {
 public:
  Variables(std::initializer_list<std::pair<std::string, std::optional<std::string>>> values) {
    for (const auto& [name, value] : values) {
      previous_.emplace_back(name, Get(name));
      Set(name, value);
    }
  }
  Variables(const Variables&) = delete;
  Variables& operator=(const Variables&) = delete;
  ~Variables() {
    for (const auto& [name, value] : previous_) Set(name, value);
  }

 private:
  static std::optional<std::string> Get(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Set(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // Both the process's environment and the runtime's copy of it.
    SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
#endif
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
};

TEST(LibraryPlatform, TheVariableNamesTheLibraryWhenItIsSetAndNotEmpty) {
  {
    Variables set({{"PIXMUTA_LIBRARY", "mine.ini"}});
    EXPECT_EQ(PlatformLibraryPlaces().named, fs::path("mine.ini"));
  }
  for (const std::optional<std::string>& none :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    Variables unset({{"PIXMUTA_LIBRARY", none}});
    EXPECT_FALSE(PlatformLibraryPlaces().named);
  }
}

TEST(LibraryPlatform, TheStartUpFolderIsTheCurrentOneWhole) {
  const LibraryPlaces places = PlatformLibraryPlaces();
  EXPECT_TRUE(places.startFolder.is_absolute());
  EXPECT_EQ(places.startFolder, fs::current_path());
}

#ifdef _WIN32
TEST(LibraryPlatform, TheUsersLibraryIsUnderAppDataAndTheShippedOneBesideTheProgram) {
  Variables set({{"APPDATA", "C:\\Roaming"}});
  const LibraryPlaces places = PlatformLibraryPlaces();
  EXPECT_EQ(places.user, fs::path("C:\\Roaming\\Pixmuta\\pixmuta.ini"));
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  EXPECT_EQ(places.shipped, std::vector<fs::path>{fs::path(program).parent_path() / "pixmuta.ini"});
}
#else
TEST(LibraryPlatform, TheUsersLibraryFollowsTheConfigurationFolder) {
  struct Case {
    std::optional<std::string> config;
    std::optional<std::string> home;
    std::optional<fs::path> user;
  } cases[] = {
      {"/xdg", "/home/u", fs::path("/xdg/pixmuta/pixmuta.ini")},
      {std::nullopt, "/home/u", fs::path("/home/u/.config/pixmuta/pixmuta.ini")},
      {"relative", "/home/u", fs::path("/home/u/.config/pixmuta/pixmuta.ini")},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config.value_or("(unset)"));
    Variables set({{"XDG_CONFIG_HOME", c.config}, {"HOME", c.home}});
    EXPECT_EQ(PlatformLibraryPlaces().user, c.user);
  }
}

TEST(LibraryPlatform, TheShippedLibrariesAreInTheProgramsShareFolderThenTheDataFolders) {
  const fs::path program = fs::read_symlink("/proc/self/exe");
  const fs::path own = program.parent_path().parent_path() / "share/pixmuta/pixmuta.ini";
  struct Case {
    std::optional<std::string> dirs;
    std::vector<fs::path> shipped;
  } cases[] = {
      {"/opt/a:/opt/b/", {own, "/opt/a/pixmuta/pixmuta.ini", "/opt/b/pixmuta/pixmuta.ini"}},
      {std::nullopt,
       {own, "/usr/local/share/pixmuta/pixmuta.ini", "/usr/share/pixmuta/pixmuta.ini"}},
      {"relative::/opt/c", {own, "/opt/c/pixmuta/pixmuta.ini"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dirs.value_or("(unset)"));
    Variables set({{"XDG_DATA_DIRS", c.dirs}});
    std::vector<fs::path> shipped = PlatformLibraryPlaces().shipped;
    for (fs::path& path : shipped) path = path.lexically_normal();
    EXPECT_EQ(shipped, c.shipped);
  }
}
#endif

}  // namespace
}  // namespace pixmuta::filter
