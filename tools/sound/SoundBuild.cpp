// zel-soundbuild: renders the game's sounds from assets-src/sound into the generated
// assets, with their definitions, the sound index, the sound sheet and the checks.
//
//   zel-soundbuild --src assets-src/sound --repo <source root> --out <generated assets>
//                  --sheet <sheet.tsv> --cache <folder>
//
// Effects: sfx/<Address>.json -> Resources/Sound/Sfx/<Address>.wav (44.1 kHz mono) and
// Addressables/Sound/<Address>.sfx (or .sfxgroup with one clip per member).
// Music: music/<Tune>.tune -> Resources/Sound/Bgm/<Tune>.ogg (22.05 kHz mono Ogg Vorbis:
// a tune is decoded only while it plays);
// music/music.json names what each music address holds -> Addressables/Sound/<Address>.bgm.
// A clip whose source (and this tool's version) did not change is taken from the cache.
//
// Fails (exit 1, every reason printed) when a source is malformed, an effect peaks at
// -1 dBFS or above, the effects' loudness spreads over more than 6 dB, a tune is
// shorter than 60 s or clicks at its loop point, or an address that the game's code or
// tables name ("Sfx_..." or "Bgm_..." in quotes) has no sound.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Synth.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace SoundTools;

namespace {

// Raised when the synthesiser's output changes for the same sources.
constexpr const char* ToolVersion = "zel-soundbuild 1";
// The effect ceiling lies half a decibel under the -1 dBFS limit that main enforces on the
// measured peaks.
constexpr double EffectLoudnessDb = -16.0, EffectCeilingDb = -1.5, MusicLoudnessDb = -15.0, MusicCeilingDb = -3.0;

// Binary mode keeps line endings as they are, so WriteIfChanged compares exact bytes. A file that
// cannot be opened reads as an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteIfChanged(const fs::path& p, const std::string& bytes) {
    if (fs::exists(p) && ReadText(p) == bytes) return true;
    fs::create_directories(p.parent_path());
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    fs::rename(tmp, p);
    return true;
}

// XORs in each byte and multiplies, wrapping at 64 bits. ToolVersion is hashed after the source,
// so raising it makes the existing cache stamps stale.
std::string Hash(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text + ToolVersion) h = (h ^ c) * 1099511628211ull;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::vector<fs::path> Sources(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the index and the sheet in the same order from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// One clip's line for the sheet. In tuneRows Address stays empty, and an empty Clip marks a tune
// that failed.
struct Row {
    std::string Address, Clip, Kind;
    Figures F;
    double Seam = 0;
};

// Shared by the tune workers. Clips takes no lock, so concurrent calls must use different keys and
// output paths; the key also names the stamp file, which is why callers prefix it with sfx_ or
// bgm_.
struct Build {
    fs::path Out, Cache;
    std::vector<std::string> Errors;
    std::vector<Row> Rows;
    std::mutex Lock;

    // Renders (or takes from the cache) the clips of one source; writes them as WAV, or
    // as Ogg Vorbis where the file's name ends in ".ogg".
    std::vector<Figures> Clips(const std::string& key, const std::string& source, const std::vector<fs::path>& wavs,
                               const std::function<std::vector<Clip>()>& render) {
        const fs::path stamp = Cache / (key + ".json");
        const std::string hash = Hash(source);
        if (fs::exists(stamp)) {
            Json j = Json::parse(ReadText(stamp), nullptr, false);
            // The cached result stands only if the hash matches, there is one set of figures per
            // output path and each output still exists. A stamp that does not parse counts as
            // stale and leads to a new render.
            bool fresh = !j.is_discarded() && j.value("hash", "") == hash && j.contains("figures") &&
                         j["figures"].size() == wavs.size();
            for (const auto& w : wavs) fresh = fresh && fs::exists(w);
            if (fresh) {
                std::vector<Figures> figures;
                for (const auto& f : j["figures"]) {
                    // Each stored entry has five numbers. The fifth, the loop seam, has no place
                    // in Figures; the tune worker reads it from the stamp itself.
                    figures.push_back({f[0].get<double>(), f[1].get<double>(), f[2].get<double>(), f[3].get<double>()});
                }
                return figures;
            }
        }
        std::vector<Clip> clips = render();
        std::vector<Figures> figures;
        Json fj = Json::array();
        for (std::size_t i = 0; i < clips.size(); ++i) {
            auto bytes = wavs[i].extension() == ".ogg" ? EncodeOgg(clips[i]) : EncodeWav(clips[i]);
            WriteIfChanged(wavs[i], std::string(bytes.begin(), bytes.end()));
            // Measured from the rendered samples, not from the encoded bytes, so the figures of an
            // Ogg file leave out whatever the encoding changes.
            Figures f = Measure(clips[i]);
            figures.push_back(f);
            fj.push_back({f.Seconds, f.PeakDb, f.RmsDb, f.LoudestDb, LoopSeam(clips[i])});
        }
        fs::create_directories(Cache);
        // Written after the clips: if rendering throws or the run stops earlier, the stamp keeps
        // its old hash and the next run renders again.
        WriteIfChanged(stamp, Json{{"hash", hash}, {"figures", fj}}.dump());
        return figures;
    }

    // Tune workers report errors at the same time, so the list is changed only under the lock.
    void Fail(const std::string& why) {
        std::lock_guard<std::mutex> g(Lock);
        Errors.push_back(why);
    }
};

// Copies just these four keys, so other entries of a definition do not reach the generated file. A
// missing or non-object definition gives an empty object.
Json DefinitionFields(const Json& src) {
    Json d = Json::object();
    if (auto it = src.find("definition"); it != src.end() && it->is_object()) {
        for (const char* k : {"volume", "pitch", "startTime", "delay"}) {
            if (it->contains(k)) d[k] = (*it)[k];
        }
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path src, repo, out, sheet, cache;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--src") src = argv[i + 1];
        else if (a == "--repo") repo = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--sheet") sheet = argv[i + 1];
        else if (a == "--cache") cache = argv[i + 1];
    }
    // --repo may be left out, and the scan for named addresses is then skipped. Exit code 2 marks
    // wrong usage, 1 failed checks.
    if (src.empty() || out.empty() || sheet.empty() || cache.empty()) {
        std::fputs("usage: zel-soundbuild --src DIR --repo DIR --out DIR --sheet FILE --cache DIR\n", stderr);
        return 2;
    }
    Build b;
    b.Out = out;
    b.Cache = cache;
    Json index{{"sfx", Json::array()}, {"sfxgroup", Json::array()}, {"bgm", Json::array()}};
    std::set<std::string> addresses;
    std::vector<Row> effectRows;

    // Effects.
    for (const auto& file : Sources(src / "sfx", ".json")) {
        const std::string address = file.stem().string();
        const std::string text = ReadText(file);
        // Caught per file, so one bad source is reported and the others are still built.
        try {
            Json j = Json::parse(text, nullptr, false);
            if (j.is_discarded()) throw std::runtime_error(address + ": not valid JSON");
            const bool group = j.contains("group");
            const std::size_t n = group ? j["group"].size() : 1;
            std::vector<fs::path> wavs;
            for (std::size_t i = 0; i < n; ++i) {
                wavs.push_back(out / "Resources/Sound/Sfx" / (group ? address + "_" + std::to_string(i + 1) + ".wav" : address + ".wav"));
            }
            // The whole file text is the cache source, so changing just a volume also renders the
            // clip again. The callback runs only when the cache does not match.
            auto figures = b.Clips("sfx_" + address, text, wavs, [&] {
                auto clips = RenderEffect(text, address);
                for (auto& c : clips) Level(c, EffectLoudnessDb, EffectCeilingDb);
                return clips;
            });
            Json def;
            if (group) {
                def["list"] = Json::array();
                for (std::size_t i = 0; i < n; ++i) {
                    Json m = DefinitionFields(j["group"][i]);
                    m["clip"] = "Sound/Sfx/" + wavs[i].stem().string();
                    def["list"].push_back(m);
                }
                index["sfxgroup"].push_back(address);
            } else {
                def = DefinitionFields(j);
                def["clip"] = "Sound/Sfx/" + address;
                index["sfx"].push_back(address);
            }
            WriteIfChanged(out / "Addressables/Sound" / (address + (group ? ".sfxgroup" : ".sfx")), def.dump(2) + "\n");
            addresses.insert(address);
            for (std::size_t i = 0; i < n; ++i) {
                effectRows.push_back({address, wavs[i].stem().string(), group ? "effect-group" : "effect", figures[i], 0});
                if (figures[i].PeakDb >= -1.0) b.Fail(address + ": peaks at " + std::to_string(figures[i].PeakDb) + " dBFS (must stay below -1)");
            }
        } catch (const std::exception& e) {
            b.Fail(e.what());
        }
    }
    // With no rows the returned iterators would be the end iterator, which must not be
    // dereferenced.
    if (!effectRows.empty()) {
        auto [lo, hi] = std::minmax_element(effectRows.begin(), effectRows.end(),
                                            [](const Row& x, const Row& y) { return x.F.LoudestDb < y.F.LoudestDb; });
        // Compares the loudest stretch of each clip, not its average, and group members count one
        // by one. Clips at -12 and -19 dB are 7 dB apart and fail.
        if (hi->F.LoudestDb - lo->F.LoudestDb > 6.0) {
            b.Fail("effects differ by " + std::to_string(hi->F.LoudestDb - lo->F.LoudestDb) + " dB in loudness (" + lo->Clip + " to " +
                   hi->Clip + "; at most 6)");
        }
    }

    // Music: the tunes in parallel.
    auto tunes = Sources(src / "music", ".tune");
    // Sized before the threads start, so each worker writes its own element without a lock and the
    // rows keep the sorted order of the tunes.
    std::vector<Row> tuneRows(tunes.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < tunes.size(); i = next++) {
            const std::string name = tunes[i].stem().string();
            const std::string text = ReadText(tunes[i]);
            const fs::path wav = out / "Resources/Sound/Bgm" / (name + ".ogg");
            fs::remove(fs::path(wav).replace_extension(".wav"));  // left by builds before the tunes were encoded
            try {
                auto figures = b.Clips("bgm_" + name, text, {wav}, [&] {
                    Clip c = RenderTune(text, name);
                    Level(c, MusicLoudnessDb, MusicCeilingDb);
                    return std::vector<Clip>{c};
                });
                // Clips has just written this stamp or accepted it as fresh, so the seam can be
                // read back from element 4.
                Json stamp = Json::parse(ReadText(cache / ("bgm_" + name + ".json")));
                // Assigned last, so a throw above leaves Clip empty and the loop after the join
                // skips the row.
                tuneRows[i] = {"", name, "music", figures[0], stamp["figures"][0][4].get<double>()};
            } catch (const std::exception& e) {
                b.Fail(e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    // hardware_concurrency may report 0. The bounds give 1 thread for 0, 2 for 2 and 4 for 16.
    for (unsigned t = 0; t < std::min(4u, std::max(1u, std::thread::hardware_concurrency())); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // Holds pointers into tuneRows, which must not be resized from here on.
    std::map<std::string, const Row*> tuneByName;
    for (const auto& r : tuneRows) {
        if (r.Clip.empty()) continue;
        tuneByName[r.Clip] = &r;
        if (r.F.Seconds < 60) b.Fail(r.Clip + ": lasts " + std::to_string(r.F.Seconds) + " s (at least 60)");
        if (r.Seam > 0.05) b.Fail(r.Clip + ": jumps by " + std::to_string(r.Seam) + " at its loop point");
    }

    // Music addresses.
    std::vector<Row> musicRows;
    const fs::path musicList = src / "music/music.json";
    // A missing file gives null and malformed text a discarded value; neither is an object, so one
    // test covers both.
    Json music = fs::exists(musicList) ? Json::parse(ReadText(musicList), nullptr, false) : Json();
    if (!music.is_object()) b.Fail("music/music.json: missing or not a JSON object");
    else {
        // Also adds a sheet row, so call it once for each use of a tune; a tune used by two
        // addresses gets two rows. A tune that failed is not in the map, so its addresses fail as
        // well.
        auto defOf = [&](const std::string& address, const Json& e) {
            const std::string tune = e.value("tune", "");
            if (!tuneByName.count(tune)) throw std::runtime_error(address + ": no tune \"" + tune + "\"");
            musicRows.push_back({address, tune, "music", tuneByName[tune]->F, tuneByName[tune]->Seam});
            Json d{{"clip", "Sound/Bgm/" + tune}};
            for (const char* k : {"volume", "pitch", "delay", "fadeInDuration"}) {
                if (e.contains(k)) d[k] = e[k];
            }
            return d;
        };
        for (const auto& [address, e] : music.items()) {
            try {
                Json def;
                // An entry with a list becomes a BgmTrack, with 1.5 as the intermission and 0 as
                // the repeat when not given. Without a list the entry is itself one BgmDef.
                if (e.contains("list")) {
                    def = {{"type", "BgmTrack"}, {"intermissionTime", e.value("intermissionTime", 1.5)}, {"list", Json::array()}};
                    for (const auto& item : e["list"]) def["list"].push_back({{"def", defOf(address, item)}, {"repeat", item.value("repeat", 0)}});
                } else {
                    def = defOf(address, e);
                    def["type"] = "BgmDef";
                }
                WriteIfChanged(out / "Addressables/Sound" / (address + ".bgm"), def.dump(2) + "\n");
                index["bgm"].push_back(address);
                addresses.insert(address);
            } catch (const std::exception& ex) {
                b.Fail(ex.what());
            }
        }
    }
    // Written even when errors were recorded; a source that failed before its definition was built
    // is not listed.
    WriteIfChanged(out / "Resources/Sound/SoundIndex.json", index.dump(2) + "\n");

    // Every address the game's code and tables name has a sound.
    if (!repo.empty()) {
        // The quotes must enclose the bare address: "Sfx_Tap" matches, while "Sfx_" alone or "play
        // Sfx_Tap" does not.
        const std::regex quoted("\"((Sfx|Bgm)_[A-Za-z0-9_]+)\"");
        std::map<std::string, std::string> named;  // address -> where first seen
        for (const char* dir : {"game", "app", "assets/Addressables"}) {
            if (!fs::is_directory(repo / dir)) continue;
            for (const auto& e : fs::recursive_directory_iterator(repo / dir)) {
                const auto ext = e.path().extension();
                if (!e.is_regular_file() || !(ext == ".h" || ext == ".cpp" || ext == ".json" || ext == ".tsv")) continue;
                const std::string text = ReadText(e.path());
                for (std::sregex_iterator m(text.begin(), text.end(), quoted), end; m != end; ++m) {
                    named.emplace((*m)[1].str(), fs::relative(e.path(), repo).string());
                }
            }
        }
        for (const auto& [address, where] : named) {
            if (!addresses.count(address)) b.Fail(where + " names the sound \"" + address + "\", which has no clip");
        }
    }

    // The sheet.
    std::ostringstream tsv;
    tsv << "address\tclip\tkind\tseconds\tpeak_dBFS\trms_dBFS\tloudest50ms_dBFS\tloop_seam\n";
    auto line = [&tsv](const Row& r) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s\t%s\t%s\t%.3f\t%.2f\t%.2f\t%.2f\t%.4f\n", r.Address.c_str(), r.Clip.c_str(), r.Kind.c_str(),
                      r.F.Seconds, r.F.PeakDb, r.F.RmsDb, r.F.LoudestDb, r.Seam);
        tsv << buf;
    };
    for (const auto& r : effectRows) line(r);
    // These rows stand for addresses, so a tune that no address uses is left out of the sheet.
    for (const auto& r : musicRows) line(r);
    WriteIfChanged(sheet, tsv.str());

    // Comes after the outputs, so one run reports all the recorded errors and still leaves an
    // index and a sheet to look at.
    for (const auto& e : b.Errors) std::fprintf(stderr, "sound: %s\n", e.c_str());
    if (!b.Errors.empty()) return 1;
    std::printf("sound: %zu effect clips, %zu tunes, %zu music addresses; sheet %s\n", effectRows.size(), tuneByName.size(),
                musicRows.size(), sheet.string().c_str());
    return 0;
}
