#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs produce(item, slot) for every item in [0, count) on worker threads and consume(item, slot)
// on the calling thread, strictly in item order. Slots are reused round robin, so at most
// slots.size() items are in flight and whatever a slot owns (a decoded image's pixel buffer, say)
// is allocated once and reused rather than allocated per item. An exception from produce is
// rethrown by the calling thread when it reaches that item; one from consume stops the workers
// and passes through.
template <typename Slot>
void RunOrdered(std::size_t count, std::vector<Slot>& slots, unsigned workers,
                const std::function<void(std::size_t, Slot&)>& produce,
                const std::function<void(std::size_t, Slot&)>& consume);

// How many decoding threads to use beside the calling thread.
unsigned DecodeThreads();

template <typename Slot>
void RunOrdered(std::size_t count, std::vector<Slot>& slots, unsigned workers,
                const std::function<void(std::size_t, Slot&)>& produce,
                const std::function<void(std::size_t, Slot&)>& consume) {
    const std::size_t slotCount = slots.size();
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;      // the next item a worker takes
    std::size_t consumed = 0;  // items the calling thread has finished
    std::vector<std::size_t> readyItem(slotCount, static_cast<std::size_t>(-1));
    std::vector<std::exception_ptr> failure(slotCount);
    bool stop = false;

    auto work = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            changed.wait(lock,
                         [&] { return stop || next >= count || next < consumed + slotCount; });
            if (stop || next >= count) {
                return;
            }
            const std::size_t item = next++;
            Slot& slot = slots[item % slotCount];
            lock.unlock();
            std::exception_ptr error;
            try {
                produce(item, slot);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            failure[item % slotCount] = error;
            readyItem[item % slotCount] = item;
            changed.notify_all();
        }
    };

    std::vector<std::thread> threads;
    auto finish = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        changed.notify_all();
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
            const std::size_t index = item % slotCount;
            std::exception_ptr error;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return readyItem[index] == item; });
                error = failure[index];
            }
            if (error) {
                std::rethrow_exception(error);
            }
            consume(item, slots[index]);
            {
                std::lock_guard<std::mutex> lock(mutex);
                consumed = item + 1;
            }
            changed.notify_all();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
