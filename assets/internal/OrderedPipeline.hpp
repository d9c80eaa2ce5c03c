#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// What a producer of RunOrdered learns about its item's memory: Admit(bytes) holds the item's
// worker while the items produced and not yet consumed hold more than the pipeline's budget,
// then counts bytes against it until the item is consumed. The item the calling thread consumes
// next is always admitted, so an item larger than the whole budget still goes through, alone.
// Throws PipelineStopped when the pipeline stops meanwhile.
using Admit = std::function<void(std::uint64_t bytes)>;
struct PipelineStopped {};

// Runs produce(item, result, admit) for every item in [0, count) on worker threads and
// consume(item, result) on the calling thread, strictly in item order. Workers take items in
// order but finish them in any order: a large item does not hold up the small ones behind it,
// only their consumption waits for it. How far workers run ahead is bounded by the bytes their
// producers admit, not by a count of items. Each result is default-constructed, filled by
// produce, handed to consume and then destroyed. An exception from produce is rethrown by the
// calling thread when it reaches that item; one from consume stops the workers and passes
// through.
template <typename Result>
void RunOrdered(std::size_t count, unsigned workers, std::uint64_t budget,
                const std::function<void(std::size_t, Result&, const Admit&)>& produce,
                const std::function<void(std::size_t, Result&)>& consume);

// How many decoding threads to use beside the calling thread (see the .cpp for why no more).
unsigned DecodeThreads();

template <typename Result>
void RunOrdered(std::size_t count, unsigned workers, std::uint64_t budget,
                const std::function<void(std::size_t, Result&, const Admit&)>& produce,
                const std::function<void(std::size_t, Result&)>& consume) {
    std::mutex mutex;
    std::condition_variable ready;  // the calling thread's: the next item to consume is done
    // A worker held by its admission, with what it waits for. Each consumption wakes only those
    // it lets through: waking every waiting worker for each of thousands of small items costs
    // the calling thread more than its own work once there are a dozen workers (a futex wake
    // each, an interrupt to another core in a virtual machine).
    struct Waiter {
        std::size_t item;
        std::uint64_t bytes;
        std::condition_variable room;  // the budget has room, or its item is next
    };
    std::vector<Waiter*> waiting;
    std::size_t next = 0;      // the next item a worker takes
    std::size_t consumed = 0;  // items the calling thread has finished
    std::uint64_t held = 0;    // bytes admitted for items not yet consumed
    bool stop = false;
    // Made and destroyed in place: SFML's resources have no move, and copying an empty one over
    // a full one keeps the full one's memory.
    std::vector<std::optional<Result>> results(count);
    std::vector<std::uint64_t> admitted(count, 0);
    std::vector<std::exception_ptr> failure(count);
    std::vector<char> done(count, 0);

    auto work = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stop && next < count) {
            const std::size_t item = next++;
            lock.unlock();
            const Admit admit = [&, item](std::uint64_t bytes) {
                std::unique_lock<std::mutex> wait(mutex);
                const auto admitted_now = [&] {
                    return stop || item == consumed || held + bytes <= budget;
                };
                if (!admitted_now()) {
                    Waiter waiter{item, bytes, {}};
                    waiting.push_back(&waiter);
                    waiter.room.wait(wait, admitted_now);
                    waiting.erase(std::find(waiting.begin(), waiting.end(), &waiter));
                }
                if (stop) {
                    throw PipelineStopped();
                }
                held += bytes;
                admitted[item] += bytes;
            };
            std::exception_ptr error;
            try {
                produce(item, results[item].emplace(), admit);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            failure[item] = error;
            done[item] = 1;
            if (item == consumed) {
                ready.notify_one();
            }
        }
    };

    std::vector<std::thread> threads;
    auto finish = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
            for (Waiter* waiter : waiting) {
                waiter->room.notify_one();
            }
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        threads.clear();
    };
    for (unsigned i = 0; i < workers && i < count; ++i) {
        threads.emplace_back(work);
    }
    try {
        for (std::size_t item = 0; item < count; ++item) {
            std::exception_ptr error;
            {
                std::unique_lock<std::mutex> lock(mutex);
                ready.wait(lock, [&] { return done[item] != 0; });
                error = failure[item];
            }
            if (error) {
                std::rethrow_exception(error);
            }
            consume(item, *results[item]);
            results[item].reset();
            {
                std::lock_guard<std::mutex> lock(mutex);
                consumed = item + 1;
                held -= admitted[item];
                for (Waiter* waiter : waiting) {
                    if (waiter->item == consumed || held + waiter->bytes <= budget) {
                        waiter->room.notify_one();
                    }
                }
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
