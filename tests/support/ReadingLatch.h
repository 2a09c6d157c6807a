#pragma once
// A value the GUI thread sets while a reading off it waits for it: the reading holds
// until the value satisfies it (at most ten seconds, so that a fault fails its test
// instead of hanging it), the GUI thread sets it and wakes the reading.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class ReadingLatch {
public:
    // On the GUI thread.
    void set(int value)
    {
        {
            const std::lock_guard<std::mutex> hold(m_guard);
            m_value = value;
        }
        m_changed.notify_all();
    }

    // On the reading's thread: the value once it satisfies `wanted`, or the last one
    // set when ten seconds passed first.
    int waitFor(const std::function<bool(int)>& wanted)
    {
        std::unique_lock<std::mutex> hold(m_guard);
        m_changed.wait_for(hold, std::chrono::seconds(10), [&] { return wanted(m_value); });
        return m_value;
    }

private:
    std::mutex m_guard;
    std::condition_variable m_changed;
    int m_value = 0;
};
