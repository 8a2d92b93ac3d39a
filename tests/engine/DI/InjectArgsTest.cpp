// A request for T takes the first extra argument that is a T: the type itself or a
// public, unambiguous base, with the pointer adjusted to that base.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/DI/DiContainer.h"

using namespace Engine;

namespace {

struct Named {
    virtual ~Named() = default;
    std::string Name = "named";
};
struct Counted {
    int Count = 3;
};
// Counted is its second base: a Counted* points inside the object.
struct Both : Named, Counted {};
struct Hidden : private Counted {};
struct Left : Counted {};
struct Right : Counted {};
struct Twice : Left, Right {};  // two Counted bases: ambiguous
struct Plain {
    int Value = 0;
};

TEST(InjectArgsTest, FindsTheTypeOrAnUnambiguousPublicBase) {
    auto both = std::make_shared<Both>();
    auto args = InjectArgs::Of(std::make_shared<Hidden>(), std::make_shared<Twice>(), both, Plain{5});

    std::shared_ptr<Both> self = args.Find<Both>();
    EXPECT_EQ(self, both);
    std::shared_ptr<Named> first = args.Find<Named>();
    EXPECT_EQ(first.get(), static_cast<Named*>(both.get()));
    // The private and the ambiguous bases are passed over for the argument behind them.
    std::shared_ptr<Counted> second = args.Find<Counted>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second.get(), static_cast<Counted*>(both.get()));
    EXPECT_NE(static_cast<void*>(second.get()), static_cast<void*>(both.get()));
    EXPECT_EQ(second->Count, 3);
    std::shared_ptr<const Counted> constant = args.Find<const Counted>();
    EXPECT_EQ(constant.get(), second.get());
    // A found argument shares the ownership of the one given.
    EXPECT_EQ(second.use_count(), both.use_count());

    EXPECT_EQ(args.Find<Plain>()->Value, 5);
    EXPECT_EQ(args.Find<std::string>(), nullptr);
    EXPECT_EQ(InjectArgs().Find<Named>(), nullptr);
}

}  // namespace
