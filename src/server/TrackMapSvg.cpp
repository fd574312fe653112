#include "server/TrackMapSvg.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "server/HtmlText.h"

namespace {
std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(value));
    return text;
}

std::string polyline(const std::vector<std::pair<float, float>>& points, const std::string& style)
{
    std::string svg = "<polyline fill=\"none\" " + style + " points=\"";
    for (const auto& point : points)
        svg += number(point.first) + "," + number(point.second) + " ";
    return svg + "\"/>";
}

// The centre line shifted sideways by offset (positive: left of the driving direction).
std::vector<std::pair<float, float>> shiftedLine(const TrackMap& map, const MapFrame& frame, float offset)
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i <= map.centre.size(); ++i) {
        const Vec3 p = map.centre.at(i);
        const Vec3 d = map.centre.direction(i);
        points.emplace_back(frame.u(p.x - d.y * offset), frame.v(p.y + d.x * offset));
    }
    return points;
}

std::string speedColour(float fraction)
{
    // Blue through green to red, as a heat map reads.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const int hue = int(std::lround(240.0f * (1.0f - fraction)));
    return "hsl(" + std::to_string(hue) + ",85%,45%)";
}

constexpr int speedSteps = 12;
}  // namespace

MapFrame::MapFrame(const TrackMap& map, float pictureWide)
{
    float right = -1e30f, bottom = 1e30f;
    left = 1e30f;
    top = -1e30f;
    const float reach = map.centre.halfWidth;
    for (const Vec3& p : map.centre.points) {
        left = std::min(left, p.x - reach);
        right = std::max(right, p.x + reach);
        top = std::max(top, p.y + reach);
        bottom = std::min(bottom, p.y - reach);
    }
    if (map.centre.points.empty())
        left = right = top = bottom = 0.0f;
    margin = pictureWide * 0.04f;
    const float wide = std::max(right - left, 1.0f);
    scale = (pictureWide - 2 * margin) / wide;
    pictureWidth = pictureWide;
    pictureHeight = std::max(top - bottom, 1.0f) * scale + 2 * margin;
}

std::string roadSvg(const TrackMap& map, const MapFrame& frame, bool details)
{
    if (map.centre.size() < 3)
        return "";
    const float half = map.centre.halfWidth;
    std::string svg = polyline(shiftedLine(map, frame, 0.0f),
                               "stroke=\"#c9c3b3\" stroke-linejoin=\"round\" stroke-width=\"" +
                                   number(2 * half * frame.unit()) + "\"");
    const std::string edge = "stroke=\"#555\" stroke-width=\"" + number(details ? 1.2f : 0.8f) + "\"";
    svg += polyline(shiftedLine(map, frame, half), edge);
    svg += polyline(shiftedLine(map, frame, -half), edge);
    if (!details)
        return svg;
    const auto line = [&](const GateLine& gate, const std::string& style) {
        return "<line x1=\"" + number(frame.u(gate.a.x)) + "\" y1=\"" + number(frame.v(gate.a.y)) + "\" x2=\"" +
               number(frame.u(gate.b.x)) + "\" y2=\"" + number(frame.v(gate.b.y)) + "\" " + style + "/>";
    };
    svg += "<g class=\"ziel\">" + line(map.finish, "stroke=\"#000\" stroke-width=\"5\"") +
           line(map.finish, "stroke=\"#fff\" stroke-width=\"5\" stroke-dasharray=\"4 4\"") + "</g>";
    for (size_t i = 0; i < map.gates.size(); ++i) {
        const GateLine& gate = map.gates[i];
        svg += "<g class=\"tor\">" + line(gate, "stroke=\"#1d5b8f\" stroke-width=\"2.5\"");
        // The number beyond the gate's end on the driver's left (a), clear of the road.
        const float dx = gate.a.x - gate.b.x, dy = gate.a.y - gate.b.y;
        const float length = std::max(std::hypot(dx, dy), 1e-3f);
        const float beyond = 14.0f / frame.unit();
        const float x = gate.a.x + dx / length * beyond, y = gate.a.y + dy / length * beyond;
        svg += "<circle cx=\"" + number(frame.u(x)) + "\" cy=\"" + number(frame.v(y)) +
               "\" r=\"9\" fill=\"#1d5b8f\"/><text x=\"" + number(frame.u(x)) + "\" y=\"" + number(frame.v(y) + 4.5f) +
               "\" text-anchor=\"middle\" font-size=\"13\" fill=\"#fff\">" + std::to_string(i + 1) + "</text></g>";
    }
    return svg;
}

std::string speedLineSvg(const LapTrace& trace, const MapFrame& frame, float slowest, float fastest)
{
    // Runs of points in one step of speed make one polyline each.
    std::string svg = "<g class=\"linie\" stroke-width=\"3\" stroke-linecap=\"round\" stroke-linejoin=\"round\">";
    const float span = std::max(fastest - slowest, 1.0f);
    const auto stepOf = [&](const TracePoint& p) {
        return std::clamp(int((std::fabs(p.speed) - slowest) / span * speedSteps), 0, speedSteps - 1);
    };
    size_t i = 0;
    while (i + 1 < trace.points.size()) {
        const int step = stepOf(trace.points[i]);
        std::vector<std::pair<float, float>> run = {{frame.u(trace.points[i].x), frame.v(trace.points[i].y)}};
        size_t j = i + 1;
        for (; j < trace.points.size(); ++j) {
            run.emplace_back(frame.u(trace.points[j].x), frame.v(trace.points[j].y));
            if (stepOf(trace.points[j]) != step)
                break;
        }
        svg += polyline(run, "stroke=\"" + speedColour((step + 0.5f) / speedSteps) + "\"");
        i = std::min(j, trace.points.size() - 1);
        if (j >= trace.points.size())
            break;
    }
    return svg + "</g>";
}

std::string plainLineSvg(const LapTrace& trace, const MapFrame& frame, const std::string& colour)
{
    std::vector<std::pair<float, float>> points;
    for (const TracePoint& p : trace.points)
        points.emplace_back(frame.u(p.x), frame.v(p.y));
    return polyline(points, "class=\"linie\" stroke=\"" + colour + "\" stroke-width=\"2.5\" stroke-linejoin=\"round\"");
}

std::string speedKeySvg(float slowest, float fastest)
{
    std::string svg = "<svg class=\"skala\" viewBox=\"0 0 280 30\" width=\"280\" height=\"30\" role=\"img\" "
                      "aria-label=\"Farben der Geschwindigkeit\">";
    for (int i = 0; i < speedSteps; ++i)
        svg += "<rect x=\"" + std::to_string(40 + i * 13) + "\" y=\"4\" width=\"13\" height=\"10\" fill=\"" +
               speedColour((i + 0.5f) / speedSteps) + "\"/>";
    svg += "<text x=\"36\" y=\"13\" font-size=\"11\" text-anchor=\"end\">" + number(slowest) +
           "</text><text x=\"200\" y=\"13\" font-size=\"11\">" + number(fastest) +
           " km/h</text></svg>";
    return svg;
}

std::string svgElement(float width, float height, const std::string& label, const std::string& content)
{
    return "<svg viewBox=\"0 0 " + number(width) + " " + number(height) +
           "\" preserveAspectRatio=\"xMidYMid meet\" role=\"img\" aria-label=\"" + htmlEscaped(label) +
           "\" xmlns=\"http://www.w3.org/2000/svg\">" + content + "</svg>";
}

std::string chartSvg(const std::vector<ChartCurve>& curves, const std::string& xLabel, const std::string& yLabel, bool yZero)
{
    const float width = 640, height = 240, left = 54, right = 12, top = 12, bottom = 34;
    float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
    for (const ChartCurve& curve : curves)
        for (size_t i = 0; i < curve.x.size() && i < curve.y.size(); ++i) {
            xMin = std::min(xMin, curve.x[i]);
            xMax = std::max(xMax, curve.x[i]);
            yMin = std::min(yMin, curve.y[i]);
            yMax = std::max(yMax, curve.y[i]);
        }
    if (xMin > xMax)
        xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    if (yZero) {
        yMin = std::min(yMin, 0.0f);
        yMax = std::max(yMax, 0.0f);
    }
    if (yMax - yMin < 1e-3f)
        yMax = yMin + 1.0f;
    if (xMax - xMin < 1e-3f)
        xMax = xMin + 1.0f;
    const float pad = (yMax - yMin) * 0.05f;
    yMin -= pad;
    yMax += pad;
    const auto px = [&](float x) { return left + (x - xMin) / (xMax - xMin) * (width - left - right); };
    const auto py = [&](float y) { return top + (yMax - y) / (yMax - yMin) * (height - top - bottom); };

    std::string svg = "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(width - left - right) +
                      "\" height=\"" + number(height - top - bottom) + "\" fill=\"#fff\" stroke=\"#999\"/>";
    // Five grid steps a side, their values at the axes.
    for (int k = 0; k <= 4; ++k) {
        const float y = yMin + (yMax - yMin) * float(k) / 4.0f;
        const float x = xMin + (xMax - xMin) * float(k) / 4.0f;
        svg += "<line x1=\"" + number(left) + "\" x2=\"" + number(width - right) + "\" y1=\"" + number(py(y)) + "\" y2=\"" +
               number(py(y)) + "\" stroke=\"#e3e0d6\"/>";
        svg += "<text x=\"" + number(left - 4) + "\" y=\"" + number(py(y) + 4) + "\" font-size=\"11\" text-anchor=\"end\">" +
               number(y) + "</text>";
        svg += "<text x=\"" + number(px(x)) + "\" y=\"" + number(height - bottom + 14) +
               "\" font-size=\"11\" text-anchor=\"middle\">" + std::to_string(int(std::lround(x))) + "</text>";
    }
    if (yZero)
        svg += "<line x1=\"" + number(left) + "\" x2=\"" + number(width - right) + "\" y1=\"" + number(py(0)) + "\" y2=\"" +
               number(py(0)) + "\" stroke=\"#555\"/>";
    svg += "<text x=\"" + number((left + width - right) / 2) + "\" y=\"" + number(height - 4) +
           "\" font-size=\"12\" text-anchor=\"middle\">" + htmlEscaped(xLabel) + "</text>";
    svg += "<text x=\"12\" y=\"" + number((top + height - bottom) / 2) + "\" font-size=\"12\" text-anchor=\"middle\" "
           "transform=\"rotate(-90 12 " + number((top + height - bottom) / 2) + ")\">" + htmlEscaped(yLabel) + "</text>";
    for (const ChartCurve& curve : curves) {
        std::vector<std::pair<float, float>> points;
        for (size_t i = 0; i < curve.x.size() && i < curve.y.size(); ++i)
            points.emplace_back(px(curve.x[i]), py(curve.y[i]));
        svg += polyline(points, "class=\"kurve\" stroke=\"" + curve.colour + "\" stroke-width=\"1.8\"");
    }
    return svgElement(width, height, yLabel + " \xc3\xbc" "ber " + xLabel, svg);
}
