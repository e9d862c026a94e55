// Numbered tasks done on several threads, their results taken in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A set of worker threads that calls produce(i) for the numbered tasks of a
// batch and lets the calling thread consume(i) each result in the order of the
// numbers. Every thread and all the memory it needs are set up when it is
// constructed, so that a batch allocates nothing. With one thread no thread is
// started and a batch produces and consumes each task in turn.
class ordered_work {
public:
    // Results are consumed at most window tasks behind the newest one
    // produced, so that no more than window of them are held at a time.
    ordered_work(unsigned thread_count, std::size_t window);
    ordered_work(const ordered_work&) = delete;
    ordered_work& operator=(const ordered_work&) = delete;
    ~ordered_work();

    // Calls produce(i) on the worker threads and consume(i) on the calling
    // thread, each once and for every i below count; consume(i) in ascending
    // order, each once produce(i) has returned.
    template <typename producer, typename consumer>
    void perform(std::size_t count, producer& produce, consumer& consume)
    {
        if (threads.empty()) {
            for (std::size_t i = 0; i < count; ++i) {
                produce(i);
                consume(i);
            }
            return;
        }
        start(count, &call<producer>, &produce);
        for (std::size_t i = 0; i < count; ++i) {
            wait_for(i);
            consume(i);
            mark_consumed();
        }
        finish();
    }

private:
    using task_function = void (*)(void* context, std::size_t index);
    template <typename producer>
    static void call(void* context, std::size_t index)
    {
        (*static_cast<producer*>(context))(index);
    }

    void start(std::size_t count, task_function function, void* context);
    void wait_for(std::size_t index);
    void mark_consumed();
    void finish();
    void work();
    bool task_available() const;

    std::mutex mutex;
    std::condition_variable task_ready;
    std::condition_variable task_done;
    std::size_t window;
    std::unique_ptr<bool[]> done; // by index modulo window
    task_function task = nullptr;
    void* task_context = nullptr;
    std::size_t task_count = 0;
    std::size_t next_task = 0;
    std::size_t consumed = 0;
    std::size_t awaited = 0; // the result the calling thread waits for
    bool stopping = false;
    std::vector<std::thread> threads;
};
