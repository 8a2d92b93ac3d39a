#pragma once
// The sound synthesiser of the content build: effects from JSON parameter files and
// music from a small score format, rendered deterministically (the same source gives
// the same samples) into 16-bit PCM, with the figures of the sound sheet.
//
// Effect source (assets-src/sound/sfx/<Address>.json):
//   {"duration": 0.3,                        seconds of the clip
//    "definition": {"volume": 1, ...},       fields of the SfxDef written beside it
//    "voices": [{"wave": "sine|triangle|square|saw|noise", "freq": 880, "freqEnd": 440,
//                "start": 0, "length": 0.2, "attack": 0.005, "decay": 0.1, "sustain": 0.3,
//                "release": 0.05, "gain": 1, "vibratoHz": 0, "vibratoDepth": 0,
//                "lowpass": 0 (Hz; 0 = off), "highpass": 0, "seed": 1,
//                "harmonics": [1, 0.5]}],   partial amplitudes over the wave (sine only)
//    "echo": {"delay": 0.1, "feedback": 0.3}}
//   or a group: {"group": [<effect>, <effect>, ...]} (one clip per member).
// Every effect is levelled to one loudness (the RMS of its loudest 50 ms) and kept
// below -1 dBFS at its peak.
//
// Music source (assets-src/sound/music/<Name>.tune), one statement a line, '#' comments:
//   tempo 72                beats a minute
//   root D4                 the tonic
//   mode major              major, minor, dorian, mixolydian, lydian, pentatonic
//   lead epiano 0.5         instrument and level: epiano, bell, marimba, flute, harp, celesta
//   pad warm 0.3            warm, strings, choir, or none
//   bass soft 0.4           soft, pluck, or none
//   arp 0.25                an arpeggio of eighths (level; 0 = none)
//   seed 11                 the melody generator's seed
//   section A I vi IV V | I vi ii V      a section: roman-numeral chords, one a bar
//   melody A 3 5 . 6 | 5 - 3 . | ...     optional: scale degrees (1-7, ' up, , down),
//                                        '.' a rest, '-' holds; one bar per '|', 4 beats
//   form A A B A            the sections in order; the tune loops after the last
// Sections without a melody get one made from the chords by the seeded generator.
// The reverb tail of the end is folded onto the start, so the clip loops without a seam.
#include <cstdint>
#include <string>
#include <vector>

namespace SoundTools {

struct Clip {
    std::vector<float> Samples;  // mono
    int Rate = 44100;
};

struct Figures {
    double Seconds = 0;
    double PeakDb = -120;
    double RmsDb = -120;      // over the whole clip
    double LoudestDb = -120;  // RMS of the loudest 50 ms window
};

// Throws std::runtime_error with the reason on a malformed source.
std::vector<Clip> RenderEffect(const std::string& json, const std::string& name);
Clip RenderTune(const std::string& text, const std::string& name, int rate = 22050);

// Scales the clip so that its loudest 50 ms sit at targetDb, softly limiting peaks to
// ceilingDb.
void Level(Clip& clip, double targetDb, double ceilingDb);
Figures Measure(const Clip& clip);
// The clip as a 16-bit PCM mono WAV file.
std::vector<std::uint8_t> EncodeWav(const Clip& clip);
// The clip as an Ogg Vorbis file (mono, variable bit rate at `quality`, -0.1 to 1): the
// music is kept encoded in the assets and in memory and decoded only while it plays.
// The stream's serial number is fixed so that an unchanged clip encodes to the same bytes.
std::vector<std::uint8_t> EncodeOgg(const Clip& clip, float quality = 0.4f);
// The largest jump between the last and the first sample, relative to full scale (a
// clip that loops must not click).
double LoopSeam(const Clip& clip);

}  // namespace SoundTools
