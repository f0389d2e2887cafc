/*
 * Reduces stored sessions and events to the numbers of the summary. From lays out one row per
 * session and the funnel steps first, then goes through the events once, updating counts, revenue
 * and funnel together, and sorts the tables at the end. WriteText only reads the finished report.
 * The running totals and the funnel follow the order of the events given, so they make sense only
 * when that order is chronological.
 */
#include "app/AnalyticsReport.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

namespace app {
namespace {

// Only the start of the name is compared, so whatever follows the prefix makes no difference to
// the run count.
bool IsRunStart(const engine::StoredEvent& e) {
    return e.service == "game_analytics" && e.name.starts_with("GameStarted_Mode_");
}

bool AnswersPrivacy(const engine::StoredEvent& e) {
    return e.service == "mediation" && e.name == "has_user_consent";
}

// The division drops the fraction of a second: 90500 ms becomes 90 s and prints as 1970-01-01
// 00:01:30. gmtime_r fills the caller's struct instead of a shared static one.
std::string UtcText(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// Adds one record to its network and format row and appends a point to the time series. `totals`
// belongs to the caller and must live across the calls, because it carries each series' sum from
// one record to the next.
void AddRevenue(AnalyticsReport& report, std::map<std::string, double>& totals,
                const engine::StoredEvent& e) {
    // With exceptions off, broken JSON gives a discarded value, which is not an object. Such an
    // event adds no revenue, though From has already counted it by name.
    const nlohmann::json params = nlohmann::json::parse(e.params, nullptr, false);
    if (!params.is_object()) return;
    const std::string network = params.value("adNetwork", "?");
    const std::string format = params.value("adType", "?");
    const double amount = params.value("amount", 0.0);
    auto it = std::find_if(report.revenue.begin(), report.revenue.end(), [&](const auto& r) {
        return r.network == network && r.format == format;
    });
    // Inserting may move the vector's storage, so the iterator is taken anew from insert before it
    // is used below.
    if (it == report.revenue.end()) it = report.revenue.insert(it, {network, format, 0, 0});
    ++it->records;
    it->amount += amount;
    const std::string series = network + " / " + format;
    // A new series starts at 0 and the addition yields the updated sum: amounts 0.5 and then 0.25
    // give points at 0.5 and 0.75.
    report.revenueOverTime.push_back({e.atMs, series, totals[series] += amount});
}

}  // namespace

AnalyticsReport AnalyticsReport::From(const std::vector<engine::StoredSession>& sessions,
                                      const std::vector<engine::StoredEvent>& events) {
    AnalyticsReport report;
    report.eventCount = static_cast<int>(events.size());
    std::map<int64_t, size_t> sessionIndex;
    for (const auto& s : sessions) {
        sessionIndex[s.id] = report.sessions.size();
        report.sessions.push_back({s.id, s.startedMs, 0, 0});
    }
    // The positions are fixed and used below: 0 is the first launch, 1 the privacy answer, and run
    // n sits at 1 + n. With no sessions the first step holds 0, which reads as not reached.
    report.funnel.push_back({"first launch", sessions.empty() ? 0 : sessions.front().id});
    report.funnel.push_back({"privacy answered", 0});
    for (int run = 1; run <= funnelRuns; ++run)
        report.funnel.push_back({fmt::format("run {}", run), 0});

    std::map<std::pair<std::string, std::string>, int> counts;
    std::map<std::string, double> totals;
    int runs = 0;
    for (const auto& e : events) {
        ++counts[{e.service, e.name}];
        const auto s = sessionIndex.find(e.session);
        // An event whose session is not in the list still counts by name, for revenue and in the
        // funnel; only the per-session numbers skip it. The pointer stays valid because no session
        // is added during this loop.
        Session* session = s == sessionIndex.end() ? nullptr : &report.sessions[s->second];
        if (session) ++session->events;
        if (e.service == "ad_revenue" && e.name == "revenue") AddRevenue(report, totals, e);
        // Session 0 means not reached yet, so the first answer sets the step and later ones leave
        // it alone.
        if (AnswersPrivacy(e) && report.funnel[1].session == 0)
            report.funnel[1].session = e.session;
        if (!IsRunStart(e)) continue;
        if (session) ++session->runs;
        // The third run fills funnel[4]. From the eleventh on the counter still grows, but no step
        // is written, which keeps the index inside the funnel.
        if (++runs <= funnelRuns) report.funnel[1 + static_cast<size_t>(runs)].session = e.session;
    }
    // The map yields its keys sorted by service and then name, and the stable sort keeps that
    // order among equal counts, so the same events always print the same table.
    for (const auto& [key, count] : counts) report.byName.push_back({key.first, key.second, count});
    std::stable_sort(report.byName.begin(), report.byName.end(),
                     [](const auto& a, const auto& b) { return a.count > b.count; });
    std::stable_sort(report.revenue.begin(), report.revenue.end(),
                     [](const auto& a, const auto& b) { return a.amount > b.amount; });
    return report;
}

void AnalyticsReport::WriteText(std::ostream& out) const {
    fmt::print(out, "{} sessions, {} events\n\nEvents by name\n", sessions.size(), eventCount);
    fmt::print(out, "  {:<16} {:<44} {:>7}\n", "service", "name", "count");
    for (const auto& n : byName)
        fmt::print(out, "  {:<16} {:<44} {:>7}\n", n.service, n.name, n.count);
    fmt::print(out, "\nRevenue by network and format\n");
    fmt::print(out, "  {:<24} {:<14} {:>8} {:>14}\n", "network", "format", "records",
               "revenue (USD)");
    if (revenue.empty()) fmt::print(out, "  (no revenue recorded)\n");
    for (const auto& r : revenue)
        fmt::print(out, "  {:<24} {:<14} {:>8} {:>14.6f}\n", r.network, r.format, r.records,
                   r.amount);
    fmt::print(out, "\nSessions\n  {:>7}  {:<19} {:>7} {:>5}\n", "session", "started (UTC)",
               "events", "runs");
    for (const auto& s : sessions)
        fmt::print(out, "  {:>7}  {:<19} {:>7} {:>5}\n", s.id, UtcText(s.startedMs), s.events,
                   s.runs);
    fmt::print(out, "\nFirst launch to the tenth run\n");
    for (const auto& step : funnel)
        fmt::print(out, "  {:<18} {}\n", step.label,
                   step.session ? fmt::format("session {}", step.session) : "not yet");
}

}  // namespace app
