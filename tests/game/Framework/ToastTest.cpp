// The toast: dropped before its template loads, cut short by the next one.
#include "FrameworkFixture.h"
#include "FrameworkScene/Noticer.h"

using namespace Framework;

namespace FrameworkTest {
namespace {

class ToastTest : public FrameworkFixture {};

TEST_F(ToastTest, ADropsBeforeLoadingAndTheNextCutsTheRunningOneShort) {
    Noticer::Show("too early");
    EXPECT_EQ(Noticer::Instance(), nullptr) << "dropped before the template has loaded";
    Noticer::Initialize();
    Frame();
    Noticer::Show("first");
    EXPECT_EQ(Noticer::CurrentText(), "first");
    Frame(30);
    EXPECT_NEAR(Noticer::CurrentAlpha(), 1.0f, 1e-3);
    Noticer::Show("second");
    EXPECT_EQ(Noticer::CurrentText(), "second");
    EXPECT_EQ(Noticer::CurrentAlpha(), 0.0f) << "starts over from transparent";
    Frame(60);  // 1 s: the first toast would have ended by now
    EXPECT_TRUE(Noticer::Instance()->activeSelf());
    EXPECT_EQ(Noticer::CurrentText(), "second");
    Frame(60);  // past 0.15 + 1.5 + 0.3 s
    EXPECT_FALSE(Noticer::Instance()->activeSelf());
    EXPECT_EQ(Noticer::CurrentText(), "");
}

}  // namespace
}  // namespace FrameworkTest
