/*
 * Finds the files that a resource name may stand for, using cached folder listings instead of
 * probing the disk for each possible extension. Candidates splits the name into folder and file,
 * FolderAt checks the folder's modification time and calls List only when the cached listing
 * cannot be relied on. The cache belongs to the current runtime.
 */
#include "engine/Assets/ResourceIndex.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <unordered_map>

#include "engine/Core/Runtime.h"

namespace Engine::ResourceIndex {

namespace fs = std::filesystem;

namespace {

struct Folder {
    bool Exists = false;
    timespec Modified{};
    bool Trusted = false;                               // old enough when listed
    std::unordered_map<std::string, bool> IsFile;       // name -> regular file
    std::unordered_map<std::string, std::vector<std::string>> ByStem;  // stem -> files with an extension, sorted
};

// The folders listed in the current runtime.
struct Index {
    static constexpr int RuntimeRank = 400;
    std::unordered_map<std::string, Folder> Folders;  // by full folder path
    int Listings = 0;
};

Index& I() { return Runtime::Current().Get<Index>(); }

// A listing made within this of the folder's last change may miss a file made in the
// same tick of the file system's clock.
constexpr std::time_t kRacySeconds = 2;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

void List(const std::string& path, Folder& f, const struct stat& st) {
    ++I().Listings;
    f = Folder{};
    f.Exists = true;
    f.Modified = st.st_mtim;
    // With a folder changed at second 100, a listing made at 102 is not trusted (102 < 102 is
    // false) and is redone on the next lookup; one made at 103 is kept until the folder's time
    // changes.
    f.Trusted = st.st_mtim.tv_sec + kRacySeconds < std::time(nullptr);
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code fe;
        bool file = it->is_regular_file(fe);
        std::string name = p.filename().string();
        // Must come before the emplace below, which moves name away.
        if (file && p.has_extension()) f.ByStem[p.stem().string()].push_back(name);
        f.IsFile.emplace(std::move(name), file);
    }
    // Directory iteration has no set order; sorting keeps the candidates in the same order on
    // every run.
    for (auto& [stem, names] : f.ByStem) std::sort(names.begin(), names.end());
}

const Folder& FolderAt(const std::string& path) {
    Folder& f = I().Folders[path];
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        // Resetting clears Exists, so a folder that comes back is listed afresh.
        f = Folder{};
        return f;
    }
    if (!f.Exists || !f.Trusted || !SameTime(f.Modified, st.st_mtim)) List(path, f, st);
    return f;
}

}  // namespace

// Appends to out without clearing it. For "cats/tabby" it looks in the folder "cats" below root,
// giving an exact file "tabby" first, then "tabby.json" and "tabby.png" in sorted order.
void Candidates(const fs::path& root, std::string_view relative, std::vector<fs::path>& out) {
    std::string_view folderPart, name = relative;
    if (auto slash = relative.find_last_of('/'); slash != std::string_view::npos) {
        folderPart = relative.substr(0, slash);
        name = relative.substr(slash + 1);
    }
    // An empty name or one ending in a slash gives no candidates.
    if (name.empty()) return;
    std::string folder = root.string();
    if (!folderPart.empty()) {
        if (folder.empty() || folder.back() != '/') folder += '/';
        folder += folderPart;
    }
    const Folder& f = FolderAt(folder.empty() ? std::string(".") : folder);
    if (!f.Exists) return;
    const std::string key(name);
    // Subfolders are in IsFile too, with the value false, hence the second test.
    if (auto it = f.IsFile.find(key); it != f.IsFile.end() && it->second) out.push_back(root / relative);
    if (auto it = f.ByStem.find(key); it != f.ByStem.end()) {
        fs::path dir = root / fs::path(folderPart);
        for (const auto& file : it->second) out.push_back(dir / file);
    }
}

// Each folder is listed again on its next lookup; the listing count is not reset.
void Forget() { I().Folders.clear(); }

int ListingCount() { return I().Listings; }

}  // namespace Engine::ResourceIndex
