// Builds the built-in language pack from the text tables.
//
//   langpack-builder <output folder> [--stories <folder> [--sheet <file>]] [--report <file>] <table.tsv>...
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
// With --report, the translation report: one line per text that a language still takes
// from English (language, set or story, key or line, the English text); the builder
// prints the count per language. An empty report means every text is translated.
// With --sheet, the story sheet: every story's lines in order with their speakers
// (the story's cat, named from the CatName texts, or "You" for the player), its
// choices and the stage directions, so that all stories can be read in one place.
// Files whose content did not change are left alone. Any error in a table or a story
// stops the build with the file and line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

#include "GameBase/CatType.h"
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

// The texts still falling back to English, for --report.
struct Untranslated {
    std::string Lines;
    std::size_t PerLanguage[LanguageCount] = {};
    void Add(std::size_t language, std::string_view where, std::string_view key, std::string_view english) {
        std::string text(english);
        for (std::size_t p = 0; (p = text.find_first_of("\n\t", p)) != std::string::npos;) text[p++] = ' ';
        Lines += std::string(GameLanguageUtils::MemberNames[language]) + "\t" + std::string(where) + "\t" +
                 std::string(key) + "\t" + text + "\n";
        ++PerLanguage[language];
    }
};
Untranslated g_untranslated;

// The "{n}" placeholders of a text, in order of their numbers: a translation must keep
// every one the English text has, and add none.
std::set<std::string> Placeholders(std::string_view text) {
    std::set<std::string> found;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string_view::npos)
            found.insert(std::string(text.substr(open, close - open + 1)));
    }
    return found;
}

void CheckPlaceholders(std::string_view english, std::string_view translation, const std::string& where) {
    if (Placeholders(english) != Placeholders(translation))
        Error(where, "the translation's placeholders differ from the English text's (\"" + std::string(translation) + "\")");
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


// The fields of a script line split at TABs, empty pieces dropped (as the story
// parser reads them).
std::vector<std::string> ScriptFields(const std::string& line) {
    std::vector<std::string> fields;
    for (auto& f : SplitTabs(line))
        if (!f.empty()) fields.push_back(std::move(f));
    return fields;
}

// Who speaks on channel 1: the cat the story name holds ("Mission_<Cat>_...",
// "TotemMission_<Cat>_..."), the shopkeeper in the pencil-store introduction, Momo
// in the tutorials and every other story.
std::string ChannelOneSpeaker(const std::string& story, const std::map<std::string, std::string>& catNames) {
    if (story == "PENCILSTORE_INTRO") return "Mousy";
    for (const char* prefix : {"Mission_", "TotemMission_"}) {
        const std::string p(prefix);
        if (story.rfind(p, 0) != 0) continue;
        const std::size_t end = story.find('_', p.size());
        const auto it = catNames.find(story.substr(p.size(), end == std::string::npos ? std::string::npos : end - p.size()));
        if (it != catNames.end()) return it->second;
    }
    const auto momo = catNames.find(GameBase::CatTypeUtils::ToStringFast(GameBase::CatType::Normal));
    return momo != catNames.end() ? momo->second : "Cat";
}

// What the board commands of the tutorials do, for the sheet; none for other codes.
const char* BoardCommandName(const std::string& code) {
    static constexpr std::pair<const char*, const char*> names[] = {
        {"32", "wait for the lane"},      {"33", "wait for the cells"},    {"34", "fills blink"},
        {"35", "fills stop blinking"},    {"36", "clues blink"},           {"37", "clues stop blinking"},
        {"38", "highlight the lane"},     {"39", "arrow at the lane"},     {"40", "highlight the block"},
        {"41", "highlight the cell"},     {"42", "drag guide"},            {"43", "stop the effect"},
    };
    for (const auto& [c, name] : names)
        if (code == c) return name;
    return nullptr;
}

// One story of the sheet: the lines of its script with their speakers and texts.
void AppendSheetStory(std::string& sheet, const std::string& name, const std::string& script,
                      const std::vector<std::string>& texts, const std::string& metadata,
                      const std::map<std::string, std::string>& catNames) {
    const std::string cat = ChannelOneSpeaker(name, catNames);
    auto text = [&](const std::string& index) -> std::string {
        char* end = nullptr;
        const long k = std::strtol(index.c_str(), &end, 10);
        if (end == index.c_str() || k < 0 || static_cast<std::size_t>(k) >= texts.size()) return "<no text " + index + ">";
        std::string t = texts[static_cast<std::size_t>(k)];
        for (std::size_t at = 0; (at = t.find('\n', at)) != std::string::npos;) t.replace(at, 1, " / ");
        return t;
    };
    auto speaker = [&](const std::string& channel) { return channel == "2" ? std::string("You") : channel == "1" ? cat : "Channel " + channel; };
    sheet += "== " + name + " (" + cat + ")\n";
    if (!metadata.empty()) sheet += "   [metadata " + metadata + "]\n";
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < script.size();) {
        std::size_t lf = script.find('\n', start);
        if (lf == std::string::npos) lf = script.size();
        if (lf > start) lines.push_back(script.substr(start, lf - start));
        start = lf + 1;
    }
    int choice = 0;
    for (const std::string& line : lines) {
        const auto f = ScriptFields(line);
        if (f.empty()) continue;
        if (line[0] == '\t') {
            if (f.size() == 1) sheet += "     choice " + std::to_string(++choice) + ": " + text(f[0]) + "\n";
            else sheet += "       " + speaker(f[0]) + ": " + text(f.back()) + "\n";
            continue;
        }
        choice = 0;
        const std::string& code = f[0];
        const std::string arg = f.size() > 1 ? f[1] : "";
        if (code == "15" || code == "16") sheet += "   " + speaker(code == "15" ? "1" : "2") + ": " + text(arg) + "\n";
        else if (code == "17") sheet += "   " + cat + " asks: " + text(arg) + "\n";
        else if (code == "1") sheet += "   [the screen dims]\n";
        else if (code == "2") sheet += "   [the screen brightens]\n";
        else if (code == "7") sheet += "   [pause " + arg + " s]\n";
        else if (code == "12") sheet += "   [dialog " + arg + " shown]\n";
        else if (code == "13") sheet += "   [dialog hidden]\n";
        else if (code == "20") sheet += "   [pointing at " + arg + "]\n";
        else if (code == "100") sheet += "   [" + arg + "]\n";
        else if (const char* board = BoardCommandName(code)) {
            std::string rest;
            for (std::size_t k = 1; k < f.size(); ++k) rest += " " + f[k];
            sheet += "   [board: " + std::string(board) + rest + "]\n";
        } else {
            std::string rest;
            for (const auto& x : f) rest += (rest.empty() ? "" : " ") + x;
            sheet += "   [command " + rest + "]\n";
        }
    }
    sheet += "\n";
}

void BuildStories(const fs::path& folder, const fs::path& out, const std::optional<fs::path>& sheetPath,
                  const std::map<std::string, std::string>& catNames) {
    std::string sheet = "Story sheet: every story of the built-in pack, its English lines in order.\n"
                        "Channel 1 is the story's cat (Momo in the tutorials), \"You\" the player.\n\n";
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
                    if (!(*lines)[k].empty()) {
                        CheckPlaceholders(texts[k], (*lines)[k], translation.string() + ":" + std::to_string(k + 1));
                        texts[k] = (*lines)[k];
                    }
                for (std::size_t k = 0; k < texts.size(); ++k)
                    if ((k >= lines->size() || (*lines)[k].empty()) && !(*english)[k].empty())
                        g_untranslated.Add(l, "story " + name, "line " + std::to_string(k + 1), (*english)[k]);
            } else if (l != 0) {
                for (std::size_t k = 0; k < texts.size(); ++k)
                    if (!texts[k].empty()) g_untranslated.Add(l, "story " + name, "line " + std::to_string(k + 1), texts[k]);
            }
            std::string joined;
            for (std::size_t k = 0; k < texts.size(); ++k) joined += (k ? "\r\n" : "") + texts[k];
            WriteIfChanged(out / language / (name + ".txt"), joined);
        }
        const fs::path meta = folder / (name + ".meta.json");
        std::string metadata;
        if (fs::exists(meta)) {
            metadata = ReadWhole(meta);
            WriteIfChanged(out / "Scenarios" / (name + ".json"), metadata);
            while (!metadata.empty() && (metadata.back() == '\n' || metadata.back() == ' ')) metadata.pop_back();
        }
        AppendSheetStory(sheet, name, text, *english, metadata, catNames);
    }
    if (sheetPath) {
        std::error_code made;
        fs::create_directories(sheetPath->parent_path(), made);
        WriteIfChanged(*sheetPath, sheet);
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
    std::optional<fs::path> sheet;
    std::optional<fs::path> report;
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--report" && i + 1 < argc) {
            report = argv[++i];
            continue;
        }
        if (std::string_view(argv[i]) == "--stories" && i + 1 < argc) {
            stories = argv[++i];
            continue;
        }
        if (std::string_view(argv[i]) == "--sheet" && i + 1 < argc) {
            sheet = argv[++i];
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
    for (const auto& [set, data] : sets)
        for (const auto& [key, entry] : data.Entries)
            for (std::size_t l = 1; l < LanguageCount; ++l)
                if (entry.Texts[0] && entry.Texts[l]) CheckPlaceholders(*entry.Texts[0], *entry.Texts[l], entry.TextWhere[l]);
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
                if (!entries[k]->Texts[l] && !entries[k]->Texts[0]->empty())
                    g_untranslated.Add(l, s.Name, entries[k]->KeyText, *entries[k]->Texts[0]);
            }
            WriteIfChanged(out / std::string(GameLanguageUtils::MemberNames[l]) / (std::string(s.Name) + ".txt"), text);
        }
    }
    std::error_code ec;
    fs::create_directories(out / "_Scenarios", ec);
    if (stories) {
        // The cats' English names, by cat type name, for the sheet's speakers.
        std::map<std::string, std::string> catNames;
        if (const auto it = sets.find(TextSetType::CatName); it != sets.end())
            for (GameBase::CatType cat : GameBase::CatTypeUtils::All) {
                const auto e = it->second.Entries.find(static_cast<std::uint32_t>(cat));
                if (e != it->second.Entries.end() && e->second.Texts[0])
                    catNames[GameBase::CatTypeUtils::ToStringFast(cat)] = *e->second.Texts[0];
            }
        BuildStories(*stories, out, sheet, catNames);
    }
    if (report) {
        std::error_code made;
        fs::create_directories(report->parent_path(), made);
        WriteIfChanged(*report, g_untranslated.Lines);
        std::string counts;
        for (std::size_t l = 1; l < LanguageCount; ++l)
            if (g_untranslated.PerLanguage[l])
                counts += " " + std::string(GameLanguageUtils::MemberNames[l]) + " " + std::to_string(g_untranslated.PerLanguage[l]);
        if (!counts.empty())
            std::printf("langpack: texts still in English:%s (see %s)\n", counts.c_str(), report->string().c_str());
    }
    return g_errors ? 1 : 0;
}
