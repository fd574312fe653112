#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <deque>
#include "e2e/GameProcess.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

// The real game on its own X server (1280 x 1024, no window manager) while its
// window is resized with xdotool and switched to fullscreen with F11.
namespace {

namespace fs = std::filesystem;

const double startUpSeconds = 90.0;
const double quitSeconds = 30.0;
// Frames take a fraction of a second on the software renderer; a new size shows within this.
const double redrawSeconds = 20.0;

struct Size {
    int width = 0;
    int height = 0;
};

// A screenshot of the window's area, 8 bits per channel.
struct Picture {
    Size size;
    std::vector<uint8_t> rgb;

    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * size.width + x) * 3]; }

    // Mean brightness (0..255) of a rectangle.
    double brightness(int x0, int y0, int x1, int y1) const
    {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += (at(x, y)[0] + at(x, y)[1] + at(x, y)[2]) / 3.0;
        return sum / ((x1 - x0) * (y1 - y0));
    }

    // The darkest of the four 6-pixel strips along the picture's edges: a black
    // band left by a viewport that did not follow the window shows here.
    double darkestEdge() const
    {
        const int w = size.width, h = size.height, strip = 6;
        return std::min({brightness(0, 0, w, strip), brightness(0, h - strip, w, h), brightness(0, 0, strip, h),
                         brightness(w - strip, 0, w, h)});
    }
};

// Bounding box of a set of pixels.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The speedometer's dark blue glass face: bluer than the grey road and its
// shadows, darker than the sky and the dial's light rim.
bool dialFace(const uint8_t* p)
{
    return p[2] >= p[0] + 6 && p[2] >= p[1] + 5 && p[2] < 110;
}

// The largest connected patch of dial-face pixels in the bottom-right quarter,
// where the gauges sit.
Box dialBox(const Picture& picture)
{
    const int w = picture.size.width, h = picture.size.height;
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    Box best;
    size_t bestCount = 0;
    for (int y = h / 2; y < h; ++y)
        for (int x = w / 2; x < w; ++x) {
            if (seen[size_t(y) * w + x] || !dialFace(picture.at(x, y)))
                continue;
            Box box{x, y, x, y};
            size_t count = 0;
            std::deque<std::pair<int, int>> open{{x, y}};
            seen[size_t(y) * w + x] = 1;
            while (!open.empty()) {
                const auto [px, py] = open.front();
                open.pop_front();
                ++count;
                box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px),
                       std::max(box.bottom, py)};
                const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& n : next) {
                    if (n[0] < w / 2 || n[0] >= w || n[1] < h / 2 || n[1] >= h)
                        continue;
                    uint8_t& mark = seen[size_t(n[1]) * w + n[0]];
                    if (!mark && dialFace(picture.at(n[0], n[1]))) {
                        mark = 1;
                        open.emplace_back(n[0], n[1]);
                    }
                }
            }
            if (count > bestCount) {
                bestCount = count;
                best = box;
            }
        }
    return best;
}

// Where the dial should be: the HUD is laid out for 4:3 in units of half the
// screen height; its face has a radius of 0.27 centred 0.313 units from the
// right edge and 0.34 from the bottom. A window narrower than 4:3 shrinks the
// whole HUD to fit across.
struct ExpectedDial {
    double diameter, centreFromRight, centreFromBottom;
};

ExpectedDial expectedDial(Size window)
{
    const double aspect = double(window.width) / window.height;
    const double pixelsPerUnit = window.height / 2.0 * std::min(1.0, aspect / (4.0 / 3.0));
    return {2 * 0.27 * pixelsPerUnit, (4.0 / 3.0 - 1.02) * pixelsPerUnit, 0.34 * pixelsPerUnit};
}

// The shipped level's game, with the window's size and picture at hand.
class WindowedGame : public GameSession {
public:
    WindowedGame() : GameSession(sourceFolder()) {}

    // A key as the player presses it: to the focused window.
    void press(const std::string& key)
    {
        xserver.run("timeout 10 xdotool windowfocus --sync " + window);
        send("key " + key);
    }

    Size windowSize()
    {
        Size size;
        const std::string shell = xserver.run("xdotool getwindowgeometry --shell " + window);
        std::istringstream lines(shell);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0)
                size.width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0)
                size.height = std::stoi(line.substr(7));
        }
        return size;
    }

    // The window's area of the screen (it sits at the top-left corner), kept as a PNG beside the logs.
    Picture screenshot(Size size)
    {
        const fs::path png = logs.path / ("window" + std::to_string(pictures++) + ".png");
        const fs::path raw = logs.path / "shot.rgb";
        const std::string crop = std::to_string(size.width) + "x" + std::to_string(size.height) + "+0+0";
        xserver.run("import -window root -crop " + crop + " +repage " + png.string());
        xserver.run("convert " + png.string() + " -depth 8 rgb:" + raw.string());
        Picture picture{size, {}};
        const std::string bytes = readFile(raw);
        picture.rgb.assign(bytes.begin(), bytes.end());
        if (picture.rgb.size() != size_t(size.width) * size.height * 3)
            picture.rgb.assign(size_t(size.width) * size.height * 3, 0);
        return picture;
    }

    // Screenshots until the whole window is drawn (no dark edge), at most redrawSeconds.
    Picture drawnPicture(Size size)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(redrawSeconds);
        Picture picture = screenshot(size);
        while (picture.darkestEdge() < 20.0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            picture = screenshot(size);
        }
        // One more frame, so that the HUD of the new size is surely on it.
        waitForFrames(2, redrawSeconds);
        return screenshot(size);
    }

    void quit()
    {
        press("Escape");
        EXPECT_EQ(game.wait(quitSeconds), 0);
        EXPECT_EQ(err().find("GL:"), std::string::npos) << err();
        EXPECT_EQ(err().find("gebunden"), std::string::npos) << err();
        EXPECT_NE(out().find("Spiel beendet!"), std::string::npos);
    }

private:
    int pictures = 0;
};

void expectWholeUndistortedHud(const Picture& picture)
{
    const ExpectedDial expected = expectedDial(picture.size);
    const Box dial = dialBox(picture);
    ASSERT_GT(dial.width(), 0) << "no dial on the picture";
    // Round, at its size: the HUD is neither stretched nor cut.
    EXPECT_NEAR(double(dial.width()) / dial.height(), 1.0, 0.05) << dial.width() << " x " << dial.height();
    EXPECT_NEAR(dial.width(), expected.diameter, expected.diameter * 0.06);
    // In its corner.
    const double centreX = (dial.left + dial.right) / 2.0, centreY = (dial.top + dial.bottom) / 2.0;
    EXPECT_NEAR(picture.size.width - centreX, expected.centreFromRight, 6.0);
    EXPECT_NEAR(picture.size.height - centreY, expected.centreFromBottom, 6.0);
}

TEST(WindowSizeTest, ResizedWindowIsFilledWithAWholeUndistortedPicture)
{
    WindowedGame session;
    ASSERT_TRUE(session.startPlaying(startUpSeconds)) << session.out() << session.err();
    const struct {
        const char* what;
        Size size;
    } steps[] = {
        {"as opened", {1024, 768}},
        {"wide, as a maximised window", {1280, 1000}},
        {"narrower than 4:3", {800, 900}},
        {"tiny", {8, 8}},
        {"restored from tiny", {1024, 768}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (&step != &steps[0])
            session.send("windowsize " + session.window + " " + std::to_string(step.size.width) + " " +
                         std::to_string(step.size.height));
        const Size size = session.windowSize();
        ASSERT_EQ(size.width, step.size.width);
        ASSERT_EQ(size.height, step.size.height);
        const Picture picture = session.drawnPicture(size);
        if (size.width < 100) {
            EXPECT_TRUE(session.waitForFrames(3, redrawSeconds)) << "no frames that tiny";
            continue;
        }
        EXPECT_GE(picture.darkestEdge(), 20.0) << "a black band along an edge";
        expectWholeUndistortedHud(picture);
    }
    session.quit();
}

TEST(WindowSizeTest, F11CoversTheScreenAndRestoresTheWindow)
{
    WindowedGame session;
    ASSERT_TRUE(session.startPlaying(startUpSeconds)) << session.out() << session.err();
    const struct {
        const char* what;
        Size size;
    } steps[] = {
        {"fullscreen", {1280, 1024}},  // the X server's one screen
        {"window again", {1024, 768}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        session.press("F11");
        Size size;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(redrawSeconds);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            size = session.windowSize();
        } while ((size.width != step.size.width || size.height != step.size.height) &&
                 std::chrono::steady_clock::now() < end);
        ASSERT_EQ(size.width, step.size.width);
        ASSERT_EQ(size.height, step.size.height);
        const Picture picture = session.drawnPicture(size);
        EXPECT_GE(picture.darkestEdge(), 20.0) << "a black band along an edge";
        expectWholeUndistortedHud(picture);
    }
    session.quit();
}

}  // namespace
