// The terrain's mesh leaves out the cells that the town's flat ground hides: which faces count
// as ground, and which cells they hide.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/render_snapshot.h"
#include "frontends/desktop/render/ground_cover.h"
#include "frontends/desktop/render/mesh_builder.h"

namespace bv::test {
namespace {

glm::mat4 placed(Vec3 at, Vec3 scale, float turnDegrees = 0, Vec3 axis = {0, 1, 0}) {
    const glm::mat4 t = glm::translate(glm::mat4(1), at);
    return glm::scale(glm::rotate(t, glm::radians(turnDegrees), axis), scale);
}

TEST(GroundCover, LevelFacesSquareToTheAxesAreGroundAndNothingElse) {
    const auto street = groundRectOf("plane", {1, 1, 1}, placed({0, 0.01f, 0}, {12, 1, 220}));
    ASSERT_TRUE(street);
    EXPECT_FLOAT_EQ(street->minX, -6);
    EXPECT_FLOAT_EQ(street->maxZ, 110);
    EXPECT_FLOAT_EQ(street->top, 0.01f);
    const auto pavement = groundRectOf("box", {1, 1, 1}, placed({10, 0.06f, 0}, {4, 0.12f, 2}));
    ASSERT_TRUE(pavement);
    EXPECT_FLOAT_EQ(pavement->top, 0.12f) << "a box's top";
    const auto turned = groundRectOf("box", {1, 1, 1}, placed({0, 0, 0}, {4, 1, 2}, 90));
    ASSERT_TRUE(turned) << "a quarter turn stays square to the axes";
    EXPECT_NEAR(turned->maxX, 1, 1e-5);
    EXPECT_NEAR(turned->maxZ, 2, 1e-5);
    EXPECT_FALSE(groundRectOf("plane", {1, 1, 1}, placed({0, 0, 0}, {4, 1, 4}, 30)))
        << "turned askew it covers less than its bounds";
    EXPECT_FALSE(groundRectOf("plane", {1, 1, 1}, placed({0, 0, 0}, {4, 1, 4}, 10, {1, 0, 0})))
        << "tilted";
    EXPECT_FALSE(groundRectOf("plane", {1, 1, 1}, placed({0, 0, 0}, {4, 1, 4}, 180, {1, 0, 0})))
        << "upside down";
    EXPECT_FALSE(groundRectOf("cylinder", {1, 1, 1}, glm::mat4(1)));
}

TEST(GroundCover, AnAreaIsCoveredOnlyWhollyAndFromAtOrAboveItsHighestPoint) {
    const GroundRect cell{0, 0, 10, 10, 0};
    const GroundRect left{-1, -1, 4, 11, 0.1f}, right{4, -1, 11, 11, 0.1f};
    EXPECT_TRUE(coveredBy(cell, 0.1f, {left, right})) << "two halves meeting";
    EXPECT_FALSE(coveredBy(cell, 0.2f, {left, right})) << "the terrain rises through them";
    EXPECT_FALSE(coveredBy(cell, 0, {left})) << "half";
    const GroundRect rightSeam{4.0005f, -1, 11, 11, 0.1f}, rightGap{4.01f, -1, 11, 11, 0.1f};
    EXPECT_TRUE(coveredBy(cell, 0, {left, rightSeam})) << "a seam under a millimetre";
    EXPECT_FALSE(coveredBy(cell, 0, {left, rightGap})) << "a centimetre's gap shows";
    const GroundRect hole1{-1, -1, 11, 4, 0}, hole2{-1, 6, 11, 11, 0}, hole3{-1, 4, 4, 6, 0},
        hole4{6, 4, 11, 6, 0};
    EXPECT_FALSE(coveredBy(cell, 0, {hole1, hole2, hole3, hole4})) << "a hole in the middle";
    EXPECT_FALSE(coveredBy(cell, 0, {})) << "no ground";
}

TEST(GroundCover, TheTerrainMeshLeavesOutTheCellsTheGroundHides) {
    // 2 x 2 cells of 10 m, flat at 0 but for the far corner, raised; placed off the origin.
    RenderTerrain t;
    t.origin = {100, 0, 200};
    t.width = t.length = 3;
    t.spacing = 10;
    t.heights = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(buildTerrain(t, {}).indices.size(), 4u * 6);
    // A street over the near row of cells, and a lawn over the far row too low for the raised
    // corner: only the cell beside that corner is left out of the far row.
    const std::vector<GroundRect> cover{{100, 200, 120, 210, 0.01f}, {100, 210, 120, 220, 0.1f}};
    const MeshData data = buildTerrain(t, cover);
    EXPECT_EQ(data.indices.size(), 1u * 6);
    EXPECT_EQ(data.vertices.size(), 9u) << "the points stay";
    for (std::uint32_t i : data.indices) {
        const Vec3 p = data.vertices[i].position;
        EXPECT_GE(p.x, 10) << "the kept cell is the far one beside the raised corner";
        EXPECT_GE(p.z, 10);
    }
}

}  // namespace
}  // namespace bv::test
