/*
 * Builds one HTML document from an AnalyticsReport by filling a fixed template with the style, the
 * tables, the report as JSON and a script. The C++ side draws no shapes: the script parses the
 * JSON in the browser and fills the three empty svg elements. Text takes two routes, through
 * Escape when it lands in markup and through DataJson when it lands in the data block. The JSON
 * keys and the element ids must match the ones the script looks up.
 */
#include "app/AnalyticsPage.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>

namespace app {
namespace {

// Draws every plot into its <svg> from the embedded data, then marks the body as drawn.
constexpr const char* kScript = R"JS(
const data = JSON.parse(document.getElementById('data').textContent);
const NS = 'http://www.w3.org/2000/svg';
const W = 720, H = 260, L = 60, R = 20, T = 20, B = 40;
const colours = ['#e8961c', '#3b82c4', '#4caf50', '#c0392b', '#8e44ad', '#16a085'];
function el(parent, name, attrs, text) {
  const e = document.createElementNS(NS, name);
  for (const k in attrs) e.setAttribute(k, attrs[k]);
  if (text !== undefined) e.textContent = text;
  parent.appendChild(e);
  return e;
}
function axes(svg, maxY, label) {
  el(svg, 'line', {x1: L, y1: H - B, x2: W - R, y2: H - B, class: 'axis'});
  el(svg, 'line', {x1: L, y1: T, x2: L, y2: H - B, class: 'axis'});
  el(svg, 'text', {x: L - 6, y: T + 4, 'text-anchor': 'end', class: 'tick'}, String(maxY));
  el(svg, 'text', {x: L - 6, y: H - B, 'text-anchor': 'end', class: 'tick'}, '0');
  el(svg, 'text', {x: 12, y: T + (H - T - B) / 2, class: 'label',
                   transform: `rotate(-90 12 ${T + (H - T - B) / 2})`}, label);
}
function drawSessions(svg) {
  const s = data.sessions, maxY = Math.max(1, ...s.map(x => x.events));
  axes(svg, maxY, 'events');
  const step = (W - L - R) / Math.max(1, s.length), bw = Math.max(2, step * 0.7);
  s.forEach((x, i) => {
    const h = (H - T - B) * x.events / maxY, bx = L + i * step + (step - bw) / 2;
    el(svg, 'rect', {x: bx, y: H - B - h, width: bw, height: h, class: 'bar'})
      .appendChild(document.createElementNS(NS, 'title')).textContent =
        `session ${x.id}: ${x.events} events, ${x.runs} runs`;
    el(svg, 'text', {x: bx + bw / 2, y: H - B + 16, 'text-anchor': 'middle', class: 'tick'}, String(x.id));
  });
  return s.length;
}
function drawRevenue(svg) {
  const series = data.revenue;
  const all = series.flatMap(s => s.points);
  if (!all.length) {
    el(svg, 'text', {x: W / 2, y: H / 2, 'text-anchor': 'middle', class: 'empty'}, 'no revenue recorded');
    return 0;
  }
  const t0 = Math.min(...all.map(p => p[0])), t1 = Math.max(t0 + 1, ...all.map(p => p[0]));
  const maxY = Math.max(...all.map(p => p[1]));
  axes(svg, maxY.toFixed(4), 'USD');
  const x = t => L + (W - L - R) * (t - t0) / (t1 - t0), y = v => H - B - (H - T - B) * v / maxY;
  series.forEach((s, i) => {
    let d = `M ${x(t0)} ${y(0)}`;
    let last = 0;
    for (const [t, v] of s.points) { d += ` L ${x(t)} ${y(last)} L ${x(t)} ${y(v)}`; last = v; }
    d += ` L ${x(t1)} ${y(last)}`;
    el(svg, 'path', {d, class: 'series', stroke: colours[i % colours.length]});
    el(svg, 'text', {x: W - R - 4, y: T + 14 + 16 * i, 'text-anchor': 'end', class: 'legend',
                     fill: colours[i % colours.length]}, `${s.name}: ${last.toFixed(4)}`);
  });
  el(svg, 'text', {x: L, y: H - 8, class: 'tick'}, new Date(t0).toISOString().slice(0, 19) + 'Z');
  el(svg, 'text', {x: W - R, y: H - 8, 'text-anchor': 'end', class: 'tick'},
     new Date(t1).toISOString().slice(0, 19) + 'Z');
  return series.length;
}
function drawFunnel(svg) {
  const steps = data.funnel, rowH = (H - T - 10) / steps.length, full = W - 190 - R;
  steps.forEach((s, i) => {
    const y = T + i * rowH;
    el(svg, 'text', {x: 180, y: y + rowH * 0.7, 'text-anchor': 'end', class: 'tick'}, s.label);
    el(svg, 'rect', {x: 190, y: y + 2, width: s.session ? full : 2, height: rowH - 4,
                     class: s.session ? 'step reached' : 'step'});
    el(svg, 'text', {x: 196, y: y + rowH * 0.7, class: 'inbar'},
       s.session ? `session ${s.session}` : 'not yet');
  });
  return steps.length;
}
const drawn = {sessions: drawSessions(document.getElementById('events-per-session')),
               revenue: drawRevenue(document.getElementById('revenue-over-time')),
               funnel: drawFunnel(document.getElementById('funnel'))};
document.body.dataset.plots = 'drawn';
document.body.dataset.drawn = JSON.stringify(drawn);
)JS";

// The class names are those the script sets on its svg elements, and td.n marks the number cells
// written by Tables, so a rename has to be made in both places. The braces need no doubling
// because Html passes this text to fmt as an argument, not as part of the format string.
constexpr const char* kStyle = R"CSS(
body { font: 14px/1.4 sans-serif; margin: 24px; color: #1b1f27; background: #f6f7f9; }
h1 { font-size: 22px; } h2 { font-size: 17px; margin-top: 28px; }
svg { background: #fff; border: 1px solid #d5d9e0; }
.axis { stroke: #555; } .tick, .legend, .label, .inbar, .empty { font-size: 11px; }
.bar { fill: #e8961c; } .series { fill: none; stroke-width: 2; }
.step { fill: #d5d9e0; } .step.reached { fill: #3b82c4; } .inbar { fill: #fff; }
table { border-collapse: collapse; background: #fff; } td, th { border: 1px solid #d5d9e0; padding: 3px 8px; }
td.n { text-align: right; }
)CSS";

}  // namespace

// Works byte by byte. The bytes of multi-byte UTF-8 characters never equal one of the five ASCII
// characters handled here, so they pass through unchanged. Both kinds of quote are replaced, so
// the result also fits inside a quoted attribute. Call it once per text: a second pass would
// escape the ampersands the first one wrote.
std::string AnalyticsPage::Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Turns the report into the object the script reads. Invalid UTF-8 in a name is replaced while
// dumping, since the library's default is to throw on it, and one bad event name would then cost
// the whole page.
std::string AnalyticsPage::DataJson(const AnalyticsReport& report) {
    // The three arrays exist from the start, so an empty report still gives the script lists to
    // walk instead of missing keys.
    nlohmann::json data{{"sessions", nlohmann::json::array()},
                        {"revenue", nlohmann::json::array()},
                        {"funnel", nlohmann::json::array()}};
    // The start time is left out: the script places the bars by their position in the list and
    // labels them with the id.
    for (const auto& s : report.sessions)
        data["sessions"].push_back({{"id", s.id}, {"events", s.events}, {"runs", s.runs}});
    // The points of all series come mixed in one list, and this map remembers where each series
    // sits in the revenue array. Points of A, B, A go to positions 0, 1, 0, so A ends up with two
    // points. The order of first appearance also decides a series' colour and legend row in the
    // script.
    std::map<std::string, size_t> seriesIndex;
    for (const auto& p : report.revenueOverTime) {
        // The array's size is read before the push below, so it is exactly the position the new
        // series is about to take.
        auto [it, added] = seriesIndex.try_emplace(p.series, data["revenue"].size());
        if (added)
            data["revenue"].push_back({{"name", p.series}, {"points", nlohmann::json::array()}});
        // Both values are numbers, so the braces make a two-element array of time and total, which
        // the script reads as p[0] and p[1].
        data["revenue"][it->second]["points"].push_back({p.atMs, p.total});
    }
    for (const auto& step : report.funnel)
        data["funnel"].push_back({{"label", step.label}, {"session", step.session}});
    // inside a <script> element nothing may close it early
    std::string json = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // JSON reads an escaped slash as a plain slash, so the parsed data stays the same. The
    // replacement is three characters long, which is why the search goes on at at + 3.
    for (size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at + 3))
        json.replace(at, 2, "<\\/");
    return json;
}

// Rows keep the order of the report, which From has already sorted. Text cells go through Escape,
// while numbers are formatted directly, with amounts at six decimals as in WriteText.
std::string AnalyticsPage::Tables(const AnalyticsReport& report) {
    std::string html =
        "<h2>Events by name</h2><table><tr><th>service</th><th>name</th><th>count</th></tr>";
    for (const auto& n : report.byName)
        html += fmt::format("<tr><td>{}</td><td>{}</td><td class=n>{}</td></tr>", Escape(n.service),
                            Escape(n.name), n.count);
    html +=
        "</table><h2>Revenue by network and format</h2><table><tr><th>network</th>"
        "<th>format</th><th>records</th><th>revenue (USD)</th></tr>";
    for (const auto& r : report.revenue)
        html +=
            fmt::format("<tr><td>{}</td><td>{}</td><td class=n>{}</td><td class=n>{:.6f}</td></tr>",
                        Escape(r.network), Escape(r.format), r.records, r.amount);
    return html + "</table>";
}

// The placeholders are filled in the order of the arguments, so a new one has to go in at the same
// place in both. The policy refuses every load and allows only inline script and style, so an
// external file or image added to the page would be blocked. The data block has a JSON type and is
// therefore not executed. It and the svg elements stand before the script because the script looks
// them up as soon as it runs.
std::string AnalyticsPage::Html(const AnalyticsReport& report, const std::string& storePath) {
    return fmt::format(
        "<!DOCTYPE html>\n<html lang=en><head><meta charset=utf-8>"
        "<meta http-equiv=Content-Security-Policy content=\"default-src 'none'; "
        "script-src 'unsafe-inline'; style-src 'unsafe-inline'\">"
        "<title>Lanesplit analytics</title><style>{}</style></head><body>"
        "<h1>Lanesplit analytics</h1><p>{} sessions, {} events, from {}</p>"
        "<h2>Events per session</h2><svg id=events-per-session width=720 height=260></svg>"
        "<h2>Revenue by network and format over time</h2>"
        "<svg id=revenue-over-time width=720 height=260></svg>"
        "<h2>From the first launch to the tenth run</h2><svg id=funnel width=720 height=260></svg>"
        "{}<script type=application/json id=data>{}</script><script>{}</script></body></html>\n",
        kStyle, report.sessions.size(), report.eventCount, Escape(storePath), Tables(report),
        DataJson(report), kScript);
}

}  // namespace app
