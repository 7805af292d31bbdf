/*
 * Times a stretch of code on a clock that never runs backwards, counting from the stopwatch's
 * construction, and words a target's outcome.
 */
#pragma once

#include <chrono>

namespace qordale {

class Stopwatch {
  public:
    double Milliseconds() const {
        const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start_;
        return elapsed.count();
    }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
};

inline const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

}  // namespace qordale
