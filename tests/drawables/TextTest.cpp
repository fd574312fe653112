/*
 * Checks how Text turns a string into glyph squares, using a made-up font in which a white pixel
 * tells which glyph was drawn and where. The fixture writes font, material and glyph mesh before a
 * test finishes its Text. Finishing provides a buffer per character code, with the uvs moved to
 * that code's cell, and render steps along the line drawing one glyph per byte. glyphPixel repeats
 * that stepping to find the window pixel to read. Further tests cover moving the line, the passes
 * that skip text, and how long the glyph buffers live.
 */
#include "drawables/Text.h"
#include "drawables/DrawableFixture.h"

namespace {

constexpr int cellPixels = 16;

// A 256 x 256 font: glyph k in row k / 16 from the top, column k % 16. Only 'A'
// (65) and code 255 have a letter: an opaque white square in the middle of
// their cell; everything else is fully transparent.
Rgba fontPixel(int x, int y)
{
    // Pixel (20, 68) lies in row 68 / 16 = 4 and column 20 / 16 = 1, giving 4 * 16 + 1 = 65, the
    // code of 'A'.
    const int code = (y / cellPixels) * 16 + x / cellPixels;
    // The letter covers offsets 4 to 11, a quarter to three quarters of the cell, so a sample at
    // fraction 0.5 hits it and one at 0.1 misses it.
    const bool inLetter = x % cellPixels >= 4 && x % cellPixels < 12 && y % cellPixels >= 4 && y % cellPixels < 12;
    if (inLetter && (code == 'A' || code == 255))
        return {255, 255, 255, 255};
    return {0, 0, 0, 0};
}

// The glyph mesh: a square of one advance, uvs on glyph 0 (top-left cell).
const char* const charMesh =
    "v 0 0 0\r\nv 0.14 0 0\r\nv 0.14 0.14 0\r\nv 0 0.14 0\r\n"
    "vt 0 0.9375\r\nvt 0.0625 0.9375\r\nvt 0.0625 1\r\nvt 0 1\r\n"
    "vn 0 0 1\r\n"
    "f 1/1/1 2/2/1 3/3/1\r\n"
    "f 1/1/1 3/3/1 4/4/1\r\n";

// The mesh's uvs in draw order, corners 1 2 3 and 1 3 4 of its two faces; a change to charMesh has
// to be repeated here.
const Vec2 meshUvs[6] = {{0, 0.9375f}, {0.0625f, 0.9375f}, {0.0625f, 1}, {0, 0.9375f}, {0.0625f, 1}, {0, 1}};

class TextTest : public DrawableTest {
protected:
    void setUpWithContext() override
    {
        DrawableTest::setUpWithContext();
        hud = shippedProgram("hud");
        writeTexture("font.tga", {256, 256, 4}, fontPixel);
        writeMaterial("char", Vec4(1.0f), Vec4(1.0f), "font.tga");
        writeMesh("char", charMesh);
        // The tests draw without clearing first, so the colour is set and the clear done here.
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);  // blue shows through transparent texels
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    std::unique_ptr<Text> finishedText(const std::string& text)
    {
        auto line = std::make_unique<Text>(-0.5f, 0.0f, "text1", text);
        finishQuietly(*line, world, hud.get());
        return line;
    }

    // Window pixel at a point of glyph slot i of a line at (-0.5, 0), given in
    // fractions of the glyph's square.
    static Vec4 glyphPixel(int slot, float fx, float fy)
    {
        // The advance 0.14 times the text size 0.6 gives 0.084. The middle of slot 2 is then x =
        // -0.5 + 0.084 * 2.5 = -0.29 and y = 0.042; dividing x by the aspect ratio gives -0.2175,
        // which lands on pixel (400, 400).
        const float step = 0.14f * 0.6f;
        const float x = -0.5f + step * (slot + fx);
        const float y = step * fy;
        const float clipX = x / (4.0f / 3.0f);
        return pixelAt(static_cast<int>((clipX + 1.0f) / 2.0f * 1024.0f), static_cast<int>((y + 1.0f) / 2.0f * 768.0f));
    }

    std::unique_ptr<ShaderProgram> hud;
};

const Vec4 letter(1.0f, 1.0f, 1.0f, 1.0f);
const Vec4 background(0.0f, 0.0f, 1.0f, 1.0f);

}  // namespace

TEST_F(TextTest, FinishBuildsTheCharMeshUnderItsOwnName)
{
    Text line(0.3f, -0.2f, "text1", "Zeit: 00:00:00");
    // Capturing starts before finish, whose printed lines are compared as a whole, so their order
    // counts as well as their wording.
    CaptureStreams capture;
    line.finish(world, hud.get());
    EXPECT_EQ(capture.stdoutText(),
              "finish build: text1\n"
              "Finishing Object: char\n"
              "Open Material: Materials/char.material\n"
              "reading Material: Materials/char.material\n"
              "Textur 'Textures/font.tga' geladen\n"
              "Open Object: Objects/char.obj\n"
              "reading Object: Objects/char.obj\n"
              "make char vbo: text1\n"
              "make char vbos DONE: text1\n");
    EXPECT_EQ(line.name, "text1");
    EXPECT_EQ(line.materialName, "char");
    EXPECT_EQ(line.size, Vec3(0.6f));
    EXPECT_EQ(line.program, hud.get());
    EXPECT_EQ(line.drawCount, 6);
    EXPECT_TRUE(line.uvs.empty()) << "the glyph buffers hold the uvs";
    EXPECT_EQ(line.vertexBuffer, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextTest, GlyphBufferKShiftsTheUvsToCellK)
{
    auto line = finishedText("");
    // The codes include the turns of the grid: 15 ends the top row, 16 starts the next one and 255
    // is the last cell.
    for (int code : {0, 1, 15, 16, 17, 65, 128, 255}) {
        SCOPED_TRACE(code);
        const std::vector<float> data = bufferFloats(line->charBuffers[code]);
        // Each of the 6 vertices takes 12 floats, stored block by block. The 18 position floats
        // come first, which puts the uvs at 18 to 29.
        ASSERT_EQ(data.size(), 6u * 12);
        // For code 65 the shift is (0.0625, -0.25): one column right and four rows down, as v
        // falls from the top of the font. code / 16 must stay an integer division to give the row.
        const Vec2 shift(0.0625f * (code % 16), -0.0625f * (code / 16));
        for (int j = 0; j < 6; ++j) {
            const Vec2 uv(data[18 + 2 * j], data[18 + 2 * j + 1]);  // the uv block starts at byte 12n
            EXPECT_NEAR(uv.x, meshUvs[j].x + shift.x, 1e-6f);
            EXPECT_NEAR(uv.y, meshUvs[j].y + shift.y, 1e-6f);
        }
        EXPECT_EQ(Vec3(data[3], data[4], data[5]), Vec3(0.14f, 0.0f, 0.0f)) << "positions are the mesh's";
    }
}

TEST_F(TextTest, DrawsEachByteAsItsGlyphAtEvenSteps)
{
    // The text is four bytes long, the last one 0xff. Where char is signed that byte is -1, so the
    // glyph index has to come from its unsigned value 255.
    auto line = finishedText(std::string("A A\xff", 4));
    EXPECT_EQ(line->renderCulled(), 1);
    expectCleanGlState();
    EXPECT_EQ(glyphPixel(0, 0.5f, 0.5f), letter);
    EXPECT_EQ(glyphPixel(0, 0.1f, 0.1f), background) << "the glyph's surroundings stay transparent";
    EXPECT_EQ(glyphPixel(1, 0.5f, 0.5f), background) << "a space is glyph 32, empty in this font";
    EXPECT_EQ(glyphPixel(2, 0.5f, 0.5f), letter);
    EXPECT_EQ(glyphPixel(3, 0.5f, 0.5f), letter) << "code 255 has its own glyph";
    EXPECT_EQ(glyphPixel(4, 0.5f, 0.5f), background) << "nothing after the last byte";
}

TEST_F(TextTest, RenderLeavesTheRebuiltModelMatrixWhateverTheText)
{
    for (const char* text : {"", "A", "AAAAAAAAAAAAAAAAAAAA"}) {
        SCOPED_TRACE(text);
        auto line = finishedText(text);
        // A matrix that does not fit the line, so the check holds only if render builds its result
        // from position and size.
        line->modelMatrix = Mat4(3.0f);
        line->render();
        // The order matters: scaling before translating would shrink the offset from -0.5 to -0.3.
        EXPECT_EQ(line->modelMatrix, glm::scale(glm::translate(Mat4(1.0f), Vec3(-0.5f, 0.0f, 0.0f)), Vec3(0.6f)));
    }
    expectCleanGlState();
}

TEST_F(TextTest, SetTextMovesTheLineAndNeverDrawsInOtherPasses)
{
    auto line = finishedText("A");
    line->setText(0.2f, -0.3f, "AA");
    EXPECT_EQ(line->text, "AA");
    EXPECT_EQ(line->position, Vec3(0.2f, -0.3f, 0.0f));
    EXPECT_EQ(line->modelMatrix, glm::scale(glm::translate(Mat4(1.0f), Vec3(0.2f, -0.3f, 0.0f)), Vec3(0.6f)));

    // Back to the place glyphPixel reads; elsewhere the background check below would look beside
    // the line and prove nothing.
    line->setText(-0.5f, 0.0f, "A");
    line->renderBlur();
    line->renderDepth(hud.get(), Mat4(1.0f), Mat4(1.0f));
    EXPECT_EQ(line->renderBlurCulled(), 0);
    EXPECT_EQ(glyphPixel(0, 0.5f, 0.5f), background);
    expectCleanGlState();
}

TEST_F(TextTest, DestructorReleasesAllGlyphBuffers)
{
    auto line = finishedText("A");
    // A copy of the buffer names, needed because the member goes away with the line.
    const auto buffers = line->charBuffers;
    line.reset();
    for (GLuint buffer : buffers)
        ASSERT_FALSE(glIsBuffer(buffer));
}

// Every text of a world draws the same glyphs: the first text's buffers serve
// the others, each still prints its lines, draws, and the buffers live until
// the last text is gone.
TEST_F(TextTest, TheTextsOfAWorldShareOneSetOfGlyphBuffers)
{
    auto first = finishedText("");
    auto second = std::make_unique<Text>(-0.5f, 0.0f, "text2", "A");
    CaptureStreams capture;
    // The first text is still alive here, which lets this one take its buffers instead of making
    // new ones.
    second->finish(world, hud.get());
    EXPECT_NE(capture.stdoutText().find("make char vbo: text2\nmake char vbos DONE: text2\n"), std::string::npos)
        << capture.stdoutText();
    EXPECT_EQ(second->charBuffers, first->charBuffers);
    EXPECT_EQ(second->drawCount, 6);
    EXPECT_TRUE(second->uvs.empty());

    first.reset();
    second->render();
    expectCleanGlState();
    EXPECT_EQ(glyphPixel(0, 0.5f, 0.5f), letter) << "the second text draws with the first one's buffers";
    const auto buffers = second->charBuffers;
    // Without this check the loop after the reset would also pass for names that never were
    // buffers.
    EXPECT_TRUE(glIsBuffer(buffers['A']));
    second.reset();
    for (GLuint buffer : buffers)
        ASSERT_FALSE(glIsBuffer(buffer));
}
