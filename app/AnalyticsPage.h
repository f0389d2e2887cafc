#pragma once
// The analytics summary as one self-contained web page: the tables of the summary and three
// plots (events per session, revenue by network and format over time, the road from the first
// launch to the tenth run), drawn as inline SVG by the page's own script from the data embedded
// in it. Nothing is loaded from anywhere: a browser without a network shows it whole.

#include <string>

#include "app/AnalyticsReport.h"

namespace app {

class AnalyticsPage {
  public:
    static std::string Html(const AnalyticsReport& report, const std::string& storePath);

  private:
    static std::string DataJson(const AnalyticsReport& report);
    static std::string Tables(const AnalyticsReport& report);
    static std::string Escape(std::string_view text);
};

}  // namespace app
