/*
 * Holds the GLSL sources of two programs, one lighting solids and one painting soft contact
 * shadows. Attributes starting with `a` come per vertex and those with `i` per instance, at fixed
 * locations that must match the layouts SceneDrawer records. Both vertex stages place the instance
 * in the world and then apply uViewProjection.
 */
#pragma once
// The scene's shaders: the window's renderer draws with them, and so does the
// bench's floor program, so that both ask the rasteriser for the same work.

namespace platform::scene_shaders {

// For a scale of (2, 1, 1) the cofactor matrix scales normals by (1, 2, 2), tilting them away from
// the stretched axis as they should. Their length changes, so the fragment shader normalises them.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aShade;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float iShininess;
layout(location = 9) in vec3 aColor;
layout(location = 10) in float aGloss;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
out float vAlpha;
out float vShininess;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  mat3 m = mat3(iModel);
  // The cofactor matrix carries normals through non-uniform scale without an inverse.
  vNormal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
  vWorld = world.xyz;
  vColor = iColor.rgb * aColor * aShade;
  vAlpha = iColor.a;
  vShininess = iShininess * aGloss;
  gl_Position = uViewProjection * world;
}
)";

// Ambient light blends by n.y: sky colour for a face pointing up, ground colour for one pointing
// down, an even mix for a wall. The step drops highlights on faces turned from the sun. Fog stops
// at 0.65, so distant solids never vanish entirely; halfway between uFog.x and uFog.y it is 0.325,
// and it also covers unlit outlines.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
in float vAlpha;
in float vShininess;
uniform vec3 uEye;
uniform vec3 uSun;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uUnlit;  // 1 for outlines: their colour as it is, whatever the light
out vec4 fragColor;
const vec3 kSunColor = vec3(0.47, 0.45, 0.41);
const vec3 kSkyColor = vec3(0.66, 0.69, 0.74);
const vec3 kGroundColor = vec3(0.54, 0.51, 0.48);
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uEye - vWorld);
  float sunLight = max(dot(n, uSun), 0.0);
  vec3 ambient = mix(kGroundColor, kSkyColor, 0.5 + 0.5 * n.y);
  vec3 halfway = normalize(uSun + toEye);
  float specular = vShininess * 0.55 * pow(max(dot(n, halfway), 0.0), mix(12.0, 72.0, vShininess)) * step(0.0, dot(n, uSun));
  vec3 color = mix(vColor * (ambient + kSunColor * sunLight) + vec3(specular), vColor, uUnlit);
  float fog = smoothstep(uFog.x, uFog.y, length(uEye - vWorld)) * 0.65;
  fragColor = vec4(mix(color, uFogColor, fog), vAlpha);
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 3) in mat4 iPlacement;
layout(location = 7) in float iOpacity;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vOpacity;
void main() {
  vCorner = aCorner;
  vOpacity = iOpacity;
  gl_Position = uViewProjection * (iPlacement * vec4(aCorner.x, 0.0, aCorner.y, 1.0));
}
)";

// Fourth powers make the outline a rounded square: an edge's midpoint lies at distance 1 and a
// corner at about 1.19, both fully transparent, while anything within 0.45 has the full opacity.
inline constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 vCorner;
in float vOpacity;
out vec4 fragColor;
void main() {
  // A soft rounded rectangle: a superellipse whose edge fades out.
  vec2 c = vCorner * vCorner;
  float distance = sqrt(sqrt(dot(c * c, vec2(1.0))));
  float alpha = vOpacity * (1.0 - smoothstep(0.45, 1.0, distance));
  fragColor = vec4(vec3(0.10, 0.12, 0.22) * alpha, alpha);
}
)";

}  // namespace platform::scene_shaders
