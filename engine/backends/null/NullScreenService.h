#pragma once
// The screen of headless runs: there is no display to keep awake, so it keeps every request in
// order for tests to read.

#include <vector>

#include "engine/render/ScreenService.h"

namespace engine {

class NullScreenService : public ScreenService {
  public:
    /// Every sleep timeout asked for, oldest first.
    const std::vector<SleepTimeout>& SleepTimeoutRequests() const { return requests; }

  protected:
    void ApplySleepTimeout(SleepTimeout timeout) override { requests.push_back(timeout); }

  private:
    std::vector<SleepTimeout> requests;
};

}  // namespace engine
