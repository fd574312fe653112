#pragma once
#include <string>
#include <vector>
#include "rescue/TrackLine.h"
#include "scene/GateLine.h"
#include "server/LapTrace.h"

// What a map of a track is drawn from: the level's own data.
struct TrackMap {
    TrackLine centre;
    GateLine finish;
    std::vector<GateLine> gates;  // in driving order
};

// Scene ground plane to picture: north up, the whole road with a margin.
class MapFrame {
public:
    MapFrame(const TrackMap& map, float width);
    float u(float x) const { return (x - left) * scale + margin; }
    float v(float y) const { return (top - y) * scale + margin; }
    float width() const { return pictureWidth; }
    float height() const { return pictureHeight; }
    float unit() const { return scale; }  // picture units per scene unit

private:
    float left = 0.0f, top = 0.0f, scale = 1.0f, margin = 0.0f;
    float pictureWidth = 0.0f, pictureHeight = 0.0f;
};

// The track drawn: the road with its edges; with the details, the start line
// and every gate with its number.
std::string roadSvg(const TrackMap& map, const MapFrame& frame, bool details);
// A lap's line coloured by its speed, from slowest to fastest (blue, green, red).
std::string speedLineSvg(const LapTrace& trace, const MapFrame& frame, float slowest, float fastest);
// A lap's line in one colour.
std::string plainLineSvg(const LapTrace& trace, const MapFrame& frame, const std::string& colour);
// The speed colours' key: a bar from slowest to fastest.
std::string speedKeySvg(float slowest, float fastest);

// A curve of a chart: its points (x increasing) and its colour.
struct ChartCurve {
    std::vector<float> x, y;
    std::string colour;
};
// A chart with axes, grid and the curves; yZero draws the zero line.
std::string chartSvg(const std::vector<ChartCurve>& curves, const std::string& xLabel, const std::string& yLabel,
                     bool yZero);
// "<svg viewBox=...>" around content, scaled to its box's width.
std::string svgElement(float width, float height, const std::string& label, const std::string& content);
