/*
 * Renders sound clips from text and encodes them. Effects come as JSON: each voice is an
 * oscillator with an envelope and filters, mixed into one buffer, then given an optional echo and
 * short fades. Tunes come as lines of text that are parsed into sections, arranged into a flat
 * list of notes, rendered note by note from sine partials, put through a reverb and folded into a
 * loop. Both paths end in a Clip of mono float samples, which the levelling, measuring and
 * encoding functions then work on. Randomness comes from seeded generators, so the same text gives
 * the same notes and noise.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <vorbis/vorbisenc.h>

namespace SoundTools {

namespace {

constexpr double Pi = 3.14159265358979323846;
using Json = nlohmann::json;

// A small deterministic generator (the same seed gives the same numbers everywhere).
struct Lcg {
    // Arithmetic on this unsigned value wraps at 32 bits, which the language defines, so the
    // sequence does not depend on the platform.
    std::uint32_t State;
    // The multiplication spreads neighbouring seeds far apart, and the added constant gives seed 0
    // a non-zero start.
    explicit Lcg(std::uint32_t seed) : State(seed * 2654435761u + 12345u) {}
    std::uint32_t Next() {
        State = State * 1664525u + 1013904223u;
        return State;
    }
    // Uses the upper 24 bits, since the low bits of such a generator repeat with short periods.
    // The largest result is 16777215 / 16777216, so 1 is never reached.
    double Unit() { return (Next() >> 8) / 16777216.0; }                 // [0, 1)
    double Signed() { return Unit() * 2 - 1; }                           // [-1, 1)
    // Scales one draw to 0..n-1. The modulo by at least 1 makes n = 0 give 0 instead of dividing
    // by zero.
    int Below(int n) { return static_cast<int>(Unit() * n) % std::max(1, n); }
};

// Amplitude decibels: -6 dB gives about 0.501 and 0 dB gives 1.
double DbToLinear(double db) { return std::pow(10.0, db / 20.0); }
// Silence would give minus infinity, so values up to 1e-9 are reported as -120 dB.
double LinearToDb(double v) { return v > 1e-9 ? 20.0 * std::log10(v) : -120.0; }

// ---------------------------------------------------------------- effects

double Num(const Json& j, const char* key, double fallback) {
    // A missing key takes the fallback, but a key of the wrong type is an error: "freq": "440" is
    // rejected rather than silently played at the default. On a value that is not an object, find
    // returns end, so the fallback applies there too.
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

// Gives one sample for a phase counted in cycles. The noise wave ignores the phase and advances
// the caller's generator, so a voice's frequency has no effect on it.
double Wave(const std::string& wave, double phase, Lcg& noise, const std::vector<double>& harmonics) {
    // Keeps only the fraction of a cycle, in [0, 1), and floor makes this hold for negative phases
    // too: -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    if (wave == "sine") {
        if (harmonics.empty()) return std::sin(2 * Pi * p);
        double s = 0;
        // Entry k is the amplitude of the partial at k + 1 times the base frequency. The sum is
        // not normalised, so {1, 0.5} can go above 1.
        for (std::size_t k = 0; k < harmonics.size(); ++k) s += harmonics[k] * std::sin(2 * Pi * p * static_cast<double>(k + 1));
        return s;
    }
    // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back to -1, so the two halves meet without
    // a jump.
    if (wave == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    if (wave == "square") return p < 0.5 ? 0.7 : -0.7;
    if (wave == "saw") return 2 * p - 1;
    if (wave == "noise") return noise.Signed();
    throw std::runtime_error("unknown wave \"" + wave + "\"");
}

// Adds one voice to the samples already in out, so voices mix whatever their order. For each
// sample it works out the envelope, then the gliding frequency, the wave, the low-pass and the
// high-pass. A voice that runs past the end of the buffer is cut there.
void RenderVoice(const Json& v, double duration, int rate, std::vector<float>& out) {
    const std::string wave = v.value("wave", std::string("sine"));
    const double start = Num(v, "start", 0);
    // Without a length the voice lasts to the end of the clip. A start at or after that end then
    // leaves no positive length and is rejected below.
    const double length = Num(v, "length", duration - start);
    const double f0 = Num(v, "freq", 440), f1 = Num(v, "freqEnd", f0);
    // The lower limits on attack and release prevent clicks at the voice's edges and divisions by
    // zero in the envelope.
    const double attack = std::max(0.001, Num(v, "attack", 0.005));
    const double decay = Num(v, "decay", 0.1), sustain = Num(v, "sustain", 0.0);
    const double release = std::max(0.002, Num(v, "release", 0.03));
    const double gain = Num(v, "gain", 1);
    const double vibHz = Num(v, "vibratoHz", 0), vibDepth = Num(v, "vibratoDepth", 0);
    const double lowpass = Num(v, "lowpass", 0), highpass = Num(v, "highpass", 0);
    // Each voice has its own generator, so editing one voice leaves the noise of the others alone.
    // Two noise voices with the same seed produce identical samples and simply add up.
    Lcg noise(static_cast<std::uint32_t>(Num(v, "seed", 1)));
    std::vector<double> harmonics;
    if (auto it = v.find("harmonics"); it != v.end()) {
        for (const auto& h : *it) harmonics.push_back(h.get<double>());
    }
    if (length <= 0 || start < 0) throw std::runtime_error("a voice needs a positive length inside the clip");
    // One-pole filter coefficients: the share of the distance to the input covered per sample.
    // 1000 Hz at a rate of 44100 gives about 0.133. Without a low-pass the factor 1 copies the
    // input unchanged, and 0 marks the high-pass as off.
    const double aLp = lowpass > 0 ? 1 - std::exp(-2 * Pi * lowpass / rate) : 1;
    const double aHp = highpass > 0 ? 1 - std::exp(-2 * Pi * highpass / rate) : 0;
    double phase = 0, lp = 0, hp = 0;
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate, u = t / length;
        double env;
        // Rises to 1 over the attack, falls to the sustain level over the decay, then holds. With
        // attack 0.005, decay 0.1 and sustain 0.4, the level at 0.055 s is 1 - 0.6 * 0.05 / 0.1 =
        // 0.7.
        if (t < attack) env = t / attack;
        else if (t < attack + decay) env = 1 - (1 - sustain) * (t - attack) / std::max(1e-6, decay);
        else env = sustain;
        if (sustain <= 0 && t >= attack + decay) env = 0;
        const double relStart = length - release;
        // The release multiplies whatever the envelope has reached, so it also works when it
        // overlaps the attack or decay. If the voice is shorter than its release, the fade is
        // already under way at the start: 0.01 s with a release of 0.03 s begins at a third of the
        // level.
        if (t > relStart) env *= std::max(0.0, 1 - (t - relStart) / release);
        // Glides by equal ratios, which the ear hears as an even slide: halfway from 440 to 880 is
        // about 622 Hz, not 660. A ratio needs two positive frequencies, so other values glide in
        // a straight line.
        double f = (f0 > 0 && f1 > 0) ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
        if (vibHz > 0) f *= 1 + vibDepth * std::sin(2 * Pi * vibHz * t);
        // The phase is summed step by step rather than computed as f * t, because with a changing
        // frequency the product would make the wave jump.
        phase += f / rate;
        double x = Wave(wave, phase, noise, harmonics);
        lp += aLp * (x - lp);
        x = lp;
        if (aHp > 0) {
            // hp follows the slow part of the signal, and subtracting it leaves the fast part. It
            // takes the low-passed x, so both filters together form a band.
            hp += aHp * (x - hp);
            x -= hp;
        }
        out[first + i] += static_cast<float>(x * env * gain);
    }
}

// Checks one effect, mixes its voices, then applies the echo and the fades. Errors carry the
// effect's name so that the caller can tell which entry of a group failed.
Clip RenderOneEffect(const Json& j, const std::string& name) {
    if (!j.is_object()) throw std::runtime_error(name + ": an effect must be a JSON object");
    const double duration = Num(j, "duration", 0);
    // Written as a negated range so that anything failing the comparison is rejected. Zero is
    // excluded and 20 is allowed.
    if (!(duration > 0 && duration <= 20)) throw std::runtime_error(name + ": \"duration\" must be between 0 and 20 seconds");
    auto voices = j.find("voices");
    if (voices == j.end() || !voices->is_array() || voices->empty()) throw std::runtime_error(name + ": no \"voices\"");
    Clip c;
    c.Samples.assign(static_cast<std::size_t>(duration * c.Rate), 0.0f);
    for (const auto& v : *voices) {
        try {
            RenderVoice(v, duration, c.Rate, c.Samples);
        } catch (const std::exception& e) {
            // Errors raised while rendering a voice, including type errors from the JSON library,
            // do not know the effect, so its name is put in front here.
            throw std::runtime_error(name + ": " + e.what());
        }
    }
    if (auto echo = j.find("echo"); echo != j.end()) {
        // The delay in whole samples. An "echo" that is not an object, such as true, still
        // switches the echo on with both default values.
        const auto d = static_cast<std::size_t>(Num(*echo, "delay", 0.1) * c.Rate);
        const double fb = std::clamp(Num(*echo, "feedback", 0.3), 0.0, 0.9);
        // Works in place from front to back, so each repeat is itself repeated: feedback 0.5 gives
        // echoes at 0.5, 0.25, 0.125. The limit of 0.9 above makes them die away. The clip is not
        // lengthened, and a delay of zero samples skips the loop.
        for (std::size_t i = d; d > 0 && i < c.Samples.size(); ++i) c.Samples[i] += static_cast<float>(fb * c.Samples[i - d]);
    }
    // No click at either end.
    const std::size_t fadeIn = std::min<std::size_t>(c.Samples.size(), 44), fadeOut = std::min<std::size_t>(c.Samples.size(), 220);
    // Comes after the echo, so that repeats cut off by the end of the clip are faded as well. The
    // first and the last sample become exactly 0. The lengths are capped by the clip's size, so a
    // very short clip stays within bounds.
    for (std::size_t i = 0; i < fadeIn; ++i) c.Samples[i] *= static_cast<float>(i) / fadeIn;
    for (std::size_t i = 0; i < fadeOut; ++i) c.Samples[c.Samples.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
    return c;
}

// ---------------------------------------------------------------- music

struct Note {
    // Beats are counted from the start of the whole tune, not of the section.
    double Beat, Beats;  // start and length in beats
    int Midi;
    double Velocity;
    std::string Instrument;
    // The instrument's volume in the mix. RenderNote multiplies it by Velocity, the accent of the
    // single note.
    double Level;
};

struct Section {
    // A bar is four beats throughout. Degrees may go above 6, where DegreeToMidi carries them into
    // the next octave. Chords and Roots are filled together and so have the same length.
    std::vector<std::vector<int>> Chords;  // per bar: scale degrees (0-based) of the chord
    std::vector<int> Roots;                // per bar: 0-based degree of the root
    std::vector<std::string> Melody;       // per bar: tokens, when written
};

struct Tune {
    double Tempo = 72;
    int Root = 62;
    // Semitones above the root. It must hold seven entries, because DegreeToMidi splits degrees by
    // 7.
    std::vector<int> Scale{0, 2, 4, 5, 7, 9, 11};
    // The pentatonic mode keeps the seven-note scale, so that chords can still be built on it.
    // Only the generated melody reads this flag, to avoid two of the degrees.
    bool Pentatonic = false;
    std::string Lead = "epiano", Pad = "warm", Bass = "soft";
    double LeadLevel = 0.5, PadLevel = 0.25, BassLevel = 0.35, ArpLevel = 0;
    std::uint32_t Seed = 1;
    std::map<std::string, Section> Sections;
    std::vector<std::string> Form;
};

// Turns a letter, an optional sharp or flat and an octave into a MIDI number, with C4 as 60. "D4"
// gives 2 + 12 * 5 = 62 and "Bb3" gives 11 - 1 + 12 * 4 = 58.
int ParseNoteName(const std::string& s) {
    static const std::map<char, int> base{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (s.size() < 2 || !base.count(static_cast<char>(std::toupper(s[0])))) throw std::runtime_error("bad note \"" + s + "\"");
    int n = base.at(static_cast<char>(std::toupper(s[0])));
    std::size_t i = 1;
    if (s[i] == '#') n += 1, ++i;
    else if (s[i] == 'b') n -= 1, ++i;
    return n + 12 * (std::stoi(s.substr(i)) + 1);
}

// Turns a roman numeral into stacked thirds counted in scale degrees. Upper and lower case mean
// the same, as the scale decides whether the chord is major or minor. "V7" gives 4, 6, 8, 10.
std::vector<int> ParseChord(const std::string& roman) {
    static const std::vector<std::string> numerals{"vii", "iii", "vi", "iv", "ii", "v", "i"};
    static const std::map<std::string, int> degree{{"i", 0}, {"ii", 1}, {"iii", 2}, {"iv", 3}, {"v", 4}, {"vi", 5}, {"vii", 6}};
    std::string low;
    for (char ch : roman) low += static_cast<char>(std::tolower(ch));
    bool seventh = false;
    // The 7 has to be removed before the lookup, since the table holds plain numerals only.
    if (!low.empty() && low.back() == '7') seventh = true, low.pop_back();
    auto it = degree.find(low);
    if (it == degree.end()) throw std::runtime_error("bad chord \"" + roman + "\"");
    std::vector<int> c{it->second, it->second + 2, it->second + 4};
    if (seventh) c.push_back(it->second + 6);
    return c;
}

// Reads one statement per line, with later lines overriding or extending earlier ones. Checks that
// span several lines wait until all the text is read, so sections and the form may come in any
// order.
Tune ParseTune(const std::string& text, const std::string& name) {
    Tune t;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A '#' starts a comment only at the start of a line or after a space, so that "root F#3"
        // keeps its sharp. Only the first '#' in the line is tested.
        if (auto hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ')) line = line.substr(0, hash);
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word)) continue;
        auto fail = [&](const std::string& why) { throw std::runtime_error(name + ":" + std::to_string(lineNo) + ": " + why); };
        try {
            // Text that is not a number stores 0 here, which the range check after the loop
            // rejects. A value left off at the end of the line keeps what was set before.
            if (word == "tempo") ls >> t.Tempo;
            else if (word == "root") {
                std::string n;
                ls >> n;
                t.Root = ParseNoteName(n);
            } else if (word == "mode") {
                std::string m;
                ls >> m;
                static const std::map<std::string, std::vector<int>> modes{
                    {"major", {0, 2, 4, 5, 7, 9, 11}},      {"minor", {0, 2, 3, 5, 7, 8, 10}},
                    {"dorian", {0, 2, 3, 5, 7, 9, 10}},     {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
                    {"lydian", {0, 2, 4, 6, 7, 9, 11}},     {"pentatonic", {0, 2, 4, 5, 7, 9, 11}}};
                if (!modes.count(m)) fail("unknown mode " + m);
                t.Scale = modes.at(m);
                t.Pentatonic = m == "pentatonic";
            } else if (word == "lead") ls >> t.Lead >> t.LeadLevel;
            else if (word == "pad") ls >> t.Pad >> t.PadLevel;
            else if (word == "bass") ls >> t.Bass >> t.BassLevel;
            else if (word == "arp") ls >> t.ArpLevel;
            else if (word == "seed") ls >> t.Seed;
            else if (word == "section" || word == "melody") {
                std::string id;
                ls >> id;
                if (id.empty()) fail("a section needs a name");
                // Creates the section on first mention and extends it afterwards. A long section
                // can therefore be spread over several lines, and its melody may be written before
                // its chords.
                Section& s = t.Sections[id];
                std::string rest, tok;
                std::getline(ls, rest);
                std::vector<std::string> bars{""};
                for (char ch : rest) {
                    if (ch == '|') bars.emplace_back();
                    else bars.back() += ch;
                }
                // For chords the bar lines are only decoration, as each chord fills a bar of its
                // own: "I IV | V" makes three bars. In a melody they do separate the bars.
                for (const auto& b : bars) {
                    std::istringstream bs(b);
                    if (word == "section") {
                        while (bs >> tok) {
                            auto c = ParseChord(tok);
                            s.Chords.push_back(c);
                            s.Roots.push_back(c[0]);
                        }
                    } else {
                        std::string all, sep;
                        while (bs >> tok) all += sep + tok, sep = " ";
                        // Empty bars are dropped, so a leading or trailing '|' is harmless and
                        // MakeMelody never divides by zero tokens. A silent bar has to be written
                        // as ".".
                        if (!all.empty()) s.Melody.push_back(all);
                    }
                }
            } else if (word == "form") {
                std::string id;
                while (ls >> id) t.Form.push_back(id);
            } else {
                fail("unknown statement \"" + word + "\"");
            }
        } catch (const std::runtime_error& e) {
            // Messages from fail already begin with the name and line and pass through unchanged.
            // Others, such as those from ParseChord, get the position added here.
            if (std::string(e.what()).rfind(name, 0) == 0) throw;
            fail(e.what());
        }
    }
    // Only the sections used by the form are checked. MakeMelody and Arrange rely on these checks:
    // they read the first chord without testing for it and place melody and chords by the same bar
    // count.
    if (t.Form.empty()) throw std::runtime_error(name + ": no \"form\"");
    for (const auto& id : t.Form) {
        auto it = t.Sections.find(id);
        if (it == t.Sections.end() || it->second.Chords.empty()) throw std::runtime_error(name + ": section " + id + " has no chords");
        if (!it->second.Melody.empty() && it->second.Melody.size() != it->second.Chords.size()) {
            throw std::runtime_error(name + ": the melody of section " + id + " needs one bar per chord");
        }
    }
    if (!(t.Tempo >= 30 && t.Tempo <= 200)) throw std::runtime_error(name + ": tempo must be 30 to 200");
    return t;
}

// Maps a scale degree, which may be negative or above 6, to a MIDI note. With root 62 in major,
// degree 8 is octave 1, step 1: 62 + 2 + 12 = 76. Degree -1 is octave -1, step 6: 62 + 11 - 12 =
// 61, which needs floor because plain integer division would round towards zero.
int DegreeToMidi(const Tune& t, int degree, int octaveShift = 0) {
    const int oct = static_cast<int>(std::floor(degree / 7.0));
    const int d = degree - oct * 7;
    return t.Root + t.Scale[static_cast<std::size_t>(d)] + 12 * (oct + octaveShift);
}

bool InPentatonic(int degree) {
    // The second modulo brings negative degrees into 0..6, since % keeps the sign in C++.
    int d = ((degree % 7) + 7) % 7;
    return d != 3 && d != 6;  // no 4th and 7th
}

// The melody of a section: written, or made from its chords.
std::vector<Note> MakeMelody(const Tune& t, const Section& s, const std::string& id, double beat0) {
    std::vector<Note> notes;
    const double level = t.LeadLevel;
    if (!s.Melody.empty()) {
        for (std::size_t bar = 0; bar < s.Melody.size(); ++bar) {
            std::istringstream bs(s.Melody[bar]);
            std::vector<std::string> toks;
            std::string tok;
            while (bs >> tok) toks.push_back(tok);
            // The tokens share the four beats equally: four tokens last a beat each, eight last
            // half a beat.
            const double step = 4.0 / static_cast<double>(toks.size());
            for (std::size_t i = 0; i < toks.size(); ++i) {
                const std::string& k = toks[i];
                const double at = beat0 + static_cast<double>(bar) * 4 + static_cast<double>(i) * step;
                if (k == ".") continue;
                if (k == "-") {
                    // A "-" lengthens the last note instead of adding one, also across a bar line.
                    // Before the first note it has no effect.
                    if (!notes.empty()) notes.back().Beats += step;
                    continue;
                }
                // Written degrees count from 1, and stoi stops at the octave marks, which the loop
                // below handles. "5'" becomes 4 + 7 = 11.
                int deg = std::stoi(k) - 1;
                for (char ch : k) {
                    if (ch == '\'') deg += 7;
                    if (ch == ',') deg -= 7;
                }
                // The octave shift of 1 puts a written 1 at the same pitch as degree 7 of a
                // generated melody, so both kinds lie in the same range. The first token of a bar
                // is played a little louder.
                notes.push_back({at, step, DegreeToMidi(t, deg, 1), i == 0 ? 0.95 : 0.82, t.Lead, level});
            }
        }
        return notes;
    }
    // Mixes the section's name into the seed, so sections differ from each other while a section
    // repeated in the form gets the same melody each time.
    std::uint32_t h = t.Seed;
    for (char ch : id) h = h * 31u + static_cast<unsigned char>(ch);
    // Each draw shifts the ones after it. Adding, removing or reordering draws below changes the
    // generated melodies of existing tunes.
    Lcg rng(h);
    static const std::vector<std::vector<double>> rhythms{
        {1, 1, 1, 1}, {2, 1, 1}, {1, 1, 2}, {1.5, 0.5, 2}, {2, 2}, {0.5, 0.5, 1, 2}, {1, 0.5, 0.5, 2}, {3, 1}, {1, 1, 1.5, 0.5}};
    // The rows of both tables add up to four beats, so a bar is filled exactly. The counts 9 and 4
    // are repeated in the draws below and must match the tables.
    static const std::vector<std::vector<double>> cadences{{2, 2}, {4}, {3, 1}, {1, 3}};
    int deg = s.Roots[0] + 7;  // around the octave above the tonic
    for (std::size_t bar = 0; bar < s.Chords.size(); ++bar) {
        // Each fourth bar closes a phrase, with a calmer rhythm and a last note on the chord's
        // root.
        const bool cadence = bar % 4 == 3;
        const auto& rhythm = cadence ? cadences[static_cast<std::size_t>(rng.Below(4))] : rhythms[static_cast<std::size_t>(rng.Below(9))];
        double at = beat0 + static_cast<double>(bar) * 4;
        const auto& chord = s.Chords[bar];
        for (std::size_t i = 0; i < rhythm.size(); ++i) {
            // Strong notes are the first of the bar and those that fall on its third beat. They
            // take chord tones, while the notes between them move by steps.
            const bool strong = i == 0 || std::fmod(at - beat0, 2.0) < 1e-6;
            if (strong) {
                // The chord tone nearest the last pitch.
                int best = deg, bestDist = 99;
                for (int c : chord) {
                    for (int o = -14; o <= 14; o += 7) {
                        int cand = c + o + 7;
                        // The occasional extra 1 lets a slightly farther tone win. It is drawn
                        // even for candidates out of range, so a triad uses 15 draws whatever the
                        // pitch.
                        int dist = std::abs(cand - deg) + (rng.Below(3) == 0 ? 1 : 0);
                        // Degrees 4 to 13 are the singable window. It spans more than an octave,
                        // so each chord tone has at least one place in it and best is always
                        // replaced by a real candidate.
                        if (cand >= 4 && cand <= 13 && dist < bestDist) best = cand, bestDist = dist;
                    }
                }
                deg = best;
            } else {
                // Single steps appear twice and so are twice as likely as a leap of two or a
                // repeated note. The draw of 7 must match the size of the table.
                static const int steps[] = {-2, -1, -1, 1, 1, 2, 0};
                deg += steps[rng.Below(7)];
                deg = std::clamp(deg, 4, 13);
            }
            // The two avoided degrees are never neighbours, so one step up lands on an allowed
            // one: 10 becomes 11, and 13 becomes 14, just above the window.
            if (t.Pentatonic && !InPentatonic(deg)) deg += 1;
            const bool last = cadence && i + 1 == rhythm.size();
            // Ends on the chord's root, in the octave that avoids a long drop. With root degree 7,
            // a melody at 10 falls to 7, but one at 11 is more than 3 above and rises to 14.
            if (last) deg = chord[0] + 7 + (deg - (chord[0] + 7) > 3 ? 7 : 0);
            // A breath now and then on weak beats.
            if (!(strong || last) && rng.Below(6) == 0) {
                // The time must still advance, or the rest of the bar would come too early.
                at += rhythm[i];
                continue;
            }
            notes.push_back({at, rhythm[i] * (last ? 1.0 : 0.95), DegreeToMidi(t, deg), strong ? 0.9 + 0.1 * rng.Unit() : 0.7 + 0.1 * rng.Unit(),
                             t.Lead, level});
            at += rhythm[i];
        }
    }
    return notes;
}

// Walks through the form and adds melody, pad, bass and arpeggio for each section. The list is not
// sorted by time, which is fine because RenderNote mixes each note at its own position. totalBeats
// receives the length without any ringing.
std::vector<Note> Arrange(const Tune& t, double& totalBeats) {
    std::vector<Note> notes;
    double beat = 0;
    for (const auto& id : t.Form) {
        const Section& s = t.Sections.at(id);
        auto melody = MakeMelody(t, s, id, beat);
        notes.insert(notes.end(), melody.begin(), melody.end());
        for (std::size_t bar = 0; bar < s.Chords.size(); ++bar) {
            const double at = beat + static_cast<double>(bar) * 4;
            const auto& chord = s.Chords[bar];
            if (t.Pad != "none") {
                // Chord tones above degree 4 are moved down an octave, which keeps the chords
                // close together and avoids jumps between them. For V, the degrees 4, 6, 8 sound
                // as 4, -1, 1.
                for (int c : chord) notes.push_back({at, 4.0, DegreeToMidi(t, c, 0) - 12 + (c > 4 ? 0 : 12), 0.6, t.Pad, t.PadLevel});
            }
            if (t.Bass != "none") {
                const int root = DegreeToMidi(t, chord[0], -2), fifth = DegreeToMidi(t, chord[0] + 4, -2);
                notes.push_back({at, 1.9, root, 0.9, t.Bass, t.BassLevel});
                // The second half of the bar alternates between the fifth and the root. The length
                // of 1.9 instead of 2 beats leaves a small gap between bass notes.
                notes.push_back({at + 2, 1.9, bar % 2 == 0 ? fifth : root, 0.75, t.Bass, t.BassLevel});
            }
            if (t.ArpLevel > 0) {
                static const int pattern[] = {0, 1, 2, 3, 2, 1, 0, 1};
                for (int e = 0; e < 8; ++e) {
                    const int idx = pattern[e];
                    // Pattern entry 3 is the seventh when the chord has one. A triad has only
                    // three tones, so it plays the root an octave higher instead.
                    const int c = idx < static_cast<int>(chord.size()) ? chord[static_cast<std::size_t>(idx)] : chord[0] + 7;
                    notes.push_back({at + e * 0.5, 0.5, DegreeToMidi(t, c, 0), e == 0 ? 0.8 : 0.6, "harp", t.ArpLevel});
                }
            }
        }
        beat += static_cast<double>(s.Chords.size()) * 4;
    }
    totalBeats = beat;
    return notes;
}

// One partial: a sine by rotation (cheap and exact enough for a few minutes), with an
// exponential decay.
struct Partial {
    double Ratio, Amp, Decay;  // decay: seconds to 1/e (0 = none)
};

struct Timbre {
    std::vector<Partial> Partials;
    double Attack, Release, Sustain;  // sustain: level held until the note ends (0 = let ring)
    double Tail;                      // seconds rendered after the note
    // A detune above 0 makes RenderNote play a second, slightly sharper copy of the note.
    double VibratoHz = 0, VibratoDepth = 0, Detune = 0;
};

// The values are given by position, so they must follow the field order of Timbre and Partial.
// Instruments that ring out have decaying partials and a sustain of 0. Held ones have partials
// without decay and rely on sustain and release to end.
Timbre TimbreOf(const std::string& name) {
    if (name == "epiano") return {{{1, 1, 1.3}, {2, 0.35, 0.45}, {3, 0.12, 0.2}, {4.01, 0.06, 0.12}}, 0.004, 0.25, 0, 1.2};
    if (name == "bell") return {{{1, 1, 2.2}, {2.0, 0.3, 1.1}, {3.0, 0.12, 0.6}, {4.2, 0.1, 0.35}}, 0.003, 0.4, 0, 2.0};
    if (name == "marimba") return {{{1, 1, 0.55}, {3.93, 0.22, 0.07}, {9.2, 0.05, 0.03}}, 0.002, 0.1, 0, 0.6};
    if (name == "celesta") return {{{1, 1, 1.0}, {2, 0.2, 0.5}, {4, 0.15, 0.25}}, 0.002, 0.3, 0, 1.0};
    if (name == "harp") return {{{1, 1, 1.4}, {2, 0.4, 0.6}, {3, 0.18, 0.3}, {4, 0.08, 0.15}}, 0.003, 0.3, 0, 1.2};
    if (name == "flute") return {{{1, 1, 0}, {2, 0.18, 0}, {3, 0.06, 0}}, 0.07, 0.15, 0.85, 0.2, 5.0, 0.004};
    if (name == "warm") return {{{1, 1, 0}, {2, 0.35, 0}, {3, 0.18, 0}, {4, 0.08, 0}, {5, 0.04, 0}}, 0.7, 0.9, 0.8, 1.0, 0.2, 0.002, 0.002};
    if (name == "strings") return {{{1, 1, 0}, {2, 0.5, 0}, {3, 0.33, 0}, {4, 0.2, 0}, {5, 0.12, 0}, {6, 0.08, 0}}, 0.45, 0.7, 0.8, 0.8, 5.0, 0.003, 0.003};
    if (name == "choir") return {{{1, 1, 0}, {2, 0.55, 0}, {3, 0.3, 0}, {4, 0.08, 0}}, 0.5, 0.8, 0.8, 0.9, 4.5, 0.004, 0.0025};
    if (name == "soft") return {{{1, 1, 1.8}, {2, 0.18, 0.6}}, 0.01, 0.12, 0, 0.3};
    if (name == "pluck") return {{{1, 1, 0.6}, {2, 0.3, 0.25}, {3, 0.1, 0.1}}, 0.003, 0.1, 0, 0.3};
    throw std::runtime_error("unknown instrument \"" + name + "\"");
}

// Adds one note to the buffer, partial by partial. The samples run past the held length by the
// tail and the release, and whatever goes beyond the buffer is cut.
void RenderNote(const Note& n, const Timbre& tb, double secondsPerBeat, int rate, std::vector<float>& out) {
    // MIDI 69 is 440 Hz and twelve steps double the frequency, so 62 gives about 293.7 Hz.
    const double freq = 440.0 * std::pow(2.0, (n.Midi - 69) / 12.0);
    const double held = n.Beats * secondsPerBeat;
    const double total = held + tb.Tail + tb.Release;
    const auto first = static_cast<std::size_t>(n.Beat * secondsPerBeat * rate);
    const auto count = static_cast<std::size_t>(total * rate);
    const double amp = n.Velocity * n.Level;
    const int voices = tb.Detune > 0 ? 2 : 1;
    for (int v = 0; v < voices; ++v) {
        // The second voice beats slowly against the first: a detune of 0.002 on 440 Hz gives
        // 440.88 Hz, a swell of 0.88 times a second. Both are divided by the number of voices
        // further down to keep the level.
        const double f = freq * (v == 0 ? 1 : 1 + tb.Detune);
        for (const Partial& p : tb.Partials) {
            const double pf = f * p.Ratio;
            // Partials near half the sample rate are left out, as they would fold back as false
            // tones. The margin leaves room for vibrato and detune.
            if (pf >= rate * 0.45) continue;
            // The point (x, y) is turned by the angle w per sample, and y is the output. Starting
            // at y = 0 lets the sine begin without a jump.
            double x = 1, y = 0;  // cos, sin of the phase
            double w = 2 * Pi * pf / rate;
            double c = std::cos(w), s = std::sin(w);
            const double decayStep = p.Decay > 0 ? std::exp(-1.0 / (p.Decay * rate)) : 1.0;
            double env = 1, swell = 1;  // swell: the attack's overshoot settling to the sustain level
            const double swellStep = std::exp(-1.0 / (0.15 * rate));
            for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
                const double t = static_cast<double>(i) / rate;
                // The pitch is updated only each 32 samples to save sine calls. Changing the angle
                // while keeping the point leaves the wave continuous. The vibrato grows to its
                // full depth over the first 0.4 s.
                if (tb.VibratoHz > 0 && (i & 31) == 0) {
                    const double vib = 1 + tb.VibratoDepth * std::sin(2 * Pi * tb.VibratoHz * t) * std::min(1.0, t / 0.4);
                    w = 2 * Pi * pf * vib / rate;
                    c = std::cos(w), s = std::sin(w);
                    const double norm = 1.0 / std::sqrt(x * x + y * y);  // keep the rotation on the circle
                    x *= norm, y *= norm;
                }
                double a = t < tb.Attack ? t / tb.Attack : 1.0;
                if (tb.Sustain > 0) {
                    // Settles from 1 to the sustain level with a time constant of 0.15 s. With
                    // sustain 0.8 the factor after 0.15 s is 0.8 + 0.2 * 0.368, about 0.87.
                    a *= tb.Sustain + (1 - tb.Sustain) * swell;
                    swell *= swellStep;
                    if (t > held) a *= std::max(0.0, 1 - (t - held) / tb.Release);
                } else if (t > held + tb.Tail) {
                    // A ringing instrument ignores the end of the held time and fades only after
                    // its tail. Held ones, above, fade as soon as the note ends.
                    a *= std::max(0.0, 1 - (t - held - tb.Tail) / tb.Release);
                }
                out[first + i] += static_cast<float>(y * a * env * p.Amp * amp / voices);
                // Ends this partial only, after about 9.2 decay times: 1.84 s for a decay of 0.2
                // s. Partials without decay keep env at 1 and run to the end.
                if (env < 1e-4) break;  // rung out
                const double nx = x * c - y * s;
                // Needs the old x, which is why the new one waits in nx.
                y = x * s + y * c;
                x = nx;
                env *= decayStep;
            }
        }
    }
}

// A small room: four damped combs in parallel, then two all-passes.
void Reverb(std::vector<float>& buf, int rate, double wet) {
    // The delays are given in samples at 44100 Hz. Scaling keeps the room the same size at other
    // rates: 1116 becomes 558 at 22050.
    const double scale = rate / 44100.0;
    const int combs[] = {1116, 1188, 1277, 1356};
    const int passes[] = {556, 441};
    // The echoes are collected apart from buf, because all four combs have to read the dry signal.
    std::vector<float> out(buf.size(), 0.0f);
    for (int d : combs) {
        const auto n = static_cast<std::size_t>(d * scale);
        std::vector<float> line(n, 0.0f);
        std::size_t pos = 0;
        float store = 0;
        for (std::size_t i = 0; i < buf.size(); ++i) {
            const float y = line[pos];
            // Smooths the returning echo, so high tones fade faster than low ones, as in a real
            // room. The weights add up to 1, so the feedback of 0.82 below stays under 1 and the
            // echo dies away.
            store = y * 0.7f + store * 0.3f;
            line[pos] = buf[i] * 0.25f + store * 0.82f;
            pos = (pos + 1) % n;
            out[i] += y;
        }
    }
    for (int d : passes) {
        const auto n = static_cast<std::size_t>(d * scale);
        std::vector<float> line(n, 0.0f);
        std::size_t pos = 0;
        for (float& v : out) {
            const float b = line[pos];
            // The stored value needs the incoming v, so the line is written before v is replaced.
            // The delayed b was read first, as this write overwrites it.
            line[pos] = v + b * 0.5f;
            v = b - v * 0.5f;
            pos = (pos + 1) % n;
        }
    }
    // With wet at 0.35 the mix is 0.825 of the dry signal plus 0.35 of the echoes.
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<float>(buf[i] * (1 - wet * 0.5) + out[i] * wet);
}

// The highest RMS level over any 50 ms, which follows the loudest moment rather than the average.
// A short effect with a long quiet end is thus not judged too soft.
double LoudestWindow(const Clip& c) {
    const std::size_t w = std::max<std::size_t>(1, static_cast<std::size_t>(c.Rate * 0.05));
    // A clip no longer than one window is measured as a whole, and an empty one gives 0.
    if (c.Samples.size() <= w) {
        double sum = 0;
        for (float s : c.Samples) sum += static_cast<double>(s) * s;
        return std::sqrt(sum / std::max<std::size_t>(1, c.Samples.size()));
    }
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < c.Samples.size(); ++i) {
        sum += static_cast<double>(c.Samples[i]) * c.Samples[i];
        // Keeps a running sum by dropping the sample that leaves the window, so the cost does not
        // grow with the window's size. Only full windows are compared.
        if (i >= w) sum -= static_cast<double>(c.Samples[i - w]) * c.Samples[i - w];
        if (i + 1 >= w) best = std::max(best, sum);
    }
    return std::sqrt(std::max(0.0, best) / static_cast<double>(w));
}

}  // namespace

// Renders either a single effect or the variants listed under "group", in their order. Variants
// are named from 1 in error messages, such as "name#2".
std::vector<Clip> RenderEffect(const std::string& text, const std::string& name) {
    // Parsing without exceptions lets the error below carry the effect's name.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error(name + ": not valid JSON");
    std::vector<Clip> clips;
    if (auto g = j.find("group"); g != j.end()) {
        if (!g->is_array() || g->empty()) throw std::runtime_error(name + ": \"group\" must list effects");
        int i = 0;
        for (const auto& e : *g) clips.push_back(RenderOneEffect(e, name + "#" + std::to_string(++i)));
    } else {
        clips.push_back(RenderOneEffect(j, name));
    }
    return clips;
}

Clip RenderTune(const std::string& text, const std::string& name, int rate) {
    Tune t = ParseTune(text, name);
    double beats = 0;
    auto notes = Arrange(t, beats);
    // At tempo 80 a beat lasts 0.75 s, so the minimum of 60 s takes 80 beats, or 20 bars.
    const double spb = 60.0 / t.Tempo;
    const double length = beats * spb;
    if (length < 60) throw std::runtime_error(name + ": the tune lasts " + std::to_string(length) + " s; at least 60 s are needed");
    // Room for the last notes and the reverb to ring out. The part beyond the loop is folded back
    // below.
    const double tail = 4.0;
    Clip c;
    c.Rate = rate;
    c.Samples.assign(static_cast<std::size_t>((length + tail) * rate), 0.0f);
    std::map<std::string, Timbre> timbres;
    for (const Note& n : notes) {
        auto it = timbres.find(n.Instrument);
        // Each instrument is looked up once and then reused. An unknown name is only noticed here,
        // when its first note is rendered.
        if (it == timbres.end()) it = timbres.emplace(n.Instrument, TimbreOf(n.Instrument)).first;
        RenderNote(n, it->second, spb, rate, c.Samples);
    }
    // Has to run before the fold, so that the echoes of the last bars also reach the start of the
    // loop.
    Reverb(c.Samples, rate, 0.35);
    // Fold what rings past the end onto the start: played in a loop, the tune continues
    // into itself.
    const auto loopLen = static_cast<std::size_t>(length * rate);
    // The sample at loopLen + 10 is added to sample 10. The minimum length makes the loop far
    // longer than the tail, so no index goes past the loop.
    for (std::size_t i = loopLen; i < c.Samples.size(); ++i) c.Samples[i - loopLen] += c.Samples[i];
    c.Samples.resize(loopLen);
    return c;
}

// Brings the loudest 50 ms to targetDb while tanh bends peaks so that none goes above the ceiling.
// The bending also lowers the loudness, so the gain is found by repeated trials rather than in one
// step.
void Level(Clip& clip, double targetDb, double ceilingDb) {
    const double ceiling = DbToLinear(ceilingDb);
    double gain = 1;
    for (int pass = 0; pass < 4; ++pass) {
        // Each trial starts from the untouched clip, so the bending does not build up from pass to
        // pass.
        Clip probe = clip;
        for (float& s : probe.Samples) s = static_cast<float>(ceiling * std::tanh(s * gain / ceiling));
        const double loud = LoudestWindow(probe);
        // A silent or empty clip has no level to raise and is left as it is.
        if (loud <= 0) return;
        // Corrects by the remaining error: a trial at -22 dB for a target of -16 multiplies the
        // gain by about 2.
        gain *= DbToLinear(targetDb - LinearToDb(loud));
    }
    for (float& s : clip.Samples) s = static_cast<float>(ceiling * std::tanh(s * gain / ceiling));
}

Figures Measure(const Clip& clip) {
    Figures f;
    f.Seconds = static_cast<double>(clip.Samples.size()) / clip.Rate;
    double peak = 0, sum = 0;
    for (float s : clip.Samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
        sum += static_cast<double>(s) * s;
    }
    f.PeakDb = LinearToDb(peak);
    // An empty clip divides by 1 instead of 0, and its levels read as -120 dB.
    f.RmsDb = LinearToDb(std::sqrt(sum / std::max<std::size_t>(1, clip.Samples.size())));
    // The same measure that Level steers by, so it can be compared with the target given there.
    f.LoudestDb = LinearToDb(LoudestWindow(clip));
    return f;
}

// Writes a 44-byte header and then 16-bit mono PCM samples.
std::vector<std::uint8_t> EncodeWav(const Clip& clip) {
    std::vector<std::uint8_t> out;
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine.
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    };
    const auto data = static_cast<std::uint32_t>(clip.Samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // This size counts all that follows it: 36 more header bytes plus the samples.
    put(36 + data, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<std::uint32_t>(clip.Rate), 4);
    put(static_cast<std::uint32_t>(clip.Rate * 2), 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(data, 4);
    for (float s : clip.Samples) {
        // Clamping comes before the conversion, since a value outside the 16-bit range would wrap
        // into a loud click. -0.5 gives -16383.5, which rounds to -16384.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0));
        put(static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

// Encodes the clip as a mono stream with variable bit rate. Samples go into the analysis, which
// yields blocks, then packets, then pages, and the pages are appended to out.
std::vector<std::uint8_t> EncodeOgg(const Clip& clip, float quality) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, clip.Rate, quality) != 0) {
        // The info structure must be released even when the setup fails. Nothing else has been
        // created by then.
        vorbis_info_clear(&vi);
        throw std::runtime_error("Ogg Vorbis: cannot encode at " + std::to_string(clip.Rate) + " Hz");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_page og;
    // The page points into memory owned by the stream, so its bytes are copied before the next
    // call on the stream.
    auto putPage = [&] {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet h0, h1, h2;
    // A decoder needs these three header packets first. Flushing them right after makes the audio
    // start on a new page, as the Vorbis format demands.
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    while (ogg_stream_flush(&os, &og)) putPage();
    // Fed in blocks: the encoder's analysis buffer grows with what is written at once.
    constexpr std::size_t Block = 4096;
    // Runs once more after the last sample with n = 0, which tells the encoder to give out what it
    // still holds. An empty clip goes straight to that step.
    for (std::size_t at = 0;;) {
        const std::size_t n = std::min(Block, clip.Samples.size() - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(clip.Samples[at + i], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0 ends the stream
        ogg_packet op;
        // One write may yield no block or several, so each stage is emptied before more samples go
        // in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) putPage();
            }
        }
        if (n == 0) break;
        at += n;
    }
    while (ogg_stream_flush(&os, &og)) putPage();
    // Released in reverse order of dependence: the block and the analysis state refer to the info
    // structure, so that one is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// The size of the jump when the clip repeats, which is heard as a click if large: a last sample of
// 0.25 and a first of -0.05 give 0.3. Fewer than two samples have no seam and give 0.
double LoopSeam(const Clip& clip) {
    if (clip.Samples.size() < 2) return 0;
    return std::fabs(static_cast<double>(clip.Samples.back()) - clip.Samples.front());
}

}  // namespace SoundTools
