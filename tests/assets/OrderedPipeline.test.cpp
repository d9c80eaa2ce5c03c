#include "assets/internal/OrderedPipeline.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to a few seconds for done() under mutex; whether it came.
bool WaitFor(std::mutex& mutex, std::condition_variable& changed,
             const std::function<bool()>& done) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(5), done);
}

}  // namespace

// Item 0 cannot finish before the workers have finished items 1 to 40: a pipeline that held the
// later items back behind the first (head-of-line blocking) would never get there. Consumption
// still comes strictly in item order, each result with its own item's content.
TEST(RunOrdered, LaterItemsFinishBeforeAnEarlierOneAndAreConsumedInOrder) {
    constexpr std::size_t kCount = 200;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t producedAfterFirst = 0;
    bool firstWaitedInVain = false;
    std::vector<std::size_t> consumed;
    RunOrdered<std::size_t>(
        kCount, 2, 1 << 20,
        [&](std::size_t item, std::size_t& result, const Admit& admit) {
            admit(64);
            if (item == 0) {
                firstWaitedInVain =
                    !WaitFor(mutex, changed, [&] { return producedAfterFirst >= 40; });
            } else {
                std::lock_guard<std::mutex> lock(mutex);
                ++producedAfterFirst;
                changed.notify_all();
            }
            result = item * 3;
        },
        [&](std::size_t item, std::size_t& result) {
            EXPECT_EQ(result, item * 3);
            consumed.push_back(item);
        });
    EXPECT_FALSE(firstWaitedInVain) << "later items waited behind the first";
    ASSERT_EQ(consumed.size(), kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(consumed[i], i);
    }
}

// Items admitted and not yet consumed never hold more than the budget together, except the one
// the calling thread consumes next, which goes through even when larger than the whole budget.
// The calling thread is slow here, so the workers really run into the budget; with more workers
// than items, most of them wait at once, each to be let through by the consumption it needs.
TEST(RunOrdered, AdmittedBytesStayWithinTheBudgetButTheNextItemAlwaysGoesThrough) {
    constexpr std::uint64_t kBudget = 1000;
    const std::vector<std::uint64_t> sizes = {300, 5000, 100, 100, 700, 200, 200, 200, 200,  2500,
                                              10,  10,   10,  600, 600, 600, 1,   999, 1000, 3};
    for (const unsigned workers : {3u, 24u}) {
        SCOPED_TRACE(workers);
        std::mutex mutex;
        std::uint64_t held = 0;
        std::vector<char> holding(sizes.size(), 0);
        std::size_t nextToConsume = 0;
        std::size_t overBudget = 0;
        bool othersOverBudget = false;
        RunOrdered<std::uint64_t>(
            sizes.size(), workers, kBudget,
            [&](std::size_t item, std::uint64_t& result, const Admit& admit) {
                admit(sizes[item]);
                std::lock_guard<std::mutex> lock(mutex);
                held += sizes[item];
                holding[item] = 1;
                const std::uint64_t next = nextToConsume < sizes.size() && holding[nextToConsume]
                                               ? sizes[nextToConsume]
                                               : 0;
                overBudget += held > kBudget ? 1 : 0;
                othersOverBudget = othersOverBudget || held - next > kBudget;
                result = sizes[item];
            },
            [&](std::size_t item, std::uint64_t& result) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                std::lock_guard<std::mutex> lock(mutex);
                held -= result;
                holding[item] = 0;
                nextToConsume = item + 1;
            });
        EXPECT_FALSE(othersOverBudget);
        EXPECT_GE(overBudget, 2u);  // 5000 and 2500 went through
        EXPECT_EQ(held, 0u);
    }
}

// A failing producer's exception reaches the calling thread at that item, after every earlier
// item was consumed and before any later one; a failing consumer's stops the pipeline, waiting
// workers included.
TEST(RunOrdered, ExceptionsComeOutAtTheirItem) {
    std::vector<std::size_t> consumed;
    EXPECT_THROW(RunOrdered<int>(
                     50, 2, 100,
                     [](std::size_t item, int&, const Admit& admit) {
                         admit(10);
                         if (item == 17) {
                             throw std::runtime_error("item 17");
                         }
                     },
                     [&](std::size_t item, int&) { consumed.push_back(item); }),
                 std::runtime_error);
    ASSERT_EQ(consumed.size(), 17u);
    EXPECT_EQ(consumed.back(), 16u);

    std::atomic<int> produced{0};
    EXPECT_THROW(RunOrdered<int>(
                     1000, 2, 50,
                     [&](std::size_t, int&, const Admit& admit) {
                         admit(20);  // most workers wait here for room when the consumer fails
                         ++produced;
                     },
                     [](std::size_t item, int&) {
                         if (item == 3) {
                             throw std::logic_error("consumer");
                         }
                     }),
                 std::logic_error);
    EXPECT_LT(produced.load(), 1000);
}
