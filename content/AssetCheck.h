#pragma once
// The start-up check of the data assets: every asset in the resource folder is read through its
// own loader, and the names one asset gives of another's things (clips) are looked up. A damaged
// asset stops the game before its first frame rather than playing on built-in defaults.

#include <string>

namespace content {

class AssetCheck {
  public:
    /// Empty when every asset loads; otherwise the first fault, naming the file and the field
    /// ("resources/weathers.json: weathers[0].fogEnd: must be 0 to 100000, found -1").
    static std::string FirstError();
};

}  // namespace content
