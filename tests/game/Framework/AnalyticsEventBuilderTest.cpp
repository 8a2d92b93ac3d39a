// The analytics event builder: typed parameters, the parameter limit, the arrays the
// sink receives, nested builds, builds cut short by a throw, and the device id.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkScene/FA.h"
#include "engine/Core/Log.h"

namespace {

using Framework::AnalyticsParameter;
using Framework::FA;
using Framework::FAParameterBool;
using Framework::FAParameterDouble;
using Framework::FAParameterInt;
using Framework::FAParameterString;
using Framework::InMemoryAnalyticsSink;
using Event = InMemoryAnalyticsSink::Event;

// Builds events through the fluent builder and compares what an in-memory sink received, parameter
// by parameter. Builder copies share a buffer and a static mark naming the event being built;
// logging frees the mark, and so does the death of the last copy. The tests cover that sharing
// from several sides: copies that count differently, events begun inside others, and builds that
// end in a throw. The fixture collects error lines, so a test can also tell whether a drop or a
// nesting was reported.
class AnalyticsEventBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        FA::SetSink(Sink);
        // Keeps error lines only, so other log output does not disturb the counts the tests make.
        _listener = Engine::Log::AddListener([this](const Engine::LogLine& line) {
            if (line.Level == Engine::LogLevel::Error) Errors.push_back(line.Text);
        });
    }
    void TearDown() override {
        // The listener captured this fixture and would be called on a dead object if it stayed
        // registered.
        Engine::Log::RemoveListener(_listener);
    }

    std::shared_ptr<InMemoryAnalyticsSink> Sink = std::make_shared<InMemoryAnalyticsSink>();
    std::vector<std::string> Errors;

private:
    Engine::Log::ListenerId _listener = 0;
};

TEST_F(AnalyticsEventBuilderTest, EveryOverloadSendsItsKind) {
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int and
    // would give the argument a wider type. The pair adds two parameters, so twelve calls make
    // thirteen.
    FA::Begin("Typed_Event")
        .Add("i", 7)
        .Add("neg", -2147483647 - 1)
        .Add("d", 2.5)
        .Add("s", "text")
        .Add("str", std::string("owned"))
        .Add("yes", true)
        .Add("no", false)
        .Add(FAParameterInt("pi", 3))
        .Add(FAParameterDouble("pd", 0.25))
        .Add(FAParameterString("ps", "x"))
        .Add(FAParameterBool("pb", true))
        .Add(std::pair{FAParameterInt("first", 1), FAParameterInt("second", 2)})
        .Log();
    // The sink sees three kinds of value: ints widened to 64 bits, doubles and strings. Bools
    // arrive as 1 and 0.
    const std::vector<AnalyticsParameter> expected{
        {"i", std::int64_t{7}},      {"neg", std::int64_t{-2147483648LL}}, {"d", 2.5},
        {"s", std::string("text")},  {"str", std::string("owned")},        {"yes", std::int64_t{1}},
        {"no", std::int64_t{0}},     {"pi", std::int64_t{3}},              {"pd", 0.25},
        {"ps", std::string("x")},    {"pb", std::int64_t{1}},              {"first", std::int64_t{1}},
        {"second", std::int64_t{2}},
    };
    ASSERT_EQ(Sink->Events.size(), 1u);
    EXPECT_EQ(Sink->Events[0], (Event{"Typed_Event", expected}));
    EXPECT_EQ(Sink->ArrayLengths, std::vector<std::size_t>{13}) << "the array is exactly as long as the count";
    EXPECT_TRUE(FA::LoggingEvent().empty());
    EXPECT_TRUE(Errors.empty());
}

TEST_F(AnalyticsEventBuilderTest, ArraysMatchTheCountAndTheSixteenthParameterIsDropped) {
    // The counts lie on both sides of the limit. With a limit of 15, a count of 20 sends 15
    // parameters and logs 5 errors.
    for (int count : {0, 1, 15, 16, 20}) {
        SCOPED_TRACE(count);
        // One sink serves all rounds, so the last round's event and errors are cleared first.
        Sink->Events.clear();
        Sink->ArrayLengths.clear();
        Errors.clear();
        FA builder = FA::Begin("Count_Event");
        // Add returns a builder carrying the new count, so the result is kept for the next round.
        for (int i = 0; i < count; ++i) builder = builder.Add("p" + std::to_string(i), i);
        builder.Log();
        const std::size_t sent = static_cast<std::size_t>(std::min(count, FA::MaxParameters));
        ASSERT_EQ(Sink->Events.size(), 1u);
        EXPECT_EQ(Sink->ArrayLengths, std::vector<std::size_t>{sent});
        for (std::size_t i = 0; i < sent; ++i)
            EXPECT_EQ(Sink->Events[0].Parameters[i], (AnalyticsParameter{"p" + std::to_string(i), std::int64_t(i)}));
        EXPECT_EQ(Errors.size(), static_cast<std::size_t>(count - static_cast<int>(sent))) << "one error per drop";
        EXPECT_TRUE(FA::LoggingEvent().empty());
    }
}

TEST_F(AnalyticsEventBuilderTest, AnEarlierCopyLogsOnlyWhatItCounted) {
    FA first = FA::Begin("Copy_Event").Add("a", 1);
    FA later = first.Add("b", 2);  // also counts b on first itself
    (void)later.Add("c", 3);       // counted on later only
    later.Log();
    ASSERT_EQ(Sink->Events.size(), 1u);
    EXPECT_EQ(Sink->Events[0].Parameters,
              (std::vector<AnalyticsParameter>{{"a", std::int64_t{1}}, {"b", std::int64_t{2}}, {"c", std::int64_t{3}}}));

    // A copy of an event that went out sends nothing more: the shared buffer may hold
    // the next event's parameters by then.
    FA next = FA::Begin("Next_Event").Add("n", 9);
    // This event already went out through later, so the call must leave both the sink and the open
    // event alone.
    first.Log();
    next.Log();
    ASSERT_EQ(Sink->Events.size(), 2u);
    EXPECT_EQ(Sink->Events[1], (Event{"Next_Event", {{"n", std::int64_t{9}}}}));
    // The one error belongs to the stale first.Log(); Next_Event was begun after the mark was
    // freed and is no nesting.
    EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(AnalyticsEventBuilderTest, NestedBuildsSendBothAndOnlyTheOuterReleasesTheMark) {
    FA outer = FA::Begin("Outer").Add("o1", 1);
    EXPECT_EQ(FA::LoggingEvent(), "Outer");
    {
        FA inner = FA::Begin("Inner").Add("i1", 10).Add("i2", 20);
        ASSERT_EQ(Errors.size(), 1u);
        // The message names the event that holds the mark, not the one just begun.
        EXPECT_EQ(Errors[0], "[FA] 이미 다른 이벤트를 로깅 중입니다: Outer");
        inner.Log();
    }
    EXPECT_EQ(FA::LoggingEvent(), "Outer") << "the inner event does not free the outer event's buffer";
    // A third event begun now gets a buffer of its own as well, so the outer event's
    // parameters stay intact.
    FA::Begin("Third").Add("t", 3).Log();
    // Added after two other events went out. It joins o1 only because those events wrote to
    // buffers of their own.
    outer = outer.Add("o2", 2);
    outer.Log();
    EXPECT_TRUE(FA::LoggingEvent().empty());
    // Events are stored in the order they are logged, so Outer, begun first, comes last.
    ASSERT_EQ(Sink->Events.size(), 3u);
    EXPECT_EQ(Sink->Events[0], (Event{"Inner", {{"i1", std::int64_t{10}}, {"i2", std::int64_t{20}}}}));
    EXPECT_EQ(Sink->Events[1], (Event{"Third", {{"t", std::int64_t{3}}}}));
    EXPECT_EQ(Sink->Events[2], (Event{"Outer", {{"o1", std::int64_t{1}}, {"o2", std::int64_t{2}}}}));
    FA::Begin("After").Log();
    EXPECT_EQ(Errors.size(), 2u) << "the third build logged the second nesting error, After none";
}

TEST_F(AnalyticsEventBuilderTest, AThrowInsideABuildLeavesNoMark) {
    auto failingValue = []() -> int { throw std::runtime_error("the record could not be read"); };
    // Begin and the first Add have run by the time the value throws, so the mark is set. Unwinding
    // destroys the temporary builders, and that has to free it.
    EXPECT_THROW(FA::Begin("Broken").Add("a", 1).Add("b", failingValue()).Log(), std::runtime_error);
    EXPECT_TRUE(FA::LoggingEvent().empty());
    try {
        FA kept = FA::Begin("Broken2").Add("a", 1);
        // With two copies alive, the mark must outlast the first to be destroyed and go with the
        // second.
        FA copy = kept;
        throw std::runtime_error("gone before Log");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(FA::LoggingEvent().empty()) << "the mark goes with the last copy";
    FA::Begin("Fine").Add("x", 1).Log();
    EXPECT_TRUE(Errors.empty()) << "no nesting error after the broken builds";
    ASSERT_EQ(Sink->Events.size(), 1u);
    EXPECT_EQ(Sink->Events[0].Name, "Fine");
}

TEST_F(AnalyticsEventBuilderTest, ASinkThatThrowsIsReportedAndTheMarkStillGoes) {
    // All three overloads throw, so the builder's path and the plain one-line events both meet the
    // failure.
    struct Throwing final : Framework::IAnalyticsSink {
        void LogEvent(std::string_view, std::span<const AnalyticsParameter>) override { throw std::runtime_error("x"); }
        void LogEvent(std::string_view) override { throw std::runtime_error("x"); }
        void LogEvent(std::string_view, std::string_view, std::int64_t) override { throw std::runtime_error("x"); }
    };
    FA::SetSink(std::make_shared<Throwing>());
    EXPECT_NO_THROW(FA::Begin("E").Add("a", 1).Log());
    EXPECT_NO_THROW(FA::Log("Plain"));
    EXPECT_TRUE(FA::LoggingEvent().empty());
    // A null sink is allowed, and the build still runs through to Log without throwing.
    FA::SetSink(nullptr);
    EXPECT_NO_THROW(FA::Begin("Nowhere").Add("a", 1).Log()) << "no sink: dropped";
}

TEST_F(AnalyticsEventBuilderTest, PlainEventsDoNotTouchTheMark) {
    FA open = FA::Begin("Open").Add("a", 1);
    FA::Log("Quit_PopupOpen");
    FA::Log("One_Int", "value", -5);
    // Two plain events went out in the meantime, yet the open build still holds the mark.
    EXPECT_EQ(FA::LoggingEvent(), "Open");
    open.Log();
    // The plain events come first because Open is logged after them; the error list stays empty as
    // they do not count as nesting.
    ASSERT_EQ(Sink->Events.size(), 3u);
    EXPECT_EQ(Sink->Events[0], (Event{"Quit_PopupOpen", {}}));
    EXPECT_EQ(Sink->Events[1], (Event{"One_Int", {{"value", std::int64_t{-5}}}}));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(AnalyticsEventBuilderTest, TheRawDeviceIdNeverReachesTheSink) {
    // The second argument is the text that takes the place of the raw id in what is sent.
    FA::SetDeviceId("device-1234", "h:9f86d0");
    // Covers a value that is the id itself, one that holds it twice within other text, and a
    // number that passes unchanged.
    FA::Begin("Support_Upload").Add("Device", "device-1234").Add("Note", "id=device-1234;again device-1234").Add("n", 1).Log();
    // Kept open so that the next event is nested and is built in a buffer of its own.
    FA outer = FA::Begin("Outer");
    FA::Begin("Nested").Add("Device", "device-1234").Log();  // the private path too
    outer.Log();
    ASSERT_EQ(Sink->Events.size(), 3u);
    EXPECT_EQ(Sink->Events[0].Parameters,
              (std::vector<AnalyticsParameter>{{"Device", std::string("h:9f86d0")},
                                               {"Note", std::string("id=h:9f86d0;again h:9f86d0")},
                                               {"n", std::int64_t{1}}}));
    EXPECT_EQ(Sink->Events[1], (Event{"Nested", {{"Device", std::string("h:9f86d0")}}}));
    for (const auto& e : Sink->Events) {
        for (const auto& p : e.Parameters) {
            // Only string values can hold the id; get_if gives null for the numbers, which are
            // skipped.
            if (auto* text = std::get_if<std::string>(&p.Value)) {
                EXPECT_EQ(text->find("device-1234"), std::string::npos);
            }
        }
    }
    // Note counts once although the id stood in it twice, so the three are Device, Note and the
    // nested Device.
    EXPECT_EQ(Errors.size(), 4u) << "each scrubbed parameter is reported (three), and the nesting once";
}

}  // namespace
