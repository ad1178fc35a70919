#pragma once

#include <string>

// What a cache file was built from, kept in a small text file beside it: the layout version of
// the file and a fingerprint of its strips. A file whose record differs is built again, so new
// strips or a new layout reach a cache made by an earlier release.
namespace qv::cache {

// The record's text for strips with this fingerprint.
std::string builtFromRecord(const std::string& stripFingerprint);

// The record kept at `path`; empty when there is none, or when what is there is not a small
// regular file of this user (or of the administrator).
std::string readBuiltFrom(const std::string& path);

// Replaces the record at `path` (through a new file renamed over it, so a link there is replaced,
// never followed). Returns an empty text on success, else the reason.
std::string writeBuiltFrom(const std::string& path, const std::string& record);

} // namespace qv::cache
