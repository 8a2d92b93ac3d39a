#pragma once
// Where the files of the resource folders are, without listing a folder for every load:
// each folder is listed once, when a load first looks into it, and its names are kept.
// A folder's entry is trusted while the folder's modification time is what it was when
// listed and was already old then (a file made in the same clock tick as the listing must
// not go unseen); otherwise the folder is listed again. One stat of the folder a lookup.
// Main thread only.
#include <filesystem>
#include <string_view>
#include <vector>

namespace Engine::ResourceIndex {

// The files that `relative` (a safe relative path) may name below root, best first: the
// file itself, then the files in its folder whose name without extension is its last
// part, in name order.
void Candidates(const std::filesystem::path& root, std::string_view relative, std::vector<std::filesystem::path>& out);

// Forgets every listing (tests that change folders in place within a clock tick).
void Forget();

// Folder listings made so far (each folder once while it is unchanged).
int ListingCount();

}  // namespace Engine::ResourceIndex
