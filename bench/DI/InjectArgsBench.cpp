// Cost of finding extra injection arguments: an instantiation with three arguments asks
// for each of them, the last one by an interface it implements.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/DI/DiContainer.h"

namespace {

struct IGreeter {
    virtual ~IGreeter() = default;
};
struct Greeter : IGreeter {};
struct Context {
    std::string Title;
};

void BM_FindThreeArguments(benchmark::State& state) {
    auto args = Engine::InjectArgs::Of(Context{"Shop"}, 7, std::make_shared<Greeter>());
    for (auto _ : state) {
        benchmark::DoNotOptimize(args.Find<Context>());
        benchmark::DoNotOptimize(args.Find<int>());
        benchmark::DoNotOptimize(args.Find<IGreeter>());
    }
}
BENCHMARK(BM_FindThreeArguments);

}  // namespace
