#pragma once

// Small file helpers for the cache tests: reading and writing a few bytes, entries of every kind,
// a full disc, and running a check as a user who is not the administrator.

#include <QByteArray>

#include <sys/resource.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cachetest {

// Writes `bytes` as the whole file (created 0644); true on success.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// A cache file of full size, every data byte `fill`, marked complete.
void writeCompleteFile(const std::string& path, std::uint8_t fill);
// `count` bytes from `offset` (fewer at the end of the file).
std::vector<std::uint8_t> bytesAt(const std::string& path, std::size_t offset, std::size_t count);
void bytesAtPut(const std::string& path, std::size_t offset,
                const std::vector<std::uint8_t>& bytes);
// A digest of the whole file, to tell whether it changed without comparing it byte by byte.
QByteArray digestOf(const std::string& path);

std::size_t sizeOf(const std::string& path);
unsigned modeOf(const std::string& path);
bool exists(const std::string& path); // the entry itself, a dangling link included
bool linkTo(const std::string& target, const std::string& link);
// A regular file (not a link) owned by the user running the tests.
bool isPlainFileOfOurs(const std::string& path);

// Makes a file that the user running the tests cannot write: read-only for a plain user, immutable
// for the administrator (who may write any file otherwise). False when that cannot be done here.
bool makeUnwritable(const std::string& path);
void makeWritable(const std::string& path);

// While it lives, files of this process cannot grow beyond `bytes`: a disc that is full for it.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

// Runs `check` as a user who is not the administrator and gives what it answers (empty: passed).
// When the tests run as such a user, it runs here; when they run as the administrator, it runs
// in a child process that has given up to the user "nobody", who then owns `folder` (and its
// file "file", unless `keepAdministratorFiles`). Files owned by the administrator can only be
// made as the administrator: nullopt when the case cannot be tried.
std::optional<std::string> asPlainUser(const std::string& folder,
                                       const std::function<std::string()>& check,
                                       bool keepAdministratorFiles);

} // namespace cachetest
