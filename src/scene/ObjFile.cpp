#include "scene/ObjFile.h"
#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>
#include "scene/LineRules.h"

namespace {

enum class LineKind { Position, Normal, Uv, Face, Other };

// "v" followed by anything but n or t (also by nothing) is a position.
LineKind kindOf(std::string_view line)
{
    if (lineHasKey(line, "vn"))
        return LineKind::Normal;
    if (lineHasKey(line, "vt"))
        return LineKind::Uv;
    if (lineHasKey(line, "v"))
        return LineKind::Position;
    if (lineHasKey(line, "f"))
        return LineKind::Face;
    return LineKind::Other;
}

// Where a kind's values start and what a missing separator is called.
struct ValueLine {
    size_t start;
    const char* missingMessage;
};
constexpr ValueLine positionLine{2, "Could not read Vertex"};
constexpr ValueLine normalLine{3, "Could not read Normal"};
constexpr ValueLine uvLine{3, "Could not read Uv"};

template <int N>
glm::vec<N, float> readVector(std::string_view line, const ValueLine& format)
{
    double values[N] = {};
    readNumbers(line, format.start, N, format.missingMessage, values);
    glm::vec<N, float> result;
    for (int i = 0; i < N; ++i)
        result[i] = static_cast<float>(values[i]);
    return result;
}

// "p/t/n": three integers separated by slashes.
void readCorner(std::string_view corner, int32_t* out)
{
    size_t off = 0;
    for (int i = 0; i < 3; ++i) {
        size_t slash = corner.size();
        if (i < 2) {
            slash = corner.find('/', off);
            if (slash == std::string_view::npos)
                throw "Could not read Part of Face";
        }
        if (!extractInteger(textBetween(corner, off, slash), out[i]))
            throw "Unable to read Value";
        off = slash + 1;
    }
}

// Three corners from the third character on; the last stops before the line's
// final character (the CR), so anything after a fourth corner is ignored.
ObjFace readFace(std::string_view line)
{
    ObjFace face{};
    size_t pos = 2;
    for (int c = 0; c < 3; ++c) {
        size_t end = line.size() - 1;
        if (c < 2) {
            end = line.find(' ', pos);
            if (end == std::string_view::npos)
                throw "Could not read Face";
        }
        readCorner(textBetween(line, pos, end), &face[3 * c]);
        pos = end + 1;
    }
    return face;
}

int32_t checkedCount(size_t lines, const std::string& path)
{
    if (lines > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw "Too many lines in " + path;
    return static_cast<int32_t>(lines);
}

template <typename T>
void growTo(std::vector<T>& array, int32_t count)
{
    if (array.size() < static_cast<size_t>(count))
        array.resize(count);
}

}  // namespace

ObjFile::ObjFile(const std::string& path, bool quiet_) : AttribFile(path, quiet_ ? nullptr : "Open Object: "), quiet(quiet_)
{
    size_t counts[4] = {0, 0, 0, 0};  // by LineKind
    scan([&](std::string_view line) {
        LineKind kind = kindOf(line);
        if (kind != LineKind::Other)
            ++counts[static_cast<int>(kind)];
    });
    vertexCount = checkedCount(counts[static_cast<int>(LineKind::Position)], path);
    normalCount = checkedCount(counts[static_cast<int>(LineKind::Normal)], path);
    uvCount = checkedCount(counts[static_cast<int>(LineKind::Uv)], path);
    faceCount = checkedCount(counts[static_cast<int>(LineKind::Face)], path);
}

void ObjFile::read(std::vector<Vec3>& positions, std::vector<Vec3>& normals,
                   std::vector<Vec2>& uvs, std::vector<ObjFace>& faces)
{
    if (!quiet)
        std::cout << "reading Object: " << path << std::endl;
    // The caller sizes the arrays from the counts; a short one must not be overrun.
    growTo(positions, vertexCount);
    growTo(normals, normalCount);
    growTo(uvs, uvCount);
    growTo(faces, faceCount);

    // One pass stores every kind in file order. A faulty line ends the reading
    // of its kind only; the faults are then reported kind by kind, the first of
    // each, as separate passes per kind would meet them. The bounds only matter
    // if the file grew since it was counted.
    constexpr int kinds = 4;
    size_t next[kinds] = {0, 0, 0, 0};
    std::exception_ptr fault[kinds];
    const auto store = [&](LineKind kind, auto& array, auto readLine, std::string_view line) {
        const int k = static_cast<int>(kind);
        if (fault[k] || next[k] >= array.size())
            return;
        try {
            array[next[k]] = readLine(line);
            ++next[k];
        } catch (...) {
            fault[k] = std::current_exception();
        }
    };
    scan([&](std::string_view line) {
        switch (kindOf(line)) {
        case LineKind::Position:
            store(LineKind::Position, positions, [](std::string_view l) { return readVector<3>(l, positionLine); }, line);
            break;
        case LineKind::Normal:
            store(LineKind::Normal, normals, [](std::string_view l) { return readVector<3>(l, normalLine); }, line);
            break;
        case LineKind::Uv:
            store(LineKind::Uv, uvs, [](std::string_view l) { return readVector<2>(l, uvLine); }, line);
            break;
        case LineKind::Face:
            store(LineKind::Face, faces, readFace, line);
            break;
        case LineKind::Other:
            break;
        }
    });
    for (const std::exception_ptr& kindFault : fault)
        if (kindFault)
            std::rethrow_exception(kindFault);

    checkFaceIndices(faces);
}

void ObjFile::checkFaceIndices(const std::vector<ObjFace>& faces) const
{
    struct IndexKind {
        const char* name;
        int32_t count;
    };
    // In the order of a corner: position, texture coordinate, normal.
    const IndexKind kinds[3] = {{"position", vertexCount}, {"uv", uvCount}, {"normal", normalCount}};
    for (int32_t f = 0; f < faceCount; ++f) {
        for (int entry = 0; entry < 9; ++entry) {
            const IndexKind& kind = kinds[entry % 3];
            int32_t index = faces[f][entry];
            if (index >= 1 && index <= kind.count)
                continue;
            // The drawable indexes its arrays with these; refuse before anyone does.
            throw "Face index out of range in " + path + ": face " + std::to_string(f + 1) +
                " names " + kind.name + " " + std::to_string(index) + ", the file has " +
                std::to_string(kind.count);
        }
    }
}
