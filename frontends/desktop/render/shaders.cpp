#include "frontends/desktop/render/shaders.h"

namespace bv::shaders {

const char* const kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iWorld;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
invariant gl_Position;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vShadow;
flat out vec3 vScale;
flat out vec4 vColor;
flat out vec4 vParams;
void main() {
    vec4 world = iWorld * vec4(aPosition, 1.0);
    mat3 m = mat3(iWorld);
    vScale = vec3(length(m[0]), length(m[1]), length(m[2]));
    // Crossing streets lie in one plane: the north-south one is drawn on top.
    if (int(iParams.x + 0.5) == 1 && vScale.z > vScale.x) world.y += 0.006;
    vWorld = world.xyz;
    vNormal = m * (aNormal / max(vScale * vScale, vec3(1e-8)));
    vLocal = aPosition;
    vLocalNormal = aNormal;
    vColor = iColor;
    vParams = iParams;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Built once per pattern with "#define PATTERN n" after the version line: the pattern is a
// constant, so each program holds its own pattern's code only.
const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vShadow;
flat in vec3 vScale;
flat in vec4 vColor;
flat in vec4 vParams;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uHaze;
uniform vec3 uCamera;
uniform float uHazeDensity;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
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

// A wall face of a box building, in metres: u across the face from its centre, h up from the
// ground; width and height of the face.
struct Facade { float u; float width; float h; float height; float cell; };
Facade facade() {
    Facade f;
    bool alongZ = abs(vLocalNormal.x) > 0.5;
    f.u = alongZ ? vLocal.z * vScale.z : vLocal.x * vScale.x;
    f.width = alongZ ? vScale.z : vScale.x;
    f.h = (vLocal.y + 0.5) * vScale.y;
    f.height = vScale.y;
    float n = max(1.0, floor(f.width / 3.2));
    f.cell = f.width / n;
    return f;
}
// How much of a window is here (0..1), and whether it is lit from inside.
float windowAt(Facade f, float halfWidth, float sill, float top, out float lit) {
    float fu = fract((f.u + f.width * 0.5) / f.cell) - 0.5;
    float storey = 3.2;
    float fv = mod(f.h, storey);
    float col = floor((f.u + f.width * 0.5) / f.cell), row = floor(f.h / storey);
    lit = step(0.82, hash(vec2(col, row) + vScale.xz));
    float inside = step(abs(fu) * f.cell, halfWidth) * step(sill, fv) * step(fv, top);
    return inside * step(f.h, f.height - 0.7) * step(0.4, f.h);
}
vec3 glassColor(float lit, vec3 n) {
    vec3 v = normalize(vWorld - uCamera);
    float fresnel = pow(1.0 - abs(dot(v, n)), 3.0);
    vec3 pane = mix(vec3(0.12, 0.16, 0.22), uSkyColor * 0.9, 0.25 + 0.6 * fresnel);
    return mix(pane, vec3(0.95, 0.82, 0.5), lit * 0.7);
}

vec3 albedo(int pattern, vec3 base, vec3 n, out vec3 emissive) {
    emissive = vec3(0.0);
    bool wall = abs(vLocalNormal.y) < 0.5;
    bool roof = vLocalNormal.y > 0.5;
    float d = length(vWorld - uCamera);
    float detail = clamp(1.0 - d / 90.0, 0.0, 1.0);
    if (pattern == 1) {  // asphalt
        bool alongZ = vScale.z > vScale.x;
        float across = (alongZ ? vLocal.x : vLocal.z) * (alongZ ? vScale.x : vScale.z);
        float along = (alongZ ? vLocal.z : vLocal.x) * (alongZ ? vScale.z : vScale.x);
        float width = alongZ ? vScale.x : vScale.z;
        vec3 c = base * (0.9 + 0.2 * noise(vWorld.xz * 2.5));
        float dash = step(fract(along / 6.0), 0.5) * (1.0 - smoothstep(0.08, 0.08 + fwidth(across), abs(across)));
        float edge = 1.0 - smoothstep(0.07, 0.07 + fwidth(across), abs(abs(across) - (width * 0.5 - 0.6)));
        return mix(c, vec3(0.92, 0.9, 0.82), max(dash, edge));
    }
    if (pattern == 2) {  // kerb
        float along = max(vLocal.x * vScale.x, vLocal.z * vScale.z);
        float along2 = abs(vLocal.x * vScale.x) > abs(vLocal.z * vScale.z) ? vLocal.x * vScale.x : vLocal.z * vScale.z;
        float stripe = step(0.5, fract(along2 / 1.0 + along * 0.0));
        return mix(base, vec3(0.92), stripe);
    }
    if (pattern == 3) {  // grass
        float g = noise(vWorld.xz * 0.35) * 0.6 + noise(vWorld.xz * 3.0) * 0.4;
        return base * (0.75 + 0.5 * g);
    }
    if (pattern == 8) {  // pavement slabs
        if (!roof) return base * 0.9;
        float line = max(gridLine(vWorld.x / 1.5, 0.03), gridLine(vWorld.z / 1.5, 0.03)) * detail;
        return base * (0.92 + 0.12 * hash(floor(vWorld.xz / 1.5))) * (1.0 - 0.25 * line);
    }
    if (pattern == 4 || pattern == 5 || pattern == 6 || pattern == 7) {  // buildings
        if (roof) {
            Facade f;
            float edge = min(0.5 - abs(vLocal.x), 0.5 - abs(vLocal.z)) * min(vScale.x, vScale.z);
            vec3 r = vec3(0.34, 0.33, 0.32) * (0.85 + 0.3 * noise(vWorld.xz * 0.8));
            return edge < 0.35 ? base * 0.85 : r;
        }
        if (!wall) return base;
        Facade f = facade();
        float lit;
        if (pattern == 6) {  // curtain wall
            float mull = max(gridLine(f.u / 1.6, 0.04), gridLine(f.h / 3.2, 0.05));
            float lit6 = step(0.85, hash(floor(vec2(f.u / 1.6, f.h / 3.2)) + vScale.xz));
            vec3 g = glassColor(lit6, n);
            emissive = g * lit6 * 0.5;
            return mix(g, base * 0.6 + 0.25, mull);
        }
        vec3 wallColor = base;
        if (pattern == 4) {  // brick courses
            float course = f.h / 0.3;
            float offset = mod(floor(course), 2.0) * 0.5;
            float mortar = max(gridLine(course, 0.06), gridLine(f.u / 0.6 + offset, 0.04)) * detail;
            wallColor = base * (0.85 + 0.3 * hash(floor(vec2(f.u / 0.6 + offset, course)))) ;
            wallColor = mix(wallColor, vec3(0.78, 0.74, 0.68), mortar * 0.8);
        } else if (pattern == 7) {  // stone blocks
            float course = f.h / 0.8;
            float offset = mod(floor(course), 2.0) * 0.5;
            float joint = max(gridLine(course, 0.03), gridLine(f.u / 1.4 + offset, 0.02)) * detail;
            wallColor = base * (0.9 + 0.2 * hash(floor(vec2(f.u / 1.4 + offset, course))));
            wallColor *= 1.0 - 0.3 * joint;
        } else {  // plaster
            wallColor = base * (0.93 + 0.1 * noise(vec2(f.u, f.h) * 1.5));
        }
        float frame = windowAt(f, 0.8, 0.75, 2.55, lit);
        float pane = windowAt(f, 0.68, 0.87, 2.43, lit);
        vec3 c = mix(wallColor, vec3(0.9, 0.9, 0.88), frame);
        emissive = glassColor(lit, n) * lit * pane * 0.6;
        return mix(c, glassColor(lit, n), pane);
    }
    if (pattern == 9) {  // a tyre (a cylinder along its local Y) with a hub and spokes on its sides
        float a = atan(vLocal.x, vLocal.z);
        if (abs(vLocalNormal.y) < 0.5) return base * (0.8 + 0.4 * step(0.5, fract(a * 1.6)));
        float spokes = step(0.7, abs(cos(a * 2.5)));
        vec3 hub = vec3(0.72, 0.72, 0.75);
        float r = length(vLocal.xz);
        return r < 0.3 ? mix(hub * 0.5, hub, spokes) : base;  // a 0.3 m hub in the tyre
    }
    if (pattern == 10) {  // ribbed panels
        float rib = gridLine(vLocal.z * vScale.z / 0.8, 0.08) * detail;
        return base * (1.0 - 0.25 * rib);
    }
    if (pattern == 11) {  // lamps
        emissive = base * 0.8;
        return base;
    }
    return base;
}

float sunShadow(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, uToSun), 0.0));
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 emissive;
    vec3 base = albedo(PATTERN, vColor.rgb, n, emissive);
    float sun = max(dot(n, uToSun), 0.0) * sunShadow(n);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 color = base * (ambient + uSunColor * sun) + emissive;
    float d = length(vWorld - uCamera);
    float haze = 1.0 - exp(-d * uHazeDensity);
    fragColor = vec4(mix(color, uHaze, clamp(haze, 0.0, 1.0)), 1.0);
}
)";

// Depth only, for the sun's shadow map and the depth pass before the lit one; it places each
// vertex exactly as the lit pass does, so that the lit pass meets the same depths.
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

// One triangle over the whole screen, at the far plane; the view ray from the inverse matrix.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uZenith;
uniform vec3 uHaze;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamera);
    float up = max(dir.y, 0.0);
    vec3 sky = mix(uHaze, uZenith, pow(up, 0.55));
    float sun = max(dot(dir, uToSun), 0.0);
    sky += uSunColor * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.18);
    if (dir.y < 0.0) sky = uHaze * 0.95;
    fragColor = vec4(sky, 1.0);
}
)";

}  // namespace bv::shaders
