/*
 * Checks the calendar, timestamp, duration and text conversions of the time types against literal
 * values. Tests that depend on the current moment use ClockFixture and call UseClock with a moment
 * and an offset in seconds; others build their values directly. A DateTime carries a kind, and
 * conversions that need the UTC offset reject a value built without one, so the helpers below set
 * it explicitly. The offset and the system date pattern are read once and then kept, which makes
 * the order of setting and first reading matter.
 */
#include <gtest/gtest.h>

#include "ClockFixture.h"
#include "Core/Chrono.h"
#include "Core/DateTime.h"
#include "Core/Exceptions.h"
#include "Core/GameDate.h"
#include "Core/GameDateV2.h"
#include "Core/Second.h"
#include "Core/StandardTime.h"
#include "Core/TimeScale.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "support/TestRuntime.h"

using namespace Core;
using CoreTest::ClockFixture;

namespace {
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
}
DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local);
}
}  // namespace

TEST(DateTime, CalendarRoundTrips) {
    // Covers both ends of the calendar, a leap day, and 1 March 2100. 2100 is no leap year, so a
    // rule that only divides by 4 would be one day off there.
    const struct { int y, m, d; } dates[] = {{1, 1, 1}, {1970, 1, 1}, {2020, 2, 29}, {2021, 2, 1}, {2100, 3, 1}, {9999, 12, 31}};
    for (auto c : dates) {
        DateTime t(c.y, c.m, c.d, 13, 4, 5, 6);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), 13);
        EXPECT_EQ(t.Minute(), 4);
        EXPECT_EQ(t.Second(), 5);
        EXPECT_EQ(t.Millisecond(), 6);
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(StandardTime::VeryBeginning, Utc(2021, 2, 1));
    EXPECT_EQ(GameDateV2::VeryBeginning, Local(2020, 1, 1));
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2023, 13, 1), ArgumentOutOfRangeException);
}

TEST(DateTime, CustomPatterns) {
    CultureInfo dots;
    // A slash in a pattern stands for the culture's separator, so "yy/MM/dd" prints as 23.07.05,
    // while a colon is kept.
    dots.DateSeparator = ".";
    DateTime t(2023, 7, 5, 9, 3, 7);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"yy/MM/dd", "23.07.05"}, {"d/M/yyyy", "5.7.2023"}, {"HH:mm:ss", "09:03:07"},
        {"yyy", "2023"}, {"'y'yy", "y23"}, {"\\d-dd", "d-05"}, {"h", "9"},
    };
    for (auto& [pattern, want] : cases) EXPECT_EQ(t.ToString(pattern, dots), want) << pattern;
    // HH counts 24 hours and hh counts 12, so 21:00 gives both 21 and 09.
    EXPECT_EQ(DateTime(2023, 7, 5, 21, 0, 0).ToString("HH hh", dots), "21 09");
    // Month names are not supported and an unclosed quote is an error; both throw instead of
    // printing something partial.
    EXPECT_THROW(t.ToString("MMM d", dots), FormatException);
    EXPECT_THROW(t.ToString("'open", dots), FormatException);
}

TEST_F(ClockFixture, StandardTimeTruncatesAndWrapsBeforeTheEpoch) {
    EXPECT_EQ(StandardTime(Utc(2021, 2, 1)).Value(), 0u);
    EXPECT_EQ(StandardTime(Utc(2021, 2, 1, 0, 0, 1, 999)).Value(), 1u);
    // 1.5 s before the epoch truncates toward zero to -1 and wraps.
    EXPECT_EQ(StandardTime(StandardTime::VeryBeginning.AddSeconds(-1.5)).Value(), 4294967295u);
    // Half a second early truncates to 0, so it cannot be told apart from the epoch itself.
    EXPECT_EQ(StandardTime(StandardTime::VeryBeginning.AddSeconds(-0.5)).Value(), 0u);
    // FarFuture is 2,000,000,000 seconds after the epoch: 23148 days, 3 hours, 33 minutes and 20
    // seconds. The next line is the last moment that 32 unsigned bits can hold.
    EXPECT_EQ(StandardTime::FarFuture.ToUtc(), Utc(2084, 6, 18, 3, 33, 20));
    EXPECT_EQ(StandardTime(0xFFFFFFFFu).ToUtc(), Utc(2157, 3, 10, 6, 28, 15));
    EXPECT_THROW(StandardTime(DateTime(2021, 2, 1)), ArgumentOutOfRangeException);
    // FromDateTimeUtc ignores the kind.
    EXPECT_EQ(StandardTime::FromDateTimeUtc(DateTime(2021, 2, 1, 0, 0, 10)).Value(), 10u);
}

TEST_F(ClockFixture, StandardTimeOfALocalValueSubtractsTheOffset) {
    // At +09:00, nine in the morning local time is midnight UTC, which is the epoch.
    UseClock(CoreTest::July15Noon, 9 * 3600);
    EXPECT_EQ(StandardTime(Local(2021, 2, 1, 9, 0, 0)).Value(), 0u);
}

TEST(StandardTime, RepeatToFutureOrSameMoment) {
    // Steps from self by whole periods until time is reached. For {100, 350, 100} the gap of 250
    // needs three periods, giving 400; an exact hit such as 300 is not pushed further. A self that
    // is already later, or a period of 0, returns self unchanged.
    const struct { std::uint32_t self, time; int period; std::uint32_t want; } cases[] = {
        {100, 350, 100, 400}, {100, 300, 100, 300}, {400, 300, 100, 400}, {100, 350, 0, 100},
        {100, 101, 100, 200}, {0, 250, 100, 300},
        // The gap is read as signed 32 bits: beyond 2^31 s it turns negative (stays defined).
        {0, 0xFFFFFFFFu, 0x7FFFFFFF, 0x7FFFFFFFu},
    };
    for (auto c : cases) {
        EXPECT_EQ(StandardTime(c.self).RepeatToFutureOrSameMoment(StandardTime(c.time), Second(c.period)).Value(), c.want)
            << c.self << " " << c.time << " " << c.period;
    }
}

TEST(StandardTime, ArithmeticWraps) {
    // The difference of two unsigned moments is a signed Second, so going back gives -10. Adding
    // and subtracting wrap modulo 2^32: 5 - 10 becomes 4294967291.
    EXPECT_EQ(StandardTime(10u) - StandardTime(20u), Second(-10));
    EXPECT_EQ((StandardTime(5u) - Second(10)).Value(), 4294967291u);
    EXPECT_EQ((StandardTime(0xFFFFFFFFu) + Second(2)).Value(), 1u);
    EXPECT_TRUE(StandardTime(0x80000000u).IsFutureThan(StandardTime(1u)));  // unsigned order
    EXPECT_TRUE(StandardTime(3u).IsPastThanOrSameMoment(StandardTime(3u)));
    EXPECT_FALSE(StandardTime(3u).IsPastThan(StandardTime(3u)));
    EXPECT_EQ(StandardTime(42u).ToString(), "42");
    EXPECT_EQ(StandardTime(5u).CompareTo(StandardTime(7u)), -1);
}

TEST(Second, ClockTexts) {
    // The third text drops the hours when they are zero. Division truncates toward zero, so each
    // nonzero part carries its own sign: -3725 is -1 h, -2 min and -5 s. A zero part has no sign,
    // as in "00:-59:-59", and hours may grow past two digits.
    const struct { int v; const char* hhmmss; const char* mmss; const char* optional; } cases[] = {
        {3725, "01:02:05", "02:05", "01:02:05"}, {3599, "00:59:59", "59:59", "59:59"},
        {3600, "01:00:00", "00:00", "01:00:00"}, {0, "00:00:00", "00:00", "00:00"},
        {-3599, "00:-59:-59", "-59:-59", "-59:-59"}, {-3725, "-01:-02:-05", "-02:-05", "-01:-02:-05"},
        {360000, "100:00:00", "00:00", "100:00:00"},
    };
    for (auto c : cases) {
        EXPECT_EQ(Second(c.v).ToStr_HHMMSS(), c.hhmmss) << c.v;
        EXPECT_EQ(Second(c.v).ToStr_MMSS(), c.mmss) << c.v;
        EXPECT_EQ(Second(c.v).ToStr_HHMMSS(true), c.optional) << c.v;
    }
    // Written as a subtraction because 2147483648 does not fit an int literal. This value has no
    // positive counterpart in 32 bits, so negating it first would overflow; 596523 h, 14 min and 8
    // s add up to it.
    EXPECT_EQ(Second(-2147483647 - 1).ToStr_HHMMSS(), "-596523:-14:-08");
}

TEST(Second, ArithmeticAndIntLike) {
    Second s(0x7FFFFFFF);
    ++s;
    EXPECT_EQ(s.GetValue(), -2147483647 - 1);  // wraps, no check
    EXPECT_EQ((Second(7) * 3).Value(), 21);
    // An unsigned argument is taken by its bit pattern, so all ones becomes -1.
    EXPECT_EQ(Second(0xFFFFFFFFu), Second(-1));
    EXPECT_TRUE(Second(-1) < Second::Zero);
    EXPECT_EQ(Second::OneHour.Value(), 3600);
    EXPECT_EQ(Second::TenMinutes - Second::OneMinute * 10, Second::Zero);
    // A reference to the interface, so Assign changes s itself.
    IIntLike& like = s;
    like.Assign(15);
    EXPECT_EQ(s, Second(15));
}

TEST_F(ClockFixture, ChronoReadsTheStandardOffsetOnce) {
    UseClock(CoreTest::July15Noon, 9 * 3600, 3600);  // summer time does not count
    EXPECT_EQ(Chrono::UtcNow(), Utc(2023, 7, 15, 12));
    EXPECT_EQ(Chrono::UtcNow().Kind(), DateTimeKind::Utc);
    // Equality compares the time alone, not the kind: a local value equals one built as UTC here.
    // That is why the kind has its own check. 12:00 plus 9 hours is 21:00; counting summer time
    // would give 22:00.
    EXPECT_EQ(Chrono::LocalNow(), Utc(2023, 7, 15, 21));
    EXPECT_EQ(Chrono::LocalNow().Kind(), DateTimeKind::Local);
    // The first local reading above has already fixed the offset at +9. With -5 applied, the next
    // line would see 07:00.
    Clock->SetStandardOffset(-5 * 3600);  // a zone change while running is not applied
    EXPECT_EQ(Chrono::LocalNow(), Utc(2023, 7, 15, 21));
    EXPECT_EQ(Chrono::ToUtc(Local(2023, 7, 15, 21)), Utc(2023, 7, 15, 12));
    EXPECT_EQ(Chrono::ToLocal(Utc(2023, 7, 15, 12)), Local(2023, 7, 15, 21));
    EXPECT_EQ(Chrono::ToLocal(Utc(2023, 7, 15, 12)).Kind(), DateTimeKind::Local);
    EXPECT_EQ(Chrono::ToLocal(Local(2023, 1, 1)), Local(2023, 1, 1));
    EXPECT_EQ(Chrono::ToLocal(StandardTime(0u)), Local(2021, 2, 1, 9));
    EXPECT_THROW(Chrono::ToUtc(DateTime(2023, 1, 1)), ArgumentOutOfRangeException);
    EXPECT_THROW(Chrono::ToLocal(DateTime(2023, 1, 1)), ArgumentOutOfRangeException);
    EXPECT_EQ(Chrono::Now(), StandardTime::FromDateTimeUtc(Utc(2023, 7, 15, 12)));
}

TEST(GameDate, FlatFormAndText) {
    GameDate d(3, 7, 15);
    // Packed as year * 512 + month * 32 + day: 3 * 512 + 7 * 32 + 15 = 1775. That is 7 bits of
    // year, 4 of month and 5 of day, with years counted from 2020.
    EXPECT_EQ(d.Flat(), 1775);
    EXPECT_EQ(GameDate::Unflat(1775), d);
    EXPECT_EQ(d.ToString(), "23/07/15");
    // Every field at its widest: 127 years, month 15 and day 31 survive the round trip.
    EXPECT_EQ(GameDate::Unflat(0xFFFF), GameDate(127, 15, 31));
    EXPECT_EQ(GameDate::Unflat(0xFFFF).Flat(), 0xFFFF);
    // Year 80 is 2100, of which the text keeps the last two digits.
    EXPECT_EQ(GameDate(80, 1, 2).ToString(), "00/01/02");
    EXPECT_EQ(GameDate(1, 2, 3).GetHashCode(), ((1 * 397) ^ 2) * 397 ^ 3);
}

TEST(GameDate, Order) {
    // The later date has the smaller month and day, so this fails if the year is not compared
    // first.
    GameDate a(4, 12, 31), b(5, 1, 1);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(a < a);
    EXPECT_FALSE(a > a);
    EXPECT_TRUE(GameDate(4, 2, 1) > GameDate(4, 1, 31));
    EXPECT_FALSE(a == b);
}

TEST_F(ClockFixture, GameDateFromMomentsUsesLocalDate) {
    UseClock(CoreTest::July15Noon + 11 * 3600 + 1, 9 * 3600);  // 23:00:01 UTC is the 16th in +09:00
    EXPECT_EQ(GameDate::Today(), GameDate(3, 7, 16));
    EXPECT_EQ(GameDate(Chrono::Now()), GameDate(3, 7, 16));
    // 23:59:59 local time, the last second before the date turns. The local value on the next line
    // is not shifted again.
    EXPECT_EQ(GameDate(Utc(2023, 7, 15, 14, 59, 59)), GameDate(3, 7, 15));
    EXPECT_EQ(GameDate(Local(2023, 7, 15, 23, 0, 0)), GameDate(3, 7, 15));
    EXPECT_THROW(GameDate(DateTime(2023, 7, 15)), ArgumentOutOfRangeException);
    EXPECT_EQ(static_cast<DateTime>(GameDate(3, 7, 15)), Local(2023, 7, 15));
    // The constructor accepts a month of 15 elsewhere in these tests, so fields outside the
    // calendar are refused only when the date becomes a DateTime.
    EXPECT_THROW(GameDate(3, 0, 15).ToDateTime(), ArgumentOutOfRangeException);
}

TEST_F(ClockFixture, GameDateV2Days) {
    EXPECT_EQ(GameDateV2::FromLocalTime(Local(2020, 1, 2, 23, 59)).Days(), 1);
    EXPECT_EQ(GameDateV2::FromLocalTime(Local(2020, 1, 1)).Days(), 0);
    // Truncated toward zero, so the evening before still counts as day 0.
    EXPECT_EQ(GameDateV2::FromLocalTime(Local(2019, 12, 31, 12)).Days(), 0);
    // One and a half days before the start truncates to -1, which the 16-bit day count stores as
    // 0xFFFF.
    EXPECT_EQ(GameDateV2::FromLocalTime(Local(2019, 12, 30, 12)).Days(), 0xFFFF);
    EXPECT_EQ(GameDateV2::FromLocalTime(Utc(2020, 1, 3)).Days(), 2);  // kind not looked at
    EXPECT_EQ(GameDateV2(0xFFFF).Tomorrow().Days(), 0);
    EXPECT_EQ(GameDateV2(31).ToLocal(), Local(2020, 2, 1));
    UseClock(CoreTest::July15Noon, 0);
    EXPECT_EQ(GameDateV2::Today().ToLocal(), Local(2023, 7, 15));
}

TEST_F(ClockFixture, ShortDateFollowsLanguageAndCulture) {
    CultureInfo german;
    german.ShortDatePattern = "dd.MM.yyyy";
    german.DateSeparator = ".";
    CultureInfo::SetCurrent(german);
    DateTime t = Local(2023, 7, 5, 18, 4, 9);
    // The four-digit year of the culture's pattern is cut to two digits, while order and separator
    // stay.
    EXPECT_EQ(DateTimeFormatter::GetSystemShortDateFormat(), "dd.MM.yy");
    EXPECT_EQ(DateTimeFormatter::FormatShortDate(t), "05.07.23");
    // Once the query answers true, the order becomes year, month, day regardless of the culture's
    // pattern.
    DateTimeFormatter::SetYearFirstLanguageQuery([] { return true; });
    EXPECT_EQ(DateTimeFormatter::FormatShortDate(t), "23.07.05");  // the culture's separator
    EXPECT_EQ(DateTimeFormatter::FormatHHMMSS(t), "18:04:09");
    EXPECT_EQ(GameDate(3, 7, 5).FormatCultureShortDate(), "23.07.05");
}

TEST_F(ClockFixture, SystemPatternIsCachedAndYearsShortened) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"M/d/yyyy", "M/d/yy"}, {"yyyy/MM/dd", "yy/MM/dd"}, {"d.M.yyy", "d.M.yy"}, {"yy-M-d", "yy-M-d"},
    };
    for (auto& [pattern, want] : cases) {
        ZelTest::RestartTestRuntime();  // the pattern is read once per runtime
        CultureInfo c;
        c.ShortDatePattern = pattern;
        CultureInfo::SetCurrent(c);
        EXPECT_EQ(DateTimeFormatter::GetSystemShortDateFormat(), want);
    }
    CultureInfo other;
    other.ShortDatePattern = "dd/MM/yyyy";
    CultureInfo::SetCurrent(other);
    // Still the pattern from the last round of the loop: no restart happened since, so the new
    // culture is not consulted.
    EXPECT_EQ(DateTimeFormatter::GetSystemShortDateFormat(), "yy-M-d");  // read once
}

TEST_F(ClockFixture, ShortDateFallsBackWhenThePatternFails) {
    CultureInfo named;
    // The full month name is not supported by the formatter. The failure is logged once and the
    // text falls back to yy/MM/dd, so the caller still gets a date.
    named.ShortDatePattern = "d MMMM yyyy";
    CultureInfo::SetCurrent(named);
    Engine::LogCapture capture;
    EXPECT_EQ(DateTimeFormatter::FormatShortDate(Local(2023, 7, 5)), "23/07/05");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].Level, Engine::LogLevel::Exception);
}

TEST(CultureInfo, FromStrftimeFormats) {
    // The separator found is returned separately and the pattern is written with slashes, so
    // "%d.%m.%Y" gives "dd/MM/yyyy" plus ".". Other text between the fields is quoted as a literal
    // and leaves the separator at "/". %e is the day without padding.
    const struct { const char* format; const char* pattern; const char* sep; } cases[] = {
        {"%m/%d/%y", "MM/dd/yy", "/"}, {"%d.%m.%Y", "dd/MM/yyyy", "."}, {"%Y-%m-%d", "yyyy/MM/dd", "-"},
        {"%Y年%m月%d日", "yyyy'年'MM'月'dd'日'", "/"}, {"%e/%m/%Y", "d/MM/yyyy", "/"},
    };
    for (auto c : cases) {
        CultureInfo culture = CultureInfo::FromStrftimeDateFormat(c.format);
        EXPECT_EQ(culture.DateSeparator, c.sep) << c.format;
        EXPECT_EQ(culture.ShortDatePattern, c.pattern) << c.format;
    }
    // Weekday and month names cannot be turned into a numeric pattern, so the default one is
    // returned.
    EXPECT_EQ(CultureInfo::FromStrftimeDateFormat("%A %d %B").ShortDatePattern, "MM/dd/yyyy");
    EXPECT_EQ(DateTime(2023, 7, 5).ToString(CultureInfo::FromStrftimeDateFormat("%Y年%m月%d日").ShortDatePattern,
                                            CultureInfo::Invariant()),
              "2023年07月05日");
}

TEST(TimeScale, WritesSetTheEngineScale) {
    TimeScale::SetBase(0.5f);
    TimeScale::SetMultiplier(4);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 2.0f);
    EXPECT_FLOAT_EQ(TimeScale::Base(), 0.5f);
    // Also puts the process-wide engine scale back to 1, so tests that run later do not inherit
    // the 2.0 set here.
    TimeScale::Reset();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(TimeScale::Multiplier(), 1.0f);
}
