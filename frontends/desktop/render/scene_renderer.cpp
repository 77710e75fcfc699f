#include "frontends/desktop/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/render_snapshot.h"
#include "frontends/desktop/render/ground_cover.h"
#include "frontends/desktop/render/material_look.h"
#include "frontends/desktop/render/occlusion_map.h"
#include "frontends/desktop/render/shaders.h"

namespace bv {
namespace {
constexpr int kShadowSize = 512;
constexpr float kShadowReach = 45;  // metres around the point the camera looks at
constexpr Vec3 kDefaultToSun{0.4f, 0.8f, 0.45f};
constexpr float kOccluderSize = 2;  // metres: a box this thick every way can hide things
constexpr size_t kOccluders = 16;   // the nearest, which hide the most
// Metres from the camera where one band of standing things ends and the next begins.
constexpr std::array<float, 3> kBandEdges{30, 60, 120};

// The six planes of a view, each (normal, distance) with the inside positive.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1],
                               t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& plane : p) plane /= glm::length(Vec3(plane));
    return p;
}

// Flat things (the ground, streets, pavements, kerbs): they lie on the terrain and cast no
// shadow worth a pass.
bool isGround(Pattern p) {
    return p == Pattern::Grass || p == Pattern::Asphalt || p == Pattern::Pavement || p == Pattern::Kerb;
}

bool sphereInside(const std::array<glm::vec4, 6>& planes, Vec3 centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// The terrain's height field and the ground drawn over it, which its mesh leaves out.
std::uint64_t terrainKey(const RenderTerrain& t, const std::vector<GroundRect>& cover) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&t.width, sizeof t.width);
    mix(&t.length, sizeof t.length);
    mix(&t.spacing, sizeof t.spacing);
    mix(&t.origin, sizeof t.origin);
    mix(t.heights.data(), t.heights.size() * sizeof(float));
    mix(cover.data(), cover.size() * sizeof(GroundRect));
    return h;
}

struct Lighting {
    Vec3 toSun = glm::normalize(kDefaultToSun);
    Vec3 sunColor{1, 0.95f, 0.85f};
    Vec3 sky{0.55f, 0.62f, 0.75f};
};

Lighting lightingOf(const RenderSnapshot& s) {
    Lighting l;
    for (const auto& light : s.lights) {
        const Vec3 c = Vec3{light.color.r, light.color.g, light.color.b} * light.intensity;
        if (light.directional) {
            l.toSun = -light.direction;
            l.sunColor = c;
        } else {
            l.sky = c;
        }
    }
    return l;
}

void setVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

// The screen's corners (in normalised device coordinates) cut to where the view looks above the
// horizon. How high a ray at the far plane points changes linearly across the screen, so one
// straight cut of the screen's rectangle gives the sky's polygon: empty when looking down at
// the ground, the whole screen when looking up.
std::vector<glm::vec2> skyCorners(const glm::mat4& inverseViewProjection, Vec3 camera) {
    const std::array<glm::vec2, 4> screen{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    auto height = [&](glm::vec2 p) {
        const glm::vec4 far = inverseViewProjection * glm::vec4(p, 1, 1);
        return far.y / far.w - camera.y;
    };
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < screen.size(); ++i) {
        const glm::vec2 a = screen[i], b = screen[(i + 1) % screen.size()];
        const float ha = height(a), hb = height(b);
        if (ha >= 0) out.push_back(a);
        if ((ha >= 0) != (hb >= 0)) out.push_back(a + (b - a) * (ha / (ha - hb)));
    }
    return out;
}

}  // namespace

SceneRenderer::SceneRenderer() {
    std::string error;
    if (!shadow_.build(shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !sky_.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) {
        Log::error(fmt::format("binrovia: the 3D scene cannot be drawn: {}", error));
        return;
    }
    glGenBuffers(1, &shadowInstances_.id);
    glGenBuffers(1, &viewInstances_.id);
    glGenVertexArrays(1, &skyVao_);
    InstanceData nothing{};
    nothing.world[15] = 1;  // every vertex at the origin: no area to draw
    glGenBuffers(1, &warmInstance_);
    glBindBuffer(GL_ARRAY_BUFFER, warmInstance_);
    glBufferData(GL_ARRAY_BUFFER, sizeof nothing, &nothing, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    makeShadowMap();
    warmUp();
    ready_ = true;
}

SceneRenderer::~SceneRenderer() {
    meshes_.clear();
    terrains_.clear();
    for (GLuint b : {shadowInstances_.id, viewInstances_.id})
        if (b) glDeleteBuffers(1, &b);
    if (warmInstance_) glDeleteBuffers(1, &warmInstance_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

void SceneRenderer::makeShadowMap() {
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Sixteen bits are 5 mm steps over the sun's 320 m of depth, far finer than the bias, and
    // half the memory that a lookup's four texels come from.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Beyond the map's edge nothing is in the sun's way: the casters are drawn inside a border
    // of one texel that keeps the cleared depth, and the edge repeats outwards (cheaper for a
    // software sampler than a border colour).
    setClampedSampling(GL_LINEAR);
    // Compared in the sampler: a linear filter then gives four shadow taps for one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const GpuMesh& SceneRenderer::meshFor(const std::string& shape, glm::vec3 size, int sides) {
    const std::string key = fmt::format("{} {} {} {} {}", shape, size.x, size.y, size.z, sides);
    auto& mesh = meshes_[key];
    if (!mesh) mesh = std::make_unique<GpuMesh>(buildShape(shape, size, sides));
    return *mesh;
}

const GpuMesh& SceneRenderer::terrainMesh(const RenderTerrain& terrain) {
    auto& built = terrains_[terrainKey(terrain, groundCover_)];
    if (!built.mesh) built.mesh = std::make_unique<GpuMesh>(buildTerrain(terrain, groundCover_));
    built.lastFrame = framesDrawn_;
    return *built.mesh;
}

void SceneRenderer::collect(const RenderSnapshot& s, const glm::mat4& viewProjection,
                            bool castersOnly, const Vec3* eye, std::vector<Batch>& batches) {
    const auto planes = frustumPlanes(viewProjection);
    // (mesh, pattern) -> the instances of that batch, in the order met.
    std::map<std::pair<int, const GpuMesh*>, std::vector<InstanceData>> groups;
    // How far the world matrix stretches each of the object's own axes.
    auto axisScales = [](const glm::mat4& world) {
        return Vec3{glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))};
    };
    auto scaleOf = [&](const glm::mat4& world) {
        const Vec3 a = axisScales(world);
        return std::max({a.x, a.y, a.z});
    };
    // In the view, the nearest big boxes (the buildings) hide what stands wholly behind them.
    if (eye) {
        occluders_.clear();
        for (const auto& item : s.items) {
            const Mesh& m = s.meshes[static_cast<size_t>(item.mesh)];
            if (m.shape != "box") continue;
            const Vec3 size = m.size * axisScales(item.world);
            if (std::min({size.x, size.y, size.z}) < kOccluderSize) continue;
            const Vec3 centre = Vec3(item.world[3]);
            if (!sphereInside(planes, centre, glm::length(size) / 2)) continue;
            occluders_.push_back({glm::dot(centre - *eye, centre - *eye), &item});
        }
        const size_t n = std::min(occluders_.size(), kOccluders);
        std::partial_sort(occluders_.begin(), occluders_.begin() + static_cast<std::ptrdiff_t>(n),
                          occluders_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        occlusion_.begin(viewProjection);
        for (size_t i = 0; i < n; ++i) {
            const RenderItem& item = *occluders_[i].second;
            occlusion_.addBox(item.world, s.meshes[static_cast<size_t>(item.mesh)].size, *eye);
        }
    }
    auto add = [&](const GpuMesh& mesh, const glm::mat4& world, const Material* paint,
                   const Material* trim, Pattern pattern, const Mesh* shape = nullptr) {
        const Vec3 centre = Vec3(world[3]);
        const float radius = mesh.radius() * scaleOf(world);
        if (!sphereInside(planes, centre, radius)) return;
        // Streets, pavements and kerbs behind the nearest buildings too: drawn after them, they
        // would still be rasterised to fail the depth test.
        if (eye && shape) {
            const bool boxed = shape->shape == "box" || shape->shape == "plane";
            const auto corners = boxed ? boxCorners(world, shape->size)
                                       : boxCorners(glm::translate(glm::mat4(1), centre), Vec3(2 * radius));
            if (occlusion_.hidden(corners)) return;
        }
        if (castersOnly && isGround(pattern)) return;
        InstanceData d{};
        std::memcpy(d.world, glm::value_ptr(world), sizeof d.world);
        const Color c = paint ? paint->color : Color{};
        const Color t = trim ? trim->color : c;
        d.color[0] = c.r, d.color[1] = c.g, d.color[2] = c.b, d.color[3] = c.a;
        d.params[0] = static_cast<float>(pattern);
        d.params[1] = t.r, d.params[2] = t.g, d.params[3] = t.b;
        groups[{static_cast<int>(pattern), &mesh}].push_back(d);
    };
    // Each mesh and material of the snapshot is looked up once, not once per item.
    meshOf_.assign(s.meshes.size(), nullptr);
    patternOf_.assign(s.materials.size(), -1);
    groundCover_.clear();
    for (const auto& item : s.items) {
        const Mesh& m = s.meshes[static_cast<size_t>(item.mesh)];
        auto& mesh = meshOf_[static_cast<size_t>(item.mesh)];
        // The sun's map is 18 cm a texel: its round casters need not be as smooth as the view's.
        if (!mesh) mesh = &meshFor(m.shape, m.size, castersOnly ? kCoarseRoundSides : kRoundSides);
        const Material* paint = s.material(item, 0);
        Pattern pattern = Pattern::Plain;
        if (paint) {
            int& p = patternOf_[static_cast<size_t>(s.materialSlots[static_cast<size_t>(item.firstSlot)])];
            if (p < 0) p = static_cast<int>(patternOf(*paint));
            pattern = static_cast<Pattern>(p);
        }
        // All of the ground, seen or not, so that the terrain's mesh is built once.
        if (!castersOnly && isGround(pattern))
            if (auto rect = groundRectOf(m.shape, m.size, item.world)) groundCover_.push_back(*rect);
        add(*mesh, item.world, paint, s.material(item, 1), pattern, &m);
    }
    static const Material kTerrainGrass{"terrain_grass", {0.3f, 0.48f, 0.22f, 1}, "", {}};
    if (!castersOnly) {
        for (const auto& t : s.terrains) {
            // The terrain's corner is its origin: its bounding sphere is about the corner too.
            add(terrainMesh(t), glm::translate(glm::mat4(1), t.origin), &kTerrainGrass, nullptr,
                Pattern::Grass);
        }
        // A terrain gone, or the ground over it changed, leaves its old mesh unused.
        std::erase_if(terrains_, [this](const auto& t) { return t.second.lastFrame != framesDrawn_; });
    }
    batches.clear();
    if (!eye) {
        for (auto& [key, list] : groups) {
            batches.push_back({key.first, key.second, instances_.size(), static_cast<int>(list.size())});
            instances_.insert(instances_.end(), list.begin(), list.end());
        }
        return;
    }
    // Near things first, so that the depth test spares the shading of what they hide: each
    // batch's instances from the nearest, and the ground (streets, pavements and kerbs, then the
    // grass under them) after all that stands on it. What stands is split into bands of
    // distance, each band's batches by their nearest instance before the next band's, so that a
    // far building of one pattern is not drawn before a near one of another that hides it.
    auto distance2 = [eye](const InstanceData& d) {
        const Vec3 p{d.world[12], d.world[13], d.world[14]};
        return glm::dot(p - *eye, p - *eye);
    };
    auto groundRank = [](int pattern) {
        const auto p = static_cast<Pattern>(pattern);
        if (p == Pattern::Grass) return 2;
        return p == Pattern::Asphalt || p == Pattern::Pavement || p == Pattern::Kerb ? 1 : 0;
    };
    auto bandOf = [](float d2) {
        int band = 0;
        for (float edge : kBandEdges) band += d2 >= edge * edge;
        return band;
    };
    struct Ordered {
        int rank, band;
        float nearest;
        const GpuMesh* mesh;
        int pattern;
        const InstanceData* first;
        int count;
    };
    std::vector<Ordered> order;
    order.reserve(groups.size());
    for (auto& [key, list] : groups) {
        std::sort(list.begin(), list.end(), [&](const InstanceData& a, const InstanceData& b) {
            return distance2(a) < distance2(b);
        });
        const int rank = groundRank(key.first);
        for (size_t i = 0; i < list.size();) {
            const float nearest = distance2(list[i]);
            const int band = rank == 0 ? bandOf(nearest) : 0;
            size_t end = i + 1;
            while (end < list.size() && (rank != 0 || bandOf(distance2(list[end])) == band)) ++end;
            order.push_back({rank, band, nearest, key.second, key.first, &list[i], static_cast<int>(end - i)});
            i = end;
        }
    }
    std::sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.band != b.band ? a.band < b.band : a.nearest < b.nearest;
    });
    for (const auto& o : order) {
        batches.push_back({o.pattern, o.mesh, instances_.size(), o.count});
        instances_.insert(instances_.end(), o.first, o.first + o.count);
    }
}

const GlProgram* SceneRenderer::litProgram(int pattern) {
    if (auto it = lit_.find(pattern); it != lit_.end()) return it->second.get();
    if (litFailed_[pattern]) return nullptr;
    const std::string head =
        fmt::format("#version 330 core\n#define PATTERN {}\n{}", pattern, shaders::kScenePatterns);
    const std::string vertex = head + shaders::kSceneVertex;
    const std::string fragment = head + shaders::kSceneFragment;
    auto program = std::make_unique<GlProgram>();
    std::string error;
    if (!program->build(vertex.c_str(), fragment.c_str(), error)) {
        Log::error(fmt::format("binrovia: pattern {} cannot be drawn: {}", pattern, error));
        litFailed_[pattern] = true;
        return nullptr;
    }
    return (lit_[pattern] = std::move(program)).get();
}

void SceneRenderer::setLitUniforms(const GlProgram& p) {
    glUniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(frame_.viewProjection));
    glUniformMatrix4fv(p.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(frame_.shadowMatrix));
    setVec3(p.uniform("uToSun"), frame_.toSun);
    setVec3(p.uniform("uSunColor"), frame_.sunColor);
    setVec3(p.uniform("uSkyColor"), frame_.sky);
    setVec3(p.uniform("uGroundColor"), frame_.ground);
    setVec3(p.uniform("uHaze"), frame_.haze);
    setVec3(p.uniform("uCamera"), frame_.camera);
    glUniform1f(p.uniform("uHazeDensity"), 0.0035f);
    glUniform1i(p.uniform("uShadowMap"), 0);
}

void SceneRenderer::warmUp() {
    // Each instance has no size and the sky's fan no area: nothing is drawn.
    const GpuMesh& mesh = meshFor("box", Vec3{1, 1, 1});
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glViewport(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // The sun's pass, into its map.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(shadow_.id());
    mesh.draw(warmInstance_, 0, 1);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The lit pass's state: the framebuffer it draws into, depth written, the sun's map on unit 0.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    for (int pattern = 0; pattern <= static_cast<int>(Pattern::Glow); ++pattern) {
        if (const GlProgram* program = litProgram(pattern)) {
            glUseProgram(program->id());
            mesh.draw(warmInstance_, 0, 1);
        }
    }
    // The sky's, at the far plane without writing depth.
    const glm::vec2 point[3]{};
    glUseProgram(sky_.id());
    glUniform2fv(sky_.uniform("uCorners"), 3, glm::value_ptr(point[0]));
    glBindVertexArray(skyVao_);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    // The driver makes its code for them now, not in the first frame drawn.
    glFinish();
}

void SceneRenderer::InstanceBuffer::upload(const std::vector<InstanceData>& instances) {
    const size_t bytes = instances.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, id);
    // A new store each frame (grown as needed), so that the driver need not wait for last
    // frame's draws to be done with the old one.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

int SceneRenderer::drawBatches(const std::vector<Batch>& batches, GLuint buffer, bool lit) {
    int bound = -1;
    int calls = 0;
    for (const auto& b : batches) {
        if (lit && b.pattern != bound) {
            const GlProgram* program = litProgram(b.pattern);
            if (!program) continue;
            glUseProgram(program->id());
            setLitUniforms(*program);
            bound = b.pattern;
        }
        b.mesh->draw(buffer, b.first * sizeof(InstanceData), b.count);
        ++calls;
    }
    return calls;
}

int SceneRenderer::draw(const RenderSnapshot& s, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    if (!ready_) {
        // Its programs failed to build (reported once): black.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return 0;
    }
    ++framesDrawn_;
    if (!s.camera.present) return 0;
    const RenderCamera& cam = s.camera;
    const int vx = static_cast<int>(cam.viewport.x * static_cast<float>(width));
    const int vy = static_cast<int>(cam.viewport.y * static_cast<float>(height));
    const int vw = std::max(1, static_cast<int>(cam.viewport.w * static_cast<float>(width)));
    const int vh = std::max(1, static_cast<int>(cam.viewport.h * static_cast<float>(height)));
    const glm::mat4 viewProjection =
        cam.projection(static_cast<float>(vw) / static_cast<float>(vh)) * cam.view;
    const Lighting light = lightingOf(s);
    const Vec3 haze{0.74f, 0.8f, 0.86f};
    const Vec3 zenith{0.32f, 0.52f, 0.82f};

    // The sun's view: an orthographic box around the ground the camera looks at.
    const Vec3 forward = Vec3(cam.world[2]);
    const Vec3 focus = cam.position + glm::normalize(Vec3{forward.x, 0, forward.z} + Vec3{0, 1e-4f, 0}) * (kShadowReach * 0.6f);
    const Vec3 up = std::abs(light.toSun.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    const glm::mat4 lightView = glm::lookAt(focus + light.toSun * 150.0f, focus, up);
    const glm::mat4 lightMatrix =
        glm::ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.0f, 320.0f) * lightView;

    // The sun's casters first: their map is drawn and handed to the rasteriser while the view's
    // list is made.
    instances_.clear();
    collect(s, lightMatrix, true, nullptr, shadowBatches_);
    shadowInstances_.upload(instances_);

    int drawCalls = 0;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);

    // 1. The sun's depth.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, kShadowSize - 2, kShadowSize - 2);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Only the faces turned to the sun, which hide the rest of each closed caster: half the
    // pixels. The sun's view is not mirrored, so those wind counter-clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadow_.id());
    glUniformMatrix4fv(shadow_.uniform("uLightMatrix"), 1, GL_FALSE, glm::value_ptr(lightMatrix));
    drawCalls += drawBatches(shadowBatches_, shadowInstances_.id, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glFlush();

    instances_.clear();
    collect(s, viewProjection, false, &cam.position, viewBatches_);
    viewInstances_.upload(instances_);

    // Where neither the town nor the sky is drawn, the view looks below the horizon: haze; round
    // a viewport smaller than the target, black.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    if (vx > 0 || vy > 0 || vx + vw < width || vy + vh < height) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glClearColor(haze.x * 0.95f, haze.y * 0.95f, haze.z * 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    glDisable(GL_BLEND);
    // 2. The scene, lit, near things first (see collect) so that the depth test spares the
    // shading of what they hide: a software renderer pays for every shaded pixel. The world's +Z
    // forward mirrors GL's eye space, so front faces wind clockwise on screen.
    glViewport(vx, vy, vw, vh);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    frame_.viewProjection = viewProjection;
    frame_.shadowMatrix = glm::mat4{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1} * lightMatrix;
    frame_.toSun = light.toSun;
    frame_.sunColor = light.sunColor;
    frame_.sky = light.sky;
    frame_.ground = light.sky * Vec3{0.55f, 0.5f, 0.42f};
    frame_.haze = haze;
    frame_.camera = cam.position;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    drawCalls += drawBatches(viewBatches_, viewInstances_.id, true);

    // 3. The sky above the horizon, at the far plane, only where nothing was drawn.
    const glm::mat4 inverse = glm::inverse(viewProjection);
    const auto corners = skyCorners(inverse, cam.position);
    if (corners.size() >= 3) {
        glDisable(GL_CULL_FACE);
        glUseProgram(sky_.id());
        glUniform2fv(sky_.uniform("uCorners"), static_cast<GLsizei>(corners.size()),
                     glm::value_ptr(corners[0]));
        glUniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(inverse));
        setVec3(sky_.uniform("uCamera"), cam.position);
        setVec3(sky_.uniform("uToSun"), light.toSun);
        setVec3(sky_.uniform("uSunColor"), light.sunColor);
        setVec3(sky_.uniform("uZenith"), zenith);
        setVec3(sky_.uniform("uHaze"), haze);
        glBindVertexArray(skyVao_);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(corners.size()));
        ++drawCalls;
    }

    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    // The town is rasterised while the UI is built over it.
    glFlush();
    return drawCalls;
}

}  // namespace bv
