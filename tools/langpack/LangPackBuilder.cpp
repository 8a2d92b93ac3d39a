// Builds the built-in language pack from the text tables.
//
//   langpack-builder <output folder> [--stories <folder>] <table.tsv>...
//
// A table is UTF-8 text with tab-separated columns. Lines starting with "#" and
// empty lines are skipped. The first other line is the header: "set", "key", then
// one column per language, named as the pack's language folders ("English",
// "Korean", ...). Each further line is one text: the set name, the key (a member
// name of the set's key enumeration, or a decimal number), then the texts. In a
// text, "\n" is a line break, "\t" a tab and "\\" a backslash. An empty cell
// means "not translated yet": the English text is written instead.
//
// A key may appear in several tables (the English texts in one, a translation in
// another), but each of its languages only once, and every key needs its English
// text somewhere.
//
// Output, for every text set:
//   _TextSets/<set>.bin       the keys, ascending, 4 bytes little-endian each
//   <language>/<set>.txt      the texts in key order, separated by CR LF
// and, for every story of the stories folder (assets-src/stories/README.md):
//   _Scenarios/<story>.txt    the script, as written
//   <language>/<story>.txt    its dialogue texts, separated by CR LF (English where a
//                             language has no text)
//   Scenarios/<story>.json    its metadata, when it has some
// Files whose content did not change are left alone. Any error in a table or a story
// stops the build with the file and line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Localization/GameLanguage.h"
#include "Localization/TextKeys.h"
#include "Localization/TextSetType.h"

namespace fs = std::filesystem;
using namespace Localization;

namespace {

constexpr std::size_t LanguageCount = GameLanguageUtils::MemberNames.size();

struct Entry {
    std::uint32_t Key = 0;
    std::string KeyText;  // as written, for messages
    std::string Where;    // file:line
    std::optional<std::string> Texts[LanguageCount];
    std::string TextWhere[LanguageCount];  // where each text was given
};

struct SetData {
    std::map<std::uint32_t, Entry> Entries;
};

int g_errors = 0;

void Error(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: error: %s\n", where.c_str(), what.c_str());
    ++g_errors;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t before = i;
        char32_t cp = Djb2::DecodeUtf8(s, i);
        if (cp == 0xFFFD && !(i - before == 3 && s.substr(before, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

std::optional<std::string> Unescape(const std::string& cell, const std::string& where) {
    std::string out;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        if (c == '\r') {
            Error(where, "a carriage return inside a text (texts are separated by CR LF)");
            return std::nullopt;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= cell.size()) {
            Error(where, "a lone backslash at the end of a text");
            return std::nullopt;
        }
        const char n = cell[++i];
        if (n == 'n') out += '\n';
        else if (n == 't') out += '\t';
        else if (n == '\\') out += '\\';
        else {
            Error(where, std::string("unknown escape \\") + n);
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::uint32_t> ParseNumber(std::string_view s) {
    if (s.empty() || s.size() > 10) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

std::optional<TextSetType> SetByName(std::string_view name) {
    for (const auto& s : TextSetTypeUtils::All)
        if (s.Name == name) return s.Type;
    return std::nullopt;
}

void ReadTable(const fs::path& file, std::map<TextSetType, SetData>& sets) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Error(file.string(), "cannot open");
        return;
    }
    std::vector<int> columns;  // language index of each text column
    bool haveHeader = false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = file.string() + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty() || line[0] == '#') continue;
        if (!ValidUtf8(line)) {
            Error(where, "not valid UTF-8");
            continue;
        }
        auto cells = SplitTabs(line);
        if (!haveHeader) {
            haveHeader = true;
            if (cells.size() < 3 || cells[0] != "set" || cells[1] != "key") {
                Error(where, "the header must be: set, key, then language columns");
                return;
            }
            std::set<int> seen;
            for (std::size_t c = 2; c < cells.size(); ++c) {
                int index = -1;
                for (std::size_t l = 0; l < LanguageCount; ++l)
                    if (GameLanguageUtils::MemberNames[l] == cells[c]) index = static_cast<int>(l);
                if (index < 0) {
                    Error(where, "unknown language column \"" + cells[c] + "\"");
                    return;
                }
                if (!seen.insert(index).second) {
                    Error(where, "language column \"" + cells[c] + "\" appears twice");
                    return;
                }
                columns.push_back(index);
            }
            continue;
        }
        if (cells.size() < 2) {
            Error(where, "a line needs at least a set and a key");
            continue;
        }
        if (cells.size() > columns.size() + 2) {
            Error(where, "more cells than the header has columns");
            continue;
        }
        auto set = SetByName(cells[0]);
        if (!set) {
            Error(where, "unknown text set \"" + cells[0] + "\"");
            continue;
        }
        Entry entry;
        entry.KeyText = cells[1];
        entry.Where = where;
        if (auto n = ParseNumber(cells[1])) {
            entry.Key = *n;
        } else {
            const NamedTextKeySet* named = NamedTextKeySets::Find(*set);
            const TextKeyMember* member = nullptr;
            if (named)
                for (const auto& m : named->Members)
                    if (m.Name == cells[1]) member = &m;
            if (!member) {
                Error(where, "\"" + cells[1] + "\" is no key of the set " + cells[0] +
                                 (named ? "" : " (its keys are numbers)"));
                continue;
            }
            entry.Key = member->Value;
        }
        bool ok = true;
        for (std::size_t c = 2; c < cells.size(); ++c) {
            if (cells[c].empty()) continue;
            auto text = Unescape(cells[c], where);
            if (!text) {
                ok = false;
                continue;
            }
            entry.Texts[static_cast<std::size_t>(columns[c - 2])] = std::move(*text);
            entry.TextWhere[static_cast<std::size_t>(columns[c - 2])] = where;
        }
        if (!ok) continue;
        auto& data = sets[*set];
        auto it = data.Entries.find(entry.Key);
        if (it == data.Entries.end()) {
            data.Entries.emplace(entry.Key, std::move(entry));
            continue;
        }
        Entry& known = it->second;
        if (known.KeyText != entry.KeyText) {
            Error(where, "key " + cells[1] + " of " + cells[0] + " has the same value as " + known.KeyText + " at " +
                             known.Where);
            continue;
        }
        for (std::size_t l = 0; l < LanguageCount; ++l) {
            if (!entry.Texts[l]) continue;
            if (known.Texts[l]) {
                Error(where, "key " + cells[1] + " of " + cells[0] + " has a second " +
                                 std::string(GameLanguageUtils::MemberNames[l]) + " text (the first is at " +
                                 known.TextWhere[l] + ")");
                continue;
            }
            known.Texts[l] = std::move(entry.Texts[l]);
            known.TextWhere[l] = entry.TextWhere[l];
        }
    }
    if (!haveHeader) Error(file.string(), "no header line");
}

// Writes only when the content differs, so unchanged files keep their time stamps.
bool WriteIfChanged(const fs::path& path, const std::string& content) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == content) return true;
        }
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            Error(path.string(), "cannot write");
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        Error(path.string(), "cannot write: " + ec.message());
        return false;
    }
    return true;
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of a dialogue source: LF-separated, a CR before the LF dropped, the last
// empty piece (after the final LF) dropped, escapes undone.
std::optional<std::vector<std::string>> DialogueLines(const fs::path& path) {
    std::string text = ReadWhole(path);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!ValidUtf8(text)) {
        Error(path.string(), "not valid UTF-8");
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) lf = text.size();
        std::string line = text.substr(start, lf - start);
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto unescaped = Unescape(line, path.string() + ":" + std::to_string(number));
        if (!unescaped) return std::nullopt;
        lines.push_back(std::move(*unescaped));
        start = lf + 1;
    }
    return lines;
}

void BuildStories(const fs::path& folder, const fs::path& out) {
    std::vector<fs::path> scripts;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".script") scripts.push_back(e.path());
    if (ec) {
        Error(folder.string(), "cannot list the stories: " + ec.message());
        return;
    }
    std::sort(scripts.begin(), scripts.end());
    for (const fs::path& script : scripts) {
        const std::string name = script.stem().string();
        const std::string text = ReadWhole(script);
        if (!ValidUtf8(text)) {
            Error(script.string(), "not valid UTF-8");
            continue;
        }
        if (text.find('\r') != std::string::npos) {
            Error(script.string(), "CR LF line ends (story scripts use LF)");
            continue;
        }
        const fs::path englishPath = folder / (name + ".English.txt");
        if (!fs::exists(englishPath)) {
            Error(script.string(), "no English dialogue file " + englishPath.filename().string());
            continue;
        }
        auto english = DialogueLines(englishPath);
        if (!english) continue;
        WriteIfChanged(out / "_Scenarios" / (name + ".txt"), text);
        for (std::size_t l = 0; l < LanguageCount; ++l) {
            std::vector<std::string> texts = *english;
            const std::string language(GameLanguageUtils::MemberNames[l]);
            const fs::path translation = folder / (name + "." + language + ".txt");
            if (l != 0 && fs::exists(translation)) {
                auto lines = DialogueLines(translation);
                if (!lines) continue;
                if (lines->size() > texts.size())
                    Error(translation.string(), "more lines than the English dialogue");
                for (std::size_t k = 0; k < lines->size() && k < texts.size(); ++k)
                    if (!(*lines)[k].empty()) texts[k] = (*lines)[k];
            }
            std::string joined;
            for (std::size_t k = 0; k < texts.size(); ++k) joined += (k ? "\r\n" : "") + texts[k];
            WriteIfChanged(out / language / (name + ".txt"), joined);
        }
        const fs::path meta = folder / (name + ".meta.json");
        if (fs::exists(meta)) WriteIfChanged(out / "Scenarios" / (name + ".json"), ReadWhole(meta));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> <table.tsv>...\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    std::map<TextSetType, SetData> sets;
    std::optional<fs::path> stories;
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--stories" && i + 1 < argc) {
            stories = argv[++i];
            continue;
        }
        ReadTable(argv[i], sets);
    }

    // Every key needs its English text, and every named key needs a text.
    for (const auto& [set, data] : sets)
        for (const auto& [key, entry] : data.Entries)
            if (!entry.Texts[0])
                Error(entry.Where, "key " + entry.KeyText + " of " + std::string(TextSetTypeUtils::NameOf(set)) +
                                       " has no English text");
    for (const auto& named : NamedTextKeySets::All) {
        const auto it = sets.find(named.Type);
        for (const auto& m : named.Members)
            if (it == sets.end() || !it->second.Entries.count(m.Value))
                Error(std::string(named.Name) + "." + std::string(m.Name), "no text in the tables");
    }
    if (g_errors) {
        std::fprintf(stderr, "langpack: %d error(s); nothing written\n", g_errors);
        return 1;
    }

    for (const auto& s : TextSetTypeUtils::All) {
        const auto it = sets.find(s.Type);
        std::string keys;
        std::vector<const Entry*> entries;
        if (it != sets.end())
            for (const auto& [key, entry] : it->second.Entries) entries.push_back(&entry);  // ascending unsigned
        for (const Entry* e : entries)
            for (int b = 0; b < 4; ++b) keys += static_cast<char>((e->Key >> (8 * b)) & 0xFF);
        WriteIfChanged(out / "_TextSets" / (std::string(s.Name) + ".bin"), keys);
        for (std::size_t l = 0; l < LanguageCount; ++l) {
            std::string text;
            for (std::size_t k = 0; k < entries.size(); ++k) {
                if (k) text += "\r\n";
                const auto& t = entries[k]->Texts[l] ? entries[k]->Texts[l] : entries[k]->Texts[0];
                text += *t;
            }
            WriteIfChanged(out / std::string(GameLanguageUtils::MemberNames[l]) / (std::string(s.Name) + ".txt"), text);
        }
    }
    std::error_code ec;
    fs::create_directories(out / "_Scenarios", ec);
    if (stories) BuildStories(*stories, out);
    return g_errors ? 1 : 0;
}
