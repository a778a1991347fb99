// The floor of the window frame: draws the scene geometry of one frame the game
// wrote (GlRenderer::DumpLastFrameGeometry) with the plainest GL loop: one window
// of the frame's size, the same shading, each mesh's instances uploaded and drawn
// in one instanced call, the contact shadows, a swap. No scene walk, no culling,
// no UI, no offscreen target. Prints the median frame. With FLUSH_TRIANGLES, it
// also hands the GL what it has drawn every that many triangles, as the game
// does on software GL.
// Usage: FloorDraw DUMP_FILE [FRAMES [FLUSH_TRIANGLES]]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/gl/SceneShaders.h"

namespace {

// The game's own shading, so the rasteriser does the same work per pixel.
using platform::scene_shaders::kLitFragment;
using platform::scene_shaders::kLitVertex;
using platform::scene_shaders::kShadowFragment;
using platform::scene_shaders::kShadowVertex;

// Floats per record, which must agree with both the dump and the attribute offsets below: a vertex
// is 3 + 3 + 1 + 3 + 1 = 11, a mesh instance 16 + 4 + 1 = 21, a shadow 16 + 1 = 17.
constexpr int kVertexFloats = 11, kInstanceFloats = 21, kShadowFloats = 17;

// Load fills the three lists; the GL names stay 0 until Upload, which needs a current context.
struct Mesh {
  std::vector<float> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<float> instances;
  GLuint vertexArray = 0, instanceBuffer = 0;
};

struct Frame {
  int width = 0, height = 0;
  // These arrays have no initial values. Load fills them, and main uses the frame only when Load
  // returns true.
  float viewProjection[16], eye[3], background[3], fog[2];
  bool shadows = true;
  std::vector<Mesh> meshes;
  std::vector<float> shadowInstances;
};

// Reads the dump in the machine's own byte order. A short read leaves the stream failed, after
// which Int gives 0 and Floats changes nothing, so Load can ask ok() once at the end instead of
// after every read.
class Reader {
 public:
  explicit Reader(const char* path) : in_(path, std::ios::binary) {}
  bool ok() const { return static_cast<bool>(in_); }
  std::uint32_t Int() {
    std::uint32_t value = 0;
    in_.read(reinterpret_cast<char*>(&value), sizeof value);
    return value;
  }
  void Floats(float* out, std::size_t count) { in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count * sizeof(float))); }
  // A list is stored as its item count followed by the floats: a count of 3 with 21 floats per
  // item reads 63 floats.
  std::vector<float> FloatList(std::size_t perItem) {
    std::vector<float> values(Int() * perItem);
    Floats(values.data(), values.size());
    return values;
  }

 private:
  std::ifstream in_;
};

bool Load(const char* path, Frame& frame) {
  Reader in(path);
  // Both leading numbers must match before anything else is read. They are read left to right, and
  // the rest of the function must likewise keep the order of the file.
  if (in.Int() != 0x44465354 || in.Int() != 1) return false;
  frame.width = static_cast<int>(in.Int());
  frame.height = static_cast<int>(in.Int());
  in.Floats(frame.viewProjection, 16);
  in.Floats(frame.eye, 3);
  in.Floats(frame.background, 3);
  in.Floats(frame.fog, 2);
  frame.shadows = in.Int() != 0;
  frame.meshes.resize(in.Int());
  for (Mesh& mesh : frame.meshes) {
    mesh.vertices = in.FloatList(kVertexFloats);
    mesh.indices.resize(in.Int());
    for (std::uint32_t& index : mesh.indices) index = in.Int();
    mesh.instances = in.FloatList(kInstanceFloats);
  }
  frame.shadowInstances = in.FloatList(kShadowFloats);
  // Reading exactly up to the last byte sets no error, so a complete file passes and one that ends
  // early does not.
  return in.ok();
}

// No attribute location is bound before linking, so the numbers used in Upload and ShadowQuad rely
// on the shader sources declaring the same ones.
GLuint Program(const char* vertex, const char* fragment) {
  GLuint program = glCreateProgram();
  for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
  }
  glLinkProgram(program);
  return program;
}

// Takes stride and offset in floats and converts them to bytes. GL ties the attribute to the
// buffer bound to GL_ARRAY_BUFFER at this moment, so the call must follow the binding of its own
// buffer. Divisor 0 advances per vertex, 1 per instance.
void Attribute(GLuint location, GLint size, int strideFloats, int offsetFloats, GLuint divisor) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, strideFloats * 4, reinterpret_cast<const void*>(offsetFloats * 4L));
  glVertexAttribDivisor(location, divisor);
}

// Leaves the new buffer bound, which the Attribute calls after it depend on. An index buffer is
// recorded in the bound vertex array, so that must be bound first.
GLuint Buffer(GLenum target, const void* data, std::size_t bytes) {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  return buffer;
}

void Upload(Mesh& mesh) {
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);
  Buffer(GL_ARRAY_BUFFER, mesh.vertices.data(), mesh.vertices.size() * 4);
  Attribute(0, 3, kVertexFloats, 0, 0);
  Attribute(1, 3, kVertexFloats, 3, 0);
  Attribute(2, 1, kVertexFloats, 6, 0);
  Attribute(9, 3, kVertexFloats, 7, 0);
  Attribute(10, 1, kVertexFloats, 10, 0);
  Buffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.data(), mesh.indices.size() * 4);
  // Created empty, only to give the instance attributes a buffer to refer to. DrawInstanced fills
  // it later under the same name, so the attributes stay valid.
  mesh.instanceBuffer = Buffer(GL_ARRAY_BUFFER, nullptr, 0);
  // Four columns of four floats take locations 3 to 6 at offsets 0, 4, 8 and 12; the two
  // attributes after them start at 16 and 20.
  for (int column = 0; column < 4; ++column) Attribute(3 + column, 4, kInstanceFloats, 4 * column, 1);
  Attribute(7, 4, kInstanceFloats, 16, 1);
  Attribute(8, 1, kInstanceFloats, 20, 1);
}

// Builds one square that DrawInstanced can draw like any other mesh, once per shadow. `corners`
// may be a local array because glBufferData copies it.
Mesh ShadowQuad(const Frame& frame) {
  Mesh quad;
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  quad.indices = {0, 1, 2, 0, 2, 3};
  quad.instances = frame.shadowInstances;
  glGenVertexArrays(1, &quad.vertexArray);
  glBindVertexArray(quad.vertexArray);
  Buffer(GL_ARRAY_BUFFER, corners, sizeof corners);
  Attribute(0, 2, 2, 0, 0);
  Buffer(GL_ELEMENT_ARRAY_BUFFER, quad.indices.data(), quad.indices.size() * 4);
  quad.instanceBuffer = Buffer(GL_ARRAY_BUFFER, nullptr, 0);
  for (int column = 0; column < 4; ++column) Attribute(3 + column, 4, kShadowFloats, 4 * column, 1);
  Attribute(7, 1, kShadowFloats, 16, 1);
  return quad;
}

// Flushes every `every` triangles (0: never), counting from a frame's clear.
struct Flushes {
  std::size_t every = 0, since = 0;
  // Whole draws are counted, so a flush comes after the draw that reaches the limit, and the
  // excess is dropped. With a limit of 1000, draws of 600, 300 and 200 flush after the third, at
  // 1100, and counting restarts at 0.
  void Drew(std::size_t triangles) {
    since += triangles;
    if (every == 0 || since < every) return;
    glFlush();
    since = 0;
  }
};

// The instances move every frame in the game, so they are sent every frame here too.
void DrawInstanced(const Mesh& mesh, int floatsPerInstance, Flushes& flushes) {
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
  // Giving the buffer new storage each time lets the driver avoid waiting for a draw that still
  // reads the previous contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.instances.size() * 4), mesh.instances.data(), GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(mesh.instances.size() / static_cast<std::size_t>(floatsPerInstance)));
  // Triangles per mesh times instances: 36 indices and 210 instance floats make 12 * 10 = 120.
  flushes.Drew(mesh.indices.size() / 3 * (mesh.instances.size() / static_cast<std::size_t>(floatsPerInstance)));
}

// Sets again every state that the shadow pass changes, since the previous frame ends with blending
// on and culling off. Expects the buffers uploaded and SetUniforms already called.
void DrawFrame(const Frame& frame, GLuint lit, GLuint shadow, const Mesh& shadowQuad, std::size_t flushEvery) {
  Flushes flushes{flushEvery};
  glClearColor(frame.background[0], frame.background[1], frame.background[2], 1);
  glDepthMask(GL_TRUE);  // the shadows leave it off, and a masked clear would keep last frame's depth
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  // Clockwise triangles count as the front, so culling drops the counterclockwise ones.
  glFrontFace(GL_CW);
  glUseProgram(lit);
  for (const Mesh& mesh : frame.meshes) DrawInstanced(mesh, kInstanceFloats, flushes);
  glDisable(GL_CULL_FACE);
  if (frame.shadows && !shadowQuad.instances.empty()) {
    // Shadows are still tested against the scene's depth but do not write their own, so
    // overlapping shadows do not hide one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The source colour is added as it stands and what lies beneath is scaled by 1 - alpha: black
    // at alpha 0.4 leaves 60 percent of the ground colour.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset draws the shadows slightly nearer in depth, so they win over a surface
    // in the same plane instead of flickering against it.
    glPolygonOffset(-1, -1);
    glUseProgram(shadow);
    DrawInstanced(shadowQuad, kShadowFloats, flushes);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

// A program keeps its uniforms, and the camera is the same in every frame, so one call before the
// loop is enough. glUniform acts on the program in use, hence each glUseProgram comes first.
void SetUniforms(const Frame& frame, GLuint lit, GLuint shadow) {
  glUseProgram(lit);
  glUniformMatrix4fv(glGetUniformLocation(lit, "uViewProjection"), 1, GL_FALSE, frame.viewProjection);
  glUniform3fv(glGetUniformLocation(lit, "uEye"), 1, frame.eye);
  // The shader gets a unit vector: the length is the root of 1.505, about 1.227, which gives
  // roughly (-0.367, 0.815, -0.448).
  const float sun[3] = {-0.45f, 1.0f, -0.55f}, length = std::sqrt(sun[0] * sun[0] + sun[1] * sun[1] + sun[2] * sun[2]);
  glUniform3f(glGetUniformLocation(lit, "uSun"), sun[0] / length, sun[1] / length, sun[2] / length);
  glUniform3fv(glGetUniformLocation(lit, "uFogColor"), 1, frame.background);
  glUniform2fv(glGetUniformLocation(lit, "uFog"), 1, frame.fog);
  glUseProgram(shadow);
  glUniformMatrix4fv(glGetUniformLocation(shadow, "uViewProjection"), 1, GL_FALSE, frame.viewProjection);
}

int Fail(const char* what) {
  std::fprintf(stderr, "FloorDraw: %s: %s\n", what, SDL_GetError());
  SDL_Quit();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: FloorDraw DUMP_FILE [FRAMES [FLUSH_TRIANGLES]]\n");
    return 2;
  }
  Frame frame;
  // The dump is read before SDL starts, so a bad file is reported even without a display and there
  // is nothing to shut down.
  if (!Load(argv[1], frame)) {
    std::fprintf(stderr, "FloorDraw: %s is not a whole frame dump\n", argv[1]);
    return 1;
  }
  // atoi gives 0 for text that is no number. At least one frame is therefore drawn, and the median
  // below always has an element to take.
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
  // A negative argument becomes 0, which means no flushing; cast directly, it would turn into a
  // huge limit.
  const auto flushEvery = static_cast<std::size_t>(argc > 3 ? std::max(0, std::atoi(argv[3])) : 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no display");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("floor draw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frame.width,
                                        frame.height, SDL_WINDOW_OPENGL);
  if (!window) return Fail("cannot open a window");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("no OpenGL context");
  SDL_GL_SetSwapInterval(0);  // as the window-frame benchmark runs
  glViewport(0, 0, frame.width, frame.height);
  const GLuint lit = Program(kLitVertex, kLitFragment), shadow = Program(kShadowVertex, kShadowFragment);
  for (Mesh& mesh : frame.meshes) Upload(mesh);
  const Mesh shadowQuad = ShadowQuad(frame);
  SetUniforms(frame, lit, shadow);

  // Shadow floats are doubled before the division: two shadows are 34 floats, and 68 / 17 = 4
  // triangles. `instances` counts mesh instances only.
  std::size_t triangles = 2 * shadowQuad.instances.size() / kShadowFloats, instances = 0;
  for (const Mesh& mesh : frame.meshes) {
    instances += mesh.instances.size() / kInstanceFloats;
    triangles += mesh.indices.size() / 3 * (mesh.instances.size() / kInstanceFloats);
  }
  for (int warmUp = 0; warmUp < 5; ++warmUp) {  // shaders compiled at their first draw
    DrawFrame(frame, lit, shadow, shadowQuad, flushEvery);
    SDL_GL_SwapWindow(window);
  }
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    const auto began = std::chrono::steady_clock::now();
    SDL_Event event;
    // Events are discarded, but the queue is emptied within the timed part, as the window-frame
    // benchmark also pumps its events there.
    while (SDL_PollEvent(&event)) {
    }
    DrawFrame(frame, lit, shadow, shadowQuad, flushEvery);
    SDL_GL_SwapWindow(window);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
  }
  // Only the middle element needs to be in its sorted place. For an even count it is the upper of
  // the two middle ones: with 60 frames, index 30, the 31st smallest.
  std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
  std::printf("floor frame: median %.2f ms over %d frames, %zu triangles, %zu instances, %dx%d\n",
              times[times.size() / 2], frames, triangles, instances, frame.width, frame.height);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
