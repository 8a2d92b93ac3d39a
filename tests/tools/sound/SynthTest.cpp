/*
 * Checks that sound effects written as JSON and tunes written as line statements render to the
 * same bytes each time, can be levelled to a target loudness, and are refused with a telling
 * message when malformed. The path is source text to Clip through RenderEffect or RenderTune, then
 * Level to change the clip in place, then Measure or LoopSeam to read figures from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "Synth.h"

using namespace SoundTools;

namespace {

const char* Blip = R"({"duration": 0.2, "voices": [
    {"wave": "sine", "freq": 880, "freqEnd": 440, "length": 0.18, "harmonics": [1, 0.3]},
    {"wave": "noise", "freq": 0, "length": 0.05, "gain": 0.3, "seed": 4, "lowpass": 3000}]})";

const char* Tune = R"(# a test tune
tempo 120
root C4
mode major
lead epiano 0.5
pad warm 0.2
bass soft 0.3
arp 0.1
seed 5
section A I vi IV V | I vi ii V | IV V iii vi | ii V I I
section B IV IV I I | vi vi V V | IV V I vi | ii ii V V
form A B A B
)";

TEST(SoundSynth, TheSameSourceGivesTheSameBytes) {
    auto a = EncodeWav(RenderEffect(Blip, "Blip").at(0));
    auto b = EncodeWav(RenderEffect(Blip, "Blip").at(0));
    EXPECT_EQ(a, b);
    // A 44-byte WAV header plus two bytes for each of 0.2 * 44100 = 8820 samples gives 17684
    // bytes. The duration sets the length, not the longest voice, which ends at 0.18.
    EXPECT_EQ(a.size(), 44u + 2u * static_cast<std::size_t>(0.2 * 44100));
    auto t1 = EncodeWav(RenderTune(Tune, "T", 8000));
    auto t2 = EncodeWav(RenderTune(Tune, "T", 8000));
    EXPECT_EQ(t1, t2);
}

TEST(SoundSynth, LevellingMeetsTheLoudnessAndNeverClips) {
    // A quiet click, a loud square and a sustained noise all end at one loudness.
    const char* sources[] = {
        R"({"duration": 0.05, "voices": [{"wave": "triangle", "freq": 2000, "length": 0.03, "gain": 0.05}]})",
        R"({"duration": 0.5, "voices": [{"wave": "square", "freq": 220, "length": 0.5, "gain": 4, "sustain": 1}]})",
        R"({"duration": 1.0, "voices": [{"wave": "noise", "freq": 0, "length": 1, "sustain": 0.8, "seed": 2}]})",
    };
    for (const char* s : sources) {
        Clip c = RenderEffect(s, "X").at(0);
        // Level must run before Measure, as it rewrites the samples. The peak check leaves half a
        // decibel above the -1.5 asked for.
        Level(c, -16, -1.5);
        Figures f = Measure(c);
        EXPECT_LT(f.PeakDb, -1.0);
        EXPECT_NEAR(f.LoudestDb, -16, 0.5);
    }
}

TEST(SoundSynth, MalformedSourcesNameTheirFault) {
    struct Case {
        const char* source;
        const char* says;
    };
    const Case effects[] = {
        {"not json", "not valid JSON"},
        {R"({"voices": []})", "duration"},
        {R"({"duration": 0.1})", "voices"},
        {R"({"duration": 0.1, "voices": [{"wave": "kazoo"}]})", "kazoo"},
        {R"({"duration": 0.1, "voices": [{"freq": "high"}]})", "freq"},
        {R"({"group": []})", "group"},
    };
    for (const Case& c : effects) {
        try {
            RenderEffect(c.source, "Bad");
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.source;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // Two chords at tempo 80 fall short of the 60 s minimum. The kazoo case lists twenty, and its
    // message must name the instrument. In the last case ":2:" is the line on which wobble stands.
    const Case tunes[] = {
        {"tempo 80\nsection A I V\nform A\n", "at least 60 s"},
        {"tempo 80\nsection A I IX\nform A\n", "bad chord"},
        {"tempo 80\nsection A I V\n", "no \"form\""},
        {"tempo 80\nsection A I V\nform B\n", "section B"},
        {"tempo 80\nlead kazoo 1\nsection A I V I V I V I V I V I V I V I V I V I V I V I V\nform A\n", "kazoo"},
        {"tempo 80\nwobble 3\n", ":2: unknown statement"},
    };
    for (const Case& c : tunes) {
        try {
            RenderTune(c.source, "Bad", 8000);
            ADD_FAILURE() << c.source;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(SoundSynth, ATuneLoopsWithoutAJumpAtItsSeam) {
    Clip c = RenderTune(Tune, "T", 8000);
    Level(c, -15, -3);
    EXPECT_GE(Measure(c).Seconds, 60.0 - 1e-9);
    // The largest step the music itself takes between samples bounds the seam.
    double step = 0;
    // Steps are taken from the levelled clip, the same one LoopSeam reads, so both are on one
    // scale. Starting at 1 gives each sample a predecessor.
    for (std::size_t i = 1; i < c.Samples.size(); ++i) step = std::max(step, std::fabs(static_cast<double>(c.Samples[i]) - c.Samples[i - 1]));
    EXPECT_LE(LoopSeam(c), step);
    EXPECT_LT(Measure(c).PeakDb, -2.9);
}

}  // namespace
