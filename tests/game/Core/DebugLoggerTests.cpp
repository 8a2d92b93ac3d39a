/*
 * Checks the text, level and context object of each line the logger writes. A LogCapture is
 * created before anything is logged and collects the lines in order; the tests then compare them
 * by index. The first tests cover the logger itself with a fixed tag or a context object, and the
 * last one covers the helper class that builds canned messages on top of it. Calls that are
 * expected to stay silent are proved by the exact number of captured lines.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Core/DebugLogger.h"
#include "Core/DebugLoggerExtensionMethods.h"
#include "engine/Core/Log.h"
#include "engine/Core/Object.h"

using namespace Core;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {
// The class name and the object name given to the constructor differ in the tests, which shows
// which of the two becomes the tag.
class BoxActor : public Engine::Object {
public:
    static constexpr const char* TypeName = "BoxActor";
    using Engine::Object::Object;
};

// Has only a ToString method, to show that the logger accepts such a type as a message.
struct Keyish {
    std::string ToString() const { return "Rock:05"; }
};
}  // namespace

TEST(DebugLogger, LinesCarryTagAndLevel) {
    LogCapture capture;
    DebugLogger logger("Scheduler");
    EXPECT_EQ(logger.Context(), nullptr);
    logger.Info("a");
    logger.Warning(42);
    logger.Error("boom");
    // Null is accepted both as nullptr and as a null character pointer. Either gives an empty
    // message, which leaves the tag and its trailing space.
    logger.Error(nullptr);
    logger.Error(static_cast<const char*>(nullptr));
    logger.Error(Keyish{});
    ASSERT_EQ(capture.Lines().size(), 6u);
    EXPECT_EQ(capture.Lines()[0].Level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[0].Text, "[Scheduler] a");
    EXPECT_EQ(capture.Lines()[1].Level, LogLevel::Warning);
    EXPECT_EQ(capture.Lines()[1].Text, "[Scheduler] 42");
    EXPECT_EQ(capture.Lines()[2].Level, LogLevel::Error);
    EXPECT_EQ(capture.Lines()[2].Text, "[Scheduler] boom");
    EXPECT_EQ(capture.Lines()[3].Text, "[Scheduler] ");
    EXPECT_EQ(capture.Lines()[4].Text, "[Scheduler] ");
    EXPECT_EQ(capture.Lines()[5].Text, "[Scheduler] Rock:05");
}

TEST(DebugLogger, ContextLoggerTakesClassNameAndPassesContext) {
    LogCapture capture;
    BoxActor box("Box (1)");
    BoxActor other("Other");
    auto logger = DebugLogger::ForContext(box);
    // The tag comes from the type, not from the instance name "Box (1)".
    EXPECT_EQ(logger.Tag(), "BoxActor");
    EXPECT_EQ(logger.Context(), &box);
    logger.Error("x");
    // A context passed with the call replaces the logger's own for that line; the call above has
    // none and falls back to box.
    logger.Error("y", &other);
    logger.Warning("z", &other);
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0].Text, "[BoxActor] x");
    EXPECT_EQ(capture.Lines()[0].Context, &box);
    EXPECT_EQ(capture.Lines()[1].Context, &other);
    EXPECT_EQ(capture.Lines()[2].Context, &other);
}

TEST(DebugLogger, ExceptionHasNoTagAndAssertWritesNothing) {
    LogCapture capture;
    DebugLogger logger("Scheduler");
    logger.Exception(std::runtime_error("broken"));
    // An exception pointer works as well as an exception object, and the message of the stored
    // exception appears in the line.
    logger.Exception(std::make_exception_ptr(std::logic_error("twice")));
    // Even a false condition adds no line, so the count below stays at 2.
    logger.Assert(false, "never");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].Level, LogLevel::Exception);
    EXPECT_EQ(capture.Lines()[0].Text.find("[Scheduler]"), std::string::npos);
    // Compared with Describe instead of a literal, so the test does not fix the wording of the
    // description itself.
    EXPECT_EQ(capture.Lines()[0].Text, Engine::Log::Describe(std::runtime_error("broken")));
    EXPECT_NE(capture.Lines()[1].Text.find("twice"), std::string::npos);
}

TEST(DebugLoggerExtensionMethods, CannedMessagesAreExact) {
    using X = DebugLoggerExtensionMethods;
    LogCapture capture;
    DebugLogger log("T");
    Engine::Object cell("Cell");
    X::ShouldNotBeNull(log, "popup");
    X::IndexOutOfRange(log, -3);
    // The key is turned into text in the same way as a logger message: a number, null or an object
    // with ToString all work, and null leaves nothing after the colon.
    X::KeyNotFound(log, 17);
    X::KeyNotFound(log, nullptr);
    X::KeyNotFound(log, Keyish{});
    X::ResourceNotFound(log, "Levels/N0001", "Texture2D");
    X::FileNotFound(log, "/tmp/a.bin");
    X::NotYetInitialized(log, "Tables");
    X::NotYetImplemented(log, "Run");
    X::CollectionIsEmpty(log, "_items");
    X::ComponentNotAttached(log, cell, "Image");
    // This call and the two after it write nothing, although 1 and 2 differ. Fourteen calls
    // therefore leave eleven lines.
    X::AssertEquals(log, 1, 2);
    X::DependencyIsMissing(log, "_field");
    X::InfoMethod(log, "Run", 1, "a");
    const std::vector<std::string> expected = {
        "[T] 주어진 오브젝트가 null 입니다: popup",
        "[T] Index out of range: -3",
        "[T] 주어진 키에 해당하는 값을 찾을 수 없습니다: 17",
        "[T] 주어진 키에 해당하는 값을 찾을 수 없습니다: ",
        "[T] 주어진 키에 해당하는 값을 찾을 수 없습니다: Rock:05",
        "[T] 주어진 경로에서 리소스를 찾을 수 없습니다: path=Levels/N0001 type=Texture2D",
        "[T] 파일을 찾을 수 없습니다: path=/tmp/a.bin",
        "[T] 아직 초기화가 되지 않았습니다: Tables",
        "[T] 구현되지 않은 메소드입니다: Run",
        "[T] Collection is empty: _items",
        "[T] Component not attached: gameObject=Cell component=Image",
    };
    // This has to stop the test on a mismatch, because the loop indexes both lists by the same
    // position.
    ASSERT_EQ(capture.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(capture.Lines()[i].Text, expected[i]) << i;
        EXPECT_EQ(capture.Lines()[i].Level, LogLevel::Error) << i;
    }
}
