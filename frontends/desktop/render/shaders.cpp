#include "frontends/desktop/render/shaders.h"

namespace bv::shaders {

// Both stages of a pattern's program, after its PATTERN: streets, kerbs, pavements and the
// walls (brick, plaster, glass, stone) are boxes, whose light is one value per face: taken from
// the triangle's first vertex, it costs the rasteriser nothing per pixel.
const char* const kScenePatterns = R"(
#if PATTERN == 1 || PATTERN == 2 || (PATTERN >= 4 && PATTERN <= 8)
#define LIGHT flat
#else
#define LIGHT
#endif
)";

// A software renderer pays for every instruction and every interpolated value per pixel, so what
// is smooth across a face is worked out per vertex: the light from the sky, the ground and the sun
// (exact on the town's flat faces), and for all but the ground, whose faces are long streets and
// pavements, the haze and the glass's sheen. Built, like the fragment shader, after its PATTERN
// and kScenePatterns.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iWorld;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCamera;
uniform float uHazeDensity;
invariant gl_Position;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vShadow;
LIGHT out vec3 vAmbient;
LIGHT out vec3 vSunLight;
out float vHaze;
out float vSheen;
flat out vec3 vLocalNormal;
flat out vec3 vScale;
flat out vec4 vColor;
void main() {
    vec4 world = iWorld * vec4(aPosition, 1.0);
    mat3 m = mat3(iWorld);
    vScale = vec3(length(m[0]), length(m[1]), length(m[2]));
    // Crossing streets lie in one plane: the north-south one is drawn on top.
    if (int(iParams.x + 0.5) == 1 && vScale.z > vScale.x) world.y += 0.006;
    vWorld = world.xyz;
    vec3 n = normalize(m * (aNormal / max(vScale * vScale, vec3(1e-8))));
    vLocal = aPosition;
    vLocalNormal = aNormal;
    vColor = iColor;
    float toSun = max(dot(n, uToSun), 0.0);
    vAmbient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vSunLight = uSunColor * toSun;
    vec3 eye = world.xyz - uCamera;
    float d = length(eye);
    vHaze = 1.0 - exp(-d * uHazeDensity);
    float facing = 1.0 - abs(dot(eye / max(d, 1e-4), n));
    vSheen = facing * facing * facing;
    // The sun's view is orthographic (w is 1); faces at a grazing angle to it take more bias.
    vShadow = (uShadowMatrix * world).xyz;
    vShadow.z -= 0.0015 + 0.003 * (1.0 - toSun);
    gl_Position = uViewProjection * world;
}
)";

// Built once per pattern with "#define PATTERN n" after the version line: the pattern is a
// constant, so each program holds its own pattern's code only. A software renderer runs every
// branch of a fragment shader for a block of pixels, so each pattern's code is kept short:
// arithmetic hashes (no sine), each hash and glass colour worked out once, no noise on roofs.
const char* const kSceneFragment = R"(
#define GROUND (PATTERN == 1 || PATTERN == 2 || PATTERN == 3 || PATTERN == 8)
in vec3 vWorld;
in vec3 vLocal;
in vec3 vShadow;
LIGHT in vec3 vAmbient;
LIGHT in vec3 vSunLight;
in float vHaze;
in float vSheen;
flat in vec3 vLocalNormal;
flat in vec3 vScale;
flat in vec4 vColor;
uniform vec3 uSkyColor;
uniform vec3 uHaze;
uniform vec3 uCamera;
uniform float uHazeDensity;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
// 1 on a line of half-width w (in cells) at every whole value of x, softened by the pixel size.
float gridLine(float x, float w) {
    float d = abs(fract(x + 0.5) - 0.5);
    float aa = fwidth(x);
    return 1.0 - smoothstep(w, w + aa, d);
}
// Dark panes that mirror the sky at a grazing look, warm where lit from inside.
vec3 glassColor(float lit) {
    vec3 pane = mix(vec3(0.12, 0.16, 0.22), uSkyColor * 0.9, 0.25 + 0.6 * vSheen);
    return mix(pane, vec3(0.95, 0.82, 0.5), lit * 0.7);
}

// `detail` fades fine lines out with distance (1 near, 0 from about 90 m).
vec3 albedo(vec3 base, float detail, out vec3 emissive) {
    emissive = vec3(0.0);
#if PATTERN == 1  // asphalt
    bool alongZ = vScale.z > vScale.x;
    float across = (alongZ ? vLocal.x : vLocal.z) * (alongZ ? vScale.x : vScale.z);
    float along = (alongZ ? vLocal.z : vLocal.x) * (alongZ ? vScale.z : vScale.x);
    float width = alongZ ? vScale.x : vScale.z;
    vec3 c = base * (0.9 + 0.2 * noise(vWorld.xz * 2.5));
    float aa = fwidth(across);
    float dash = step(fract(along / 6.0), 0.5) * (1.0 - smoothstep(0.08, 0.08 + aa, abs(across)));
    float edge = 1.0 - smoothstep(0.07, 0.07 + aa, abs(abs(across) - (width * 0.5 - 0.6)));
    return mix(c, vec3(0.92, 0.9, 0.82), max(dash, edge));
#elif PATTERN == 2  // kerb
    float along = abs(vLocal.x * vScale.x) > abs(vLocal.z * vScale.z) ? vLocal.x * vScale.x : vLocal.z * vScale.z;
    return mix(base, vec3(0.92), step(0.5, fract(along)));
#elif PATTERN == 3  // grass
    float g = noise(vWorld.xz * 0.35) * 0.6 + noise(vWorld.xz * 3.0) * 0.4;
    return base * (0.75 + 0.5 * g);
#elif PATTERN == 8  // pavement slabs
    if (vLocalNormal.y < 0.5) return base * 0.9;
    vec2 slab = vWorld.xz / 1.5;
    float line = max(gridLine(slab.x, 0.03), gridLine(slab.y, 0.03)) * detail;
    return base * (0.92 + 0.12 * hash(floor(slab))) * (1.0 - 0.25 * line);
#elif PATTERN >= 4 && PATTERN <= 7  // buildings
    if (vLocalNormal.y > 0.5) {  // a flat roof with a parapet of the wall's colour
        float edge = min(0.5 - abs(vLocal.x), 0.5 - abs(vLocal.z)) * min(vScale.x, vScale.z);
        return edge < 0.35 ? base * 0.85 : vec3(0.34, 0.33, 0.32);
    }
    if (vLocalNormal.y < -0.5) return base;
    // The wall face in metres: u across it from its centre, h up from the ground.
    bool faceAlongZ = abs(vLocalNormal.x) > 0.5;
    float u = faceAlongZ ? vLocal.z * vScale.z : vLocal.x * vScale.x;
    float width = faceAlongZ ? vScale.z : vScale.x;
    float h = (vLocal.y + 0.5) * vScale.y;
#if PATTERN == 6  // curtain wall
    vec2 panel = vec2(u / 1.6, h / 3.2);
    float mull = max(gridLine(panel.x, 0.04), gridLine(panel.y, 0.05));
    float lit = step(0.85, hash(floor(panel) + vScale.xz));
    vec3 g = glassColor(lit);
    emissive = g * lit * 0.5;
    return mix(g, base * 0.6 + 0.25, mull);
#else
    vec3 wallColor;
#if PATTERN == 4  // brick courses
    float course = h / 0.3;
    float brick = u / 0.6 + mod(floor(course), 2.0) * 0.5;
    float mortar = max(gridLine(course, 0.06), gridLine(brick, 0.04)) * detail;
    wallColor = base * (0.85 + 0.3 * hash(floor(vec2(brick, course))));
    wallColor = mix(wallColor, vec3(0.78, 0.74, 0.68), mortar * 0.8);
#elif PATTERN == 7  // stone blocks
    float course = h / 0.8;
    float block = u / 1.4 + mod(floor(course), 2.0) * 0.5;
    float joint = max(gridLine(course, 0.03), gridLine(block, 0.02)) * detail;
    wallColor = base * (0.9 + 0.2 * hash(floor(vec2(block, course)))) * (1.0 - 0.3 * joint);
#else  // plaster
    wallColor = base * (0.93 + 0.1 * noise(vec2(u, h) * 1.5));
#endif
    // Windows: one per cell of about 3.2 m across and one storey up, framed, some lit.
    float cell = width / max(1.0, floor(width / 3.2));
    float across = (u + width * 0.5) / cell;
    float fu = abs(fract(across) - 0.5) * cell;
    float fv = mod(h, 3.2);
    float lit = step(0.82, hash(vec2(floor(across), floor(h / 3.2)) + vScale.xz));
    float onWall = step(h, vScale.y - 0.7) * step(0.4, h);
    float frame = step(fu, 0.8) * step(0.75, fv) * step(fv, 2.55) * onWall;
    float pane = step(fu, 0.68) * step(0.87, fv) * step(fv, 2.43) * onWall;
    vec3 glass = glassColor(lit);
    emissive = glass * lit * pane * 0.6;
    return mix(mix(wallColor, vec3(0.9, 0.9, 0.88), frame), glass, pane);
#endif
#elif PATTERN == 9  // a tyre (a cylinder along its local Y) with a hub and spokes on its sides
    float a = atan(vLocal.x, vLocal.z);
    if (abs(vLocalNormal.y) < 0.5) return base * (0.8 + 0.4 * step(0.5, fract(a * 1.6)));
    float spokes = step(0.7, abs(cos(a * 2.5)));
    vec3 hub = vec3(0.72, 0.72, 0.75);
    return length(vLocal.xz) < 0.3 ? mix(hub * 0.5, hub, spokes) : base;  // a 0.3 m hub
#elif PATTERN == 10  // ribbed panels
    float rib = gridLine(vLocal.z * vScale.z / 0.8, 0.08) * detail;
    return base * (1.0 - 0.25 * rib);
#elif PATTERN == 11  // lamps
    emissive = base * 0.8;
    return base;
#else
    return base;
#endif
}

void main() {
#if GROUND
    float haze = 1.0 - exp2(-length(vWorld - uCamera) * uHazeDensity * 1.442695);
#else
    float haze = vHaze;
#endif
    // The haze is 0.27 at 90 m.
    float detail = clamp(1.0 - haze * (1.0 / 0.27), 0.0, 1.0);
    vec3 emissive;
    vec3 base = albedo(vColor.rgb, detail, emissive);
    // Outside the sun's map the border reads as nothing in the way.
    float sun = texture(uShadowMap, vShadow);
    vec3 color = base * (vAmbient + vSunLight * sun) + emissive;
    fragColor = vec4(mix(color, uHaze, clamp(haze, 0.0, 1.0)), 1.0);
}
)";

// Depth only, for the sun's shadow map; it places each vertex as the lit pass does.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iWorld;
layout(location = 7) in vec4 iParams;
uniform mat4 uLightMatrix;
invariant gl_Position;
void main() {
    vec4 world = iWorld * vec4(aPosition, 1.0);
    mat3 m = mat3(iWorld);
    vec3 scale = vec3(length(m[0]), length(m[1]), length(m[2]));
    if (int(iParams.x + 0.5) == 1 && scale.z > scale.x) world.y += 0.006;
    gl_Position = uLightMatrix * world;
}
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// The part of the screen above the horizon, as a fan of up to five corners at the far plane
// (below it the renderer clears to the haze); the view ray from the inverse matrix.
const char* const kSkyVertex = R"(#version 330 core
uniform vec2 uCorners[5];
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
out vec3 vRay;
void main() {
    vec2 p = uCorners[gl_VertexID];
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCamera;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uZenith;
uniform vec3 uHaze;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    vec3 sky = mix(uHaze, uZenith, sqrt(max(dir.y, 0.0)));
    float sun = max(dot(dir, uToSun), 0.0);
    // Powers by squaring and a square root: a software renderer's pow is a log and an exp per
    // pixel.
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s64 = s16 * s16 * s16 * s16;
    float s512 = s64 * s64 * s64 * s64 * s64 * s64 * s64 * s64;
    sky += uSunColor * (s512 * s64 * s16 * s8 * 2.0 + s4 * s8 * 0.18);
    fragColor = vec4(sky, 1.0);
}
)";

// A rectangle over the whole window as two triangles, the picture's texels filtered linearly.
const char* const kStretchVertex = R"(#version 330 core
out vec2 vUv;
const vec2 kCorners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
void main() {
    vUv = kCorners[gl_VertexID];
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(#version 330 core
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

}  // namespace bv::shaders
